// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/frmViewEditCountyHunters.h"
#include "core/CommonLookups.h"
#include "core/GridRules.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/clsPopulateCombo.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "directory/CallSignPages.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLists.h"
#include "directory/DirectoryScreenHelpers.h"
#include "directory/clsAward.h"
#include "directory/clsEmail.h"
#include "directory/colAwards.h"
#include "directory/screens/CountyHunterFields.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/UrlOpener.h"
#include "platform/screens/WaitCursor.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/GridHelpers.h"
#include "widgets/LoadToolTips.h"
#include "widgets/RecordListModel.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

using Editor = CountyHunterEditor;

const QString MainMenu = QStringLiteral("frmMainMenu");
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");
// Button 90 has no flag of its own: its caption is the state. ToggleAwardsAndWebData compares it
// with ViewAwards, and each other caption, ViewWebData and ViewQrzData alike, counts as a request
// for the web data. Changing these texts, or setting the caption elsewhere, changes what the next
// press does.
const QString ViewAwards = QStringLiteral("View Awards");
const QString ViewWebData = QStringLiteral("View Web Data");
const QString ViewQrzData = QStringLiteral("View QRZ Data");
const QString AwardsTip = QStringLiteral("View Personal Awards for Call");
const QString WebTip = QStringLiteral("Use Internet to check Data");
// Serves both as the caption of button 70 and as the text handed to MarkDefaultButton after a
// station is opened, so the two uses must stay the same string.
const QString CheckWebDataCaption = QStringLiteral("Check Web Data");
const QString PendingQuestion = QStringLiteral("You Have a Change Pending\r\nImplement Change?");

// Titles and widths (twips, 15 to the pixel; 0 hidden) of the calls grid, in Editor::Column order.
struct ColumnSpec
{
    const char* title;
    int twips;
};
// The hidden columns still carry data: pickGridRow reads the Call Key from the row picked, and a
// click on the SK Date title sorts by SK Date Sorted. The order must match Editor::Column, because
// a column number indexes this table directly.
const ColumnSpec CallColumns[Editor::ColumnCount] = {
    {"Call ID", 600},   {"Call Key", 0},    {"Call", 800},       {"Last Name", 1100},     {"First Name", 1300},
    {"Address", 0},     {"City", 1400},     {"State", 450},      {"Zip Code", 900},       {"Home County", 1350},
    {"Email Address", 1700}, {"Phone", 1000}, {"SK Date", 700}, {"SK Date Sorted", 0},
};
const ColumnSpec AwardColumns[] = {{"Award", 2000}, {"Date", 1300}, {"Number", 900}};
// Width of the Call ID column when F3 brings it back, wider than the 600 twips that ClearCallsGrid
// gives it at each fill.
constexpr int ShownCallIdTwips = 800;

// Works on a copy of the button's own font, so size, weight and family stay as they are and only
// the slant changes.
void setItalic(QPushButton* button, bool italic)
{
    QFont f = button->font();
    f.setItalic(italic);
    button->setFont(f);
}

// Raises the session's events-suppressed flag for a scope and puts it back however it ends.
class EventsSuppressed
{
public:
    // The old value is read in the initialiser list, before the body raises the flag. That makes
    // scopes nest: inside updCall_Change, which already holds the flag, an inner scope remembers
    // true and puts true back, so the flag falls only when the outermost scope ends.
    explicit EventsSuppressed(Session& session)
        : m_session(session)
        , m_was(session.eventsSuppressed())
    {
        session.setEventsSuppressed(true);
    }
    ~EventsSuppressed() { m_session.setEventsSuppressed(m_was); }
    // Not copyable, since a second copy would put the old value back twice, possibly while another
    // scope still needs the flag raised.
    EventsSuppressed(const EventsSuppressed&) = delete;
    EventsSuppressed& operator=(const EventsSuppressed&) = delete;

private:
    Session& m_session;
    bool m_was;
};

// The web-data box: selected text dragged out of it goes trimmed and in proper case, as plain
// text, so it can be dropped on a field of the station.
class WebDataBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Qt calls this for both dragging and copying, and the caller takes ownership of the data
    // returned. selectedText marks line ends with the paragraph separator character and not with a
    // newline, so each becomes a space: a selection over two lines, "JOHN" and "SMITH ", is handed
    // to ProperCase as "JOHN SMITH".
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(CallSignPages::ProperCase(textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' ')).trimmed()));
        return data;
    }
};

} // namespace

