// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/frmNewCH.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "directory/DirectoryScreenHelpers.h"
#include "directory/screens/CountyHunterFields.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/GridHelpers.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenSwitching.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Fields = NewCallResolver::CallFields;

// Tab 0 holds the similar calls in both modes. SetUpTabs puts the new calls on tab 1 when no call
// was handed over, the recent calls otherwise.
const QString SimilarCallsTab = QStringLiteral("Similar Calls");
const QString RecentCallsTab = QStringLiteral("Recent Calls");
const QString NewCallsTab = QStringLiteral("New Calls");
// Button 1 has two jobs and its caption is the state that tells them apart: cmdButtons_Click saves
// under this caption and replaces under the next one. Code that changes the caption therefore
// changes what the button does.
const QString SaveData = QStringLiteral("Save Data");
const QString ReplaceCallCaption = QStringLiteral("Replace Call");
// Used both as the caption of button 20 and as the name by which msgCalls_RowPicked asks
// MarkDefaultButton for it, so the two have to stay the same text.
const QString CheckWebSiteCaption = QStringLiteral("Check Web Site");
const QString SimilarTip = QStringLiteral("Click Row to Suubstitute the Call");
const QString NewCallsTip = QStringLiteral("Click Row to Select Call to Edit");

// One grid column: its heading and its width in twips, which ResetCallsGrid divides by 15 to get
// pixels. A width of 0 marks a column that is filled but hidden.
struct Column
{
    const char* title;
    int twips;
};
// The order here must match the order of the cells given to addGridRow, in the Load method and
// again in refillGrid. The call has to stay in column 0, where msgCalls_RowPicked and refillGrid
// read it.
const QList<Column> SimilarColumns = {{"Call", 1150}, {"Name", 1500}, {"State", 520}, {"County", 1300}};
// The untitled last column has width 0 and carries the sortDate of the row, so that a click on the
// Date heading can sort by it.
const QList<Column> RecentColumns = {{"Call", 1150}, {"Name", 1500}, {"State", 520}, {"County", 1300},
                                     {"Date", 1200}, {"Time", 780},  {"", 0}};
const QList<Column> NewCallColumns = {{"Call", 2000}, {"QSO Records", 1500}};
// These two are positions in RecentColumns, counted from 0, and have to move with it when a column
// is added or taken out.
constexpr int RecentDateColumn = 4;
constexpr int RecentSortDateColumn = 6;

