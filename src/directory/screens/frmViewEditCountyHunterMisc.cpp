// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/frmViewEditCountyHunterMisc.h"
#include "core/FieldValidation.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/GridHelpers.h"
#include "widgets/RecordListModel.h"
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
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

using Outcome = MiscDirectoryLists::Outcome;
using List = MiscDirectoryLists::List;

// Runs a screen for keeping five directory lists: awards, big rigs, YLs, silent keys and teams. A
// list button sets m_list, whose entry in the Lists() table names its columns, caption, hint and
// help topic; SetUpMiscGrid then shapes the grid and LoadMiscGrid fills it through m_lists. A row
// click or Add fills the edit fields, txtBoxes_Change decides from their text which buttons show,
// and those buttons write through m_lists and normally read the list again. m_list, and for awards
// m_awardId, must be set before the grid is set up. The edit handlers take their input from the
// edit fields, even while the edit frame is hidden.
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");
const QString MainMenu = QStringLiteral("frmMainMenu");
// Stands for a date not known: a silent key shown as "Unknown" is edited as this date, and a new
// silent key starts with it.
const QString UnknownDate = QStringLiteral("1/1/2000");

const QString SortHint = QStringLiteral("Click Column Header to Sort Alternately - Decending/Ascending ");
const QString EditHint = SortHint + QStringLiteral("Click any Cell in a Row to Edit Entry");
const QString EditOrDeleteHint = SortHint + QStringLiteral("Click any Cell in a Row to Edit or Delete The Entry");
const QString DeleteHint = SortHint + QStringLiteral("Click any Cell in a Row to Delete The Entry");

// The values are the suffixes of the txtBoxes_ object names, and less CallField they index m_kept
// and the shown and locked flags: DateField is 53 - 50 = 3. They must stay consecutive and in this
// order.
enum Field { CallField = 50, Call2Field = 51, NumberField = 52, DateField = 53 };

// One grid column. A hidden column still holds data: it carries sort keys and the award date that
// ShowEditFields parses.
struct Column
{
    const char* title;
    // Divided by 15 to get pixels, so 1000 gives 66 and 1200 gives 80; a longer title widens the
    // column.
    int twips; // 0: hidden
};

// What sets one list apart from the others, so that the click handler and the grid code need no
// branch for titles, widths or hints.
struct ListInfo
{
    List list;
    int button;
    int helpTopic;
    const char* caption;
    QList<Column> columns;
    const QString* hint;
};

// The column order is tied to code elsewhere: the header click takes the key of "Date" from the
// column after it and that of "Number" from the last column, and ShowEditFields reads the award's
// date key from column 3. Rows must deliver its cells in the same order. Awards have no caption
// here because LoadMiscGrid makes one from the award's name.
const QList<ListInfo>& Lists()
{
    static const QList<ListInfo> lists = {
        {List::Awards, 10, 620, "", {{"Call", 1000}, {"Number", 1000}, {"Date", 1200}, {"Date Key", 0}, {"Number Key", 0}}, &EditHint},
        {List::BigRigs, 11, 640, "View/Edit: Big Rigs", {{"Call", 1000}, {"Active", 1000}}, &EditOrDeleteHint},
        {List::YLs, 12, 650, "View/Edit: YLs", {{"Call", 1000}}, &DeleteHint},
        {List::SilentKeys, 13, 660, "View/Edit: Silent Keys", {{"Call", 1000}, {"Date", 1200}, {"Date Key", 0}, {"", 0}}, &EditHint},
        {List::Teams, 14, 670, "View/Edit: Teams", {{"Call 1", 1000}, {"Call 2", 1000}}, &DeleteHint},
    };
    return lists;
}

// Falls back to the first entry, Awards, for a list without one, so the reference returned is
// valid in either case.
const ListInfo& infoOf(List list)
{
    for (const ListInfo& info : Lists())
        if (info.list == list)
            return info;
    return Lists().first();
}