// buildScreen runs in the body, after the initialisers, because it attaches the request boxes to
// m_autoComplete. The colour, completion and web helpers are children of the screen, so Qt deletes
// them with it.
frmViewEditCountyHunters::frmViewEditCountyHunters(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_editor(session)
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_autoComplete(new ComboAutoComplete(session, this))
    , m_web(new HttpClient(nullptr, this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/Edit County Hunters"));
    m_web->setObjectName(QStringLiteral("Inet"));
    buildScreen();
}

// The override cursor belongs to the whole application and not to this widget. If the screen goes
// while a web check is still waiting, the cursor pushed by setWaitingForWeb has to be popped here,
// or the hourglass would stay over the other screens.
frmViewEditCountyHunters::~frmViewEditCountyHunters()
{
    if (m_waitingForWeb)
        QApplication::restoreOverrideCursor();
}

// Makes each numbered button in one way: the index names it ("cmdButtons_30"), is its key in
// m_cmdButtons and is what a click passes to cmdButtons_Click. Auto-default is off because the
// screen marks its default button itself, through the event filter installed here and through
// MarkDefaultButton.
QPushButton* frmViewEditCountyHunters::makeButton(int index, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    b->setAutoDefault(false);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    m_cmdButtons[index] = b;
    return b;
}

// Builds the widgets frame by frame and lays them out. A button must have been made by makeButton
// before m_cmdButtons is read for its index, as with the size policy of button 30. The signals of
// the request fields are connected last, so setting those fields up does not run their handlers.
void frmViewEditCountyHunters::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View/Edit County Hunters"), m_session.currentCall()).frame;

    m_fraDisplay = new QFrame(this);
    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    // View by and Go To.
    m_fraFunction = new QGroupBox(QStringLiteral("View by"), m_fraDisplay);
    m_fraFunction->setObjectName(QStringLiteral("fraFunction"));
    auto* function = new QHBoxLayout(m_fraFunction);
    const std::pair<int, const char*> viewBy[] = {{10, "Call"},        {11, "All Calls"},    {12, "State"},    {13, "Home County"},
                                                  {14, "City"},        {15, "Add New Call"}, {16, "New Calls"}};
    for (const auto& [index, caption] : viewBy)
        function->addWidget(makeButton(index, QLatin1String(caption), m_fraFunction));
    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), m_fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QHBoxLayout(m_fraReturn);
    ret->addWidget(makeButton(0, QStringLiteral("Main Menu"), m_fraReturn));
    ret->addWidget(makeButton(1, QStringLiteral("View/Edit Menu"), m_fraReturn));

    // The request: a call, a state with a county or city.
    m_fraEnterSQLRequest = new QGroupBox(QStringLiteral("Enter Call"), m_fraDisplay);
    m_fraEnterSQLRequest->setObjectName(QStringLiteral("fraEnterSQLRequest"));
    // The index in this list is the index in m_lblLabels that the request code uses: 0 Call, 1
    // State, 2 City, 3 Home County, named lblLabels_51 to lblLabels_54. The grid layout below puts
    // the county row above the city row, so position on the screen and index differ.
    const char* const labels[] = {"Call", "State", "City", "Home County"};
    for (int i = 0; i < 4; ++i) {
        m_lblLabels[i] = new QLabel(QLatin1String(labels[i]), m_fraEnterSQLRequest);
        m_lblLabels[i]->setObjectName(QStringLiteral("lblLabels_%1").arg(51 + i));
    }
    m_txtCallSQL = new QLineEdit(m_fraEnterSQLRequest);
    m_txtCallSQL->setObjectName(QStringLiteral("txtCallSQL"));
    m_txtCallSQL->setMaxLength(12);
    m_txtCallSQL->setMinimumWidth(m_txtCallSQL->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWW")));
    m_cmbStateSQL = new QComboBox(m_fraEnterSQLRequest);
    m_cmbStateSQL->setObjectName(QStringLiteral("cmbStateSQL"));
    m_cmbStateSQL->setMinimumContentsLength(4);
    m_cmbCountySQL = new QComboBox(m_fraEnterSQLRequest);
    m_cmbCountySQL->setObjectName(QStringLiteral("cmbCountySQL"));
    m_cmbCitySQL = new QComboBox(m_fraEnterSQLRequest);
    m_cmbCitySQL->setObjectName(QStringLiteral("cmbCitySQL"));
    for (QComboBox* box : {m_cmbCountySQL, m_cmbCitySQL}) {
        box->setMinimumContentsLength(20);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    for (QComboBox* box : {m_cmbStateSQL, m_cmbCountySQL, m_cmbCitySQL}) {
        m_autoComplete->attach(box);
        box->installEventFilter(this);
    }
    auto* request = new QGridLayout;
    request->addWidget(m_lblLabels[0], 0, 0, Qt::AlignRight);
    request->addWidget(m_txtCallSQL, 0, 1);
    request->addWidget(m_lblLabels[1], 1, 0, Qt::AlignRight);
    request->addWidget(m_cmbStateSQL, 1, 1, Qt::AlignLeft);
    request->addWidget(m_lblLabels[3], 2, 0, Qt::AlignRight);
    request->addWidget(m_cmbCountySQL, 2, 1);
    request->addWidget(m_lblLabels[2], 3, 0, Qt::AlignRight);
    request->addWidget(m_cmbCitySQL, 3, 1);
    auto* requestButtons = new QHBoxLayout;
    requestButtons->addWidget(makeButton(30, QStringLiteral("OK"), m_fraEnterSQLRequest));
    requestButtons->addWidget(makeButton(32, QStringLiteral("Cancel"), m_fraEnterSQLRequest));
    requestButtons->addWidget(makeButton(31, QStringLiteral("Help"), m_fraEnterSQLRequest));
    auto* requestColumn = new QVBoxLayout(m_fraEnterSQLRequest);
    requestColumn->addLayout(request);
    requestColumn->addLayout(requestButtons);
    // OK comes and goes as the request allows; the frame keeps its size meanwhile.
    QSizePolicy keep = m_cmdButtons[30]->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_cmdButtons[30]->setSizePolicy(keep);

    // The calls found.
    m_fraCalls = new QFrame(m_fraDisplay);
    m_fraCalls->setObjectName(QStringLiteral("fraCalls"));
    auto* hint = new QLabel(QStringLiteral("Click Column Header to Sort Alternately - Descending/Ascending     "
                                           "Click any Cell in a Row to Edit Call Entry"),
                            m_fraCalls);
    hint->setObjectName(QStringLiteral("lblSortHint"));
    // Thousands of stations: a view over the rows found, their cells made as they are shown.
    m_grid = MakeRecordView(QStringLiteral("msgMSFlexGridCalls"), m_fraCalls);
    m_rows = RecordModelOf(m_grid);
    m_grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The click handler counts the title row as row 0, while the model counts records from 0. A
    // header click is therefore sent as row 0 and a cell click as model row plus one: the fifth
    // record, model row 4, arrives as row 5. m_pickedRow holds the model's number.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { msgMSFlexGridCalls_Click(0, c); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& at) { msgMSFlexGridCalls_Click(at.row() + 1, at.column()); });
    auto* countLabel = new QLabel(QStringLiteral("Number of Records:"), m_fraCalls);
    countLabel->setObjectName(QStringLiteral("lblNumberOfRecords"));
    m_txtNumberOfRecords = new QLineEdit(QStringLiteral("0"), m_fraCalls);
    m_txtNumberOfRecords->setObjectName(QStringLiteral("txtNumberOfRecords"));
    m_txtNumberOfRecords->setReadOnly(true);
    m_txtNumberOfRecords->setAlignment(Qt::AlignCenter);
    m_txtNumberOfRecords->setFixedWidth(m_txtNumberOfRecords->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    countLabel->setBuddy(m_txtNumberOfRecords);
    auto* count = new QHBoxLayout;
    count->addStretch(1);
    count->addWidget(countLabel);
    count->addWidget(m_txtNumberOfRecords);
    count->addStretch(1);
    auto* calls = new QVBoxLayout(m_fraCalls);
    calls->setContentsMargins(0, 0, 0, 0);
    calls->addWidget(hint, 0, Qt::AlignHCenter);
    calls->addWidget(m_grid, 1000, Qt::AlignHCenter);
    calls->addLayout(count);
    calls->addStretch(1);

    m_fraCallInfo = buildCallEdit();

    m_fraMiddle = new QGroupBox(QStringLiteral("Call"), m_fraDisplay);
    m_fraMiddle->setObjectName(QStringLiteral("fraMiddle"));
    auto* middle = new QHBoxLayout(m_fraMiddle);
    const std::pair<int, const char*> callButtons[] = {{41, "Change"}, {42, "Delete"}, {43, "Cancel"},
                                                       {44, "Email"},  {45, "Help"},   {46, "Exit"}};
    for (const auto& [index, caption] : callButtons)
        middle->addWidget(makeButton(index, QLatin1String(caption), m_fraMiddle));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignRight | Qt::AlignBottom);

    auto* display = new QVBoxLayout(m_fraDisplay);
    display->setContentsMargins(4, 4, 4, 4);
    display->addStretch(1);
    display->addWidget(m_fraEnterSQLRequest, 0, Qt::AlignHCenter);
    // The factor of 1000 gives the calls frame nearly all the spare height against the two
    // stretches of 1. A hidden widget takes no part in the layout, so without the list those two
    // equal stretches centre the frame that is on show.
    display->addWidget(m_fraCalls, 1000);
    display->addWidget(m_fraCallInfo, 0, Qt::AlignHCenter);
    display->addWidget(m_fraMiddle, 0, Qt::AlignHCenter);
    display->addStretch(1);
    display->addLayout(bottom);

    m_lblCheckQRZ = new QLabel(this);
    m_lblCheckQRZ->setObjectName(QStringLiteral("lblCheckQRZ"));
    m_lblCheckQRZ->setAlignment(Qt::AlignCenter);
    QFont big = m_lblCheckQRZ->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_lblCheckQRZ->setFont(big);
    m_lblCheckQRZ->hide();

    // What the call display leaves for a typed call; never shown.
    m_lblNames = new QLabel(this);
    m_lblNames->setObjectName(QStringLiteral("lblNames"));
    m_lblNames->hide();
    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(m_fraDisplay, 1);
    column->addWidget(m_lblCheckQRZ, 1);

    // Only created here; setWaitingForWeb starts and stops it, so the countdown text changes only
    // while a web check is waiting.
    m_tmrCheckDataCountyHunter = new QTimer(this);
    m_tmrCheckDataCountyHunter->setObjectName(QStringLiteral("tmrCheckDataCountyHunter"));
    connect(m_tmrCheckDataCountyHunter, &QTimer::timeout, this, &frmViewEditCountyHunters::tickWebCountdown);

    // The request fields.
    connect(m_txtCallSQL, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Qt sends textEdited before textChanged, so OK disappears first and txtCallSQL_Change
        // then brings it back if the new text allows it.
        m_cmdButtons[30]->hide();
        if (m_mode != ModeCall && m_mode != ModeAddNewCall)
            return;
        const QString upper = typed.toUpper();
        if (upper != typed) {
            // setText puts the cursor at the end, so its place is kept and restored. Typing "a"
            // between the 5 and the X of "W5X" leaves the cursor at 3 of 4 characters; without the
            // restore the next key would land behind the X. setText does not send textEdited, so
            // this handler does not call itself.
            const int cursor = m_txtCallSQL->cursorPosition();
            m_txtCallSQL->setText(upper);
            m_txtCallSQL->setCursorPosition(cursor);
        }
    });
    connect(m_txtCallSQL, &QLineEdit::textChanged, this, &frmViewEditCountyHunters::txtCallSQL_Change);
    connect(m_txtCallSQL, &QLineEdit::returnPressed, this, [this] {
        // Enter does only what OK would do, and nothing while OK is hidden. isVisibleTo asks
        // whether the button is hidden within this screen, whether or not the screen itself is on
        // show.
        if (m_cmdButtons[30]->isVisibleTo(this))
            m_cmdButtons[30]->click();
    });
    // Two signals lead to the same step. activated comes only from the user, also when the same
    // entry is picked again, and needs no guard. currentTextChanged also comes when code fills or
    // clears the box, so it is ignored while events are suppressed. One pick may run
    // stateSQLChosen twice, which only shows the same widgets again.
    connect(m_cmbStateSQL, &QComboBox::activated, this, [this] { stateSQLChosen(); });
    connect(m_cmbStateSQL, &QComboBox::currentTextChanged, this, [this] {
        if (!m_session.eventsSuppressed())
            stateSQLChosen();
    });
    for (QComboBox* box : {m_cmbCountySQL, m_cmbCitySQL}) {
        connect(box, &QComboBox::activated, this, [this, box] { countyOrCitySQLChosen(box); });
        connect(box, &QComboBox::currentTextChanged, this, [this, box] {
            if (!m_session.eventsSuppressed())
                countyOrCitySQLChosen(box);
        });
    }

    // F3 anywhere on the screen.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // The shortcut works while the focus is on this screen or on a widget inside it, and leaves F3
    // alone elsewhere.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, &frmViewEditCountyHunters::ToggleCallIDColumn);
}

// Builds the station's edit frame with its signals and drop targets, and returns it for
// buildScreen to place. The frame is shared: ShowCallEntry fills it for a known station and
// AddNewCall empties it for a new one.
QGroupBox* frmViewEditCountyHunters::buildCallEdit()
{
    auto* frame = new QGroupBox(QStringLiteral("Call Edit"), m_fraDisplay);
    frame->setObjectName(QStringLiteral("fraCallInfo"));

    const auto line = [frame](const char* name, int chars) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars);
        return edit;
    };
    // Makes a sunken label and not an input. The call, call ID, stars, SK date and both ZELOR
    // values are made this way, so the user can read them but not type into them, although their
    // names begin with txt.
    const auto shown = [frame](const char* name, int chars) {
        auto* label = new QLabel(frame);
        label->setObjectName(QLatin1String(name));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return label;
    };
    m_txtCall = shown("txtCall", 7);
    QFont bold = m_txtCall->font();
    bold.setBold(true);
    m_txtCall->setFont(bold);
    m_txtCallID = shown("txtCallID", 5);
    m_txtStars = shown("txtStars", 2);
    m_txtSKDate = shown("txtSKDate", 5);
    m_txtFirstName = line("txtFirstName", 8);
    m_txtMiddleInitial = line("txtMiddleInitial", 2);
    m_txtMiddleInitial->setMaxLength(1);
    m_txtLastName = line("txtLastName", 8);
    m_txtAddress = line("txtAddress", 14);
    m_txtCity = line("txtCity", 8);
    m_cmbState = new QComboBox(frame);
    m_cmbState->setObjectName(QStringLiteral("cmbState"));
    m_cmbState->setMinimumContentsLength(4);
    m_txtZipCode = line("txtZipCode", 6);
    m_cmbHomeCounty = new QComboBox(frame);
    m_cmbHomeCounty->setObjectName(QStringLiteral("cmbHomeCounty"));
    m_cmbHomeCounty->setMinimumContentsLength(14);
    m_cmbHomeCounty->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_lblDistrict = new QLabel(frame);
    m_lblDistrict->setObjectName(QStringLiteral("lblDistrict"));
    m_txtCountry = line("txtCountry", 8);
    m_txtPhoneNumber = line("txtPhoneNumber", 7);
    m_txtPhoneNumberCell = line("txtPhoneNumberCell", 7);
    m_txtPhoneNumberWork = line("txtPhoneNumberWork", 7);
    m_txtEmailAddress = line("txtEmailAddress", 14);
    m_txtZELORNumber = shown("txtZELORNumber", 4);
    m_txtZELORExpirationDate = shown("txtZELORExpirationDate", 5);
    m_ckbYL = new QCheckBox(QStringLiteral("YL"), frame);
    m_ckbYL->setObjectName(QStringLiteral("ckbYL"));
    m_ckbBigRig = new QCheckBox(QStringLiteral("Big Rig"), frame);
    m_ckbBigRig->setObjectName(QStringLiteral("ckbBigRig"));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(3);
    int row = 0;
    // Places a label and its input on the current row, the label in the given column and the input
    // in the next. Two pairs fit a row, at columns 0 and 2; a span of 3 from column 0 fills
    // columns 1 to 3, as for Address. It reads row by reference, so the caller moves down with
    // ++row. A label passed in is used as it is, and the caption is then ignored.
    const auto put = [&](const QString& caption, QWidget* input, int column, int span = 1, QLabel* label = nullptr) {
        if (!label)
            label = new QLabel(caption, frame);
        label->setBuddy(input);
        fields->addWidget(label, row, column, Qt::AlignRight);
        fields->addWidget(input, row, column + 1, 1, span);
    };
    put(QStringLiteral("Call:"), m_txtCall, 0);
    put(QStringLiteral("Call ID:"), m_txtCallID, 2);
    ++row;
    m_lblStars = new QLabel(QStringLiteral("Stars:"), frame);
    m_lblStars->setObjectName(QStringLiteral("lblStars"));
    put({}, m_txtStars, 0, 1, m_lblStars);
    m_lblSKDate = new QLabel(QStringLiteral("SK Date:"), frame);
    m_lblSKDate->setObjectName(QStringLiteral("lblSKDate"));
    put({}, m_txtSKDate, 2, 1, m_lblSKDate);
    ++row;
    put(QStringLiteral("First Name:"), m_txtFirstName, 0);
    put(QStringLiteral("Middle Initial:"), m_txtMiddleInitial, 2);
    ++row;
    put(QStringLiteral("Last Name:"), m_txtLastName, 0);
    ++row;
    put(QStringLiteral("Address:"), m_txtAddress, 0, 3);
    ++row;
    put(QStringLiteral("City:"), m_txtCity, 0);
    put(QStringLiteral("State:"), m_cmbState, 2);
    ++row;
    put(QStringLiteral("Zip Code:"), m_txtZipCode, 0);
    put(QStringLiteral("Country:"), m_txtCountry, 2);
    ++row;
    put(QStringLiteral("Home County:"), m_cmbHomeCounty, 0);
    fields->addWidget(m_lblDistrict, row, 2, 1, 2, Qt::AlignLeft);
    ++row;
    put(QStringLiteral("Phone:"), m_txtPhoneNumber, 0);
    put(QStringLiteral("Cell Phone:"), m_txtPhoneNumberCell, 2);
    ++row;
    put(QStringLiteral("Work Phone:"), m_txtPhoneNumberWork, 0);
    ++row;
    put(QStringLiteral("Email:"), m_txtEmailAddress, 0, 3);
    ++row;
    put(QStringLiteral("ZELOR Number:"), m_txtZELORNumber, 0);
    put(QStringLiteral("ZELOR Exp. Date:"), m_txtZELORExpirationDate, 2);
    ++row;
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_ckbYL);
    boxes->addWidget(m_ckbBigRig);
    boxes->addStretch(1);
    boxes->addWidget(makeButton(90, ViewAwards, frame));
    fields->addLayout(boxes, row, 1, 1, 3);

    // Web data and awards share their place; previous calls and the stepping beside each other
    // under them.
    m_fraQRZData = new QGroupBox(QStringLiteral("Web Site Data"), frame);
    m_fraQRZData->setObjectName(QStringLiteral("fraQRZData"));
    m_txtQRZ = new WebDataBox(m_fraQRZData);
    m_txtQRZ->setObjectName(QStringLiteral("txtQRZ"));
    m_txtQRZ->setReadOnly(true);
    // The text cannot be changed but can be selected with mouse and keyboard, which dragging a
    // piece of it onto a field depends on.
    m_txtQRZ->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_txtQRZ->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtQRZ->setMinimumHeight(m_txtQRZ->fontMetrics().lineSpacing() * 5 + 12);
    m_txtQRZ->setMaximumHeight(m_txtQRZ->fontMetrics().lineSpacing() * 6 + 12);
    m_txtQRZ->setMinimumWidth(m_txtQRZ->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
    auto* web = new QVBoxLayout(m_fraQRZData);
    web->addWidget(m_txtQRZ, 1);
    auto* webButtons = new QHBoxLayout;
    webButtons->addWidget(makeButton(70, CheckWebDataCaption, m_fraQRZData));
    webButtons->addWidget(makeButton(71, QStringLiteral("&Parse"), m_fraQRZData));
    web->addLayout(webButtons);

    m_fraAwards = new QGroupBox(QStringLiteral("Awards"), frame);
    m_fraAwards->setObjectName(QStringLiteral("fraAwards"));
    m_awardsGrid = MakeRecordGrid(QStringLiteral("msgMSFlexGridAwards"), m_fraAwards);
    m_awardsGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_awardsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* awards = new QVBoxLayout(m_fraAwards);
    awards->addWidget(m_awardsGrid, 1, Qt::AlignHCenter);

    m_fraPreviousCalls = new QGroupBox(QStringLiteral("Previous Calls"), frame);
    m_fraPreviousCalls->setObjectName(QStringLiteral("fraPreviousCalls"));
    m_lstPreviousCalls = new QListWidget(m_fraPreviousCalls);
    m_lstPreviousCalls->setObjectName(QStringLiteral("lstPreviousCalls"));
    m_lstPreviousCalls->setFixedWidth(m_lstPreviousCalls->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW")) + 24);
    m_lstPreviousCalls->setMaximumHeight(m_lstPreviousCalls->fontMetrics().lineSpacing() * 4 + 8);
    auto* previous = new QVBoxLayout(m_fraPreviousCalls);
    previous->addWidget(m_lstPreviousCalls);

    m_fraScroll = new QFrame(frame);
    m_fraScroll->setObjectName(QStringLiteral("fraScroll"));
    auto* updCall = new QFrame(m_fraScroll);
    updCall->setObjectName(QStringLiteral("updCall"));
    m_updUp = new QToolButton(updCall);
    m_updUp->setObjectName(QStringLiteral("updCall_Up"));
    m_updUp->setArrowType(Qt::UpArrow);
    m_updUp->setToolTip(QStringLiteral("Previous"));
    m_updDown = new QToolButton(updCall);
    m_updDown->setObjectName(QStringLiteral("updCall_Down"));
    m_updDown->setArrowType(Qt::DownArrow);
    m_updDown->setToolTip(QStringLiteral("Next"));
    auto* arrows = new QVBoxLayout(updCall);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_updUp);
    arrows->addWidget(m_updDown);
    // True means the previous row and false the next one, matching the tool tips and the labels
    // above and below the arrows.
    connect(m_updUp, &QToolButton::clicked, this, [this] { updCall_Change(true); });
    connect(m_updDown, &QToolButton::clicked, this, [this] { updCall_Change(false); });
    auto* previousLabel = new QLabel(QStringLiteral("Previous"), m_fraScroll);
    previousLabel->setObjectName(QStringLiteral("lblPrevious"));
    auto* nextLabel = new QLabel(QStringLiteral("Next"), m_fraScroll);
    nextLabel->setObjectName(QStringLiteral("lblNext"));
    auto* scroll = new QVBoxLayout(m_fraScroll);
    scroll->setContentsMargins(0, 0, 0, 0);
    scroll->addStretch(1);
    scroll->addWidget(previousLabel, 0, Qt::AlignHCenter);
    scroll->addWidget(updCall, 0, Qt::AlignHCenter);
    scroll->addWidget(nextLabel, 0, Qt::AlignHCenter);
    scroll->addStretch(1);

    auto* under = new QHBoxLayout;
    under->addWidget(m_fraPreviousCalls);
    under->addStretch(1);
    under->addWidget(m_fraScroll);
    auto* right = new QVBoxLayout;
    right->addWidget(m_fraQRZData);
    right->addWidget(m_fraAwards);
    right->addLayout(under);
    right->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch(1);

    auto* whole = new QHBoxLayout(frame);
    whole->addLayout(left);
    whole->addSpacing(8);
    whole->addLayout(right);

    // Every change of a field arms Change and Cancel; a field being filled does not.
    for (QLineEdit* edit : {m_txtFirstName, m_txtMiddleInitial, m_txtLastName, m_txtAddress, m_txtCity, m_txtZipCode, m_txtCountry,
                            m_txtEmailAddress, m_txtPhoneNumber, m_txtPhoneNumberCell, m_txtPhoneNumberWork})
        connect(edit, &QLineEdit::textChanged, this, &frmViewEditCountyHunters::CallChanged);
    for (QCheckBox* box : {m_ckbYL, m_ckbBigRig})
        connect(box, &QCheckBox::toggled, this, &frmViewEditCountyHunters::CallChanged);
    // The correction uses setText, which does not send textEdited, so the handler runs once per
    // key. The field holds one character, so the cursor needs no restoring.
    connect(m_txtMiddleInitial, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (typed != typed.toUpper())
            m_txtMiddleInitial->setText(typed.toUpper());
    });
    // A new state empties the home county; leaving the state box brings the state's counties.
    const auto stateChanged = [this] {
        // Filling the frame sets the state box too. Without this guard, opening a station would
        // empty the home county just filled in and mark the state as changed by the user.
        if (m_loading || m_session.eventsSuppressed())
            return;
        m_cmbHomeCounty->clear();
        // Read when the state box loses the focus: only if it is set does the event filter fetch
        // the new state's counties. The list is thus filled once, on leaving, and not for each
        // state passed on the way.
        m_stateChanged = true;
        CallChanged();
    };
    connect(m_cmbState, &QComboBox::activated, this, stateChanged);
    connect(m_cmbState, &QComboBox::currentTextChanged, this, stateChanged);
    const auto countyChanged = [this] {
        if (!m_session.eventsSuppressed())
            CallChanged();
    };
    connect(m_cmbHomeCounty, &QComboBox::activated, this, countyChanged);
    connect(m_cmbHomeCounty, &QComboBox::currentTextChanged, this, countyChanged);

    // Focus and dropped web text.
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmbState, m_cmbHomeCounty, m_txtPhoneNumber, m_txtPhoneNumberWork, m_txtEmailAddress})
        w->installEventFilter(this);
    // Drops are handled in eventFilter and not by the widgets. The two combo boxes appear in both
    // lists; Qt does not register the same filter twice for an object, it only moves it to the
    // front, so their events are still handled once.
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtFirstName, m_txtMiddleInitial, m_txtLastName, m_txtAddress, m_txtCity, m_txtZipCode,
                                                     m_cmbState, m_cmbHomeCounty}) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
    return frame;
}