// Lowers the whole text, then raises a letter that stands first or right after white space:
// "SIMILAR CALLS" becomes "Similar Calls". A digit or sign at the start of a word uses up the
// start, so "1ST" becomes "1st". captionTabs uses it for the tab that is not selected.
QString properCase(const QString& text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

// Hands back the same pointer with its own type, so a widget can be made, named and stored in one
// expression.
template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The resolver takes recentCalls from m_services, not from the parameter, which has been moved
// from by then. Members are initialised in the order of their declaration, so m_session and
// m_services have to be declared ahead of m_resolver. The constructor only builds the widgets;
// SetMode, Form_Load and Form_Activate must follow before the screen has anything to show.
frmNewCH::frmNewCH(Session& session, Services services, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_resolver(session, m_services.recentCalls)
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_autoComplete(new ComboAutoComplete(session, this))
    , m_web(new HttpClient(nullptr, this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("New County Hunter?"));
    setModal(true);
    buildScreen();
}

frmNewCH::~frmNewCH() = default;

// Makes the widgets first and connects the field signals near the end, because CheckFields, their
// common target, reads all the fields and the buttons 1, 2 and 20. No data is loaded here.
void frmNewCH::buildScreen()
{
    auto* fraHeader = named(new QFrame(this), QStringLiteral("fraHeader"));
    m_lblHeading = named(new QLabel(QLatin1String(SimilarCallsHeading), fraHeader), QStringLiteral("lblHeading"));
    QFont big = m_lblHeading->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_lblHeading->setFont(big);
    auto* headerLayout = new QHBoxLayout(fraHeader);
    headerLayout->addWidget(m_lblHeading, 0, Qt::AlignHCenter);

    m_fraDisplay = named(new QFrame(this), QStringLiteral("fraDisplay"));

    // The station's fields, each under the name of its label.
    auto* fields = new QGridLayout;
    // addField advances this counter by reference, and the line of check boxes advances it too, so
    // the order of the calls is the order on the screen.
    int row = 0;
    const auto addField = [&](const QString& caption, QWidget* input) {
        auto* label = new QLabel(caption, m_fraDisplay);
        label->setBuddy(input);
        fields->addWidget(label, row, 0, Qt::AlignRight);
        fields->addWidget(input, row, 1);
        ++row;
    };
    m_txtFirstName = named(new QLineEdit(m_fraDisplay), QStringLiteral("txtFirstName"));
    m_txtMiddleInitial = named(new QLineEdit(m_fraDisplay), QStringLiteral("txtMiddleInitial"));
    m_txtMiddleInitial->setMaxLength(1);
    m_txtLastName = named(new QLineEdit(m_fraDisplay), QStringLiteral("txtLastName"));
    m_txtAddress = named(new QLineEdit(m_fraDisplay), QStringLiteral("txtAddress"));
    m_txtCity = named(new QLineEdit(m_fraDisplay), QStringLiteral("txtCity"));
    m_cmbState = named(new QComboBox(m_fraDisplay), QStringLiteral("cmbState"));
    m_txtZipCode = named(new QLineEdit(m_fraDisplay), QStringLiteral("txtZipCode"));
    m_cmbHomeCounty = named(new QComboBox(m_fraDisplay), QStringLiteral("cmbHomeCounty"));
    m_txtCountry = named(new QLineEdit(m_fraDisplay), QStringLiteral("txtCountry"));
    addField(QStringLiteral("First Name:"), m_txtFirstName);
    addField(QStringLiteral("Middle Initial:"), m_txtMiddleInitial);
    addField(QStringLiteral("Last Name:"), m_txtLastName);
    addField(QStringLiteral("Address:"), m_txtAddress);
    addField(QStringLiteral("City:"), m_txtCity);
    addField(QStringLiteral("State:"), m_cmbState);
    addField(QStringLiteral("Zip Code:"), m_txtZipCode);
    addField(QStringLiteral("Home County:"), m_cmbHomeCounty);
    addField(QStringLiteral("Country:"), m_txtCountry);
    m_txtMiddleInitial->setMaximumWidth(m_txtMiddleInitial->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 16);
    m_cmbState->setMinimumContentsLength(4);
    m_cmbHomeCounty->setMinimumContentsLength(18);
    // The combo keeps the width of 18 characters set above, whatever names are filled in later;
    // otherwise a state with long county names could widen the whole left side.
    m_cmbHomeCounty->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_autoComplete->attach(m_cmbState);
    m_autoComplete->attach(m_cmbHomeCounty);

    m_ckbBigRig = named(new QCheckBox(QStringLiteral("Big Rig"), m_fraDisplay), QStringLiteral("ckbBigRig"));
    m_ckbYL = named(new QCheckBox(QStringLiteral("YL"), m_fraDisplay), QStringLiteral("ckbYL"));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_ckbBigRig);
    boxes->addWidget(m_ckbYL);
    boxes->addStretch(1);
    fields->addLayout(boxes, row++, 1);

    // A label, not an input: the user changes it by picking calls. It is also the screen's working
    // state, since saving, deleting and the result of the dialog all read the current call from
    // here.
    m_txtCall = named(new QLabel(m_fraDisplay), QStringLiteral("txtCall"));
    QFont bold = m_txtCall->font();
    bold.setBold(true);
    m_txtCall->setFont(bold);
    m_txtCall->setMinimumWidth(m_txtCall->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWW")));
    // Holds the id of the call on show as text. An empty label stands for "no id" and is turned
    // into -1 wherever the id is read back.
    m_lblCallID = named(new QLabel(m_fraDisplay), QStringLiteral("lblCallID"));
    addField(QStringLiteral("Call:"), m_txtCall);
    addField(QStringLiteral("Call ID:"), m_lblCallID);

    m_lblFirstNameWarning = named(new QLabel(QStringLiteral("You need a First Name before you can save the data"), m_fraDisplay),
                                  QStringLiteral("lblFirstNameWarning"));
    m_lblFirstNameWarning->setWordWrap(true);
    m_lblFirstNameWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_lblFirstNameWarning->hide();
    // The warning blinks in its own room, so the fields below it do not jump.
    QSizePolicy keep = m_lblFirstNameWarning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_lblFirstNameWarning->setSizePolicy(keep);

    auto* webTitle = named(new QLabel(QStringLiteral("Web Site  Data"), m_fraDisplay), QStringLiteral("lblWebSiteData"));
    m_txtQRZ = named(new QPlainTextEdit(m_fraDisplay), QStringLiteral("txtQRZ"));
    m_txtQRZ->setReadOnly(true);
    // setReadOnly sets interaction flags of its own, so this has to come after it for selecting by
    // keyboard to work. Read-only stops typing, while the code can still fill and clear the box.
    m_txtQRZ->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_txtQRZ->setMinimumHeight(m_txtQRZ->fontMetrics().lineSpacing() * 5 + 12);
    m_txtQRZ->setMaximumHeight(m_txtQRZ->fontMetrics().lineSpacing() * 7 + 12);

    // The index is the button's identity: it goes into the object name, is the key in m_cmdButtons
    // and is what cmdButtons_Click switches on. Auto-default is turned off because a QDialog would
    // otherwise let Enter press whichever such button it finds; MarkDefaultButton is there to
    // choose one.
    const auto makeButton = [this](int index, const QString& caption, QWidget* parent) {
        auto* b = named(new QPushButton(caption, parent), QStringLiteral("cmdButtons_%1").arg(index));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
        m_cmdButtons[index] = b;
        return b;
    };
    auto* webButtons = new QHBoxLayout;
    webButtons->addStretch(1);
    webButtons->addWidget(makeButton(20, CheckWebSiteCaption, m_fraDisplay));
    webButtons->addWidget(makeButton(21, QStringLiteral("Parse"), m_fraDisplay));
    webButtons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(m_lblFirstNameWarning);
    left->addWidget(webTitle, 0, Qt::AlignHCenter);
    left->addWidget(m_txtQRZ);
    left->addLayout(webButtons);
    left->addStretch(1);

    // The lists: the notes, the tab strip over the grid, and the count.
    m_fraGrid = named(new QFrame(m_fraDisplay), QStringLiteral("fraGrid"));
    auto* sortNote = named(new QLabel(QStringLiteral("Click Row Header To Sort Ascending/Decending"), m_fraGrid),
                           QStringLiteral("lblSortNote"));
    auto* pickNote = named(new QLabel(QStringLiteral("Click Row To Select Call"), m_fraGrid), QStringLiteral("lblSelectNote"));
    m_tabStrip = named(new QTabBar(m_fraGrid), QStringLiteral("tabStrip"));
    m_tabStrip->setExpanding(true);
    m_tabStrip->setDrawBase(false);
    // This signal comes with a press on the strip, also on the tab already selected, and carries
    // -1 when no tab is under the pointer. Setting the index from code does not raise it, so
    // selectTab does not load a list by itself.
    connect(m_tabStrip, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0)
            tabStrip_Click(tab);
    });
    m_msgCalls = named(new QTableWidget(m_fraGrid), QStringLiteral("msgCalls"));
    m_msgCalls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_msgCalls->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_msgCalls->setSelectionMode(QAbstractItemView::SingleSelection);
    m_msgCalls->verticalHeader()->hide();
    m_msgCalls->verticalHeader()->setDefaultSectionSize(m_msgCalls->fontMetrics().height() + 6);
    m_msgCalls->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_msgCalls->horizontalHeader()->setHighlightSections(false);
    // ResetCallsGrid makes the grid exactly as wide as its columns, frame and vertical bar. That
    // sum holds because the vertical bar is shown even for a short list, and it leaves nothing to
    // scroll sideways.
    m_msgCalls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_msgCalls->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_msgCalls->installEventFilter(this);
    connect(m_msgCalls->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmNewCH::msgCalls_HeaderClick);
    connect(m_msgCalls, &QTableWidget::cellClicked, this, [this](int r, int) { msgCalls_RowPicked(r); });
    auto* countLabel = new QLabel(QStringLiteral("Count:"), m_fraGrid);
    m_txtCount = named(new QLabel(QStringLiteral("0"), m_fraGrid), QStringLiteral("txtCount"));
    countLabel->setBuddy(m_txtCount);
    auto* count = new QHBoxLayout;
    count->addStretch(1);
    count->addWidget(countLabel);
    count->addWidget(m_txtCount);
    count->addStretch(1);

    auto* grid = new QVBoxLayout(m_fraGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(sortNote, 0, Qt::AlignHCenter);
    grid->addWidget(pickNote, 0, Qt::AlignHCenter);
    grid->addWidget(m_tabStrip, 0, Qt::AlignHCenter);
    grid->addWidget(m_msgCalls, 1, Qt::AlignHCenter);
    grid->addLayout(count);

    auto* display = new QHBoxLayout(m_fraDisplay);
    display->addStretch(1);
    display->addLayout(left, 0);
    display->addSpacing(24);
    display->addWidget(m_fraGrid, 0);
    display->addStretch(1);

    // The actions on the call on show.
    m_fraMiddle = named(new QGroupBox(QStringLiteral("Call Action"), this), QStringLiteral("fraMiddle"));
    auto* actions = new QHBoxLayout(m_fraMiddle);
    actions->addWidget(makeButton(1, SaveData, m_fraMiddle));
    actions->addWidget(makeButton(2, QStringLiteral("Delete Call"), m_fraMiddle));
    actions->addWidget(makeButton(3, QStringLiteral("Not on List Replace With:"), m_fraMiddle));
    m_txtReplaceWith = named(new QLineEdit(m_fraMiddle), QStringLiteral("txtReplaceWith"));
    m_txtReplaceWith->setMaxLength(12);
    m_txtReplaceWith->setFixedWidth(m_txtReplaceWith->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW")) + 12);
    // textEdited is raised by the user's typing and not by setText, so the change to capitals does
    // not call this handler again.
    connect(m_txtReplaceWith, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // setText sends the cursor to the end; without putting it back, a letter typed in the
        // middle would make the next one land at the end.
        const int cursor = m_txtReplaceWith->cursorPosition();
        m_txtReplaceWith->setText(typed.toUpper());
        m_txtReplaceWith->setCursorPosition(cursor);
        m_txtName->setText(typed.trimmed().isEmpty() ? QString() : m_resolver.FirstNameOf(typed));
    });
    m_txtName = named(new QLabel(m_fraMiddle), QStringLiteral("txtName"));
    m_txtName->setMinimumWidth(m_txtName->fontMetrics().horizontalAdvance(QStringLiteral("New Call WW")));
    m_txtName->setFrameShape(QFrame::Panel);
    m_txtName->setFrameShadow(QFrame::Sunken);
    m_txtName->setAutoFillBackground(true);
    actions->addWidget(m_txtReplaceWith);
    actions->addWidget(m_txtName);
    actions->addSpacing(12);
    actions->addWidget(makeButton(4, QStringLiteral("Help"), m_fraMiddle));
    actions->addWidget(makeButton(5, QStringLiteral("Cancel"), m_fraMiddle));
    actions->addWidget(makeButton(6, QStringLiteral("Exit"), m_fraMiddle));
    // Delete stays hidden until ShowActionButtons finds the screen in new-calls mode.
    m_cmdButtons[2]->hide();

    m_lblCheckQRZ = named(new QLabel(this), QStringLiteral("lblCheckQRZ"));
    m_lblCheckQRZ->setAlignment(Qt::AlignCenter);
    m_lblCheckQRZ->setFont(big);
    m_lblCheckQRZ->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(m_fraDisplay, 1);
    // Has the same stretch as the field area above it, so when one of the two is hidden the other
    // takes over its room.
    column->addWidget(m_lblCheckQRZ, 1);
    column->addWidget(m_fraMiddle, 0, Qt::AlignHCenter);

    // Every change of a field is checked at once; the first name marks the data as pending.
    for (QLineEdit* edit : {m_txtFirstName, m_txtMiddleInitial, m_txtLastName, m_txtAddress, m_txtCity, m_txtZipCode, m_txtCountry})
        connect(edit, &QLineEdit::textChanged, this, [this] { CheckFields(); });
    // Raises the question whether to save, which the other fields do not; a change in those only
    // reaches CheckFields. Filling the line from code raises textChanged as well, so m_loading
    // keeps showFields and ClearCallFields from marking their own work as an edit.
    connect(m_txtFirstName, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            m_pending = true;
    });
    for (QComboBox* combo : {m_cmbState, m_cmbHomeCounty})
        connect(combo, &QComboBox::currentTextChanged, this, [this] { CheckFields(); });
    // A state chosen by the user brings its counties.
    connect(m_cmbState, &QComboBox::activated, this, [this] {
        // activated comes only from a choice by the user, so showFields can fill the states
        // without losing the county it is about to select. No county is preselected here, since
        // the old one belonged to another state.
        fillCounties(m_cmbState->currentText(), QString());
        CheckFields();
    });
    for (QCheckBox* box : {m_ckbBigRig, m_ckbYL})
        connect(box, &QCheckBox::toggled, this, [this] { CheckFields(); });

    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { cmdButtons_Click(4); });

    m_tmrCheckDataCountyHunter = named(new QTimer(this), QStringLiteral("tmrCheckDataCountyHunter"));
    // blink turns the warning over on each tick: half a second on, half a second off. Form_Load
    // starts the timer.
    m_tmrCheckDataCountyHunter->setInterval(500);
    connect(m_tmrCheckDataCountyHunter, &QTimer::timeout, this, &frmNewCH::blink);
}

