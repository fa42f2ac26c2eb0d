// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/screens/frmViewEditImportProblems.h"

#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/clsPopulateCombo.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "widgets/GridHelpers.h"
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using P = ImportProblems;

// Screen names that the two Go To buttons pass to openScreenOrNotice in cmdButtons_Click.
const QString MainMenu = QStringLiteral("frmMainMenu");
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");

// Hands the widget back so that it can be created, named and stored in one expression. The names
// are more than labels: Form_Activate looks up cmdButtons_1 by name, and the change buttons take
// their click index from theirs.
template <typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The three tables share this setup: read-only, one whole row selected at a time, and header
// sections that accept clicks because a header click sorts. Section sizes are fixed for the user,
// since fillGrid works out each column width itself.
QTableWidget* makeGrid(QWidget* parent, const QString& name)
{
    auto* grid = named(new QTableWidget(parent), name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return grid;
}

// Collects the text of every column of a table row, hidden ones included, so that positions in the
// result match the layout's column numbers. A cell without an item gives an empty string instead
// of being skipped, which would shift the cells after it.
QStringList rowOf(const QTableWidget* grid, int tableRow)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << (grid->item(tableRow, c) ? grid->item(tableRow, c)->text() : QString());
    return cells;
}

} // namespace

// Builds the widgets and their connections but reads no problems yet; Form_Load fills the screen
// and must run before it shows anything useful.
frmViewEditImportProblems::frmViewEditImportProblems(MainWindowHost& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_problems(main.session())
    , m_colours(new ColorApplier(main.session().userSettings(), this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/Edit Import Problems"));
    buildScreen();
}

frmViewEditImportProblems::~frmViewEditImportProblems() = default;

// Creates every frame once; later steps only show, hide and refill them. Click handlers get
// numeric indexes that must agree with the switch statements in cmdButtons_Click, cmdChange_Click
// and cmdMakeChange_Click.
void frmViewEditImportProblems::buildScreen()
{
    Session& session = m_main.session();
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View/Edit Import Problems"), session.currentCall()).frame;
    auto* fraDisplay = named(new QFrame(this), QStringLiteral("fraDisplay"));

    // Problem Data: the ten types, the sort note and the problem list.
    m_fraProblems = named(new QGroupBox(QStringLiteral("Problem Data"), fraDisplay), QStringLiteral("fraProblems"));
    auto* problems = new QVBoxLayout(m_fraProblems);
    auto* options = new QGridLayout;
    for (int i = 0; i < P::TypeCount; ++i) {
        m_optProblem[i] = named(new QRadioButton(QLatin1String(P::info(i).caption), m_fraProblems), QStringLiteral("optProblem_%1").arg(i));
        // Five types to a column: type 7 lands in row 7 % 5 = 2 of column 7 / 5 = 1.
        options->addWidget(m_optProblem[i], i % 5, i / 5);
        // The clicked signal comes from the user and not from setChecked, so optProblem_Click can
        // check the button itself without being called again.
        connect(m_optProblem[i], &QRadioButton::clicked, this, [this, i] { optProblem_Click(i); });
    }
    problems->addLayout(options);
    auto* sortNote = named(new QLabel(QStringLiteral("Click Row Header To Sort Ascending/Decending Click Row To Show Data"), m_fraProblems),
                           QStringLiteral("lblSortNote"));
    sortNote->setWordWrap(true);
    problems->addWidget(sortNote);
    m_problemList = makeGrid(m_fraProblems, QStringLiteral("msgFlexGridProblemList"));
    problems->addWidget(m_problemList, 1);

    // Other Logged Data, beside it.
    m_fraQSOLog = named(new QGroupBox(QStringLiteral("Other Logged Data"), fraDisplay), QStringLiteral("fraQSOLog"));
    auto* qsoLog = new QVBoxLayout(m_fraQSOLog);
    m_qsoData = makeGrid(m_fraQSOLog, QStringLiteral("msgFlexGridQSOData"));
    qsoLog->addWidget(m_qsoData, 1);
    m_lblQSOLogData = named(new QLabel(QStringLiteral("Click Row Header To Sort Ascending/Decending Click Row To Select Data"), m_fraQSOLog),
                            QStringLiteral("lblQSOLogData"));
    m_lblQSOLogData->setWordWrap(true);
    qsoLog->addWidget(m_lblQSOLogData);

    // The change panel.
    m_fraMakeChange = named(new QGroupBox(fraDisplay), QStringLiteral("fraMakeChange"));
    auto* panel = new QGridLayout(m_fraMakeChange);
    m_lblNewCall = named(new QLabel(m_fraMakeChange), QStringLiteral("lblNewCall"));
    m_txtMisc = named(new QLineEdit(m_fraMakeChange), QStringLiteral("txtMisc"));
    m_lblState = named(new QLabel(QStringLiteral("State"), m_fraMakeChange), QStringLiteral("lblState"));
    m_lblCounty = named(new QLabel(QStringLiteral("County"), m_fraMakeChange), QStringLiteral("lblCounty"));
    m_cmbState = named(new QComboBox(m_fraMakeChange), QStringLiteral("cmbState"));
    m_cmbCounty = named(new QComboBox(m_fraMakeChange), QStringLiteral("cmbCounty"));
    m_cmbBand = named(new QComboBox(m_fraMakeChange), QStringLiteral("cmbBand"));
    m_cmbMode = named(new QComboBox(m_fraMakeChange), QStringLiteral("cmbMode"));
    m_cmbCounty->setMinimumContentsLength(18);
    panel->addWidget(m_lblNewCall, 0, 0);
    panel->addWidget(m_txtMisc, 0, 1);
    panel->addWidget(m_cmbBand, 1, 1);
    panel->addWidget(m_cmbMode, 2, 1);
    panel->addWidget(m_lblState, 3, 0);
    panel->addWidget(m_cmbState, 3, 1);
    panel->addWidget(m_lblCounty, 4, 0);
    panel->addWidget(m_cmbCounty, 4, 1);
    auto* panelButtons = new QHBoxLayout;
    const char* panelCaptions[3] = {"OK", "Help", "Cancel"};
    // The position is the index cmdMakeChange_Click tests: 0 for OK, 1 for Help, 2 for Cancel.
    // ShowPanelButtons uses the same order.
    for (int i = 0; i < 3; ++i) {
        m_cmdMakeChange[i] = named(new QPushButton(QLatin1String(panelCaptions[i]), m_fraMakeChange), QStringLiteral("cmdMakeChange_%1").arg(i));
        connect(m_cmdMakeChange[i], &QPushButton::clicked, this, [this, i] { cmdMakeChange_Click(i); });
        panelButtons->addWidget(m_cmdMakeChange[i]);
    }
    panel->addLayout(panelButtons, 5, 0, 1, 2);
    panel->setRowStretch(6, 1);

    // Log Problems, below.
    m_fraLogProblems = named(new QGroupBox(QStringLiteral("Log Problems"), fraDisplay), QStringLiteral("fraLogProblems"));
    auto* logProblems = new QVBoxLayout(m_fraLogProblems);
    m_problemQso = makeGrid(m_fraLogProblems, QStringLiteral("msgFlexGridProblemQSO"));
    logProblems->addWidget(m_problemQso);

    // View, the change buttons and Go To along the bottom.
    m_fraFunction = named(new QGroupBox(QStringLiteral("View"), fraDisplay), QStringLiteral("fraFunction"));
    auto* view = new QGridLayout(m_fraFunction);
    const char* viewCaptions[6] = {"Sounds Like Calls", "By Same Call", "By Same Date", "By Same County", "By Same State", "Help"};
    for (int i = 0; i < 6; ++i) {
        // View buttons are numbered from 10, so position 3, By Same County, is index 13.
        // ShowViewButtons subtracts the 10 again to find the button.
        const int index = 10 + i;
        m_view[i] = named(new QPushButton(QLatin1String(viewCaptions[i]), m_fraFunction), QStringLiteral("cmdButtons_%1").arg(index));
        m_view[i]->installEventFilter(this);
        connect(m_view[i], &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
        view->addWidget(m_view[i], i / 3, i % 3);
    }
    m_fraMiddle = named(new QGroupBox(fraDisplay), QStringLiteral("fraMiddle"));
    auto* middle = new QHBoxLayout(m_fraMiddle);
    m_cmdChange = named(new QPushButton(QStringLiteral("Change"), m_fraMiddle), QStringLiteral("cmdChange_40"));
    m_cmdKeep = named(new QPushButton(QStringLiteral("Keep"), m_fraMiddle), QStringLiteral("cmdChange_41"));
    m_cmdDelete = named(new QPushButton(QStringLiteral("Delete Record"), m_fraMiddle), QStringLiteral("cmdChange_42"));
    for (QPushButton* b : {m_cmdChange, m_cmdKeep, m_cmdDelete}) {
        // The index is read back from the object name: cmdChange_41 splits at the underscore and
        // gives 41. Renaming one of these buttons would therefore change what its click does.
        const int index = b->objectName().section(QLatin1Char('_'), 1).toInt();
        connect(b, &QPushButton::clicked, this, [this, index] { cmdChange_Click(index); });
        middle->addWidget(b);
    }
    m_fraReturn = named(new QGroupBox(QStringLiteral("Go To"), fraDisplay), QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    for (const auto& [index, caption] : {std::pair{1, "View/Edit Menu"}, std::pair{0, "Main Menu"}}) {
        auto* b = named(new QPushButton(QLatin1String(caption), m_fraReturn), QStringLiteral("cmdButtons_%1").arg(index));
        b->installEventFilter(this);
        // The index is captured through an initializer because a structured binding cannot be
        // captured by name in C++17.
        connect(b, &QPushButton::clicked, this, [this, index = index] { cmdButtons_Click(index); });
        ret->addWidget(b);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(m_fraProblems, 0);
    top->addWidget(m_fraQSOLog, 1);
    top->addWidget(m_fraMakeChange, 0);
    top->addStretch(0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraMiddle, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignBottom);
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->addLayout(top, 3);
    display->addWidget(m_fraLogProblems, 2);
    display->addStretch(0);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(fraDisplay, 1);

    // All three tables report clicks in one numbering: row 0 is the header and the first data row
    // is 1. That is why cell clicks add 1 here and the handlers subtract it again before they
    // touch the table.
    connect(m_problemList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { msgFlexGridProblemList_Click(0, c); });
    connect(m_problemList, &QTableWidget::cellClicked, this, [this](int r, int c) { msgFlexGridProblemList_Click(r + 1, c); });
    connect(m_problemQso->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { msgFlexGridProblemQSO_Click(0, c); });
    connect(m_problemQso, &QTableWidget::cellClicked, this, [this](int r, int c) { msgFlexGridProblemQSO_Click(r + 1, c); });
    connect(m_qsoData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { msgFlexGridQSOData_Click(0, c); });
    connect(m_qsoData, &QTableWidget::cellClicked, this, [this](int r, int c) { msgFlexGridQSOData_Click(r + 1, c); });

    connect(m_txtMisc, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typed letters are capitals.
        if (text != text.toUpper()) {
            // Setting the text moves the caret to the end, so its place is saved first; otherwise
            // a letter typed in the middle of a call would throw the caret to the end. The
            // replacement does not come back here, as textEdited is sent for the user's edits
            // only.
            const int caret = m_txtMisc->cursorPosition();
            m_txtMisc->setText(text.toUpper());
            m_txtMisc->setCursorPosition(caret);
        }
    });
    connect(m_txtMisc, &QLineEdit::textChanged, this, [this] { checkInput(); });
    connect(m_txtMisc, &QLineEdit::editingFinished, this, [this] {
        // On leaving the field, a date or time is replaced by m_panelValue as checkInput last left
        // it, so the field shows the value that OK hands to the fix.
        if (m_type == P::BadDate || m_type == P::BadTime)
            m_txtMisc->setText(m_panelValue);
    });
    connect(m_cmbBand, &QComboBox::currentIndexChanged, this, [this] { checkLists(); });
    connect(m_cmbMode, &QComboBox::currentIndexChanged, this, [this] { checkLists(); });
    connect(m_cmbCounty, &QComboBox::currentIndexChanged, this, [this] { checkLists(); });
    connect(m_cmbState, &QComboBox::currentIndexChanged, this, [this] {
        // Filling the state list also fires this signal. Without the guard the counties would be
        // refilled with none chosen, while ShowChangePanel is still about to choose the county it
        // was given.
        if (m_filling)
            return;
        // A new state makes the old county meaningless, so the list is refilled with nothing
        // selected and OK stays hidden until a county is picked.
        fillCounties(QString());
        checkLists();
    });
}

// Starts with all frames down and the first problem type chosen. The type handler is called
// directly because checking a radio button in code does not send the clicked signal.
void frmViewEditImportProblems::Form_Load()
{
    m_problemList->hide();
    ShowProblemFrames(Frames{});
    ShowProblemCounts();
    m_optProblem[0]->setChecked(true);
    optProblem_Click(0);
}

// Gives the default mark and the focus to the View/Edit Menu button each time the screen is
// activated, unless the activation is suppressed, in which case nothing on the screen is touched.
void frmViewEditImportProblems::Form_Activate()
{
    if (IsActivationSuppressed(this))
        return;
    m_colours->ApplyColor(this);
    m_main.setHelpCaption(QStringLiteral("This Screen - View/Edit Import Problems"));
    if (auto* viewEdit = findChild<QPushButton*>(QStringLiteral("cmdButtons_1"))) {
        MarkDefaultButton(this, viewEdit->text(), m_main.session().userSettings());
        viewEdit->setFocus();
    }
}

// Writes the count of each type into its caption and shows the problem list when any type has
// problems. That is only a first setting: both callers go on to optProblem_Click, whose
// ShowProblemList hides the list again if the chosen type has none.
void frmViewEditImportProblems::ShowProblemCounts()
{
    const auto counts = m_problems.Counts();
    int total = 0;
    for (int i = 0; i < P::TypeCount; ++i) {
        total += counts[i];
        m_optProblem[i]->setText(P::CountCaption(i, counts[i]));
    }
    m_problemList->setVisible(total > 0);
}

// Makes the given type the current one. Nearly every other method branches on m_type, so it has to
// be set before the list is rebuilt. It serves a user's click as well as Form_Load and afterFix.
void frmViewEditImportProblems::optProblem_Click(int index)
{
    m_type = index;
    m_optProblem[index]->setChecked(true);
    ShowViewButtons({false, false, false, false, false, true}, 10);
    ShowProblemList();
}

// Replaces the whole content of a table with the given rows and sizes its columns. Widths in the
// layout are in twips, and a width of 0, or one missing from the list, hides the column. Hidden
// columns are filled all the same, because rowOf and the date sorting read them. With
// leftCounties, columns whose title contains County are left-aligned and the rest centred.
void frmViewEditImportProblems::fillGrid(QTableWidget* grid, const P::Layout& layout, const QList<QStringList>& rows, bool leftCounties)
{
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(int(layout.headers.size()));
    grid->setHorizontalHeaderLabels(layout.headers);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Cells beyond the last header are dropped, and a row shorter than the headers leaves the
        // remaining cells without an item, which rowOf allows for.
        for (int c = 0; c < rows.at(r).size() && c < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows.at(r).at(c));
            const bool left = leftCounties && (layout.headers.at(c).contains(QLatin1String("County")));
            item->setTextAlignment(left ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
    }
    // Each shown column takes its width, or what its title and texts need when that is more.
    const QFontMetrics cells = grid->fontMetrics();
    // The running width starts with the frame and room for the vertical scroll bar, so that a
    // scroll bar does not cover part of the last column.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < layout.headers.size(); ++c) {
        const int twips = layout.widths.value(c);
        grid->setColumnHidden(c, twips == 0);
        if (twips == 0)
            continue;
        // At 15 twips to a pixel, a width of 700 becomes 46 pixels. The title plus 14 pixels, or
        // the longest cell text plus 12, takes over when it needs more.
        int w = std::max(twips / 15, grid->horizontalHeader()->fontMetrics().horizontalAdvance(layout.headers.at(c)) + 14);
        for (int r = 0; r < rows.size(); ++r)
            w = std::max(w, cells.horizontalAdvance(rows.at(r).value(c)) + 12);
        grid->setColumnWidth(c, w);
        width += w;
    }
    // The table never grows past its content, and it may shrink to 260 pixels before its frame has
    // to give way. Content 180 pixels wide fixes both limits at 180; content of 900 allows 260 to
    // 900.
    grid->setMaximumWidth(width);
    grid->setMinimumWidth(std::min(width, 260));
}

// Lists the distinct problem values of the current type with their counts, one row to a group. It
// then leaves only the problem and Go To frames up, which also puts away whatever belonged to a
// group or contact chosen earlier.
void frmViewEditImportProblems::ShowProblemList()
{
    WaitCursor hourglass;
    m_problemList->hide();
    const P::TypeInfo& info = P::info(m_type);
    QList<QStringList> rows;
    for (const P::Group& group : m_problems.ProblemList(m_type))
        rows << QStringList{group.countText(), group.data};
    fillGrid(m_problemList, {{QStringLiteral("Count"), QLatin1String(info.listHeader)}, {700, info.listWidth}}, rows, false);
    // The sort state belongs to the rows just replaced, so it starts again. Slot 0 is for this
    // list, 1 for the Log Problems table and 2 for the other logged data.
    m_sort[0] = 0;
    if (!rows.isEmpty())
        m_problemList->show();
    Frames f;
    f.problems = true;
    f.ret = true;
    ShowProblemFrames(f);
}

// A header click sorts; a row click makes that group the current one and shows its contacts. Count
// and value are read from the table itself, so they are right in whatever order the rows have been
// sorted.
void frmViewEditImportProblems::msgFlexGridProblemList_Click(int row, int column)
{
    if (row == 0) {
        SortGridByColumn(m_problemList, m_sort[0], column);
        return;
    }
    const int r = row - 1;
    if (r < 0 || r >= m_problemList->rowCount())
        return;
    m_groupCount = m_problemList->item(r, 0)->text().toInt();
    const QString data = m_problemList->item(r, 1)->text();
    // The value is kept by type, and ShowProblemQSOs and selection() read it from there, so it
    // must be stored before either runs.
    m_data[m_type] = data;
    m_problemList->selectRow(r);
    ShowProblemQSOs();
    if (m_type == P::NewCall) {
        ShowViewButtons({true, false, false, false, false, true}, 10);
        // This has to follow ShowProblemQSOs, because showing the middle frame resets the buttons
        // to Change alone. Delete Record is left out until one contact has been clicked.
        ShowChangeButtons(true, true, false);
        m_selectedCall = data;
        SuggestDigitZero(data);
    } else {
        ShowViewButtons({false, false, false, false, false, true}, -1);
    }
    m_fraLogProblems->setTitle(QStringLiteral("Log Problems: ") + QLatin1String(P::info(m_type).listHeader));
}

// Fills the lower table with the contacts that carry the chosen value. For a new call the change
// buttons appear at once, since the call can be changed or kept from the group; the other types
// wait until a contact is clicked.
void frmViewEditImportProblems::ShowProblemQSOs()
{
    WaitCursor hourglass;
    m_problemQso->hide();
    fillGrid(m_problemQso, P::ProblemQsoLayout(m_type), m_problems.ProblemQsos(m_type, m_data[m_type]), true);
    // Lifts the limit fillGrid has just set, so this table can use the full width of its frame
    // below the others.
    m_problemQso->setMaximumWidth(QWIDGETSIZE_MAX);
    m_sort[1] = 0;
    m_problemQso->show();
    Frames f;
    f.problems = f.logProblems = f.function = f.ret = true;
    f.middle = m_type == P::NewCall;
    ShowProblemFrames(f);
}

// Makes one contact the current one. What is remembered here feeds the By Same searches, the fixes
// and the Sounds Like search, so those follow the last row clicked.
void frmViewEditImportProblems::msgFlexGridProblemQSO_Click(int row, int column)
{
    if (row == 0) {
        // A click on the date title sorts by the separate sort-date column, not by the date text
        // as displayed.
        SortGridByColumn(m_problemQso, m_sort[1], column == P::PDate ? int(P::PSortDate) : column);
        return;
    }
    const int r = row - 1;
    if (r < 0 || r >= m_problemQso->rowCount())
        return;
    const QStringList cells = rowOf(m_problemQso, r);
    m_selectedCall = cells.value(P::PCall);
    m_problemQso->selectRow(r);
    // Searches on the very thing that is wrong are left out: a bad date has no By Same Date, a bad
    // county neither By Same County nor By Same State. A new call gets Sounds Like Calls in place
    // of By Same Call.
    switch (m_type) {
    case P::NewCall: ShowViewButtons({true, false, true, true, true, true}, 10); break;
    case P::BadDate: ShowViewButtons({false, true, false, true, true, true}, -1); break;
    case P::BadMyCounty:
    case P::BadHisCounty: ShowViewButtons({false, true, true, false, false, true}, -1); break;
    default: ShowViewButtons({false, true, true, true, true, true}, -1); break;
    }
    Frames f;
    f.problems = f.logProblems = f.middle = f.function = f.ret = true;
    ShowProblemFrames(f);
    const bool keep = m_type == P::NewCall || P::isCountyType(m_type);
    // Called after ShowProblemFrames, which would otherwise undo it. Keep is limited to new calls
    // and counties, the types for which cmdChange_Click has a Keep action.
    ShowChangeButtons(true, keep, true);
    m_selected = m_problems.SelectionOf(cells);
    // Rows found for the previous contact no longer apply, so Cancel on the change panel must not
    // bring their frame back.
    m_otherFilled = false;
}

// Searches the log for contacts sharing the call, date, county or state of the contact in
// m_selected, so a Log Problems row has to be clicked first. Its frame is shown directly, leaving
// the other frames as they are, and stays hidden when nothing is found.
void frmViewEditImportProblems::ShowOtherLoggedData(P::Kind kind)
{
    fillGrid(m_qsoData, P::OtherQsoLayout(m_type), m_problems.OtherLoggedData(m_type, kind, m_selected), true);
    m_sort[2] = 0;
    m_soundsLike = false;
    m_qsoData->show();
    m_otherFilled = true;
    m_fraQSOLog->setVisible(m_qsoData->rowCount() > 0);
}

// Fills the same table as ShowOtherLoggedData but with another column layout. m_soundsLike records
// which layout is in use, as the header clicks depend on it. When no call is similar, the user is
// told and the table keeps its former rows.
void frmViewEditImportProblems::ShowSoundsLikeCalls(const QString& call)
{
    const QList<QStringList> rows = m_problems.SoundsLikeCalls(call);
    if (rows.isEmpty()) {
        m_main.session().prompt().tell(m_main.session().appTitle(), QStringLiteral("No Similiar Calls"));
        return;
    }
    fillGrid(m_qsoData, P::SoundsLikeLayout(), rows, true);
    m_sort[2] = 0;
    m_soundsLike = true;
    m_qsoData->show();
    m_otherFilled = true;
    m_fraQSOLog->show();
}

void frmViewEditImportProblems::msgFlexGridQSOData_Click(int row, int column)
{
    if (row == 0) {
        // Column 1 is treated as the date only in the layout of ShowOtherLoggedData. In the list
        // of similar calls a click there sorts by that column itself.
        const bool dateHeader = !m_soundsLike && column == 1;
        SortGridByColumn(m_qsoData, m_sort[2], dateHeader ? P::OtherQsoSortDateColumn(m_type) : column);
        return;
    }
    const int r = row - 1;
    if (r < 0 || r >= m_qsoData->rowCount())
        return;
    // Turns the clicked row into a value for the current problem type and opens the panel with it
    // filled in. A row that yields no value leaves the screen unchanged.
    const std::optional<QString> value = P::PanelValueOf(m_type, rowOf(m_qsoData, r));
    if (value)
        ShowChangePanel(*value);
}

// Sets the visibility of all seven frames at once, so a caller must name each one it wants to
// keep. Showing the middle frame resets its buttons to Change alone; callers that want Keep or
// Delete Record call ShowChangeButtons afterwards. The other logged data stays hidden while its
// table is empty, even when asked for.
void frmViewEditImportProblems::ShowProblemFrames(const Frames& frames)
{
    m_fraProblems->setVisible(frames.problems);
    m_fraMakeChange->setVisible(frames.makeChange);
    m_fraLogProblems->setVisible(frames.logProblems);
    m_fraMiddle->setVisible(frames.middle);
    if (frames.middle)
        ShowChangeButtons(true, false, false);
    m_fraFunction->setVisible(frames.function);
    m_fraReturn->setVisible(frames.ret);
    m_fraQSOLog->setVisible(frames.qsoLog && m_qsoData->rowCount() > 0);
}

// The six flags stand for buttons 10 to 15 in order. Italics are cleared on all of them first, so
// an earlier default does not stay marked. An index outside that range, such as -1, sets no new
// default.
void frmViewEditImportProblems::ShowViewButtons(const std::array<bool, 6>& shown, int defaultIndex)
{
    for (int i = 0; i < 6; ++i) {
        QFont font = m_view[i]->font();
        font.setItalic(false);
        m_view[i]->setFont(font);
        m_view[i]->setVisible(shown[i]);
    }
    if (defaultIndex >= 10 && defaultIndex <= 15)
        MarkDefaultButton(this, m_view[defaultIndex - 10]->text(), m_main.session().userSettings());
}

void frmViewEditImportProblems::ShowChangeButtons(bool change, bool keep, bool deleteRecord)
{
    m_cmdChange->setVisible(change);
    m_cmdKeep->setVisible(keep);
    m_cmdDelete->setVisible(deleteRecord);
    m_cmdChange->setText(QStringLiteral("Change"));
    m_cmdKeep->setText(QStringLiteral("Keep"));
    m_fraMiddle->setTitle(QLatin1String(P::info(m_type).changeFrame));
}

// Here defaultIndex is a position from 0 to 2, unlike the 10 to 15 of ShowViewButtons; a negative
// one marks none.
void frmViewEditImportProblems::ShowPanelButtons(bool ok, bool help, bool cancel, int defaultIndex)
{
    const std::array<bool, 3> shown{ok, help, cancel};
    for (int i = 0; i < 3; ++i) {
        QFont font = m_cmdMakeChange[i]->font();
        font.setItalic(i == defaultIndex);
        m_cmdMakeChange[i]->setFont(font);
        m_cmdMakeChange[i]->setVisible(shown[i]);
    }
    if (defaultIndex >= 0)
        MarkDefaultButton(this, m_cmdMakeChange[defaultIndex]->text(), m_main.session().userSettings());
}

// Does nothing unless DigitZeroSuggestion offers another spelling of the call. On Yes the panel
// opens with that spelling filled in; the log is not changed until OK is pressed.
void frmViewEditImportProblems::SuggestDigitZero(const QString& call)
{
    const std::optional<QString> suggested = P::DigitZeroSuggestion(call);
    if (!suggested)
        return;
    Session& session = m_main.session();
    if (session.prompt().ask(session.appTitle(), P::DigitZeroQuestion(call), Prompt::Buttons::YesNo, Prompt::Icon::None, Prompt::Yes)
        != Prompt::Yes)
        return;
    ShowChangePanel(*suggested);
    // ShowChangePanel leaves only the problem list and the panel visible, so the frames are set
    // again after it to keep the affected contacts in view.
    Frames f;
    f.problems = f.makeChange = f.logProblems = f.ret = true;
    ShowProblemFrames(f);
}

// Opens the panel with the input that suits the current type: two lists for a county, one for a
// band or mode, a text field for the rest. An empty value, as from the Change button, leaves the
// choice to the user. Each path ends with a check, which decides whether OK is shown.
void frmViewEditImportProblems::ShowChangePanel(const QString& value)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblNewCall, m_lblState, m_lblCounty, m_txtMisc, m_cmbState, m_cmbCounty, m_cmbBand, m_cmbMode})
        w->hide();
    Frames f;
    f.problems = f.makeChange = true;
    ShowProblemFrames(f);
    const P::TypeInfo& info = P::info(m_type);
    m_fraMakeChange->setTitle(QLatin1String(info.panelCaption));
    QString label = QLatin1String(info.panelLabel);
    if (m_type == P::BadDate)
        label += m_main.session().commonValues().shortDateFormat;
    m_lblNewCall->setText(label);
    Session& session = m_main.session();
    clsPopulateCombo fill(session);
    switch (m_type) {
    case P::BadMyCounty:
    case P::BadHisCounty: {
        // A county value is a two-letter state, one separator and the county name: "MN Cook" gives
        // "MN" and "Cook". With three characters or fewer there is no county part, and the county
        // is left empty.
        const QString state = value.left(2);
        const QString county = value.size() > 3 ? value.mid(3) : QString();
        m_lblState->show();
        m_lblCounty->show();
        // Filling a list changes its current index and so fires the handlers. The flag holds them
        // off until the list is complete, which is why checkLists is called explicitly further
        // down.
        m_filling = true;
        fill.State(m_cmbState, state, false, false, false);
        m_filling = false;
        m_cmbState->show();
        // Counties can only be listed for a state found in the list. Without one the county list
        // is emptied and the focus goes to the state, which has to be chosen first.
        if (m_cmbState->currentIndex() >= 0) {
            fillCounties(county);
            m_cmbCounty->setFocus();
        } else {
            m_cmbCounty->clear();
            m_cmbCounty->show();
            m_cmbState->setFocus();
        }
        checkLists();
        return;
    }
    case P::BadBand:
        m_lblNewCall->show();
        m_filling = true;
        fill.Band(m_cmbBand, QString());
        // Nothing is preselected, so OK appears only after the user has picked a band.
        m_cmbBand->setCurrentIndex(-1);
        m_filling = false;
        m_cmbBand->show();
        m_cmbBand->setFocus();
        checkLists();
        return;
    case P::BadMode: {
        m_lblNewCall->show();
        m_filling = true;
        fill.LoadModes(this, m_cmbMode, QString(), ModeLists::of(session).modes.colModes().listItems());
        // A group of modes is for filters; a QSO takes one mode.
        for (int i = m_cmbMode->count() - 1; i >= 0; --i)
            if (m_cmbMode->itemText(i).endsWith(QLatin1String("(All)")) || m_cmbMode->itemText(i) == QLatin1String("All"))
                m_cmbMode->removeItem(i);
        m_cmbMode->setCurrentIndex(-1);
        m_filling = false;
        m_cmbMode->show();
        m_cmbMode->setFocus();
        checkLists();
        return;
    }
    default: break;
    }
    m_lblNewCall->show();
    m_txtMisc->show();
    // Set twice, so the check runs even when the text stays the same.
    m_txtMisc->setText(QStringLiteral("x"));
    if (m_type == P::BadTime)
        m_txtMisc->setText(P::TimePanelText(value));
    else
        m_txtMisc->setText(value);
    if (m_type != P::NewCall || value.isEmpty()) {
        m_txtMisc->setFocus();
        m_txtMisc->setCursorPosition(int(m_txtMisc->text().size()));
    }
}