// ---- The directory routines' view

QString frmViewEditCountyHunters::text(Field field) const
{
    // The directory routines are given this screen as a view and reach the station's values by
    // Field, through the small methods from here to fillCounties. CountyHunterFields does the work
    // for each of them, so a change in how a Field is shown belongs there.
    return CountyHunterFields::text(this, field);
}

void frmViewEditCountyHunters::setText(Field field, const QString& text)
{
    CountyHunterFields::setText(this, field, text);
}

void frmViewEditCountyHunters::setVisible(Field field, bool visible)
{
    CountyHunterFields::setVisible(this, field, visible);
}

void frmViewEditCountyHunters::setChecked(Field field, bool checked)
{
    CountyHunterFields::setChecked(this, field, checked);
}

void frmViewEditCountyHunters::setBackColour(Field field, quint32 colour)
{
    CountyHunterFields::setBackColour(this, field, colour);
}

void frmViewEditCountyHunters::setTag(Field field, const QString& tag)
{
    CountyHunterFields::setTag(this, field, tag);
}

void frmViewEditCountyHunters::fillStates(const QString& selected)
{
    CountyHunterFields::fillStates(m_session, m_cmbState, selected);
}

void frmViewEditCountyHunters::fillCounties(const QString& state, const QString& selected)
{
    CountyHunterFields::fillCounties(m_session, m_cmbHomeCounty, state, selected);
}