// Returns the widget so that creating and naming it fit in one expression. The names matter at run
// time: button() and field() find their widgets by them.
template <typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The award book factory is read from m_services because the parameter has been moved from by
// then. Members are initialised in the order of their declaration, so m_services must be declared
// before m_lists. The colour and auto-complete helpers must exist before buildScreen, which uses
// both.
frmViewEditCountyHunterMisc::frmViewEditCountyHunterMisc(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_lists(session, m_services.createAwardBooks)
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_autoComplete(new ComboAutoComplete(session, this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/Edit County Hunter: Misc"));
    buildScreen();
}

frmViewEditCountyHunterMisc::~frmViewEditCountyHunterMisc() = default;

// Creates the frames, fields and grid once and wires their signals. Which frames show is decided
// later, by ShowMiscFrames, showGrid and ShowEditFields.
void frmViewEditCountyHunterMisc::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View/Edit County Hunters: Misc"), m_session.currentCall()).frame;
    auto* fraDisplay = named(new QFrame(this), QStringLiteral("fraDisplay"));

    // The index names the button and is also what its click passes to cmdButtons_Click, so a new
    // button needs a number of its own and a case there. The event filter lets the button become
    // the default one when it gets the focus.
    auto addButton = [this](QWidget* frame, QLayout* layout, int index, const char* caption) {
        auto* b = named(new QPushButton(QLatin1String(caption), frame), QStringLiteral("cmdButtons_%1").arg(index));
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
        layout->addWidget(b);
        return b;
    };

    m_fraFunction = named(new QGroupBox(QStringLiteral("View/Edit"), fraDisplay), QStringLiteral("fraFunction"));
    auto* function = new QHBoxLayout(m_fraFunction);
    for (const auto& [index, caption] : {std::pair{10, "Awards"}, {11, "Big Rigs"}, {12, "YLs"}, {13, "Silent Keys"}, {14, "Teams"}})
        addButton(m_fraFunction, function, index, caption);

    m_fraReturn = named(new QGroupBox(QStringLiteral("Go To"), fraDisplay), QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    addButton(m_fraReturn, ret, 0, "Main Menu");
    addButton(m_fraReturn, ret, 1, "View/Edit Menu");

    m_fraSelectAward = named(new QGroupBox(QStringLiteral("Select Award"), fraDisplay), QStringLiteral("fraSelectAward"));
    auto* select = new QVBoxLayout(m_fraSelectAward);
    auto* awardRow = new QHBoxLayout;
    awardRow->addWidget(named(new QLabel(QStringLiteral("Award"), m_fraSelectAward), QStringLiteral("lblAward")));
    m_cmbAward = named(new QComboBox(m_fraSelectAward), QStringLiteral("cmbAward"));
    m_cmbAward->setMinimumContentsLength(25);
    awardRow->addWidget(m_cmbAward, 1);
    select->addLayout(awardRow);
    auto* selectButtons = new QHBoxLayout;
    for (const auto& [index, caption] : {std::pair{30, "OK"}, {31, "Help"}, {32, "Cancel"}})
        addButton(m_fraSelectAward, selectButtons, index, caption);
    select->addLayout(selectButtons);
    m_autoComplete->attach(m_cmbAward, true);
    // Key releases in the combo reach eventFilter, which reads the choice again after type-ahead.
    m_cmbAward->installEventFilter(this);
    connect(m_cmbAward, &QComboBox::currentIndexChanged, this, [this] { cmbAward_Changed(); });

    m_fraMiddle = named(new QGroupBox(fraDisplay), QStringLiteral("fraMiddle"));
    auto* middle = new QHBoxLayout(m_fraMiddle);
    for (const auto& [index, caption] : {std::pair{20, "Add"}, {21, "Change"}, {22, "Delete"}, {23, "Cancel"}, {24, "Exit"}, {25, "Help"}})
        addButton(m_fraMiddle, middle, index, caption)->setMinimumWidth(90);

    m_fraEdit = named(new QGroupBox(fraDisplay), QStringLiteral("fraEdit"));
    auto* edit = new QGridLayout(m_fraEdit);
    m_lblCall1 = named(new QLabel(QStringLiteral("Call:"), m_fraEdit), QStringLiteral("lblCall1"));
    m_lblCall2 = named(new QLabel(QStringLiteral("Call 2:"), m_fraEdit), QStringLiteral("lblCall2"));
    m_lblAwardNumber = named(new QLabel(QStringLiteral("Award Number:"), m_fraEdit), QStringLiteral("lblAwardNumber"));
    m_lblDate = named(new QLabel(QStringLiteral("Date:"), m_fraEdit), QStringLiteral("lblDate"));
    m_lblCall1Name = named(new QLabel(m_fraEdit), QStringLiteral("lblCall1Name"));
    m_lblCall2Name = named(new QLabel(m_fraEdit), QStringLiteral("lblCall2Name"));
    m_lblUnknown = named(new QLabel(QStringLiteral("Enter '1/1/2000' If Date is Unknown"), m_fraEdit), QStringLiteral("lblUnknown"));
    // Room is kept for a first name of that length, so the frame need not change its width when a
    // short name appears or goes.
    for (QLabel* name : {m_lblCall1Name, m_lblCall2Name})
        name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QStringLiteral("Christopher")));
    // The order is that of the Field values: row i holds the box numbered 50 + i. Row 3 is the
    // date, limited to 10 characters, as many as "12/31/2000" has; the others take 15.
    QLabel* labels[4] = {m_lblCall1, m_lblCall2, m_lblAwardNumber, m_lblDate};
    for (int i = 0; i < 4; ++i) {
        const int index = CallField + i;
        auto* box = named(new QLineEdit(m_fraEdit), QStringLiteral("txtBoxes_%1").arg(index));
        box->setMaxLength(i == 3 ? 10 : 15);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
        edit->addWidget(labels[i], i, 0, Qt::AlignRight);
        edit->addWidget(box, i, 1);
        if (index == CallField || index == Call2Field) {
            // Calls are capitals, whatever the keyboard.
            connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
                if (text != text.toUpper()) {
                    // setText moves the cursor to the end, so a letter typed in the middle of a
                    // call would throw the user out of place without this. It does not emit
                    // textEdited, so the handler is not entered again.
                    const int at = box->cursorPosition();
                    box->setText(text.toUpper());
                    box->setCursorPosition(at);
                }
            });
        }
        // textChanged also fires when the program sets the text; setField raises m_suppress to
        // keep that from counting as typing.
        connect(box, &QLineEdit::textChanged, this, [this, index] { txtBoxes_Change(index); });
    }
    edit->addWidget(m_lblCall1Name, 0, 2);
    edit->addWidget(m_lblCall2Name, 1, 2);
    edit->addWidget(m_lblUnknown, 3, 2);

    m_lblTable = named(new QLabel(fraDisplay), QStringLiteral("lblTable"));
    QFont bold = m_lblTable->font();
    bold.setBold(true);
    m_lblTable->setFont(bold);
    m_lblSort = named(new QLabel(fraDisplay), QStringLiteral("lblSort"));
    m_lblSort->setWordWrap(true);
    m_lblSort->setAlignment(Qt::AlignCenter);
    // Wide enough for the sort hint on one line. The longer hints wrap, and LoadMiscGrid sets the
    // height to match.
    m_lblSort->setFixedWidth(m_lblSort->fontMetrics().horizontalAdvance(SortHint) + 20);

    // A list may run to thousands of entries: a view over the rows read, drawn as they show.
    m_grid = named(new QTableView(fraDisplay), QStringLiteral("msgFlexGrid"));
    m_rows = new RecordListModel(m_grid);
    m_rows->setAlignment(Qt::AlignCenter);
    m_grid->setModel(m_rows);
    m_grid->setProperty("Tag", QStringLiteral("Locked"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The chosen row is marked by HighlightGridRow and remembered in m_highlighted, not by the
    // view's own selection.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Widths are fixed because SetUpMiscGrid adds them up for the width of the whole grid. That is
    // also why the horizontal bar can stay off and the vertical one stays on: its width is part of
    // the sum.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both signals end in one handler that counts the header as row 0, so the model's first row,
    // index 0, arrives as row 1.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { msgFlexGrid_Click(0, column); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& at) { msgFlexGrid_Click(at.row() + 1, at.column()); });

    // The title, the hint, the grid and the edit frame in a column over the middle buttons; the
    // list buttons bottom left, "Go To" bottom right, the award choice in the centre.
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblTable, m_lblSort, m_fraSelectAward, m_fraEdit, m_fraMiddle})
        w->setSizePolicy(w->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    auto* centre = new QVBoxLayout;
    centre->addStretch(1);
    centre->addWidget(m_lblTable, 0, Qt::AlignHCenter);
    centre->addWidget(m_lblSort, 0, Qt::AlignHCenter);
    // With a stretch of 100 against 1 above and 1 below, spare height goes to the grid until it
    // reaches the maximum set in LoadMiscGrid.
    centre->addWidget(m_grid, 100, Qt::AlignHCenter);
    centre->addWidget(m_fraSelectAward, 0, Qt::AlignCenter);
    centre->addWidget(m_fraEdit, 0, Qt::AlignHCenter);
    centre->addWidget(m_fraMiddle, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignBottom);
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->addLayout(centre, 1);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(fraDisplay, 1);

    // Comes last, when the children of the screen exist.
    m_colours->WireFocusColors(this);
}