// Lists the counties of the state now shown and leaves none selected when no county is given. The
// m_filling flag is a plain switch, not a counter: it is off on return, so a caller still filling
// lists would lose its guard. The check is held off meanwhile, and both callers run checkLists
// afterwards.
void frmViewEditImportProblems::fillCounties(const QString& county)
{
    QString name = county;
    m_filling = true;
    clsPopulateCombo(m_main.session()).County(m_cmbCounty, m_cmbState->currentText(), name);
    if (county.isEmpty())
        m_cmbCounty->setCurrentIndex(-1);
    m_filling = false;
    m_cmbCounty->show();
}

// Runs at every change of the text field and keeps the entry in m_panelValue, which the date,
// time, report and frequency fixes use. A valid entry shows OK and makes it the default; otherwise
// OK is hidden and Cancel becomes the default.
void frmViewEditImportProblems::checkInput()
{
    m_panelValue = m_txtMisc->text();
    bool valid = false;
    switch (m_type) {
    case P::NewCall: valid = m_problems.IsKnownCall(m_panelValue); break;
    case P::BadDate: valid = ValidateDate(m_main.session(), m_panelValue); break;
    case P::BadTime: valid = ValidateTime(m_panelValue); break;
    case P::BadMyRst:
    case P::BadHisRst: valid = P::IsValidRst(m_panelValue); break;
    case P::BadFrequency: valid = P::IsValidFrequency(m_panelValue); break;
    default: valid = true; break;
    }
    ShowPanelButtons(valid, true, true, valid ? 0 : 2);
}