void frmViewEditCountyHunters::setWaitingForWeb(bool waiting)
{
    // Qt stacks override cursors, so each one set needs exactly one restore. Returning when
    // nothing changes keeps them paired: two calls with true followed by one with false would
    // otherwise leave the hourglass up.
    if (waiting == m_waitingForWeb)
        return;
    m_waitingForWeb = waiting;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tmrCheckDataCountyHunter->start(1000);
    } else {
        m_tmrCheckDataCountyHunter->stop();
        QApplication::restoreOverrideCursor();
    }
}

void frmViewEditCountyHunters::tickWebCountdown()
{
    // Runs once a second while waiting and stops counting at 0, so the text never shows a negative
    // time. Reaching 0 ends nothing here; the waiting ends when setWaitingForWeb(false) is called.
    if (WebSecondsLeft > 0)
        --WebSecondsLeft;
    m_lblCheckQRZ->setText(QStringLiteral("Checking Web Site for:\r\n") + m_txtCall->text() + QStringLiteral("\r\nTime Left: ")
                           + QString::number(WebSecondsLeft));
}

// ---- Load, activation and frames

void frmViewEditCountyHunters::Form_Load()
{
    m_fraCallInfo->hide();
    m_fraMiddle->hide();
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    // The label is looked up by name and may be absent, hence the test. This comes after
    // LoadToolTips, so the text set here is the one that stays.
    if (auto* call = findChild<QLabel*>(QStringLiteral("lblCall")))
        call->setToolTip(QStringLiteral("Call"));
    m_colours->WireFocusColors(this);
}

void frmViewEditCountyHunters::setHelpCaption()
{
    // The screen holds no pointer to the window with the Help menu, so it looks through the
    // application's top-level windows for the action by name; windows without it are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = w->findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
            help->setText(QStringLiteral("This Screen - View/Edit County Hunters"));
}

void frmViewEditCountyHunters::Form_Activate()
{
    // An activation that counts puts the screen back to its two menus, hiding the request, the
    // list and the edit frame. This test must stay first, so that a suppressed activation leaves
    // the frames as they are.
    if (IsActivationSuppressed(this))
        return;
    m_colours->ApplyColor(this);
    setHelpCaption();
    SetFrameVisibility({.goTo = true, .viewBy = true});
    m_lblCheckQRZ->hide();
    MarkDefaultButton(this, m_cmdButtons[1]->text(), m_session.userSettings());
    m_cmdButtons[1]->setFocus();
}

void frmViewEditCountyHunters::SetFrameVisibility(const Frames& frames)
{
    // All six frames are set on each call, so this states the whole picture and adds nothing to
    // what was there. A frame the caller leaves out takes the default of Frames; name each frame
    // that has to stay on show.
    m_fraReturn->setVisible(frames.goTo);
    m_fraFunction->setVisible(frames.viewBy);
    m_fraEnterSQLRequest->setVisible(frames.request);
    m_fraCalls->setVisible(frames.calls);
    m_fraCallInfo->setVisible(frames.callEdit);
    m_fraMiddle->setVisible(frames.call);
}

void frmViewEditCountyHunters::backToStart()
{
    SetFrameVisibility({.goTo = true, .viewBy = true});
    // ClearCallsGrid and ShowCallEntry disable the grid, and msgMSFlexGridCalls_Click ignores
    // clicks while it is disabled, so each way back out has to enable it again.
    m_grid->setEnabled(true);
}

// ---- Buttons

void frmViewEditCountyHunters::cmdButtons_Click(int index)
{
    // txtCallSQL_Change may have turned the caption into "New Call". It is put back before any
    // action; that does not affect the request, since RunRequest goes by m_mode and not by this
    // caption.
    m_cmdButtons[30]->setText(QStringLiteral("OK"));
    switch (index) {
    case 0:
    case 1:
        if (m_services.showScreen)
            m_services.showScreen(index == 0 ? MainMenu : ViewEditMenu);
        break;
    case 10:
        m_helpContext = 700;
        // Label 0 serves more than one request. SetRequestMode only shows or hides it, so its
        // wording is set here, before the frame appears.
        m_lblLabels[0]->setText(QStringLiteral("Call"));
        SetRequestMode(ModeCall);
        SetFrameVisibility({.goTo = true, .request = true});
        m_txtCallSQL->setFocus();
        break;
    case 11:
        m_helpContext = 710;
        m_lblLabels[0]->setText(QStringLiteral("All Calls"));
        m_mode = ModeAllCalls;
        ListAllCalls();
        break;
    case 12:
    case 13:
    case 14: {
        SetRequestMode(index == 12 ? ModeState : index == 13 ? ModeHomeCounty : ModeCity);
        {
            // Filling the box changes its current text, which would otherwise count as a state
            // chosen and, in ModeState, offer OK at once. Index -1 then leaves no state selected,
            // so the user has to choose one.
            EventsSuppressed quiet(m_session);
            clsPopulateCombo(m_session).State(m_cmbStateSQL, QString(), true, false, false);
            m_cmbStateSQL->setCurrentIndex(-1);
        }
        m_cmbStateSQL->show();
        m_lblLabels[1]->show();
        SetFrameVisibility({.goTo = true, .request = true});
        m_cmbStateSQL->setFocus();
        break;
    }
    case 15:
        m_helpContext = 750;
        m_lblLabels[0]->setText(QStringLiteral("New Call"));
        SetRequestMode(ModeAddNewCall);
        // Only the request is shown, without Go To, so a new call is left by OK or Cancel; Cancel
        // brings the menus back through backToStart.
        SetFrameVisibility({.request = true});
        m_txtCallSQL->setFocus();
        break;
    case 16:
        m_helpContext = 760;
        if (m_services.showNewCalls)
            m_services.showNewCalls();
        break;
    case 30: RunRequest(); break;
    case 31:
    case 45:
        if (m_services.showHelp)
            m_services.showHelp(m_helpContext);
        break;
    case 32: backToStart(); break;
    case 41: SaveCountyHunter(); break;
    case 42: DeleteSelectedCall(); break;
    case 43:
    // Cancel and Exit take the same way, so both ask about a pending change before the frame
    // closes.
    case 46: ExitCallEdit(); break;
    case 44: SendEmail(); break;
    case 70: CheckWebData(); break;
    case 71:
        // m_loading stays down here, unlike when a station is filled in, so CallChanged is not
        // held back for fields the parsed text changes. Change then becomes the default button,
        // ready to keep the result.
        CountyHunters::ParsePastedCallData(m_session, *this);
        MarkDefaultButton(this, m_cmdButtons[41]->text(), m_session.userSettings());
        break;
    case 90: ToggleAwardsAndWebData(); break;
    default: break;
    }
}

// ---- The request frame