// ---- The directory routines' view

QString frmNewCH::text(Field field) const
{
    // CheckWebSite and the Parse button hand this dialog to the CountyHunters routines as their
    // view. These methods pass each request on with the dialog itself, so those routines need not
    // know its widgets.
    return CountyHunterFields::text(this, field);
}

void frmNewCH::setText(Field field, const QString& text)
{
    CountyHunterFields::setText(this, field, text);
}

void frmNewCH::setVisible(Field field, bool visible)
{
    CountyHunterFields::setVisible(this, field, visible);
}

void frmNewCH::setChecked(Field field, bool checked)
{
    CountyHunterFields::setChecked(this, field, checked);
}

void frmNewCH::setBackColour(Field field, quint32 colour)
{
    CountyHunterFields::setBackColour(this, field, colour);
}

void frmNewCH::setTag(Field field, const QString& tag)
{
    CountyHunterFields::setTag(this, field, tag);
}

// The check runs once the list is filled. Within showFields it returns at once because m_loading
// is set, so half-loaded fields are not judged.
void frmNewCH::fillStates(const QString& selected)
{
    CountyHunterFields::fillStates(m_session, m_cmbState, selected);
    CheckFields();
}

void frmNewCH::fillCounties(const QString& state, const QString& selected)
{
    CountyHunterFields::fillCounties(m_session, m_cmbHomeCounty, state, selected);
    CheckFields();
}