// The counterpart of checkInput for the list types: OK needs a selection in the band or mode list,
// or in both the state and county lists. For the text types it returns without touching the
// buttons, which are checkInput's there.
void frmViewEditImportProblems::checkLists()
{
    if (m_filling)
        return;
    bool valid = false;
    if (P::isCountyType(m_type))
        valid = m_cmbState->currentIndex() >= 0 && m_cmbCounty->currentIndex() >= 0;
    else if (m_type == P::BadBand)
        valid = m_cmbBand->currentIndex() >= 0;
    else if (m_type == P::BadMode)
        valid = m_cmbMode->currentIndex() >= 0;
    else
        return;
    ShowPanelButtons(valid, true, true, valid ? 0 : 2);
}

// Gathers what a fix needs from the last clicks: the type, the group's value and count, and the id
// of the chosen contact.
ImportProblemFixes::Selection frmViewEditImportProblems::selection() const
{
    return ImportProblemFixes::Selection{m_type, m_data[m_type], m_groupCount, m_selected.qsoId};
}

// Reports a message if there is one, then reads counts and list from the log again in either case.
// The screen returns to the problem list of the same type, so the next problem can be chosen at
// once.
void frmViewEditImportProblems::afterFix(const QString& message)
{
    if (!message.isEmpty())
        m_main.session().prompt().tell(m_main.session().appTitle(), message, Prompt::Icon::Exclamation);
    ShowProblemCounts();
    optProblem_Click(m_type);
}