void frmViewEditCountyHunters::SetRequestMode(int mode)
{
    {
        // Prepares the request frame for one way of searching: it empties and hides the fields,
        // shows those the mode needs, and sets the texts and help topic to match. Clearing the
        // boxes changes their text, so events are suppressed to keep that from counting as a
        // choice.
        EventsSuppressed quiet(m_session);
        for (QComboBox* box : {m_cmbStateSQL, m_cmbCountySQL, m_cmbCitySQL})
            box->setCurrentIndex(-1);
    }
    m_mode = mode;
    for (QLabel* label : m_lblLabels)
        label->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtCallSQL, m_cmbStateSQL, m_cmbCountySQL, m_cmbCitySQL})
        w->hide();
    {
        // The call field's textChanged handler does not look at the session's suppressed flag, so
        // the signal itself is blocked; otherwise emptying the field would run txtCallSQL_Change.
        const QSignalBlocker quiet(m_txtCallSQL);
        m_txtCallSQL->clear();
    }
    m_cmdButtons[32]->setToolTip(QStringLiteral("Cancels Current Lookup and returns to the 'View By' Buttons"));

    struct RequestTexts
    {
        const char* caption;
        const char* okTip;
        const char* helpTip;
        int help;
    };
    RequestTexts texts{};
    switch (mode) {
    case ModeCall:
        m_lblLabels[0]->show();
        m_txtCallSQL->show();
        texts = {"Enter Call", "Good Call - click for Information", "Brings up Help on entering a County Hunter Call", 700};
        break;
    case ModeState:
        m_lblLabels[1]->show();
        m_cmbStateSQL->show();
        texts = {"Enter State", "Press to view all County Hunters in the State", "Brings up Help on entering a State", 720};
        break;
    case ModeHomeCounty:
        m_lblLabels[3]->show();
        m_lblLabels[1]->show();
        m_cmbStateSQL->show();
        texts = {"Enter State And Home County", "Press to view all County Hunters in a County", "Brings up Help on entering a County", 730};
        break;
    case ModeCity:
        m_lblLabels[2]->show();
        m_lblLabels[1]->show();
        m_cmbStateSQL->show();
        texts = {"Enter State And City", "Press to view all County Hunters in a City", "Brings up Help on entering a City", 740};
        break;
    case ModeAddNewCall:
        m_lblLabels[0]->show();
        m_txtCallSQL->show();
        texts = {"Enter New Call", "Opens Call Edit", "Brings up Help on entering a Call", 750};
        break;
    // A mode without a request frame ends here. By then the fields are emptied and hidden and
    // m_mode is set, but captions, help topic and buttons are left alone.
    default: return;
    }
    // The labels of the county and city rows stay until their box is shown.
    m_lblLabels[3]->setVisible(false);
    m_lblLabels[2]->setVisible(false);
    m_fraEnterSQLRequest->setTitle(QLatin1String(texts.caption));
    m_cmdButtons[30]->setToolTip(QLatin1String(texts.okTip));
    m_cmdButtons[31]->setToolTip(QLatin1String(texts.helpTip));
    m_helpContext = texts.help;
    m_cmdButtons[30]->setText(QStringLiteral("OK"));
    m_txtCallSQL->setProperty("HelpContextID", mode == ModeAddNewCall ? 750 : 700);
    // No request starts with OK on show; it appears once the input is usable. This comes after the
    // caption of button 30 is set, because SetRequestButtons passes captions on to
    // MarkDefaultButton.
    SetRequestButtons(false, true, true);
}

void frmViewEditCountyHunters::SetRequestButtons(bool ok, bool cancel, bool help)
{
    m_cmdButtons[30]->setVisible(ok);
    m_cmdButtons[32]->setVisible(cancel);
    m_cmdButtons[31]->setVisible(help);
    for (int index : {30, 31, 32})
        setItalic(m_cmdButtons[index], false);
    // The default is OK when it is offered and Cancel otherwise, shown in italics. The slant is
    // first taken off all three buttons, so only one carries it. The button is passed on by its
    // caption, so a caller that changes the caption must do so before calling this.
    QPushButton* chosen = ok ? m_cmdButtons[30] : m_cmdButtons[32];
    setItalic(chosen, true);
    MarkDefaultButton(this, chosen->text(), m_session.userSettings());
}

void frmViewEditCountyHunters::txtCallSQL_Change()
{
    // Runs for each change of the call field and decides whether OK is offered. OK is withdrawn
    // first, so each early return below leaves only Cancel and Help.
    const QString typed = m_txtCallSQL->text().trimmed().toUpper();
    SetRequestButtons(false, true, true);
    // One or two characters are not looked up: "W5" waits, "W5X" goes on. The length is taken
    // after trimming, so blanks do not count.
    if (typed.size() <= 2)
        return;
    if (m_mode == ModeAddNewCall) {
        // A call to be added is not looked up while it is typed; AddNewCall does the checking once
        // OK is pressed.
        m_cmdButtons[30]->setText(QStringLiteral("OK"));
        SetRequestButtons(true, true, true);
        return;
    }
    if (m_mode != ModeCall)
        return;
    TextCallDisplay display(typed);
    CountyHunters::GetCallData(m_session, display, typed, m_session.clock().todayLocal());
    str1stKeyCall = display.str1stKeyCall;
    m_lblNames->setText(display.lblNames());
    m_lblInfo->setText(display.lblInfo());
    const clsCountyHunter& entry = CountyHunterDirectory::of(m_session).directory().Item(str1stKeyCall);
    if (entry.CallID() >= 1) {
        m_cmdButtons[30]->setText(QStringLiteral("OK"));
        m_cmdButtons[30]->setToolTip(QStringLiteral("Good Call - click for Information"));
    } else if (entry.FirstName() == QLatin1String("New Call")) {
        m_cmdButtons[30]->setText(QStringLiteral("New Call"));
        m_cmdButtons[30]->setToolTip(QStringLiteral("New Call - not in your Database"));
    } else {
        return;
    }
    SetRequestButtons(true, true, true);
}

void frmViewEditCountyHunters::stateSQLChosen()
{
    // An empty text is no choice. For a state search a state is all that is needed, so OK appears;
    // for county and city only the second box does, and its list is filled when the state box is
    // left, in stateSQLLeft.
    if (m_cmbStateSQL->currentText().trimmed().isEmpty())
        return;
    switch (m_mode) {
    case ModeState: SetRequestButtons(true, true, true); break;
    case ModeHomeCounty:
        m_lblLabels[3]->show();
        m_cmbCountySQL->show();
        break;
    case ModeCity:
        m_lblLabels[2]->show();
        m_cmbCitySQL->show();
        break;
    default: break;
    }
}

void frmViewEditCountyHunters::stateSQLLeft()
{
    // The state box can also lose the focus when the request frame is no longer on show. There is
    // then nothing to fill, and the focus must not be pulled into a hidden box.
    if (!m_fraEnterSQLRequest->isVisible())
        return;
    const QString state = m_cmbStateSQL->currentText().trimmed();
    if (m_mode == ModeHomeCounty) {
        EventsSuppressed quiet(m_session);
        m_cmbCountySQL->clear();
        for (const CountyListItem& item : PickLists::Counties(m_session, state, 0))
            m_cmbCountySQL->addItem(item.county);
        // Qt selects the first item added to an empty combo box. Setting -1 undoes that, so OK
        // appears only once the user has picked a county and not for the first one in the list.
        m_cmbCountySQL->setCurrentIndex(-1);
        m_cmbCountySQL->setFocus();
    } else if (m_mode == ModeCity) {
        EventsSuppressed quiet(m_session);
        clsPopulateCombo(m_session).City(m_cmbCitySQL, state, QString());
        m_cmbCitySQL->setCurrentIndex(-1);
        m_cmbCitySQL->setFocus();
    }
}

void frmViewEditCountyHunters::countyOrCitySQLChosen(QComboBox* box)
{
    if (!box->currentText().trimmed().isEmpty())
        SetRequestButtons(true, true, true);
}