// Callers use the result unchecked, so the index must be one of those given to addButton in
// buildScreen; for another number this returns null.
QPushButton* frmViewEditCountyHunterMisc::button(int index) const
{
    return findChild<QPushButton*>(QStringLiteral("cmdButtons_%1").arg(index));
}

// Takes a Field value, 50 to 53. Another number gives null, which callers do not check for.
QLineEdit* frmViewEditCountyHunterMisc::field(int index) const
{
    return findChild<QLineEdit*>(QStringLiteral("txtBoxes_%1").arg(index));
}

// Fills a box without running the checks of txtBoxes_Change. The former flag is put back rather
// than cleared, so a call made while changes are already suppressed does not end that suppression.
void frmViewEditCountyHunterMisc::setField(int index, const QString& text)
{
    const bool was = m_suppress;
    m_suppress = true;
    field(index)->setText(text);
    m_suppress = was;
}

void frmViewEditCountyHunterMisc::setHelpCaption(const QString& caption)
{
    if (m_services.setHelpCaption)
        m_services.setHelpCaption(caption);
}

// ---- Frames and buttons

void frmViewEditCountyHunterMisc::ShowMiscFrames(bool ret, bool middle, bool function, bool edit, bool selectAward)
{
    m_fraReturn->setVisible(ret);
    m_fraMiddle->setVisible(middle);
    m_fraFunction->setVisible(function);
    m_fraEdit->setVisible(edit);
    m_fraSelectAward->setVisible(selectAward);
    // This also moves the focus to the Awards button; a caller that wants it elsewhere must set it
    // afterwards, as Form_Activate does.
    if (function)
        ShowListButtons();
}

void frmViewEditCountyHunterMisc::ShowListButtons()
{
    for (int index = 10; index <= 14; ++index)
        button(index)->show();
    button(10)->setFocus();
}

// The flags say which buttons show, with one exception: while a Big Rigs row is chosen,
// m_activeText holds its state, and button 21 appears as "Set Inactive" for "Yes" or "Set Active"
// otherwise, even if change is false. m_activeText must therefore be empty whenever no such row is
// chosen.
void frmViewEditCountyHunterMisc::ShowEditButtons(bool add, bool change, bool del, bool cancel, bool exit, const QString& defaultButton)
{
    QPushButton* cmdChange = button(21);
    if (m_list == List::BigRigs && !m_activeText.isEmpty()) {
        cmdChange->setText(m_activeText == QLatin1String("Yes") ? QStringLiteral("Set Inactive") : QStringLiteral("Set Active"));
        change = true;
    } else {
        cmdChange->setText(QStringLiteral("Change"));
    }
    button(20)->setVisible(add);
    cmdChange->setVisible(change);
    button(22)->setVisible(del);
    button(23)->setVisible(cancel);
    button(24)->setVisible(exit);
    // The default button is found by its caption, so the caption of button 21 has to be set before
    // this. An empty name leaves the default as it was.
    if (!defaultButton.isEmpty())
        MarkDefaultButton(this, defaultButton, m_session.userSettings());
}

// The title, the sort hint and the grid appear and go together.
void frmViewEditCountyHunterMisc::showGrid(bool shown)
{
    m_grid->setVisible(shown);
    m_lblSort->setVisible(shown);
    m_lblTable->setVisible(shown);
}

// ---- Opening

void frmViewEditCountyHunterMisc::Form_Load()
{
    setHelpCaption(QString());
    showGrid(false);
    ShowMiscFrames(true, false, true, false, false);
}