void frmNewCH::setWaitingForWeb(bool waiting)
{
    // The look-up may say it is over more than once; the pointer is restored once.
    if (waiting == m_waitingForWeb)
        return;
    m_waitingForWeb = waiting;
    if (waiting) {
        // Qt keeps override cursors on a stack, so each one set needs exactly one restore; the
        // early return above keeps the two in pairs. The timer rests meanwhile, so the first-name
        // warning does not blink during the look-up.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tmrCheckDataCountyHunter->stop();
    } else {
        QApplication::restoreOverrideCursor();
        m_tmrCheckDataCountyHunter->start();
    }
}

// ---- Mode, load and activation

void frmNewCH::SetMode(const std::optional<QString>& call)
{
    // The mode depends on whether a call was given at all, not on its text: an empty string still
    // means similar-calls mode, and only a missing value means new-calls mode. Must run before
    // Form_Load, whose ShowActionButtons reads the mode.
    m_newCallsMode = !call.has_value();
    m_lblHeading->setText(QLatin1String(m_newCallsMode ? NewCallsHeading : SimilarCallsHeading));
    // Kept apart from the label because picking rows overwrites the label; CancelCallEdit goes
    // back to this copy.
    strLogEntryCallSave = call.value_or(QString()).trimmed();
    m_txtCall->setText(strLogEntryCallSave);
}

// The result of the dialog is whatever call its label shows at the end, however it was closed.
// ShowNewCallsScreen turns an empty one into "no call".
QString frmNewCH::returnedCall() const
{
    return m_txtCall->text().trimmed();
}

void frmNewCH::Form_Load()
{
    WaitCursor hourglass;
    m_colours->ApplyColor(this);
    m_colours->WireFocusColors(this);
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    // These two tips are set after LoadToolTips so that they stand whatever the general routine
    // has set.
    m_cmdButtons[2]->setToolTip(QStringLiteral("Press to Delete Call"));
    m_txtCall->setToolTip(QString());
    m_lblCheckQRZ->hide();
    ShowActionButtons(true, true, false, false, false);
    m_tmrCheckDataCountyHunter->start();
}

void frmNewCH::Form_Activate()
{
    WaitCursor hourglass;
    m_txtName->setProperty("Tag", QStringLiteral("Locked"));
    QPalette locked = m_txtName->palette();
    // A QLabel that fills its own background paints it with the Window colour, not with Base as an
    // input box does, so this is the role to change.
    locked.setColor(QPalette::Window, ColorApplier::ToQColor(m_session.userSettings().InputBoxLockedBackColor()));
    m_txtName->setPalette(locked);
    // Has to be cleared before the lists are loaded, or LoadNewCalls would ask about saving data
    // nobody has typed yet.
    m_pending = false;
    // In new-calls mode nothing is chosen yet, so the empty call is loaded. Either way this takes
    // the copy of the fields that CheckFields compares with later.
    LoadCallFields(m_newCallsMode ? QString() : m_txtCall->text());
    if (m_newCallsMode)
        LoadNewCalls();
    else
        LoadSimilarCalls();
    // On the first opening LoadNewCalls has already called selectTab, but on a strip without tabs,
    // where it changes nothing. The starting tab is really chosen here.
    SetUpTabs();
    m_fraDisplay->show();
    CheckFields();
}

void frmNewCH::SetUpTabs()
{
    // Taking tabs away and adding them moves the current index several times; the blocker keeps
    // those steps from being signalled.
    const QSignalBlocker quiet(m_tabStrip);
    while (m_tabStrip->count() > 0)
        m_tabStrip->removeTab(0);
    m_tabStrip->addTab(SimilarCallsTab);
    m_tabStrip->addTab(m_newCallsMode ? NewCallsTab : RecentCallsTab);
    selectTab(m_newCallsMode ? 1 : 0);
}

// Sets the index and the captions together, so the capitals always mark the tab chosen here. It
// loads no list; that is left to the caller.
void frmNewCH::selectTab(int tab)
{
    m_tabSuppressed = true;
    m_tabStrip->setCurrentIndex(tab);
    captionTabs(tab);
    m_tabSuppressed = false;
}

// Shows the selected tab in capitals and the other in proper case. With tab 1 selected in
// new-calls mode the strip reads "Similar Calls" and "NEW CALLS". The limit on count() lets it run
// before SetUpTabs has added any tab.
void frmNewCH::captionTabs(int selected)
{
    const QStringList names = {SimilarCallsTab, m_newCallsMode ? NewCallsTab : RecentCallsTab};
    for (int i = 0; i < m_tabStrip->count() && i < names.size(); ++i)
        m_tabStrip->setTabText(i, i == selected ? names.at(i).toUpper() : properCase(names.at(i)));
}

// ---- Fields

Fields frmNewCH::shownFields() const
{
    // Takes the texts as they stand, untrimmed. The same snapshot serves as the remembered copy,
    // as the side compared with it and as the data handed to Save.
    Fields f;
    f.firstName = m_txtFirstName->text();
    f.middleInitial = m_txtMiddleInitial->text();
    f.lastName = m_txtLastName->text();
    f.address = m_txtAddress->text();
    f.city = m_txtCity->text();
    f.state = m_cmbState->currentText();
    f.zipCode = m_txtZipCode->text();
    f.country = m_txtCountry->text();
    f.homeCounty = m_cmbHomeCounty->currentText();
    f.bigRig = m_ckbBigRig->isChecked();
    f.yl = m_ckbYL->isChecked();
    return f;
}