void frmViewEditCountyHunters::RunRequest()
{
    m_grid->setEnabled(true);
    m_fraEnterSQLRequest->hide();
    // AddNewCall sets this caption to "Add", and SaveCountyHunter reads it to tell adding from
    // changing. It is reset before any station is shown, so a save after a search changes the
    // station and does not add one.
    m_cmdButtons[41]->setText(QStringLiteral("Change"));
    const QString typed = m_txtCallSQL->text().trimmed().toUpper();
    switch (m_mode) {
    case ModeCall: {
        m_helpContext = 700;
        TextCallDisplay display(typed);
        // The call is looked up again for the text as it stands when OK is pressed, so the key,
        // the entry and the call ID below all belong to the same text.
        CountyHunters::GetCallData(m_session, display, typed, m_session.clock().todayLocal());
        str1stKeyCall = display.str1stKeyCall;
        const colCountyHunters& dir = CountyHunterDirectory::of(m_session).directory();
        const clsCountyHunter& entry = dir.Item(str1stKeyCall);
        m_shownCallId = entry.CallID();
        m_pickedRow = -1;
        m_fraScroll->hide();
        // Three outcomes: -1 is a call not in the directory and opens the edit frame for adding, 1
        // or more is a known station, and any other value goes back to the menus.
        if (m_shownCallId == -1) {
            AddNewCall(typed);
            for (QWidget* w : std::initializer_list<QWidget*>{m_txtStars, m_lblStars, m_lblDistrict, m_txtSKDate, m_lblSKDate})
                w->hide();
        } else if (m_shownCallId >= 1) {
            // An underscore in the key marks a call that has been replaced: with key "OLD_1" the
            // user is told that "OLD" is now the entry's current call. The key then moves to the
            // current call, and must do so before ShowCallEntry, which takes the awards from it.
            if (str1stKeyCall.contains(QLatin1Char('_'))) {
                const QString oldCall = QString(str1stKeyCall).remove(QStringLiteral("_1"));
                m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Call: ") + oldCall + QStringLiteral(" is now: ") + entry.CurrentCall().trimmed());
                str1stKeyCall = entry.CurrentCall().trimmed();
            }
            // Hides the other frames, so what was on show before is gone while the station is
            // filled in. The second call below then names the frames that stay.
            SetFrameVisibility({.goTo = true});
            ShowCallEntry();
            m_txtStars->show();
            m_lblStars->show();
            SetFrameVisibility({.goTo = true, .callEdit = true, .call = true});
            // The station's entry is what comes next: the focus goes into it, not to the menu
            // button that follows the hidden request frame.
            m_txtFirstName->setFocus();
        } else {
            backToStart();
        }
        m_fraEnterSQLRequest->hide();
        // ShowCallEntry shows the arrows, but a station found by typing its call has no grid row
        // to step from (m_pickedRow is -1), so they are hidden again afterwards.
        m_fraScroll->hide();
        break;
    }
    case ModeAddNewCall: AddNewCall(typed); break;
    case ModeState:
    case ModeHomeCounty:
    case ModeCity: {
        WaitCursor hourglass;
        const QString state = m_cmbStateSQL->currentText().trimmed();
        int found = 0;
        // The search can throw. The user is then told and returned to the menus, and
        // PopulateCallsGrid is not reached, so the grid keeps its rows.
        try {
            if (m_mode == ModeState)
                found = CountyHunters::GetByState(m_session, state);
            else if (m_mode == ModeHomeCounty)
                found = CountyHunters::GetByHomeCounty(m_session, state, m_cmbCountySQL->currentText().trimmed());
            else
                found = CountyHunters::GetByCity(m_session, state, m_cmbCitySQL->currentText().trimmed());
        } catch (const std::exception& e) {
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The county hunters could not be read:\r\n") + QString::fromUtf8(e.what()),
                                    Prompt::Icon::Exclamation);
            backToStart();
            return;
        }
        // The search returns only the number found; the stations themselves are read from the
        // editor's search list. PopulateCallsGrid must be given a listing built for the same
        // columns it uses itself, hence shownColumns here too.
        PopulateCallsGrid(Editor::ListingOf(m_editor.SearchList(), shownColumns()), found);
        break;
    }
    default: break;
    }
}

// ---- The calls grid

void frmViewEditCountyHunters::ClearCallsGrid()
{
    // A grid on show stays so while it is filled again: hidden and shown, it would be laid out
    // and painted twice.
    m_grid->setEnabled(false);
    // Prepares titles and widths for a new list and leaves the grid disabled; the caller enables
    // it once the rows are in. The old records stay until setRecords replaces them.
    QStringList titles;
    for (const ColumnSpec& column : CallColumns)
        titles << QLatin1String(column.title);
    m_rows->setTitles(titles);
    for (int c = 0; c < Editor::ColumnCount; ++c) {
        const QString& title = titles.at(c);
        // Set again at each fill, so a Call ID column hidden or widened with F3 returns to its
        // starting state with the next list.
        m_grid->setColumnHidden(c, CallColumns[c].twips == 0);
        if (CallColumns[c].twips > 0)
            m_grid->setColumnWidth(c, GridColumnPixels(m_grid, title, CallColumns[c].twips));
    }
    // The remembered row number belongs to the old list and would point at another station in the
    // new one.
    m_pickedRow = -1;
}

// Lists the columns with a width: 0, 2, 3, 4 and 6 to 12. Results built from it are indexed by
// position and not by column number, so position 1 stands for column 2, the Call. It goes by the
// table and not by the grid, so F3 does not alter it.
std::vector<int> frmViewEditCountyHunters::shownColumns() const
{
    std::vector<int> shown;
    for (int c = 0; c < Editor::ColumnCount; ++c)
        if (CallColumns[c].twips > 0)
            shown.push_back(c);
    return shown;
}

// Shows a prepared listing. The order matters: titles and basic widths first, then widening to the
// longest text, then the records, and only then sizing the grid and enabling it. The count shown
// is the caller's and is not taken from the rows.
void frmViewEditCountyHunters::PopulateCallsGrid(CountyHunterEditor::Listing listing, int count)
{
    ClearCallsGrid();
    const std::vector<int> shown = shownColumns();
    // The model asks for cell texts long after this method has returned. The shared pointer,
    // captured by the callback, keeps the stations alive for as long as the callback is held,
    // without copying them.
    auto listed = std::make_shared<const std::vector<Editor::ListedStation>>(std::move(listing.stations));
    for (size_t i = 0; i < shown.size(); ++i)
        if (listing.longest[i] >= 0)
            WidenGridColumn(m_grid, shown[i], Editor::CellText((*listed)[size_t(listing.longest[i])], shown[i]));
    // Ascending on the Call Key, as a click on its title sorts: the rows are shown in that order.
    m_sortState = GridRules::SortAscending;
    // Counted before the order is moved into the callback. Inside the setRecords call the
    // arguments may be evaluated in either order, and the moved list could already be empty.
    const int rows = int(listing.order.size());
    // Two steps lead from a row to its text: the record number picks a place in order, and that
    // gives the station. With an order of 2, 0, 1 the first row shows station 2. The stations are
    // thus never moved for sorting.
    m_rows->setRecords(rows, [listed, order = std::move(listing.order)](int record, int column) {
        return Editor::CellText((*listed)[size_t(order[size_t(record)])], column);
    });

    m_txtNumberOfRecords->setText(QString::number(count));
    sizeCallsGrid();
    m_grid->clearSelection();
    // The rows are laid out now, so the first paint shows them as they stay.
    m_grid->doItemsLayout();
    m_grid->setEnabled(true);
    SetFrameVisibility({.goTo = true, .viewBy = true, .calls = true});
}

void frmViewEditCountyHunters::sizeCallsGrid()
{
    FitGridInLayout(m_grid, 3);
    m_grid->show();
}

void frmViewEditCountyHunters::ListAllCalls()
{
    // One pass over the directory; the screen is busy meanwhile.
    WaitCursor hourglass;
    PopulateCallsGrid(m_editor.AllCallsListing(shownColumns()), CountyHunterDirectory::of(m_session).directory().Count() - 1);
}

void frmViewEditCountyHunters::selectGridRow(int tableRow)
{
    m_grid->clearSelection();
    m_grid->selectRow(tableRow);
    // Scrolls by the Call column because it is always on show, whereas the Call ID column may be
    // hidden.
    m_grid->scrollTo(m_grid->model()->index(tableRow, Editor::ColCall));
}

// Opens the station of one row; tableRow counts from 0 and must exist, which both callers check.
// The call ID and key are taken from the row first, since ShowCallEntry works from them. The list
// stays on show beside the edit frame, while both menus are hidden.
void frmViewEditCountyHunters::pickGridRow(int tableRow, bool tellOldCall)
{
    selectGridRow(tableRow);
    m_pickedRow = tableRow;
    m_shownCallId = m_rows->text(tableRow, Editor::ColCallId).toLongLong();
    str1stKeyCall = m_rows->text(tableRow, Editor::ColCallKey);
    SetFrameVisibility({.calls = true, .callEdit = true, .call = true});
    const QString call = m_rows->text(tableRow, Editor::ColCall);
    // A row whose call differs from its key is listed under a former call. The user is told on a
    // click, but not while stepping with the arrows, where a message would interrupt the way
    // through the list.
    if (tellOldCall && call != str1stKeyCall) {
        const clsCountyHunter& entry = CountyHunterDirectory::of(m_session).directory().Item(str1stKeyCall);
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Call: ") + call + QStringLiteral(" is Now: ") + entry.CurrentCall().trimmed());
    }
    ShowCallEntry();
}

void frmViewEditCountyHunters::msgMSFlexGridCalls_Click(int row, int column)
{
    m_lastClickedRow = row;
    m_lastClickedColumn = column;
    // The grid is disabled while a station is open or the list is being filled, so a click can
    // neither replace the open station nor sort the rows under m_pickedRow.
    if (!m_grid->isEnabled())
        return;
    if (row == 0) {
        // A click on SK Date sorts by the hidden SK Date Sorted column instead of the date text
        // shown. m_sortState is passed along so that repeated clicks can alternate the direction.
        SortGridByColumn(m_grid, m_sortState, column == Editor::ColSkDate ? int(Editor::ColSkDateSorted) : column);
        m_grid->clearSelection();
        return;
    }
    if (row - 1 < 0 || row - 1 >= m_rows->rowCount())
        return;
    pickGridRow(row - 1, true);
}

// Steps from the open station to its neighbour in the list as it is now sorted. Events are
// suppressed throughout, so filling the combo boxes for the next station does not count as the
// user choosing something.
void frmViewEditCountyHunters::updCall_Change(bool up)
{
    EventsSuppressed quiet(m_session);
    // Saving, dropping or keeping a pending change is settled before moving, because the next
    // station overwrites the fields. Cancel, or a refused save, leaves the present station on
    // show.
    if (!ConfirmPendingChange())
        return;
    // The arrows are disabled for the length of the step, so a second press cannot start another
    // one; each return after this point has to enable them again.
    QWidget* control = m_updUp->parentWidget();
    control->setEnabled(false);
    const int target = m_pickedRow + (up ? -1 : 1);
    // Nothing happens past either end: from row 0, up gives -1. The picked row needs its own test,
    // because with no row (-1) a step down would give 0 and wrongly open the first station.
    if (m_pickedRow < 0 || target < 0 || target >= m_rows->rowCount()) {
        control->setEnabled(true);
        return;
    }
    pickGridRow(target, false);
    control->setEnabled(true);
}