// Puts the screen back to its opening state, with the list buttons and "Go To" showing and a list
// that was open hidden.
void frmViewEditCountyHunterMisc::Form_Activate()
{
    if (IsActivationSuppressed(this))
        return;
    m_colours->ApplyColor(this);
    setHelpCaption(QStringLiteral("This Screen - Veiw/Edit County Hunter: Misc"));
    showGrid(false);
    ShowMiscFrames(true, false, true, false, false);
    m_lblTable->clear();
    MarkDefaultButton(this, QStringLiteral("View/Edit Menu"), m_session.userSettings());
    // Must follow ShowMiscFrames, which gives the focus to the Awards button.
    button(1)->setFocus();
}

void frmViewEditCountyHunterMisc::cmdButtons_Click(int index)
{
    // The grid is hidden whatever the button; a branch that wants it back has to show it, through
    // backToList, ShowEditFields or showGrid.
    showGrid(false);
    switch (index) {
    case 0:
    case 1:
        // Set before the screen is unloaded, because closeEvent passes it to showScreen.
        m_returnTo = index == 1 ? ViewEditMenu : MainMenu;
        UnloadScreen(this);
        break;
    case 10:
        m_list = List::Awards;
        m_lblSort->setText(*infoOf(List::Awards).hint);
        // Awards take a second step: the list is read only after an award is chosen and OK
        // pressed. OK stays hidden until then, as m_awardId could still be that of an earlier
        // choice.
        LoadAwardCombo();
        ShowMiscFrames(false, false, false, false, true);
        button(30)->hide();
        m_cmbAward->setFocus();
        m_helpTopic = infoOf(List::Awards).helpTopic;
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        // The table entry with this button number supplies the list, captions, hint and help
        // topic. SetUpMiscGrid goes by m_list, so it runs after the loop.
        for (const ListInfo& info : Lists()) {
            if (info.button != index)
                continue;
            m_list = info.list;
            m_listCaption = QLatin1String(info.caption);
            m_fraMiddle->setTitle(m_listCaption);
            m_lblTable->setText(m_listCaption);
            m_lblSort->setText(*info.hint);
            m_helpTopic = info.helpTopic;
        }
        SetUpMiscGrid();
        // Loading the list ended in backToList, which hides "Go To"; it is shown again here, so
        // the order matters.
        m_fraReturn->show();
        break;
    case 30:
        m_list = List::Awards;
        SetUpMiscGrid();
        break;
    case 32:
        ShowMiscFrames(true, false, true, false, false);
        ShowEditButtons(true, false, false, false, true);
        break;
    case 20:
        AddMiscEntry();
        break;
    case 21:
        ChangeMiscEntry();
        break;
    case 22:
        DeleteMiscEntry();
        break;
    case 23:
        // Puts back the values m_kept took when a row was last chosen. setField keeps this from
        // being judged as typing.
        for (int i = 0; i < 4; ++i)
            setField(CallField + i, m_kept[i]);
        backToList();
        break;
    case 24:
        // Without this, Help pressed after leaving the list would bring the grid back.
        m_listLoaded = false;
        ShowMiscFrames(true, false, true, false, false);
        break;
    case 25:
    case 31:
        if (m_services.showHelp)
            m_services.showHelp();
        // Help changes nothing on the screen, so the grid hidden at the top of this method
        // returns, unless no list is loaded or the award choice is open.
        showGrid(m_listLoaded && m_fraSelectAward->isHidden());
        break;
    default:
        ShowNotAvailableMessage(m_session);
        break;
    }
}

// The resting state of a loaded list: no row chosen, no edit frame, Add and Exit on offer. With
// m_entryReady false the next Add opens empty fields instead of saving. m_activeText has to be
// cleared before ShowEditButtons, or a Big Rigs list would keep offering the active switch.
void frmViewEditCountyHunterMisc::backToList()
{
    m_addMode = true;
    m_editMode = false;
    m_entryReady = false;
    m_activeText.clear();
    ShowMiscFrames(false, true, false, false, false);
    ShowEditButtons(true, false, false, false, true, QStringLiteral("Add"));
    showGrid(m_listLoaded);
}

// ---- The award choice

void frmViewEditCountyHunterMisc::LoadAwardCombo()
{
    {
        // Filling an empty combo selects its first item by itself. Both guards keep that from
        // being taken as the user's choice, which would show OK; the index is then set to -1, so
        // nothing is chosen.
        ScopedEventSuppression quiet(m_session);
        const QSignalBlocker block(m_cmbAward);
        m_cmbAward->clear();
        try {
            // The id travels as item data, from which cmbAward_Changed takes m_awardId.
            for (const MiscDirectoryLists::AwardChoice& award : m_lists.AwardNames())
                m_cmbAward->addItem(award.name, award.id);
        } catch (const std::exception& error) {
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The awards could not be read:\n") + QString::fromUtf8(error.what()),
                                    Prompt::Icon::Critical);
        }
        m_cmbAward->setCurrentIndex(-1);
    }
    // OK is hidden while no award is chosen, so Cancel is the default.
    MarkDefaultButton(this, QStringLiteral("Cancel"), m_session.userSettings());
}

// Runs from the combo's signal and from eventFilter after a key release, so it may see the same
// choice twice, with the same result. Without a choice the former award id and name stay as they
// are, but OK is hidden and they cannot be used through it.
void frmViewEditCountyHunterMisc::cmbAward_Changed()
{
    if (m_session.eventsSuppressed())
        return;
    const int at = m_cmbAward->currentIndex();
    const bool chosen = at >= 0;
    if (chosen) {
        m_awardId = m_cmbAward->itemData(at).toLongLong();
        m_awardName = m_cmbAward->itemText(at);
    }
    button(30)->setVisible(chosen);
    if (chosen)
        MarkDefaultButton(this, QStringLiteral("OK"), m_session.userSettings());
}

// ---- The grid