// Fills the fields while m_loading silences the change handlers. Nothing is checked meanwhile, so
// the caller has to run CheckFields afterwards, as both Load methods do.
void frmNewCH::showFields(const Fields& f, qint64 callId)
{
    m_loading = true;
    m_txtFirstName->setText(f.firstName);
    m_txtMiddleInitial->setText(f.middleInitial);
    m_txtLastName->setText(f.lastName);
    m_txtAddress->setText(f.address);
    m_txtCity->setText(f.city);
    fillStates(f.state);
    m_txtZipCode->setText(f.zipCode);
    m_txtCountry->setText(f.country);
    // Counties depend on the state, so they are filled after it, and without a state the list is
    // emptied instead of keeping that of the previous call.
    if (f.state.trimmed().isEmpty())
        m_cmbHomeCounty->clear();
    else
        fillCounties(f.state, f.homeCounty);
    m_ckbBigRig->setChecked(f.bigRig);
    m_ckbYL->setChecked(f.yl);
    // An id of 0 counts as real and is shown as "0"; a negative one leaves the label empty, which
    // is read back as -1.
    m_lblCallID->setText(callId > -1 ? QString::number(callId) : QString());
    m_loading = false;
}

void frmNewCH::LoadCallFields(const QString& call)
{
    const qint64 callId = m_resolver.CallIdOf(call);
    showFields(m_resolver.FieldsOf(call), callId);
    // The call has no record: no row should look chosen and there is nothing to delete.
    if (callId < 0) {
        m_msgCalls->clearSelection();
        m_cmdButtons[2]->hide();
    }
    // Read back from the widgets rather than taken from the resolver, because a widget may alter
    // what it is given. A middle initial of "JO" is cut to "J" by the length limit and would
    // otherwise count as a change at once.
    m_remembered = shownFields();
    m_rememberedValid = true;
    CheckFields();
}

// Fills the screen as LoadCallFields does, but for a call that is still to be dealt with:
// CheckFields then goes by the first name alone, offering button 1 if there is one and warning if
// not.
void frmNewCH::LoadPickedCallFields(const QString& call)
{
    showFields(m_resolver.FieldsOf(call), m_resolver.CallIdOf(call));
    // Not remembered: what was loaded counts as a change until it is saved.
    m_rememberedValid = false;
    CheckFields();
}

// Empties the inputs but leaves the call, its id and the web text to the caller. The combos lose
// their entries too, not just the selection, so showFields has to fill them again. m_pending is
// dropped as well, so any question about saving must be asked before this. CheckFields is not run
// here.
void frmNewCH::ClearCallFields()
{
    m_loading = true;
    for (QLineEdit* edit : {m_txtFirstName, m_txtMiddleInitial, m_txtLastName, m_txtAddress, m_txtCity, m_txtZipCode, m_txtCountry,
                            m_txtReplaceWith})
        edit->clear();
    m_cmbState->clear();
    m_cmbHomeCounty->clear();
    m_txtName->clear();
    m_ckbBigRig->setChecked(false);
    m_ckbYL->setChecked(false);
    m_loading = false;
    m_pending = false;
}

// Decides from the fields whether button 1 is offered and whether the warning blinks. It may be
// called at any time, since it works out the state afresh, and it does nothing during loading.
void frmNewCH::CheckFields()
{
    if (m_loading)
        return;
    using Check = NewCallResolver::FieldCheck;
    const Fields shown = shownFields();
    Check check = Check::Unchanged;
    // With a remembered copy the fields are compared with it. Without one they count as changed,
    // and only a first name that is not blank decides between the two changed results.
    if (m_rememberedValid)
        check = NewCallResolver::CheckFields(shown, m_remembered);
    else
        check = shown.firstName.trimmed().isEmpty() ? Check::ChangedWithoutFirstName : Check::ChangedWithFirstName;

    QPushButton* save = m_cmdButtons[1];
    switch (check) {
    case Check::Unchanged:
        m_pending = false;
        m_warning = false;
        m_lblFirstNameWarning->hide();
        save->hide();
        break;
    case Check::ChangedWithFirstName:
        save->show();
        // The button is named by its present caption, so this works for both "Save Data" and
        // "Replace Call".
        MarkDefaultButton(this, save->text(), m_session.userSettings());
        m_warning = false;
        m_lblFirstNameWarning->hide();
        break;
    case Check::ChangedWithoutFirstName:
        save->hide();
        // Only the flag is set; the label appears with a later tick of the timer. The other two
        // cases hide it at once instead of waiting for blink.
        m_warning = true;
        break;
    }
    // Without a call there is nothing to look up or delete. This is why callers run
    // ShowActionButtons first and CheckFields after it: the former shows Delete in new-calls mode
    // without looking at the call.
    if (m_txtCall->text().trimmed().isEmpty()) {
        m_cmdButtons[20]->hide();
        m_cmdButtons[2]->hide();
    } else {
        m_cmdButtons[20]->show();
    }
}

void frmNewCH::blink()
{
    if (!m_warning) {
        m_lblFirstNameWarning->hide();
        return;
    }
    m_blinkShown = !m_blinkShown;
    m_lblFirstNameWarning->setVisible(m_blinkShown);
}

// ---- The grid

void frmNewCH::ResetCallsGrid(GridKind kind)
{
    // Remembered so that refillGrid can build the same list again and the header click knows
    // whether a hidden sort column exists. The sort state starts over because it belonged to the
    // old columns.
    m_gridKind = kind;
    m_sortState = 0;
    const QList<Column>& columns =
        kind == GridKind::SimilarCalls ? SimilarColumns : kind == GridKind::RecentCalls ? RecentColumns : NewCallColumns;
    m_msgCalls->clear();
    m_msgCalls->setRowCount(0);
    m_msgCalls->setColumnCount(int(columns.size()));
    // Starts with what surrounds the columns, the frame on both sides and the vertical bar; each
    // visible column then adds its own width.
    int width = 2 * m_msgCalls->frameWidth() + m_msgCalls->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columns.size(); ++c) {
        const QString title = QLatin1String(columns[c].title);
        m_msgCalls->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
        const bool hidden = columns[c].twips == 0;
        m_msgCalls->setColumnHidden(c, hidden);
        if (hidden)
            continue;
        // The heading can win over the given width. Call has 1150 / 15 = 76 pixels, State only 520
        // / 15 = 34, so with a large font State grows to its heading plus 16.
        const int w = std::max(columns[c].twips / 15, m_msgCalls->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16);
        m_msgCalls->setColumnWidth(c, w);
        width += w;
    }
    // The new-call grid is 4000 twips wide at least; its Call column takes what the two need less.
    if (kind == GridKind::NewCalls && width < 4000 / 15) {
        // Worked through: 4000 / 15 gives 266. If both headings fit, the columns take 133 and 100,
        // and with a frame of 1 and a bar of 17 pixels the sum is 2 + 17 + 233 = 252. The missing
        // 14 go to Call, which becomes 147 wide.
        m_msgCalls->setColumnWidth(0, m_msgCalls->columnWidth(0) + 4000 / 15 - width);
        width = 4000 / 15;
    }
    m_msgCalls->setFixedWidth(width);
}