void frmViewEditCountyHunters::ToggleCallIDColumn()
{
    // A column counts as shown only if it is neither hidden nor of zero width.
    const bool shown = !m_grid->isColumnHidden(Editor::ColCallId) && m_grid->columnWidth(Editor::ColCallId) > 0;
    if (shown) {
        m_grid->setColumnHidden(Editor::ColCallId, true);
    } else {
        m_grid->setColumnHidden(Editor::ColCallId, false);
        m_grid->setColumnWidth(Editor::ColCallId, GridColumnPixels(m_grid, QLatin1String(CallColumns[0].title), ShownCallIdTwips));
    }
    sizeCallsGrid();
}

// ---- A station on show

void frmViewEditCountyHunters::ShowCallEntry()
{
    // Fills the edit frame for the station in str1stKeyCall and m_shownCallId, which the caller
    // must have set. The grid stays disabled until the edit is left, saved or deleted.
    m_grid->setEnabled(false);
    m_fraScroll->show();
    {
        WaitCursor hourglass;
        // While this is set, the change signals of the fields do nothing. Without it, filling the
        // frame would arm Change, and leaving an untouched station would ask about a pending
        // change.
        m_loading = true;
        CountyHunters::ShowCountyHunterData(m_session, *this);
        const QString email = m_txtEmailAddress->text().trimmed();
        // The Email button needs an address: it is hidden when the field is empty or holds the
        // word "Private" in place of one.
        m_cmdButtons[44]->setVisible(!email.isEmpty() && email != QLatin1String("Private"));
        CountyHunters::LockPrivateFields(m_session, *this);
        m_stateChanged = false;
        m_loading = false;

        m_txtQRZ->clear();
        m_txtQRZ->show();
        m_fraCallInfo->show();
        // Must come before showChangeButtons(false), which keeps the first button on show for as
        // long as a call is being added.
        m_adding = false;
        m_cmdButtons[41]->setText(QStringLiteral("Change"));
        showChangeButtons(false);
        m_cmdButtons[71]->hide();
        m_cmdButtons[42]->show();
        m_fraMiddle->show();
        for (QWidget* w : std::initializer_list<QWidget*>{m_txtStars, m_lblStars})
            w->show();

        ShowPreviousCalls();
        // ShowAwards appends its rows to whatever the grid holds, so the rows of the last station
        // have to be cleared first.
        InitAwardsGrid();
        ShowAwards();
    }
    MarkDefaultButton(this, CheckWebDataCaption, m_session.userSettings());
    m_ckbBigRig->show();
}

void frmViewEditCountyHunters::ShowPreviousCalls()
{
    m_lstPreviousCalls->clear();
    m_fraPreviousCalls->hide();
    const std::optional<QStringList> calls = m_editor.PreviousCalls(m_shownCallId);
    // No value means there is nothing to show, and the frame stays hidden as set above. A list
    // that is returned is shown as it is.
    if (!calls)
        return;
    m_lstPreviousCalls->addItems(*calls);
    m_fraPreviousCalls->show();
}

void frmViewEditCountyHunters::InitAwardsGrid()
{
    m_awardsGrid->clearContents();
    // Also read as a state: ToggleAwardsAndWebData takes a row count of 0 to mean that the station
    // has no awards.
    m_awardsGrid->setRowCount(0);
    m_awardsGrid->setColumnCount(3);
    for (int c = 0; c < 3; ++c) {
        const QString title = QLatin1String(AwardColumns[c].title);
        m_awardsGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
        // Each column 15 twips wider than its own width.
        m_awardsGrid->setColumnWidth(c, GridColumnPixels(m_awardsGrid, title, AwardColumns[c].twips + 15));
    }
}

void frmViewEditCountyHunters::ShowAwards()
{
    m_fraAwards->hide();
    const qint64 callId = CountyHunterDirectory::of(m_session).directory().Item(str1stKeyCall).CallID();
    int count = 0;
    // A failed read is told and leaves count at 0, so the station still opens, with the web data
    // on show as for one without awards.
    try {
        count = clsAward::GetAwards(m_session, callId);
    } catch (const std::exception& e) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The awards could not be read:\r\n") + QString::fromUtf8(e.what()),
                                Prompt::Icon::Exclamation);
    }
    QPushButton* toggle = m_cmdButtons[90];
    if (count == 0) {
        // The caption is set for the toggle at the end to act on, not for the user to see. With no
        // awards it is not ViewAwards, so the toggle shows the web data and leaves "View Awards"
        // on the button; with awards it is ViewAwards, so the awards appear and the button ends as
        // "View Web Data".
        toggle->setText(ViewQrzData);
        toggle->setToolTip(WebTip);
    } else {
        const QString& shortDate = m_session.commonValues().shortDateFormat;
        for (const auto& award : CountyHunterDirectory::of(m_session).awards()) {
            const int row = m_awardsGrid->rowCount();
            m_awardsGrid->insertRow(row);
            // A missing date gives an empty cell. The number is printed with up to nine
            // significant digits and no trailing zeros, so 12.0 reads "12"; from ten digits before
            // the point on it would be rounded into exponent form.
            const QStringList cells = {award->AwardName(),
                                       award->AwardDate().isValid() ? ShortDateText(award->AwardDate(), shortDate) : QString(),
                                       QString::number(double(award->CertificateNumber()), 'g', 9)};
            for (int c = 0; c < 3; ++c)
                m_awardsGrid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
        }
        SizeGridInLayout(m_awardsGrid, 3);
        m_awardsGrid->show();
        toggle->setText(ViewAwards);
        toggle->setToolTip(AwardsTip);
    }
    ToggleAwardsAndWebData();
}

void frmViewEditCountyHunters::ToggleAwardsAndWebData()
{
    QPushButton* toggle = m_cmdButtons[90];
    toggle->show();
    // The caption names what the next press shows, so it is read first and then changed to the
    // opposite. ShowAwards relies on this order when it sets the caption and calls here.
    if (toggle->text() != ViewAwards) {
        toggle->setText(ViewAwards);
        toggle->setToolTip(AwardsTip);
        m_fraAwards->hide();
        m_fraQRZData->show();
    } else {
        toggle->setText(ViewWebData);
        toggle->setToolTip(WebTip);
        // With no awards the user is told and the frames stay as they are, so an empty awards grid
        // is not put in place of the web data.
        if (m_awardsGrid->rowCount() == 0) {
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("There are no Awards for: ") + m_txtCall->text().trimmed());
        } else {
            m_fraAwards->show();
            m_fraQRZData->hide();
        }
    }
    // Parse needs text to work on, so it follows the contents of the web box each time the view
    // changes.
    m_cmdButtons[71]->setVisible(!m_txtQRZ->toPlainText().isEmpty());
}

void frmViewEditCountyHunters::CheckWebData()
{
    const bool read = CountyHunters::LookUpCallOnWeb(m_session, *this, *m_web);
    // Both are needed: a lookup may succeed and still leave the box empty. Only with text is Parse
    // shown and made the default button, the next step after reading.
    if (read && !m_txtQRZ->toPlainText().isEmpty()) {
        m_txtQRZ->show();
        m_cmdButtons[71]->show();
        MarkDefaultButton(this, m_cmdButtons[71]->text(), m_session.userSettings());
    } else {
        m_cmdButtons[71]->hide();
    }
}

void frmViewEditCountyHunters::SendEmail()
{
    // Without an opener the button does nothing; the test has to come before the pointer is
    // dereferenced below.
    if (!m_services.urlOpener)
        return;
    clsEmail email(m_session, *m_services.urlOpener);
    email.setAddressTo(m_txtEmailAddress->text().trimmed());
    email.Send();
}

// ---- Editing

void frmViewEditCountyHunters::CallChanged()
{
    // setText and setChecked in code send the same signals as the user's edits. ShowCallEntry and
    // AddNewCall raise m_loading around their filling so that only later changes count.
    if (m_loading)
        return;
    showChangeButtons(true);
}

// Decides both buttons from two values. For a known station, Change and Cancel appear and go
// together. While a call is being added, the first button (then "Add") is always on show and
// Cancel never is. ConfirmPendingChange takes the first button being on show as the sign of a
// pending change.
void frmViewEditCountyHunters::showChangeButtons(bool shown)
{
    m_cmdButtons[41]->setVisible(shown || m_adding);
    m_cmdButtons[43]->setVisible(shown && !m_adding);
}

// Returns true when the caller may go on and false when the edit must stay. Stepping, leaving the
// edit and closing the screen all ask here first. "No" also returns true and leaves the typed text
// in the fields; it is the caller that replaces or hides them.
bool frmViewEditCountyHunters::ConfirmPendingChange()
{
    // There is no flag for a pending change: it is the Change or Add button being on show in a
    // visible frame. A call being added therefore asks even before anything is typed.
    if (!m_cmdButtons[41]->isVisibleTo(this) || !m_fraMiddle->isVisibleTo(this))
        return true;
    const Prompt::Answer answer =
        m_session.prompt().ask(m_session.appTitle(), PendingQuestion, Prompt::Buttons::YesNoCancel, Prompt::Icon::Question, Prompt::Yes);
    m_session.setLastAnswer(answer);
    if (answer == Prompt::Cancel)
        return false;
    // A save that is refused (a phone that is no number) keeps the edit on show.
    if (answer == Prompt::Yes)
        return SaveCountyHunter();
    return true;
}

void frmViewEditCountyHunters::ExitCallEdit()
{
    if (!ConfirmPendingChange())
        return;
    m_fraCallInfo->hide();
    m_fraMiddle->hide();
    m_fraReturn->show();
    m_fraFunction->show();
    m_grid->setEnabled(true);
    // Cleared first, because showChangeButtons(false) would otherwise keep the Add button on show,
    // and the next check would find a change still pending. The calls frame is not touched, so a
    // list that was beside the edit stays.
    m_adding = false;
    showChangeButtons(false);
}