void frmViewEditImportProblems::cmdChange_Click(int index)
{
    ImportProblemFixes fixes(m_main.session());
    switch (index) {
    case 40: ShowChangePanel(QString()); break;
    case 41:
        if (m_type == P::NewCall)
            afterFix(fixes.ChangeCall(selection(), m_selectedCall, m_selectedCall).message);
        else if (P::isCountyType(m_type))
            afterFix(fixes.KeepCounty(selection()).message);
        break;
    case 42: afterFix(fixes.DeleteQso(selection()).message); break;
    default: break;
    }
}

void frmViewEditImportProblems::cmdMakeChange_Click(int index)
{
    if (index == 1) {
        showHelp();
        return;
    }
    if (index == 2) {
        Frames f;
        f.problems = f.logProblems = f.middle = f.function = f.ret = true;
        // Going back from the panel restores the other logged data only if a search has been made
        // since the current contact was clicked.
        f.qsoLog = m_otherFilled;
        ShowProblemFrames(f);
        return;
    }
    ImportProblemFixes fixes(m_main.session());
    ImportProblemFixes::Result result;
    if (m_type == P::NewCall) {
        result = fixes.ChangeCall(selection(), m_selectedCall, m_txtMisc->text());
    } else if (P::isCountyType(m_type)) {
        // The county goes to the fix both as text, state and name joined by a space as
        // ShowChangePanel splits them, and as the id stored with the list entry.
        const qint64 countyId = m_cmbCounty->currentData().toLongLong();
        result = fixes.ChangeField(selection(), {m_cmbState->currentText() + QLatin1Char(' ') + m_cmbCounty->currentText(), countyId});
    } else if (m_type == P::BadBand) {
        result = fixes.ChangeField(selection(), {m_cmbBand->currentText()});
    } else if (m_type == P::BadMode) {
        result = fixes.ChangeField(selection(), {m_cmbMode->currentText()});
    } else {
        // Dates, times, reports and frequencies pass the value checkInput last examined.
        result = fixes.ChangeField(selection(), {m_panelValue});
    }
    afterFix(result.message);
}