void frmNewCH::addGridRow(const QStringList& cells)
{
    const int row = m_msgCalls->rowCount();
    m_msgCalls->insertRow(row);
    // Cells beyond the last column are dropped, and a short row leaves its remaining cells without
    // an item, so readers of a cell have to allow for null.
    for (int c = 0; c < cells.size() && c < m_msgCalls->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(cells.at(c));
        item->setTextAlignment(Qt::AlignCenter);
        m_msgCalls->setItem(row, c, item);
    }
}

// Ends each filling of the grid, after ResetCallsGrid and the rows: it takes the count from the
// rows themselves and makes the tab strip as wide as the grid has just become.
void frmNewCH::finishGrid()
{
    m_txtCount->setText(QString::number(m_msgCalls->rowCount()));
    m_msgCalls->clearSelection();
    // With no current row, Enter picks nothing until the user has moved to a row; see eventFilter.
    m_msgCalls->setCurrentCell(-1, -1);
    m_tabStrip->setFixedWidth(m_msgCalls->width());
    m_msgCalls->show();
    m_tabStrip->show();
    m_fraMiddle->show();
    m_fraDisplay->show();
    if (m_gridKind == GridKind::SimilarCalls)
        m_cmdButtons[20]->show();
}

void frmNewCH::LoadSimilarCalls()
{
    WaitCursor hourglass;
    ResetCallsGrid(GridKind::SimilarCalls);
    // Kept because a picked row replaces the call on the label, while refillGrid must still list
    // the calls similar to the original one.
    m_similarOf = m_txtCall->text().trimmed();
    for (const NewCallResolver::SimilarCall& s : m_resolver.SimilarCalls(m_similarOf))
        addGridRow({s.call, s.firstName, s.state, s.homeCounty});
    finishGrid();
    // With nothing similar the grid stays empty and the tip and buttons remain as they were.
    if (m_msgCalls->rowCount() == 0)
        return;
    m_msgCalls->setToolTip(SimilarTip);
    ShowActionButtons(true, true, true, false, true);
}

void frmNewCH::LoadNewCalls()
{
    // Must come before the call and its id are cleared below, since the save needs both. Callers
    // that have saved, replaced or cancelled drop m_pending first, so the question does not appear
    // for them.
    if (m_pending)
        offerToSave(m_txtCall->text(), m_lblCallID->text().isEmpty() ? -1 : m_lblCallID->text().toLongLong());
    m_pending = false;
    // Set after the question, so that it is not asked under a waiting pointer.
    WaitCursor hourglass;
    selectTab(1);
    m_msgCalls->setToolTip(NewCallsTip);
    ResetCallsGrid(GridKind::NewCalls);
    // A fresh list has no chosen call. The empty label makes the CheckFields at the end hide the
    // web and Delete buttons.
    m_txtCall->clear();
    m_lblCallID->clear();
    for (const NewCallResolver::NewCall& n : m_resolver.NewCalls())
        addGridRow({n.call, n.countText()});
    finishGrid();
    m_cmdButtons[21]->hide();
    m_txtQRZ->clear();
    CheckFields();
}

void frmNewCH::LoadRecentCalls()
{
    WaitCursor hourglass;
    ResetCallsGrid(GridKind::RecentCalls);
    // refillGrid asks for the same 30; change both together, or the list would differ after a
    // save.
    for (const NewCallResolver::RecentCall& r : m_resolver.RecentCalls(30))
        addGridRow({r.call, r.firstName, r.state, r.county, r.date, r.time, r.sortDate});
    finishGrid();
}

void frmNewCH::msgCalls_HeaderClick(int column)
{
    // A click on Date, column 4, sorts by the hidden column 6 of the same rows; in the other grids
    // and columns the clicked column itself is used. The selection is dropped afterwards, as the
    // rows have moved.
    SortGridByColumn(m_msgCalls, m_sortState,
                     m_gridKind == GridKind::RecentCalls && column == RecentDateColumn ? RecentSortDateColumn : column);
    m_msgCalls->clearSelection();
    m_msgCalls->setCurrentCell(-1, -1);
}

// Takes the call and id as arguments because the label may already show the next call, while the
// fields still hold the edited data. Either answer clears m_pending, so the same edit is not asked
// about twice.
void frmNewCH::offerToSave(const QString& call, qint64 callId)
{
    const Prompt::Answer answer = m_session.prompt().ask(m_session.appTitle(), QStringLiteral("Did you want to save your data??"),
                                                         Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes);
    m_session.setLastAnswer(answer);
    if (answer == Prompt::Yes)
        m_resolver.Save(call, callId, shownFields());
    m_pending = false;
}

// Builds the current list again after a save and selects the first row whose call matches,
// whatever its case. If the call is no longer listed, no row is selected. Each kind must be filled
// just as its Load method does it, but without that method's questions, clearing and buttons.
void frmNewCH::refillGrid(const QString& select)
{
    switch (m_gridKind) {
    case GridKind::SimilarCalls:
        ResetCallsGrid(GridKind::SimilarCalls);
        for (const NewCallResolver::SimilarCall& s : m_resolver.SimilarCalls(m_similarOf))
            addGridRow({s.call, s.firstName, s.state, s.homeCounty});
        break;
    case GridKind::RecentCalls:
        ResetCallsGrid(GridKind::RecentCalls);
        for (const NewCallResolver::RecentCall& r : m_resolver.RecentCalls(30))
            addGridRow({r.call, r.firstName, r.state, r.county, r.date, r.time, r.sortDate});
        break;
    case GridKind::NewCalls:
        ResetCallsGrid(GridKind::NewCalls);
        for (const NewCallResolver::NewCall& n : m_resolver.NewCalls())
            addGridRow({n.call, n.countText()});
        break;
    }
    finishGrid();
    for (int r = 0; r < m_msgCalls->rowCount(); ++r) {
        if (m_msgCalls->item(r, 0)->text().compare(select, Qt::CaseInsensitive) == 0) {
            m_msgCalls->selectRow(r);
            break;
        }
    }
}