// Empties the edit frame for a new call. Nothing is stored yet; that happens in SaveCountyHunter
// when Add is pressed. A call the editor refuses is told with its reason, and the menus come back.
void frmViewEditCountyHunters::AddNewCall(const QString& call)
{
    const QString typed = call.trimmed().toUpper();
    if (const std::optional<QString> refusal = m_editor.NewCallRefusal(typed)) {
        m_session.prompt().tell(m_session.appTitle(), *refusal, Prompt::Icon::Exclamation);
        backToStart();
        return;
    }
    m_loading = true;
    // The number shown is the one used: SaveCountyHunter reads the call ID back from this label.
    m_txtCallID->setText(QString::number(m_editor.NextCallId()));
    m_txtCall->setText(typed);
    for (QLineEdit* edit : {m_txtFirstName, m_txtMiddleInitial, m_txtLastName, m_txtAddress, m_txtCity, m_txtZipCode, m_txtCountry,
                            m_txtEmailAddress, m_txtPhoneNumber, m_txtPhoneNumberCell, m_txtPhoneNumberWork})
        edit->clear();
    fillStates(QString());
    m_cmbHomeCounty->clear();
    m_txtZELORNumber->clear();
    m_txtZELORExpirationDate->clear();
    m_ckbYL->setChecked(false);
    m_ckbBigRig->setChecked(false);
    m_txtStars->setText(QStringLiteral("0"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtSKDate, m_lblSKDate, m_lblDistrict})
        w->hide();
    CountyHunters::LockPrivateFields(m_session, *this);
    m_stateChanged = false;
    m_loading = false;

    m_txtQRZ->clear();
    m_txtQRZ->hide();
    m_cmdButtons[71]->hide();
    // Clears the request and sets the mode and help topic of a plain call lookup, so the typed
    // call is not left behind in the request field.
    SetRequestMode(ModeCall);
    // Set before showChangeButtons(false) below, which then shows Add and hides Cancel instead of
    // hiding both.
    m_adding = true;
    m_pickedRow = -1;
    // More than a label: SaveCountyHunter looks for "Add" in this caption to decide whether to add
    // or change, so a new wording has to keep that word.
    m_cmdButtons[41]->setText(QStringLiteral("Add"));
    m_cmdButtons[42]->hide();
    m_cmdButtons[44]->hide();
    showChangeButtons(false);
    m_fraPreviousCalls->hide();
    m_fraAwards->hide();
    m_cmdButtons[90]->hide();
    m_fraQRZData->show();
    m_fraScroll->hide();
    m_ckbBigRig->show();
    SetFrameVisibility({.goTo = true, .callEdit = true, .call = true});
    MarkDefaultButton(this, CheckWebDataCaption, m_session.userSettings());
    m_txtFirstName->setFocus();
}

// Takes the fields as they stand on the screen, without trimming or checking; what is accepted is
// decided in the editor's Save.
CountyHunterEditor::Fields frmViewEditCountyHunters::shownFields() const
{
    Editor::Fields f;
    f.call = m_txtCall->text();
    f.firstName = m_txtFirstName->text();
    f.middleInitial = m_txtMiddleInitial->text();
    f.lastName = m_txtLastName->text();
    f.address = m_txtAddress->text();
    f.city = m_txtCity->text();
    f.state = m_cmbState->currentText();
    f.zipCode = m_txtZipCode->text();
    f.country = m_txtCountry->text();
    f.homeCounty = m_cmbHomeCounty->currentText();
    f.phone = m_txtPhoneNumber->text();
    f.phoneCell = m_txtPhoneNumberCell->text();
    f.phoneWork = m_txtPhoneNumberWork->text();
    f.email = m_txtEmailAddress->text();
    f.yl = m_ckbYL->isChecked();
    f.bigRig = m_ckbBigRig->isChecked();
    return f;
}

// Returns false only when the editor did not save; the fields, buttons and frames are then
// untouched and the edit goes on. After a save the edit frame closes, and the list returns if the
// station was opened from it.
bool frmViewEditCountyHunters::SaveCountyHunter()
{
    const bool adding = m_cmdButtons[41]->text().contains(QLatin1String("Add"));
    const Editor::Fields fields = shownFields();
    // The grid shows a station's row as it was listed; only the fields changed here are
    // written into it, so the row is kept as text before the station changes.
    if (!adding && m_pickedRow >= 0 && m_pickedRow < m_rows->rowCount())
        for (int c = 0; c < Editor::ColumnCount; ++c)
            m_rows->setText(m_pickedRow, c, m_rows->text(m_pickedRow, c));
    if (!m_editor.Save(adding, m_txtCallID->text().toLongLong(), fields))
        return false;
    m_adding = false;
    m_cmdButtons[41]->setText(QStringLiteral("Change"));
    showChangeButtons(false);
    // A new station has no row in the list on hand, so there is nothing to update and the menus
    // are shown instead.
    if (adding) {
        backToStart();
        return true;
    }
    m_grid->setEnabled(true);
    // The row is -1 for a station opened by typing its call; then only the menus come back.
    // Otherwise the changed texts go into its row in place, so the list is neither read again nor
    // sorted again and keeps its order.
    if (m_pickedRow >= 0 && m_pickedRow < m_rows->rowCount()) {
        const std::pair<int, QString> cells[] = {
            {Editor::ColLastName, fields.lastName}, {Editor::ColFirstName, fields.firstName}, {Editor::ColCity, fields.city},
            {Editor::ColState, fields.state},       {Editor::ColZipCode, fields.zipCode},     {Editor::ColHomeCounty, fields.homeCounty},
            {Editor::ColPhone, fields.phone}};
        for (const auto& [column, text] : cells)
            m_rows->setText(m_pickedRow, column, text);
        SetFrameVisibility({.goTo = true, .viewBy = true, .calls = true});
    } else {
        backToStart();
    }
    return true;
}

void frmViewEditCountyHunters::DeleteSelectedCall()
{
    const QString call = m_txtCall->text().trimmed();
    // If nothing was deleted, the station stays open and the list unchanged.
    if (!m_editor.DeleteCall(call, m_shownCallId))
        return;
    if (m_pickedRow < 0 || m_pickedRow >= m_rows->rowCount()) {
        backToStart();
        return;
    }
    m_rows->removeRecordRow(m_pickedRow);
    // After the removal this number would mean the row that moved up into the gap, so it is
    // dropped at once.
    m_pickedRow = -1;
    // The count is kept only as text in the box, so it is read back, lowered by one and never
    // taken below 0: "12" becomes "11".
    m_txtNumberOfRecords->setText(QString::number(std::max(0, m_txtNumberOfRecords->text().toInt() - 1)));
    m_grid->setEnabled(true);
    // After the last row is gone the list is hidden and only the menus return, as there is nothing
    // left to size or pick.
    if (m_rows->rowCount() == 0) {
        SetFrameVisibility({.goTo = true, .viewBy = true});
        return;
    }
    sizeCallsGrid();
    m_grid->clearSelection();
    SetFrameVisibility({.goTo = true, .viewBy = true, .calls = true});
}

// ---- Events

bool frmViewEditCountyHunters::eventFilter(QObject* watched, QEvent* event)
{
    // Sees events before the watched widget does. Focus events are only noted and passed on, so
    // the widget still handles them; drag events that are dealt with here return true, which keeps
    // the widget's own handling out.
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* b = qobject_cast<QPushButton*>(watched)) {
            // The button with the focus is the default one.
            MarkDefaultButton(this, b->text(), m_session.userSettings());
        } else if (watched == m_cmbState) {
            // Starts afresh each time the box is entered, so only a change made during this stay
            // refills the counties on leaving.
            m_stateChanged = false;
        } else if ((watched == m_txtPhoneNumber || watched == m_txtPhoneNumberWork) && ColorApplier::IsLocked(static_cast<QWidget*>(watched))) {
            // Private data are not typed over.
            QTimer::singleShot(0, m_txtEmailAddress, [this] { m_txtEmailAddress->setFocus(); });
        } else if (watched == m_txtEmailAddress && ColorApplier::IsLocked(m_txtEmailAddress)) {
            // The focus moves through a zero timer, after the present focus event is finished, not
            // in the middle of it. The steps chain: from a locked phone field the focus goes to
            // the email field, and if that is locked too, on to the Big Rig box.
            QTimer::singleShot(0, m_ckbBigRig, [this] { m_ckbBigRig->setFocus(); });
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_cmbStateSQL) {
            stateSQLLeft();
        } else if (watched == m_cmbState && m_stateChanged) {
            // Cleared before the refill, so one change of state brings one refill. No county is
            // preselected, as the old one belongs to the former state.
            m_stateChanged = false;
            fillCounties(m_cmbState->currentText(), QString());
        }
        break;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Only a drag with text is taken here; any other goes on to the widget's own handling.
        if (drag->mimeData()->hasText()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::DragMove:
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString dropped = drop->mimeData()->text().trimmed();
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // Replaces the whole contents, where a line edit by itself would insert at the drop
            // position. The change signal arms Change as typing would.
            edit->setText(dropped);
        } else if (auto* box = qobject_cast<QComboBox*>(watched)) {
            // Matches the whole entry without regard to case, so "ohio" finds "OHIO" but "Oh" does
            // not. Text that is not in the list leaves the selection alone, though the drop is
            // still taken.
            const int index = box->findText(dropped, Qt::MatchFixedString);
            if (index >= 0)
                box->setCurrentIndex(index);
        } else {
            break;
        }
        drop->acceptProposedAction();
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmViewEditCountyHunters::closeEvent(QCloseEvent* event)
{
    // Cancel, or a save that is refused, stops the closing, so the edit is not lost with the
    // screen. Only after that does the View/Edit menu take over.
    if (!ConfirmPendingChange()) {
        event->ignore();
        return;
    }
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(ViewEditMenu);
    event->accept();
}