void frmViewEditCountyHunterMisc::SetUpMiscGrid()
{
    m_highlighted = 0;
    const ListInfo& info = infoOf(m_list);
    QStringList titles;
    for (const auto& column : info.columns)
        titles << QLatin1String(column.title);
    m_rows->setTitles(titles);
    // Starts with what surrounds the columns, the frame on both sides and the vertical scroll bar;
    // each visible column then adds its width.
    int width = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < info.columns.size(); ++c) {
        const QString& title = titles.at(c);
        const bool hidden = info.columns[c].twips == 0;
        m_grid->setColumnHidden(c, hidden);
        if (hidden)
            continue;
        // The wider of the table's width and the title wins. A 1000 twip column is 66 pixels, but
        // a title 60 pixels wide needs 60 + 16 = 76 and gets them.
        const int w = std::max(info.columns[c].twips / 15, m_grid->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16);
        m_grid->setColumnWidth(c, w);
        width += w;
    }
    m_grid->setFixedWidth(width);
    LoadMiscGrid();
}

// Reads the rows of m_list again and returns to the resting state; used on opening a list and
// after edits. If reading fails, the user is told and the list shows as empty, with 0 records.
void frmViewEditCountyHunterMisc::LoadMiscGrid()
{
    WaitCursor hourglass;
    // The grid stays as it is while it is filled again (backToList shows it): hidden and shown,
    // it would be laid out and painted twice.
    QList<QStringList> rows;
    try {
        rows = m_lists.Rows(m_list, m_awardId);
    } catch (const std::exception& error) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The list could not be read:\n") + QString::fromUtf8(error.what()),
                                Prompt::Icon::Critical);
    }
    // Taken before the rows are moved into the model, since the moved list can no longer be
    // counted on.
    const qsizetype count = rows.size();
    m_rows->setRows(std::move(rows));
    // Sort order, highlight and chosen row belonged to the old rows and could point at other
    // entries in the new ones.
    m_sortState = 0;
    m_highlighted = 0;
    m_chosenRow = -1;
    m_listLoaded = true;

    // The caption of an award list depends on the award chosen, so it cannot come from the table.
    if (m_list == List::Awards) {
        m_listCaption = QStringLiteral("View/Edit: ") + m_awardName;
        m_fraMiddle->setTitle(m_listCaption);
    }
    m_lblTable->setText(m_listCaption + QStringLiteral(" (") + QString::number(count) + QStringLiteral(" Records)"));
    m_lblSort->setText(*infoOf(m_list).hint);
    // The width is fixed, so the height follows from how many lines the hint wraps into.
    m_lblSort->setFixedHeight(m_lblSort->heightForWidth(m_lblSort->width()));
    // The grid takes what its rows need and scrolls when the screen is shorter.
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    // Take rows of 20 pixels, a header of 24 and a frame of 1. Three rows need 2 + 24 + 60 + 2 =
    // 88, which becomes both minimum and maximum. A hundred rows need 2028: the grid may grow that
    // far but can shrink to 6 rows, 120. An empty list needs 28 and may grow to 80.
    const int needed = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height() + int(count) * rowHeight + 2;
    m_grid->setMaximumHeight(std::max(needed, 4 * rowHeight));
    m_grid->setMinimumHeight(std::min(needed, 6 * rowHeight));
    backToList();
    // The rows are laid out now, so the first paint shows them as they stay.
    m_grid->doItemsLayout();
    button(20)->setFocus();
}

// Rows count from 1 here, as in msgFlexGrid_Click, where 0 is the header; the model counts from 0.
QString frmViewEditCountyHunterMisc::cell(int row, int column) const
{
    return m_rows->text(row - 1, column);
}

// Row 0 sorts by the column; a row from 1 up chooses that entry and opens what can be done with
// it. The list decides which fields show and which are locked.
void frmViewEditCountyHunterMisc::msgFlexGrid_Click(int row, int column)
{
    if (row > m_rows->rowCount())
        return;
    HighlightGridRow(m_grid, row, m_highlighted, m_session.userSettings());
    m_highlighted = row;
    m_activeText.clear();
    if (row == 0) {
        // Dates and numbers are sorted by a hidden key column instead of the text shown. For
        // awards, "Date" in column 2 sorts by column 3, and "Number" by the last of the five,
        // column 4; for silent keys, "Date" in column 1 sorts by column 2.
        const QString title = m_rows->title(column);
        int key = column;
        if (title == QLatin1String("Date"))
            key = column + 1;
        else if (title == QLatin1String("Number"))
            key = m_rows->columnCount() - 1;
        SortGridByColumn(m_grid, m_sortState, key);
        // Sorting moves the rows, so the remembered row number no longer names the highlighted
        // entry.
        m_highlighted = 0;
        return;
    }

    // From here txtBoxes_Change compares the fields with m_kept instead of checking them as a new
    // entry.
    m_editMode = true;
    m_addMode = false;
    m_entryReady = false;
    m_chosenRow = row;
    // The entry's call (and team mate) go into the edit fields, kept for Cancel.
    setField(CallField, cell(row, 0));
    // Delete and the active switch read these fields, so they must be filled even for lists whose
    // edit frame stays closed.
    setField(Call2Field, m_list == List::Teams ? cell(row, 1) : QString());
    FieldUse use;
    switch (m_list) {
    case List::Awards:
        use.shown[0] = use.shown[2] = use.shown[3] = true;
        // The number is what ChangeAward and DeleteAward are given to name the award entry, so
        // only call and date can be edited.
        use.locked[2] = true;
        ShowEditFields(Mode::Edit, use);
        break;
    case List::SilentKeys:
        use.shown[0] = use.shown[3] = true;
        // ChangeSilentKey takes the call to say which entry gets the new date, so the call is
        // locked.
        use.locked[0] = true;
        ShowEditFields(Mode::Edit, use);
        break;
    case List::BigRigs:
        // Set before ShowEditFields, whose ShowEditButtons call turns it into the active switch.
        m_activeText = cell(row, 1);
        ShowEditFields(Mode::Edit, use);
        break;
    case List::YLs:
    case List::Teams:
        ShowEditFields(Mode::Edit, use);
        break;
    }
}