void frmNewCH::msgCalls_RowPicked(int row)
{
    if (row < 0 || row >= m_msgCalls->rowCount() || !m_msgCalls->item(row, 0))
        return;
    // The texts are copied out now because refillGrid below deletes the items of the grid.
    const QString picked = m_msgCalls->item(row, 0)->text().trimmed();
    const QString nameCell = m_msgCalls->columnCount() > 1 && m_msgCalls->item(row, 1) ? m_msgCalls->item(row, 1)->text() : QString();
    // Read before the label is overwritten; a pending edit belongs to this call and not to the
    // picked one.
    const QString previousCall = m_txtCall->text();
    const qint64 previousId = m_lblCallID->text().isEmpty() ? -1 : m_lblCallID->text().toLongLong();
    m_cmdButtons[20]->show();
    m_txtCall->setText(picked);

    if (m_pending) {
        offerToSave(previousCall, previousId);
        // The save may change the list: it is filled again, with the picked call still chosen.
        refillGrid(picked);
    }

    if (!m_newCallsMode) {
        // Runs after the offer to save, since it overwrites the edited fields. The label already
        // shows the picked call, so a Yes below only has to close the dialog for returnedCall to
        // deliver it.
        LoadCallFields(picked);
        const Prompt::Answer answer = m_session.prompt().ask(
            m_session.appTitle(),
            QStringLiteral("Do you want to use: ") + picked
                + QStringLiteral(" as your Log Call??\r\nClick 'Yes' to return to the logging screen\r\n"
                                 "Click 'No' to select another Call or\r\nparse the Call info from the Web Site"),
            Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes);
        m_session.setLastAnswer(answer);
        if (answer == Prompt::Yes) {
            accept();
            return;
        }
        // The user said No and the row had no name: the fields are emptied and the warning is
        // stopped. The call stays on the label, so it can still be looked up on the web.
        if (nameCell.trimmed().isEmpty()) {
            ClearCallFields();
            m_warning = false;
            m_lblFirstNameWarning->hide();
        }
        ShowActionButtons(true, true, true, false, false);
        CheckFields();
        return;
    }

    m_txtQRZ->clear();
    ClearCallFields();
    QString defaultButton;
    // In new-calls mode a replacement takes two picks. A row of the New Calls tab sets the call
    // being resolved; a row of the Similar Calls tab then sets the one to put in its place and
    // turns button 1 into "Replace Call". Pick A on the first and B on the second, and ReplaceCall
    // passes A and B to the resolver in that order.
    if (m_tabStrip->currentIndex() == 0) {
        m_replacementCall = picked;
        m_cmdButtons[1]->setText(ReplaceCallCaption);
    } else {
        m_newCallBeingResolved = picked;
        m_cmdButtons[1]->setText(SaveData);
        m_cmdButtons[1]->hide();
        defaultButton = CheckWebSiteCaption;
    }
    LoadPickedCallFields(picked);
    // Runs after the fields are loaded, so its choice of default button comes later than that of
    // the load; the CheckFields below may still mark button 1.
    ShowActionButtons(true, true, true, false, false, defaultButton);
    CheckFields();
}

void frmNewCH::tabStrip_Click(int tab)
{
    if (m_tabSuppressed)
        return;
    // Similar calls are found by comparing with the call on the label, so without one there is
    // nothing to list.
    if (tab == 0 && m_txtCall->text().trimmed().isEmpty()) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("You must select a Call first"));
        // The strip takes the click after this; the other tab comes back once it has.
        QTimer::singleShot(0, this, [this] { selectTab(1); });
        selectTab(1);
        return;
    }
    WaitCursor hourglass;
    if (tab == 0) {
        m_txtReplaceWith->show();
        m_txtName->show();
        m_cmdButtons[3]->show();
        captionTabs(0);
        LoadSimilarCalls();
        m_msgCalls->setToolTip(SimilarTip);
    } else {
        m_txtReplaceWith->hide();
        m_txtName->hide();
        m_cmdButtons[3]->hide();
        captionTabs(1);
        // Leaving for the second tab drops what the fields show; they are filled again when a row
        // is picked there.
        ClearCallFields();
        m_cmdButtons[20]->hide();
        if (m_newCallsMode) {
            LoadNewCalls();
            m_msgCalls->setToolTip(NewCallsTip);
        } else {
            LoadRecentCalls();
        }
    }
    m_fraDisplay->show();
    CheckFields();
}

// ---- Buttons

void frmNewCH::ShowActionButtons(bool cancel, bool help, bool checkWeb, bool parse, bool replace, const QString& defaultButton)
{
    // The flags govern buttons 5, 4, 20, 21 and 3, the last together with its input and name.
    // Button 1 is left to CheckFields and to the code that changes its caption, and Exit is not
    // touched.
    m_cmdButtons[5]->setVisible(cancel);
    m_cmdButtons[4]->setVisible(help);
    m_cmdButtons[20]->setVisible(checkWeb);
    m_cmdButtons[21]->setVisible(parse);
    m_cmdButtons[3]->setVisible(replace);
    m_txtReplaceWith->setVisible(replace);
    m_txtName->setVisible(replace);
    MarkDefaultButton(this, defaultButton, m_session.userSettings());
    // The mode has the last word: Delete follows it without a flag, and the replace controls are
    // hidden for a handed-over call even when replace is true, as LoadSimilarCalls passes it in
    // both modes.
    if (m_newCallsMode) {
        m_cmdButtons[2]->show();
    } else {
        m_cmdButtons[3]->hide();
        m_txtReplaceWith->hide();
        m_txtName->hide();
        m_cmdButtons[2]->hide();
    }
}

void frmNewCH::cmdButtons_Click(int index)
{
    switch (index) {
    case 1:
        // The caption tells which job the button has at present; msgCalls_RowPicked sets it and
        // the replace, cancel and web routines set it back.
        if (m_cmdButtons[1]->text().contains(ReplaceCallCaption, Qt::CaseInsensitive))
            ReplaceCall();
        else
            SaveNewCallData();
        break;
    case 2: DeleteNewCall(); break;
    case 3: ReplaceWithTypedCall(); break;
    case 4:
        // Help is an optional callback; without one the button does nothing.
        if (m_services.showHelp)
            m_services.showHelp();
        break;
    case 5: CancelCallEdit(); break;
    case 6: accept(); break;
    case 20: CheckWebSite(); break;
    case 21: CountyHunters::ParsePastedCallData(m_session, *this); break;
    default: break;
    }
}