// Serves the Go To buttons, 0 and 1, and the View buttons, 10 to 15, under the numbers given to
// them in buildScreen.
void frmViewEditImportProblems::cmdButtons_Click(int index)
{
    switch (index) {
    case 0: m_main.openScreenOrNotice(MainMenu); break;
    case 1: m_main.openScreenOrNotice(ViewEditMenu); break;
    case 10: ShowSoundsLikeCalls(m_selectedCall); break;
    case 11: ShowOtherLoggedData(P::Kind::Call); break;
    case 12: ShowOtherLoggedData(P::Kind::Date); break;
    case 13: ShowOtherLoggedData(P::Kind::County); break;
    case 14: ShowOtherLoggedData(P::Kind::State); break;
    case 15: showHelp(); break;
    default: break;
    }
}

void frmViewEditImportProblems::showHelp()
{
    m_main.showScreenHelp();
}

// Installed on the View and Go To buttons only. The event is passed on, so the buttons still
// handle their focus themselves.
bool frmViewEditImportProblems::eventFilter(QObject* watched, QEvent* event)
{
    // The button with the focus is the default one.
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QPushButton*>(watched))
            MarkDefaultButton(this, b->text(), m_main.session().userSettings());
    }
    return QWidget::eventFilter(watched, event);
}

// Closing asks nothing, and an open change panel is simply dropped: changes reach the log only
// through OK, Keep and Delete Record.
void frmViewEditImportProblems::closeEvent(QCloseEvent* event)
{
    // Unloaded (by the window's close or before an import), the screen starts afresh next time.
    setProperty("Unloaded", true);
    event->accept();
}