// ---- The edit frame

void frmViewEditCountyHunterMisc::ShowEditFields(Mode mode, const FieldUse& use)
{
    // Everything is hidden while the fields are prepared; the edit frame comes back at the end
    // only if openFrame was set. txtBoxes_Change also ignores changes while that frame is hidden.
    ShowMiscFrames(false, false, false, false, false);
    QLabel* labels[4] = {m_lblCall1, m_lblCall2, m_lblAwardNumber, m_lblDate};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = field(CallField + i);
        labels[i]->setVisible(use.shown[i]);
        box->setVisible(use.shown[i]);
        box->setReadOnly(use.locked[i]);
        box->setProperty("Tag", use.locked[i] ? QStringLiteral("Locked") : QString());
        // Tab and mouse pass over a locked box.
        box->setFocusPolicy(use.locked[i] ? Qt::NoFocus : Qt::StrongFocus);
    }
    // First names are shown for teams only, where callKnown fills them in.
    m_lblCall1Name->setVisible(use.shown[0] && m_list == List::Teams);
    m_lblCall2Name->setVisible(use.shown[1]);
    m_lblUnknown->setVisible(m_list == List::SilentKeys && use.shown[3]);
    m_lblCall1->setText(m_list == List::Teams ? QStringLiteral("Call 1:") : QStringLiteral("Call:"));
    m_colours->ApplyColor(m_fraEdit);

    bool openFrame = false;
    if (mode == Mode::Add) {
        // NumberField is left out on purpose: AddMiscEntry has already put the next award number
        // there.
        for (int index : {CallField, Call2Field, DateField})
            setField(index, QString());
        m_lblCall1Name->clear();
        m_lblCall2Name->clear();
        m_entryReady = false;
        openFrame = true;
        ShowEditButtons(false, false, false, true, false, QStringLiteral("Cancel"));
    } else if (m_list == List::Awards) {
        setField(CallField, cell(m_chosenRow, 0));
        setField(NumberField, cell(m_chosenRow, 1));
        setField(DateField, cell(m_chosenRow, 2));
        // Must come after the fields are filled: Cancel restores these values, and txtBoxes_Change
        // measures a change against them.
        for (int i = 0; i < 4; ++i)
            m_kept[i] = field(CallField + i)->text();
        // Read from the hidden key column, whose year-first form does not depend on how the date
        // is displayed.
        const QDate date = QDate::fromString(cell(m_chosenRow, 3), QStringLiteral("yyyy/MM/dd"));
        // A protected award gets the message and no edit frame, and so ends in the last branch
        // below, without Delete.
        if (m_lists.IsProtected(date)) {
            m_session.prompt().tell(m_session.appTitle(), m_lists.ProtectedRowText());
        } else {
            m_fraEdit->setTitle(QStringLiteral("Edit '") + m_awardName + QStringLiteral("' Awards"));
            openFrame = true;
        }
    } else if (m_list == List::SilentKeys) {
        const QString date = cell(m_chosenRow, 1);
        setField(DateField, date == QLatin1String("Unknown") ? UnknownDate : date);
        for (int i = 0; i < 4; ++i)
            m_kept[i] = field(CallField + i)->text();
        m_fraEdit->setTitle(QStringLiteral("Edit Silent Keys"));
        openFrame = true;
    } else {
        // Big rigs, YLs and teams have nothing to edit in a chosen row, so the frame stays closed
        // and the row can be deleted or, for a big rig, switched.
        for (int i = 0; i < 4; ++i)
            m_kept[i] = field(CallField + i)->text();
    }

    m_fraMiddle->show();
    showGrid(true);
    if (openFrame) {
        m_fraEdit->show();
        if (mode == Mode::Add) {
            field(CallField)->setFocus();
        } else if (m_list == List::Awards) {
            ShowEditButtons(false, false, true, true, false, QStringLiteral("Cancel"));
            field(CallField)->setFocus();
        } else {
            ShowEditButtons(false, false, true, false, true, QStringLiteral("Exit"));
            field(DateField)->setFocus();
            field(DateField)->selectAll();
        }
    } else {
        // A row chosen without the edit frame: Delete (unless the award is the master's), Exit,
        // and on Big Rigs the switch between active and inactive.
        const bool refused = m_list == List::Awards;
        ShowEditButtons(false, false, !refused, false, true, QStringLiteral("Exit"));
        button(24)->setFocus();
    }
}

// Tells whether the directory holds the call, for which CallIdOf must give something other than
// -1. With a label it also shows the first name, or clears it for an unknown call. In the Teams
// list three characters count as unknown without a lookup; the fourth starts one.
bool frmViewEditCountyHunterMisc::callKnown(int fieldIndex, QLabel* nameLabel)
{
    const QString call = field(fieldIndex)->text().trimmed();
    // Short calls are not looked up: every keystroke of a longer call would find a station.
    const bool lookUp = m_list != List::Teams || call.size() >= 4;
    bool known = false;
    try {
        known = lookUp && m_lists.CallIdOf(call) != -1;
        if (nameLabel)
            nameLabel->setText(known ? m_lists.FirstNameOf(call) : QString());
    } catch (const std::exception&) {
        known = false; // a directory that cannot be read holds no call; the edit will say why
    }
    return known;
}