void frmNewCH::SaveNewCallData()
{
    const qint64 callId = m_lblCallID->text().isEmpty() ? -1 : m_lblCallID->text().toLongLong();
    // A negative result means nothing was saved, and the screen stays as it is, so the user's
    // entries are not lost.
    if (m_resolver.Save(m_txtCall->text(), callId, shownFields()) < 0)
        return;
    m_pending = false;
    m_txtQRZ->clear();
    // With a handed-over call the work is done and the dialog returns it. In new-calls mode the
    // list is loaded again for the next one.
    if (!m_newCallsMode) {
        accept();
        return;
    }
    ClearCallFields();
    LoadNewCalls();
    m_pending = false;
}

// Passes on the call being resolved and its replacement, then forgets both, so that a later click
// cannot repeat the pair. Button 1 goes back to saving. m_pending is cleared before LoadNewCalls,
// which would otherwise offer to save the fields of a call just replaced.
void frmNewCH::ReplaceCall()
{
    m_resolver.Replace(m_newCallBeingResolved, m_replacementCall);
    ClearCallFields();
    m_cmdButtons[1]->setText(SaveData);
    m_cmdButtons[1]->hide();
    m_pending = false;
    m_txtCall->clear();
    m_lblCallID->clear();
    m_replacementCall.clear();
    m_newCallBeingResolved.clear();
    m_txtReplaceWith->hide();
    m_txtName->hide();
    m_cmdButtons[3]->hide();
    LoadNewCalls();
}

void frmNewCH::ReplaceWithTypedCall()
{
    const QString typed = m_txtReplaceWith->text().trimmed().toUpper();
    if (typed.isEmpty())
        return;
    // The replacement must already have a record. If it has none, the user is told so and nothing
    // on the screen changes.
    if (m_resolver.CallIdOf(typed) < 0) {
        m_session.prompt().tell(m_session.appTitle(), typed
                                                          + QStringLiteral(" is a New Call.\r\nGo to:\r\n'View/Edit - County Hunters\r\n"
                                                                           "And add the new call first"));
        return;
    }
    m_txtCall->setText(typed);
    LoadPickedCallFields(typed);
    // From here on it goes the same way as a row picked on the Similar Calls tab; the call being
    // replaced is the one chosen earlier on the New Calls tab.
    m_replacementCall = typed;
    ReplaceCall();
}

void frmNewCH::DeleteNewCall()
{
    const qint64 callId = m_lblCallID->text().isEmpty() ? -1 : m_lblCallID->text().toLongLong();
    // On false nothing was deleted as far as this screen is concerned, so the call and its fields
    // stay on show.
    if (!m_resolver.DeleteCall(m_txtCall->text(), callId))
        return;
    ClearCallFields();
    m_newCallBeingResolved.clear();
    LoadNewCalls();
}

void frmNewCH::CheckWebSite()
{
    // A failed look-up leaves the screen as it found it, the web text included.
    const QString before = m_txtQRZ->toPlainText();
    m_lblCheckQRZ->setAlignment(Qt::AlignCenter);
    if (!CountyHunters::LookUpCallOnWeb(m_session, *this, *m_web)) {
        m_txtQRZ->setPlainText(before);
        return;
    }
    // A successful look-up turns the work back to editing the call: the replacement is forgotten,
    // button 1 saves again, and Parse takes the place of Check Web Site as the next step.
    m_cmdButtons[1]->setText(SaveData);
    m_replacementCall.clear();
    ShowActionButtons(true, true, false, true, false, QStringLiteral("Parse"));
}

// Drops the edits without asking: ClearCallFields also clears m_pending, so LoadNewCalls has
// nothing to offer for saving. A handed-over call is loaded again with its similar calls; in
// new-calls mode the list returns with no call chosen.
void frmNewCH::CancelCallEdit()
{
    ClearCallFields();
    m_cmdButtons[1]->setText(SaveData);
    m_replacementCall.clear();
    m_tabSuppressed = true;
    if (!m_newCallsMode) {
        // Back to the call handed over, as the screen opened with it.
        m_txtCall->setText(strLogEntryCallSave);
        LoadCallFields(strLogEntryCallSave);
        LoadSimilarCalls();
        selectTab(0);
    } else {
        m_newCallBeingResolved.clear();
        LoadNewCalls();
        selectTab(1);
        m_txtCall->clear();
    }
    m_tabSuppressed = false;
    ShowActionButtons(true, true, true, false, false);
    // Has to follow ShowActionButtons, which shows the web and Delete buttons even when the label
    // is empty.
    CheckFields();
}

bool frmNewCH::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row of the grid picks it, as a click does.
    if (watched == m_msgCalls && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_msgCalls->currentRow() >= 0) {
            msgCalls_RowPicked(m_msgCalls->currentRow());
            // Consumes the key. Passed on, Enter would reach the dialog and could press its
            // default button as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Opening

std::optional<QString> ShowNewCallsScreen(Session& session, frmNewCH::Services services, QWidget* parent,
                                          const std::optional<QString>& call)
{
    // Made on the heap without delete-on-close, so this function owns it and deletes it below,
    // once the result has been read.
    auto* screen = new frmNewCH(session, std::move(services), parent ? parent->window() : nullptr);
    {
        // The block ends the hourglass before the screen appears. The order inside matters:
        // SetMode decides what Form_Load shows and which list Form_Activate fills.
        WaitCursor hourglass;
        screen->SetMode(call);
        screen->Form_Load();
        screen->Form_Activate();
    }
    // Over the whole window it was opened from, as a maximised screen is.
    if (parent)
        screen->setGeometry(parent->window()->geometry());
    screen->setWindowState(screen->windowState() | Qt::WindowMaximized);
    // The chosen call is read as soon as this returns, so the code relies on it not returning
    // before the dialog is closed.
    ShowScreen(session, nullptr, screen, false, true);
    const QString chosen = screen->returnedCall();
    delete screen;
    // An empty label, as after a cancel in new-calls mode, is reported as no call rather than as
    // an empty one.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}