// Runs on each change of a box and judges the entry as a whole, so the index does not matter. For
// a chosen row it looks for differences from m_kept; for a new entry it checks that what the list
// needs is there.
void frmViewEditCountyHunterMisc::txtBoxes_Change(int index)
{
    Q_UNUSED(index);
    if (m_suppress || m_fraEdit->isHidden())
        return;
    // ValidateDate gets a copy, so nothing it does to the text reaches the box while the user is
    // typing.
    auto dateValid = [this] {
        QString copy = field(DateField)->text();
        return ValidateDate(m_session, copy);
    };
    bool ready = false;
    if (m_editMode) {
        if (m_list == List::Awards) {
            // An award can be changed by call or date. Whether the new call is known is not
            // checked here; ChangeAward answers NotFound for that case.
            const bool changed = field(CallField)->text() != m_kept[0] || field(DateField)->text() != m_kept[3];
            if (changed && dateValid())
                ShowEditButtons(false, true, true, true, false, QStringLiteral("Change"));
            else
                ShowEditButtons(false, false, true, true, false, QStringLiteral("Cancel"));
        } else if (m_list == List::SilentKeys) {
            // With "1/1/2000" kept, deleting the last 0 brings up Change and Cancel; typing it
            // again brings back Delete and Exit.
            if (field(DateField)->text() != m_kept[3])
                ShowEditButtons(false, true, false, true, false, QStringLiteral("Cancel"));
            else
                ShowEditButtons(false, false, true, false, true, QStringLiteral("Exit"));
        }
        return;
    }
    switch (m_list) {
    case List::Awards: {
        bool number = false;
        // Only the flag counts here: the box must hold a whole number.
        field(NumberField)->text().toInt(&number);
        ready = callKnown(CallField, nullptr) && number && dateValid();
        if (ready)
            ShowEditButtons(true, false, false, true, false, QStringLiteral("Add"));
        else
            ShowEditButtons(false, false, false, true, false, QStringLiteral("Cancel"));
        break;
    }
    case List::BigRigs:
    case List::YLs:
    case List::SilentKeys:
        // The date is checked for silent keys alone, as the other two lists have none, and only
        // once the call is known.
        ready = callKnown(CallField, nullptr) && (m_list != List::SilentKeys || dateValid());
        if (ready)
            ShowEditButtons(true, false, false, true, false, QStringLiteral("Add"));
        else
            ShowEditButtons(false, false, false, false, true, QStringLiteral("Exit"));
        break;
    case List::Teams: {
        // Both lookups run before they are combined. Joined directly by &&, an unknown first call
        // would skip the second, and its name label would go stale.
        const bool first = callKnown(CallField, m_lblCall1Name);
        const bool second = callKnown(Call2Field, m_lblCall2Name);
        ready = first && second;
        if (ready)
            ShowEditButtons(true, false, false, true, false, QStringLiteral("Add"));
        else
            ShowEditButtons(false, false, false, false, true, QStringLiteral("Exit"));
        break;
    }
    }
    // Tells the next press of Add whether to save the entry or to open empty fields.
    m_entryReady = ready;
}

// ---- The edits

std::optional<MiscDirectoryLists::Outcome> frmViewEditCountyHunterMisc::run(const std::function<Outcome()>& edit)
{
    // A failed edit becomes a message and an empty result, which equals no Outcome, so a caller's
    // test for Done fails without further handling.
    try {
        return edit();
    } catch (const std::exception& error) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("The change was not recorded:\n") + QString::fromUtf8(error.what()), Prompt::Icon::Critical);
        return std::nullopt;
    }
}

// Add works in two presses. The first, with m_entryReady false, opens the fields for the list;
// once txtBoxes_Change finds them complete, the second saves them.
void frmViewEditCountyHunterMisc::AddMiscEntry()
{
    if (!m_entryReady) {
        FieldUse use;
        use.shown[0] = true;
        switch (m_list) {
        case List::Awards: {
            m_fraEdit->setTitle(QStringLiteral("Add: Award Number To: ") + m_awardName);
            use.shown[2] = use.shown[3] = true;
            use.locked[2] = true;
            int next = 1;
            try {
                // Proposes the number for the new award. If it cannot be read, the entry is not
                // opened.
                next = m_lists.NextCertificateNumber(m_awardId);
            } catch (const std::exception& error) {
                m_session.prompt().tell(m_session.appTitle(), QString::fromUtf8(error.what()), Prompt::Icon::Critical);
                return;
            }
            // Goes in before ShowEditFields, which clears the other boxes but keeps this one.
            setField(NumberField, QString::number(next));
            break;
        }
        case List::BigRigs:
            m_fraEdit->setTitle(QStringLiteral("Add: Big Rig"));
            break;
        case List::YLs:
            m_fraEdit->setTitle(QStringLiteral("Add: YL"));
            break;
        case List::SilentKeys:
            m_fraEdit->setTitle(QStringLiteral("Add: Silent Key"));
            use.shown[3] = true;
            break;
        case List::Teams:
            m_fraEdit->setTitle(QStringLiteral("Add: Team"));
            use.shown[1] = true;
            break;
        }
        m_addMode = true;
        m_editMode = false;
        ShowEditFields(Mode::Add, use);
        // Has to follow ShowEditFields, which clears the date.
        if (m_list == List::SilentKeys)
            setField(DateField, UnknownDate);
        return;
    }

    const QString call = field(CallField)->text();
    switch (m_list) {
    case List::Awards: {
        QString date = field(DateField)->text();
        // The date may come back altered, so the box is set to the text that is actually stored.
        ValidateDate(m_session, date);
        setField(DateField, date);
        const std::optional<Outcome> outcome = run([&] { return m_lists.AddAward(m_awardId, m_awardName, call, date); });
        if (outcome == Outcome::Done)
            LoadMiscGrid();
        // A protected date ends the entry just as a saved one does. Other outcomes, and a failure,
        // leave the edit frame open with what was typed.
        if (outcome == Outcome::Done || outcome == Outcome::Protected) {
            backToList();
            ShowEditButtons(true, false, false, false, true, QStringLiteral("Exit"));
        }
        break;
    }
    case List::BigRigs:
    case List::YLs:
    case List::SilentKeys: {
        const std::optional<Outcome> outcome = run([&] {
            if (m_list == List::BigRigs)
                return m_lists.AddBigRig(call);
            if (m_list == List::YLs)
                return m_lists.AddYL(call);
            return m_lists.AddSilentKey(call, field(DateField)->text());
        });
        if (outcome == Outcome::Done)
            LoadMiscGrid();
        break;
    }
    case List::Teams: {
        const std::optional<Outcome> outcome = run([&] { return m_lists.AddTeam(call, field(Call2Field)->text()); });
        if (outcome == Outcome::Done) {
            LoadMiscGrid();
        } else {
            // A team not added stays in the fields. Add will not send the same pair again: it
            // opens an empty entry, unless a change in a box makes this one ready first. The grid
            // was hidden by the click and is shown again.
            m_entryReady = false;
            showGrid(true);
        }
        break;
    }
    }
}

// Saves the edited fields of the chosen row, or for a big rig flips its active state. YLs and
// teams cannot be changed, only added and deleted.
void frmViewEditCountyHunterMisc::ChangeMiscEntry()
{
    const QString call = field(CallField)->text();
    switch (m_list) {
    case List::Awards: {
        const int number = field(NumberField)->text().toInt();
        const std::optional<Outcome> outcome = run([&] { return m_lists.ChangeAward(m_awardId, m_awardName, number, call, field(DateField)->text()); });
        // The failure has already been told by run, and the fields stay as typed.
        if (!outcome)
            break;
        switch (*outcome) {
        case Outcome::Protected:
            field(DateField)->setFocus();
            break;
        case Outcome::NotFound:
            // The call typed was not found, so the one the award had comes back.
            setField(CallField, m_kept[0]);
            ShowEditButtons(true, false, false, true, true);
            break;
        case Outcome::OtherNumber:
            // Acts as if Cancel had been pressed: the old values return and the list shows again.
            cmdButtons_Click(23);
            break;
        default:
            LoadMiscGrid();
            break;
        }
        break;
    }
    case List::SilentKeys:
        // The outcome is not looked at: the list is read again either way and shows what is
        // stored.
        run([&] { return m_lists.ChangeSilentKey(call, field(DateField)->text()); });
        LoadMiscGrid();
        break;
    case List::BigRigs: {
        // The new state is the opposite of the one shown: "Yes" becomes inactive, and other text
        // becomes active.
        const bool active = m_activeText != QLatin1String("Yes");
        if (run([&] { return m_lists.SetBigRigActive(call, active); }) == Outcome::Done) {
            // Only this cell is updated instead of loading the list again, so the sort order and
            // the highlighted row stay. m_chosenRow counts from 1, the model from 0.
            m_rows->setText(m_chosenRow - 1, 1, active ? QStringLiteral("Yes") : QStringLiteral("No"));
        }
        // Cleared so that a later ShowEditButtons does not bring the switch back for this row; to
        // switch again, the row must be clicked again.
        m_activeText.clear();
        // The focus leaves the hidden button for Exit, the next step, not for Delete beside it.
        button(24)->setFocus();
        MarkDefaultButton(this, button(24)->text(), m_session.userSettings());
        button(21)->hide();
        button(21)->setText(QStringLiteral("Change"));
        showGrid(true);
        break;
    }
    default:
        break;
    }
}

void frmViewEditCountyHunterMisc::DeleteMiscEntry()
{
    // A delete is asked first: Enter on the button next to the one just used must not delete.
    if (m_session.prompt().ask(m_session.appTitle(), QStringLiteral("Are you sure you want to delete this entry"), Prompt::Buttons::YesNo,
                               Prompt::Icon::Question, Prompt::No)
        != Prompt::Yes)
        return;
    const QString call = field(CallField)->text();
    // The calls come from the edit fields, filled when the row was clicked. A team is named by
    // both its calls, an award by its number and call. The outcome is not used: run reports a
    // failure, and the list is read again in either case.
    run([&] {
        switch (m_list) {
        case List::Awards:
            return m_lists.DeleteAward(m_awardId, field(NumberField)->text().toInt(), call);
        case List::BigRigs:
            return m_lists.DeleteBigRig(call);
        case List::YLs:
            return m_lists.DeleteYL(call);
        case List::SilentKeys:
            return m_lists.DeleteSilentKey(call);
        case List::Teams:
            return m_lists.DeleteTeam(call, field(Call2Field)->text());
        }
        return Outcome::Done;
    });
    m_fraEdit->hide();
    LoadMiscGrid();
}

// ---- Focus and closing

bool frmViewEditCountyHunterMisc::eventFilter(QObject* watched, QEvent* event)
{
    // The button with the focus is the default one.
    if (event->type() == QEvent::FocusIn) {
        // The filter also watches the award combo, for which the cast gives null.
        if (auto* b = qobject_cast<QPushButton*>(watched))
            MarkDefaultButton(this, b->text(), m_session.userSettings());
    }
    // The type-ahead chooses with the change handlers quiet; the choice counts once it is done.
    if (watched == m_cmbAward && event->type() == QEvent::KeyRelease)
        cmbAward_Changed();
    // The event goes on to its widget; the filter only observes it.
    return QWidget::eventFilter(watched, event);
}

// Hands over to the screen named in m_returnTo, which the two "Go To" buttons set before closing.
// The Unloaded mark is set first, so code run by showScreen already finds this screen marked.
void frmViewEditCountyHunterMisc::closeEvent(QCloseEvent* event)
{
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(m_returnTo);
    event->accept();
}
