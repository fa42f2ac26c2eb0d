// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/screens/frmViewEditSpots.h"

#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/SoundPlayer.h"
#include "spots/SpotOptionMenus.h"
#include "spots/SpotSound.h"
#include "spots/WebSpotHighlight.h"
#include "platform/UrlOpener.h"
#include "widgets/LoadToolTips.h"
#include "widgets/ScreenSwitching.h"
#include "core/TestTrace.h"
#include "spots/SpotNeedsGrids.h"
#include "spots/ClusterClient.h"
#include "spots/RemoteSpotLink.h"
#include "spots/RemoteSpotPoll.h"
#include "spots/SpotPages.h"
#include "spots/SpotSites.h"
#include "spots/SpotsState.h"
#include "spots/WebSpotGrid.h"
#include "spots/clsSpot.h"
#include "spots/colSpots.h"
#include "core/FieldValidation.h"
#include "core/screens/ScreenLookups.h"
#include "core/screens/clsPopulateCombo.h"
#include "qso/LoggingState.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "qso/colSubModes.h"
#include "needs/clsNeedsAtAGlance.h"
#include "needs/screens/NeedsAtAGlanceTable.h"
#include "platform/screens/WaitCursor.h"

#include <QApplication>
#include <QColor>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Grid widths and the header height are given in twips. The division is between whole numbers and
// drops the remainder, so 500 twips become 33 pixels.
constexpr int TwipsPerPixel = 15;
// Stands in for the newest spot of the page before when there is no such page: it is set when a
// site is chosen and when a run is cancelled.
const QDateTime LongAgo(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);

// A bold group box title like the other screens' frames.
QGroupBox* frame(const QString& name, const QString& title)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    return box;
}

QLabel* label(const QString& name, const QString& text = {})
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

// Any waiting click, timer tick or cluster line may run inside this call, and with it other
// methods of this screen. Code that calls it must have its flags set beforehand and must not rely
// on lists or widgets being unchanged afterwards.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// The hourglass while a parse runs, put back on every way out.
// The "Cannot Parse" alert of the highlight parse through the sound files; the mode filter
// never holds it back.
class SoundFileAlert : public SpotRowParser::SpotAlert
{
public:
    SoundFileAlert(Session& session, std::shared_ptr<SoundPlayer> player, std::function<const SpotOptionMenus&()> menus)
        : m_session(session), m_player(std::move(player)), m_menus(std::move(menus))
    {
    }
    void cannotParse() override
    {
        // The menus are asked for at each alert instead of being kept, so the sound follows the
        // options as they stand at that moment.
        SpotSound::PlaySpotSound(m_session, *m_player, m_menus(), SpotSound::CannotParse, {}, true);
    }

private:
    Session& m_session;
    std::shared_ptr<SoundPlayer> m_player;
    std::function<const SpotOptionMenus&()> m_menus;
};

// Shared by the building of button 31 and by ParseSpotRowForHighlight, which puts this caption
// back after each row.
const QString NeedsAtAGlanceCaption = QStringLiteral("Show\n'Needs At A Glance'");

} // namespace

// m_pages is built from *m_Inet, so m_Inet has to be initialised first. That order comes from the
// member declarations in the class, not from this list.
frmViewEditSpots::frmViewEditSpots(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_Inet(new HttpClient(nullptr, this))
    , m_pages(std::make_unique<SpotPages>(session, *m_Inet))
    , m_tmrRefresh(new QTimer(this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/Edit Spots"));
    m_Inet->setObjectName(QStringLiteral("Inet"));
    m_tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    // One tick is one second of the countdown; tmrRefresh_Timer counts ticks and does not measure
    // time.
    m_tmrRefresh->setInterval(1000);
    connect(m_tmrRefresh, &QTimer::timeout, this, &frmViewEditSpots::tmrRefresh_Timer);
    m_remoteLink = new RemoteSpotLink(this);
    m_remotePoll = std::make_unique<RemoteSpotPoll>();
    m_tmrZELOR = new QTimer(this);
    m_tmrZELOR->setObjectName(QStringLiteral("tmrZELOR"));
    m_tmrZELOR->setSingleShot(true);
    m_tmrZELOR->setInterval(15000);
    connect(m_tmrZELOR, &QTimer::timeout, this, &frmViewEditSpots::tmrZELOR_Timer);
    m_tmrMessage = new QTimer(this);
    m_tmrMessage->setObjectName(QStringLiteral("tmrMessage"));
    m_tmrMessage->setSingleShot(true);
    connect(m_tmrMessage, &QTimer::timeout, this, &frmViewEditSpots::tmrMessage_Timer);
    connect(m_remoteLink, &RemoteSpotLink::readFinished, this, &frmViewEditSpots::remoteReadFinished);
    connect(m_remoteLink, &RemoteSpotLink::postFinished, this, &frmViewEditSpots::remotePostFinished);
    m_tmrCheckPostData = new QTimer(this);
    m_tmrCheckPostData->setObjectName(QStringLiteral("tmrCheckPostData"));
    m_tmrCheckPostData->setInterval(1000);
    connect(m_tmrCheckPostData, &QTimer::timeout, this, &frmViewEditSpots::tmrCheckPostData_Timer);
    // buildLayout comes before the wiring calls because it makes the frames and builds m_panel and
    // m_post into them.
    buildLayout();
    wirePostPanel();
    wireCluster();
    wireEditSpotPanel();
    // Without a sound player m_spotAlert stays empty, and ParseCountySpot then hands on a null
    // alert. The alert gets its menus through spotMenus(), so it has the same fallback as the rest
    // of the screen.
    if (m_services.soundPlayer)
        m_spotAlert = std::make_shared<SoundFileAlert>(m_session, m_services.soundPlayer, [this]() -> const SpotOptionMenus& { return spotMenus(); });

    const auto key = [this](Qt::Key k, auto action) {
        auto* shortcut = new QShortcut(QKeySequence(k), this);
        // The keys answer only while the focus is on this screen or one of its children, so other
        // screens can use F8, F9 and F11 for themselves.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(Qt::Key_F8, [this] { toggleEditSpotPanel(); });
    key(Qt::Key_F9, [this] { toggleUsersPanel(); });
    key(Qt::Key_F11, [this] { hide(); });
}

frmViewEditSpots::~frmViewEditSpots()
{
    // The application's focus signal would otherwise reach this screen while its fields are
    // being destroyed, after its own members are gone.
    disconnect(m_focusWatch);
    // The session's state can outlive this screen, so the pointer to its cluster client is taken
    // back here. It is cleared only if it is still this client; a sender set by someone else in
    // the meantime stays.
    SpotsState& state = SpotsState::of(m_session);
    if (state.spotLineSender() == m_cluster)
        state.setSpotLineSender(nullptr);
}

QPushButton* frmViewEditSpots::addButton(int index, const QString& caption)
{
    // Made without a parent: the layout it is added to in buildLayout gives it one. The index is
    // kept twice, as a property for the search in cmdButtons() and in the click handler's capture.
    auto* button = new QPushButton(caption);
    button->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    button->setProperty("Index", index);
    button->setMinimumWidth(100);
    connect(button, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    m_buttons << button;
    return button;
}

// Returns null for an index that was never added. ShowSourceButtons and others use the result
// without a check, so buildLayout must have added the buttons they name before they run.
QPushButton* frmViewEditSpots::cmdButtons(int index) const
{
    for (QPushButton* button : m_buttons)
        if (button->property("Index").toInt() == index)
            return button;
    return nullptr;
}

void frmViewEditSpots::buildLayout()
{
    m_fraHeader = frame(QStringLiteral("fraHeader"), {});
    auto* headerRow = new QHBoxLayout(m_fraHeader);
    QLabel* screenName = label(QStringLiteral("lblScreenName"), QStringLiteral("View/Edit Spots"));
    QFont big = screenName->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    screenName->setFont(big);
    m_lblCall = label(QStringLiteral("lblCall"), m_session.currentCall());
    m_lblCall->setFont(big);
    headerRow->addWidget(screenName);
    headerRow->addSpacing(40);
    headerRow->addWidget(m_lblCall);

    m_fraDisplay = frame(QStringLiteral("fraDisplay"), QStringLiteral("Click Any Row To Parse Spot"));
    auto* display = new QVBoxLayout(m_fraDisplay);

    // The countdown in the middle, the legends on the grid's left, the age note on its right.
    m_lblTimeToNextSpotRefresh = label(QStringLiteral("lblTimeToNextSpotRefresh"));
    m_lblTimeToNextSpotRefresh->setAlignment(Qt::AlignCenter);
    m_lblHighlight = label(QStringLiteral("lblHighlight"));
    m_lblHighlight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both carry two lines.
    for (QLabel* twoLines : {m_lblTimeToNextSpotRefresh, m_lblHighlight})
        twoLines->setMinimumHeight(2 * twoLines->fontMetrics().lineSpacing() + 4);
    m_lbxIndicatesNeed = label(QStringLiteral("lbxIndicatesNeed"), QStringLiteral("Indicates Need"));
    m_lbxCannotParseCounty = label(QStringLiteral("lbxCannotParseCounty"), QStringLiteral("Cannot Parse County"));
    for (QLabel* legend : {m_lbxIndicatesNeed, m_lbxCannotParseCounty}) {
        legend->setFrameShape(QFrame::Box);
        legend->setAlignment(Qt::AlignCenter);
        // A label does not paint its palette's Window colour by itself; without this the legends
        // would stay uncoloured.
        legend->setAutoFillBackground(true);
    }
    // Each legend wears the colours of the cells it explains: a needed spot's highlight, and the
    // red of a county or frequency that could not be read.
    QPalette need = m_lbxIndicatesNeed->palette();
    // The brushes are read from the Active group but set for every group, so the legend keeps its
    // colours when the window loses the focus. highlightCell takes the same two brushes, which
    // keeps legend and cells alike.
    need.setBrush(QPalette::Window, palette().brush(QPalette::Active, QPalette::Highlight));
    need.setBrush(QPalette::WindowText, palette().brush(QPalette::Active, QPalette::HighlightedText));
    m_lbxIndicatesNeed->setPalette(need);
    QPalette invalid = m_lbxCannotParseCounty->palette();
    invalid.setColor(QPalette::Window, Qt::red);
    m_lbxCannotParseCounty->setPalette(invalid);
    auto* legends = new QVBoxLayout;
    legends->addWidget(m_lbxIndicatesNeed);
    legends->addWidget(m_lbxCannotParseCounty);
    auto* top = new QHBoxLayout;
    // The equal stretch on both sides, 1 : 2 : 1, is what holds the countdown in the middle.
    top->addLayout(legends, 1);
    top->addWidget(m_lblTimeToNextSpotRefresh, 2);
    top->addWidget(m_lblHighlight, 1);
    display->addLayout(top);

    m_lblMessage = label(QStringLiteral("lblMessage"));
    m_lblMessage->setAlignment(Qt::AlignCenter);
    m_lblMessage->hide();
    display->addWidget(m_lblMessage);

    m_msgSpotGrid = new QTableWidget;
    m_msgSpotGrid->setObjectName(QStringLiteral("msgSpotGrid"));
    // The row parses read their input back from the cells, so the user must not be able to type
    // into them.
    m_msgSpotGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_msgSpotGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_msgSpotGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_msgSpotGrid->verticalHeader()->hide();
    m_msgSpotGrid->horizontalHeader()->setMinimumHeight(500 / TwipsPerPixel);
    m_msgSpotGrid->setWordWrap(true);
    // The grid takes the height there is, down to the frames below; the stretch at the end
    // only fills what a short list leaves.
    display->addWidget(m_msgSpotGrid, 1, Qt::AlignHCenter);

    // Filled by the Edit Spot panel, the post panel and the users list.
    m_fraQSO = frame(QStringLiteral("fraQSO"), QStringLiteral("Edit Spot"));
    m_panel.build(m_fraQSO);
    m_fraQSO->hide();
    display->addWidget(m_fraQSO, 1);
    m_fraPostASpot = frame(QStringLiteral("fraPostASpot"), QStringLiteral("Post A Spot"));
    m_post.build(m_fraPostASpot);
    m_fraPostASpot->hide();
    display->addWidget(m_fraPostASpot);
    m_Picture1 = new QWidget;
    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* users = new QVBoxLayout(m_Picture1);
    users->addWidget(label(QStringLiteral("lblUsers")));
    m_Picture1->hide();
    display->addWidget(m_Picture1);
    display->addStretch(0);

    m_fraFunction = frame(QStringLiteral("fraFunction"), QStringLiteral("Web Site Logon"));
    auto* function = new QHBoxLayout(m_fraFunction);
    // The index decides what a click does in cmdButtons_Click and which buttons ShowSourceButtons
    // shows. Captions can change freely, the numbers cannot.
    function->addWidget(addButton(10, QStringLiteral("TALLOWIN")));
    function->addWidget(addButton(11, QStringLiteral("ORSEMAY")));
    function->addWidget(addButton(12, QStringLiteral("Refresh Spots")));
    function->addWidget(addButton(15, QStringLiteral("ZELOR")));
    function->addWidget(addButton(16, QStringLiteral("Add a Spot")));
    function->addWidget(addButton(17, QStringLiteral("Cancel Logon")));
    function->addWidget(addButton(18, QStringLiteral("DX Spots")));

    // Two-line captions: the needs-at-a-glance toggle and the hand-over to the entry screen.
    m_fraMiddle = frame(QStringLiteral("fraMiddle"), {});
    auto* middle = new QHBoxLayout(m_fraMiddle);
    middle->addWidget(addButton(31, NeedsAtAGlanceCaption));
    middle->addWidget(addButton(30, QStringLiteral("Cancel")));
    middle->addWidget(addButton(32, QStringLiteral("Copy to\n' Log Entry - Fixed'")));
    m_fraMiddle->hide();

    m_fraReturn = frame(QStringLiteral("fraReturn"), QStringLiteral("Go To"));
    auto* back = new QHBoxLayout(m_fraReturn);
    back->addWidget(addButton(0, QStringLiteral("Main Menu")));
    back->addWidget(addButton(1, QStringLiteral("View/Edit Menu")));
    back->addWidget(addButton(2, QStringLiteral("Log Entry Fixed")));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraMiddle, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignRight | Qt::AlignBottom);
    display->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(m_fraDisplay, 1);
}

// ---- Load and activation

void frmViewEditSpots::Form_Load()
{
    // Only the site buttons are offered until a run starts; ShowSourceButtons adds button 15 in
    // test mode.
    ShowSourceButtons(true, false, false, false);
    LoadToolTips(this, m_session.commonValues().shortDateFormat);
    SpotsState& state = SpotsState::of(m_session);
    state.setRemoteSpotSession(false);
    SetupWebSpotGrid();
    // The grid stays hidden until fillWebSpotGridOnce has rows in place. Other methods read its
    // hidden state as "there is no list on show" and hide the legends with it.
    m_msgSpotGrid->hide();
    m_lbxIndicatesNeed->hide();
    m_lbxCannotParseCounty->hide();
    state.objWebSpot().setSpotNumber(0);
    m_Picture1->hide();
    MarkDefaultButton(this, QStringLiteral("Main Menu"), m_session.userSettings());
}

void frmViewEditSpots::Form_Activate()
{
    // Each way out of this method has to lift the suppression again: the return while quitting,
    // the return during a copy, and the normal end.
    m_session.setEventsSuppressed(true);
    if (m_services.quitting && m_services.quitting()) {
        m_session.setEventsSuppressed(false);
        return;
    }
    m_colours->ApplyColor(this);
    if (m_services.setHelpCaption)
        m_services.setHelpCaption(QStringLiteral("This Screen - View/Edit Spots"));
    m_lblCall->setText(m_session.currentCall());
    SpotsState& state = SpotsState::of(m_session);
    // While a spot is being copied the screen is left as it stands. Only the colours, the help
    // caption and the call have been brought up to date by now; the frames, the page and the
    // hand-over are not touched.
    if (state.objWebSpot().CopySpots()) {
        m_session.setEventsSuppressed(false);
        return;
    }
    m_msgSpotGrid->setEnabled(true);
    m_fraDisplay->show();
    m_fraMiddle->hide();
    m_fraQSO->hide();
    m_lblHighlight->clear();

    // Coming back during a web run reads the page at once and starts the countdown again.
    if (!state.strSpotSiteName().isEmpty() && !state.blnRemoteSpotSession()) {
        RefreshWebSpots();
        m_countdown = m_session.userSettings().SpotRefreshTime();
    }
    if (m_msgSpotGrid->isHidden()) {
        m_lbxIndicatesNeed->hide();
        m_lbxCannotParseCounty->hide();
    }
    state.setCopyingToLog(false);
    // Only the flag is taken back. The spot in the hand-over has to stay, because its SpotPosted
    // is read just below.
    LoggingState::of(m_session).spotHandOver().spotCopy = false;
    // The entry screen marks the handed spot once a contact at its county is stored.
    state.objCopySpot().setSpotPosted(LoggingState::of(m_session).spotHandOver().spot.SpotPosted);
    MarkDefaultButton(this, QStringLiteral("Main Menu"), m_session.userSettings());
    m_fraReturn->show();
    m_fraFunction->show();

    m_session.setEventsSuppressed(false);
    m_fraPostASpot->hide();
    // Outside test mode the button is hidden on each full activation. Test mode shows it together
    // with the cancel button, whether or not a run is going on.
    cmdButtons(18)->hide();
    if (m_session.testMode()) {
        cmdButtons(18)->show();
        cmdButtons(17)->show();
    }
}

// ---- Buttons

void frmViewEditSpots::ShowSourceButtons(bool sites, bool refresh, bool add, bool cancel)
{
    cmdButtons(10)->setVisible(sites);
    cmdButtons(11)->setVisible(sites);
    // Button 15 depends on test mode alone and not on the arguments, so a caller that wants it
    // gone must hide it after this call, as RefreshWebSpots does. Button 18 is not handled here at
    // all.
    cmdButtons(15)->setVisible(m_session.testMode());
    cmdButtons(12)->setVisible(refresh);
    cmdButtons(16)->setVisible(add);
    cmdButtons(17)->setVisible(cancel);
}

// Used on the way to another screen. The display, return and function frames come back when
// Form_Activate runs to its end; the middle frame stays hidden there.
void frmViewEditSpots::hideFourFrames()
{
    m_fraDisplay->hide();
    m_fraReturn->hide();
    m_fraMiddle->hide();
    m_fraFunction->hide();
}

void frmViewEditSpots::cmdButtons_Click(int index)
{
    // Button 18 blanks this title, so each click first puts it back.
    m_fraDisplay->setTitle(QStringLiteral("Click Any Row To Parse Spot"));
    SpotsState& state = SpotsState::of(m_session);
    const auto show = [this](const char* form) {
        if (m_services.showScreen)
            m_services.showScreen(QLatin1String(form));
    };
    switch (index) {
    case 0:
    case 1:
    case 2:
        // The run goes on behind the other screen; a page still awaited is given up, which ends
        // the run (the user left rather than wait for it).
        if (m_refreshing)
            m_pages->Cancel();
        // Hiding the screen does not stop m_tmrRefresh, so between two pages the countdown simply
        // runs on while another screen is in front.
        hideFourFrames();
        if (index == 2)
            state.objWebSpot().setCopySpots(false);
        hide();
        show(index == 0 ? "frmMainMenu" : index == 1 ? "frmViewEditMenu" : "frmLogEntryFixed");
        break;
    case 10:
    case 11:
        // A site is started with no memory of an earlier one. Both resets must come before
        // StartWebSpotSession, whose first highlight pass already reads the old time and may sound
        // the alert.
        m_previousNewestSpotTime = LongAgo;
        m_cannotParseSound.forget();
        state.setSpotSite(index == 10 ? SpotsState::Tallowin : SpotsState::Orsemay);
        // The name is looked up from the site set just before, and from here on its presence marks
        // the run as active for Form_Activate.
        state.setSpotSiteName(SpotSites::siteName(state.intSpotSite()));
        StartWebSpotSession();
        break;
    case 12:
        m_fraQSO->hide();
        m_fraMiddle->hide();
        m_msgSpotGrid->setEnabled(true);
        m_tmrRefresh->start(1000);
        m_countdown = m_session.userSettings().SpotRefreshTime();
        // This stops the timer again while the page is read; after a good read it starts the timer
        // and the countdown afresh, after a failed one the run is over.
        RefreshWebSpots();
        break;
    case 15:
        StartRemoteSpotSession();
        break;
    case 16:
        OpenPostPanel();
        break;
    case 17:
        CancelSpotSession();
        m_Picture1->hide();
        break;
    case 18: {
        // An empty address ends the case before any button changes, so the user can fill in the
        // setting and press the same button again.
        const QString page = SpotSites::dxClusterPageUrl(m_session.settings());
        if (page.isEmpty()) {
            m_session.prompt().tell(m_session.appTitle(),
                                    QStringLiteral("No address is set for the DX-cluster page.\r\n\r\nEnter it in the settings under \"%1\", key \"%2\", then try again.")
                                        .arg(SpotSites::Section, SpotSites::DxClusterKey),
                                    Prompt::Icon::Exclamation);
            break;
        }
        m_fraDisplay->setTitle({});
        // The page opens in the desktop's browser: nothing here runs its scripts.
        if (!m_services.urlOpener || !m_services.urlOpener->openUrl(QUrl(page)))
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The DX-cluster page could not be opened:\r\n") + page,
                                    Prompt::Icon::Exclamation);
        // The two buttons change places: the cancel button is now the way back, and
        // CancelSpotSession restores the site buttons.
        cmdButtons(17)->show();
        cmdButtons(18)->hide();
        break;
    }
    case 30:
        m_fraMiddle->hide();
        m_fraReturn->show();
        m_fraFunction->show();
        m_fraQSO->hide();
        m_msgSpotGrid->show();
        hideNeedsGrids();
        m_blnRefreshInProgress = true;
        m_blnParseRowInProcess = false;
        // A remote session has no page to fetch, so the flag is dropped at once. In a web run
        // RefreshWebSpots clears it when its read ends.
        if (state.blnRemoteSpotSession())
            m_blnRefreshInProgress = false;
        else
            RefreshWebSpots();
        // RefreshWebSpots hides and disables the grid and lets other events run, so the panel and
        // the grid are put into their final state after it.
        m_fraQSO->hide();
        m_msgSpotGrid->show();
        m_msgSpotGrid->setEnabled(true);
        break;
    case 32:
        CopySpotToFixedEntry();
        break;
    default: // 31: no action
        break;
    }
}

// ---- The web run

void frmViewEditSpots::StartWebSpotSession()
{
    SpotsState::of(m_session).setRemoteSpotSession(false);
    ShowSourceButtons(false, false, false, true);
    m_lblTimeToNextSpotRefresh->show();
    m_lblHighlight->show();
    // Lets the changed buttons and labels be painted before the page read begins.
    letEventsRun();
    RefreshWebSpots();
    m_blnCancelled = false;
    // The first page was compared with the long-ago date. From here its own newest time is the
    // mark: if the newest spot was at 12:05, the next pass is given 12:05 to compare with.
    m_previousNewestSpotTime = m_newestSpotTime;
}

void frmViewEditSpots::RefreshWebSpots()
{
    // This method lets events run several times, so a timer tick, a button or an activation can
    // call it again before it has ended. The second call must not start another read over the
    // first.
    if (m_refreshing)
        return;
    m_refreshing = true;
    SpotsState& state = SpotsState::of(m_session);
    m_lbxCannotParseCounty->hide();
    m_blnRefreshInProgress = true;
    // A tick during the read would write the countdown over the "in process" text and could ask
    // for the next page.
    m_tmrRefresh->stop();
    m_msgSpotGrid->setEnabled(false);
    letEventsRun();
    // While the page is awaited the user may stop the run or leave the screen: a site that
    // keeps its page back must not hold the screen without a way out.
    ShowSourceButtons(false, false, false, true);
    // ShowSourceButtons leaves button 15 visible in test mode and does not touch button 18. They
    // are hidden separately so that no other source is started during the read.
    cmdButtons(15)->hide();
    cmdButtons(16)->hide();
    cmdButtons(18)->hide();
    m_fraFunction->show();
    m_fraReturn->show();
    setCountdownLabel(WebSpotGrid::RefreshInProcess);
    m_lblHighlight->clear();
    m_msgSpotGrid->hide();
    m_lbxIndicatesNeed->hide();
    m_lbxCannotParseCounty->hide();

    // Busy, not waiting: the buttons above still answer.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Comes back only when the page is in, has failed, or has been given up by m_pages->Cancel()
    // from a button or from closeEvent. Those handlers run inside this call.
    const bool ok = m_pages->GetSpotsZelor();
    // Override cursors are stacked, so each one set needs its own restore. When tmrRefresh_Timer
    // is the caller, its busy cursor is still underneath.
    QApplication::restoreOverrideCursor();
    m_fraDisplay->show();
    // There is no second try after a failed or cancelled read: CancelSpotSession clears the site
    // name and stops the timer, and the user has to choose a site again.
    if (!ok || state.blnRemoteSpotSession()) {
        CancelSpotSession();
        m_blnRefreshInProgress = false;
    } else {
        if (FillWebSpotGrid()) {
            letEventsRun();
            // Taken only after events have run, because the list may have been replaced meanwhile.
            // Items count from 1, and item 1 is the newest spot.
            const colSpots& spots = state.colWebSpots();
            // Without a real date and time on the first spot nothing of this page counts as new.
            m_newestSpotTime = spots.Count() > 0 ? WebSpotGrid::spotTimeUtc(*spots.Item(1)) : QDateTime();
            // Must follow the line that sets m_newestSpotTime, since ParseCountySpot passes that
            // time along with each county it cannot read.
            HighlightWebSpotNeeds();
        }
        MarkDefaultButton(this, QStringLiteral("Log Entry Fixed"), m_session.userSettings());
        ShowSourceButtons(false, true, false, true);
        m_lblTimeToNextSpotRefresh->show();
        m_msgSpotGrid->setEnabled(true);
        m_fraReturn->show();
        m_fraFunction->show();
        // Asked a second time because events ran during the fill and the highlight pass. The timer
        // is started only here, after the pass, as each row parse stops it.
        if (!state.blnRemoteSpotSession()) {
            m_tmrRefresh->start(1000);
            m_countdown = m_session.userSettings().SpotRefreshTime();
        }
        if (!m_msgSpotGrid->isHidden()) {
            m_lbxIndicatesNeed->show();
        } else {
            m_lbxIndicatesNeed->hide();
            m_lbxCannotParseCounty->hide();
        }
        m_blnRefreshInProgress = false;
    }
    m_refreshing = false;
    // Carries out a close that closeEvent put off. The zero timer waits until this method and its
    // callers have returned, so the screen is not taken down while they still use it.
    if (m_closeRequested)
        QTimer::singleShot(0, this, [this] { UnloadScreen(this); });
}

void frmViewEditSpots::SetupWebSpotGrid()
{
    // clear() removes the column titles along with the cells, so the titles and widths below have
    // to be set again each time.
    m_msgSpotGrid->clear();
    m_msgSpotGrid->setRowCount(0);
    m_msgSpotGrid->setColumnCount(WebSpotGrid::ColumnCount);
    const QList<WebSpotGrid::Column> columns = WebSpotGrid::columns(m_session.currentCall(), m_session.teamMateCall());
    QStringList titles;
    for (const auto& c : columns)
        titles << c.title;
    m_msgSpotGrid->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i) {
        m_msgSpotGrid->setColumnWidth(i, columns[i].widthTwips / TwipsPerPixel);
        // A width of 0 twips marks a column that is not shown. Its cells are still filled and are
        // read by the row parses.
        m_msgSpotGrid->setColumnHidden(i, columns[i].widthTwips == 0);
    }
    // Each fill of the grid comes through here, so a new page also closes the post panel.
    m_fraPostASpot->hide();
    sizeGrid();
}

void frmViewEditSpots::sizeGrid()
{
    // Each column as wide as its twips ask, or as its title and cells need when that is more.
    const QList<WebSpotGrid::Column> columns = WebSpotGrid::columns(m_session.currentCall(), m_session.teamMateCall());
    QHeaderView* header = m_msgSpotGrid->horizontalHeader();
    // Room for the scroll bar is counted in even when none is shown, so that the last column is
    // not covered once the rows overflow.
    int width = 2 * m_msgSpotGrid->frameWidth() + m_msgSpotGrid->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < m_msgSpotGrid->columnCount() && i < columns.size(); ++i) {
        if (m_msgSpotGrid->isColumnHidden(i))
            continue;
        // The largest of three widths wins: a column of 900 twips asks for 60 pixels, but if its
        // title needs 72 and its widest cell 65 it gets 72. The cast is needed because QTableView
        // makes sizeHintForColumn protected, while the base class has it public.
        const int wanted = std::max({columns[i].widthTwips / TwipsPerPixel, header->sectionSizeHint(i),
                                     static_cast<QAbstractItemView*>(m_msgSpotGrid)->sizeHintForColumn(i)});
        m_msgSpotGrid->setColumnWidth(i, wanted);
        width += wanted;
    }
    m_msgSpotGrid->setFixedWidth(width);
    // As tall as its rows, down to the frames below at most; more rows scroll.
    int height = 2 * m_msgSpotGrid->frameWidth() + header->height();
    for (int row = 0; row < m_msgSpotGrid->rowCount(); ++row)
        height += m_msgSpotGrid->rowHeight(row);
    // A maximum and not a fixed height, so the layout may still make the grid smaller. Without
    // rows only the header and the border remain.
    m_msgSpotGrid->setMaximumHeight(height);
}

bool frmViewEditSpots::FillWebSpotGrid()
{
    // A list that comes while the grid is filled (a cluster line, say) is filled when the fill
    // under way ends; the caller that brought it leaves the rest to that fill's caller.
    if (m_fillingGrid) {
        // The flag makes the fill under way leave its slices early, and the loop below then starts
        // over with the new list. The false result tells RefreshWebSpots to skip the highlighting
        // for this call.
        m_refillPending = true;
        return false;
    }
    m_fillingGrid = true;
    // A new page keeps the place the user scrolled to; the first page opens at its top, where
    // the newest spots are.
    const int scrolledTo = m_msgSpotGrid->verticalScrollBar()->value();
    // Runs once for an undisturbed fill and once more for each fill broken off. If a list arrives
    // while the rows go in, that round stops, the flag is reset and the next round reads the newer
    // list from its start.
    do {
        m_refillPending = false;
        fillWebSpotGridOnce();
    } while (m_refillPending);
    // A scroll bar keeps its value within its range, so a list shorter than the one before ends at
    // its last rows.
    m_msgSpotGrid->verticalScrollBar()->setValue(scrolledTo);
    m_fillingGrid = false;
    return true;
}

void frmViewEditSpots::fillWebSpotGridOnce()
{
    SetupWebSpotGrid();
    letEventsRun();
    SpotsState& state = SpotsState::of(m_session);
    const QString dateFormat = m_session.commonValues().shortDateFormat;
    // The cells are taken from the list before the screen yields: the list may be replaced meanwhile.
    QList<QStringList> rows;
    // Bound after the events above have run, and not used again once the rows are copied; from
    // there on only the local copy is read.
    const colSpots& spots = state.colWebSpots();
    rows.reserve(spots.Count());
    QString status;
    // Spots count from 1, while the collected rows and the table count from 0: spot 1 goes into
    // table row 0. The status line is made from that first spot alone.
    for (int row = 1; row <= spots.Count(); ++row) {
        if (rows.isEmpty())
            status = WebSpotGrid::statusLine(*spots.Item(row), dateFormat);
        rows.append(WebSpotGrid::rowCells(spots.Row(row), dateFormat));
    }
    // The working spot starts afresh for the next page.
    state.releaseWebSpot();
    if (!rows.isEmpty() && m_services.setStatus) {
        m_services.setStatus(status);
        // A new list may already arrive here. In that case the loop below does not start, and the
        // method returns at the check after it.
        letEventsRun();
    }
    m_msgSpotGrid->setRowCount(int(rows.size()));
    // A long page goes in in slices, the screen answering between them.
    for (int first = 0; first < rows.size() && !m_refillPending; first += FillSliceRows) {
        // Painting is off for one slice at a time, so its cells appear together; it must be on
        // again before events run, or nothing would be drawn between slices.
        m_msgSpotGrid->setUpdatesEnabled(false);
        const int last = std::min<int>(first + FillSliceRows, int(rows.size()));
        for (int row = first; row < last; ++row) {
            const QStringList& cells = rows.at(row);
            for (int col = 0; col < cells.size(); ++col) {
                // setItem hands the item to the table, which deletes it when the cells are
                // cleared.
                auto* item = new QTableWidgetItem(cells[col]);
                item->setTextAlignment(col == WebSpotGrid::SpotterColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                m_msgSpotGrid->setItem(row, col, item);
            }
        }
        m_msgSpotGrid->setUpdatesEnabled(true);
        if (last < rows.size())
            letEventsRun();
    }
    if (m_refillPending)
        return;
    sizeGrid();
    m_msgSpotGrid->show();
    m_lbxIndicatesNeed->show();
    // A list that comes in during this last call is not lost either: the caller's loop looks at
    // the flag after this method returns.
    letEventsRun();
}

void frmViewEditSpots::tmrRefresh_Timer()
{
    SpotsState& state = SpotsState::of(m_session);
    setCountdownLabel(WebSpotGrid::countdownText(m_countdown, state.strSpotSiteName()));
    m_lblTimeToNextSpotRefresh->show();
    // The text arrives with \r\n line ends and is shown with plain \n, as in setCountdownLabel.
    m_lblHighlight->setText(WebSpotGrid::highlightAgeText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The text above is written before counting down, so a start value of 3 shows 3, 2, 1 and 0 on
    // four ticks, and the tick that shows 0 goes on to read the page.
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_tmrRefresh->stop();
    RefreshWebSpots();
    // Set by CancelSpotSession when the read failed or the user gave it up. Starting the timer
    // then would bring an ended run back to life.
    if (!m_blnCancelled) {
        m_tmrRefresh->start(1000);
        m_countdown = m_session.userSettings().SpotRefreshTime();
    }
    QApplication::restoreOverrideCursor();
}

// The common end of a run, reached from the cancel button, from a failed read and from closing.
// When the button is pressed during a read, RefreshWebSpots calls this again once the read
// returns, so each step must bear being done twice.
void frmViewEditSpots::CancelSpotSession()
{
    SpotsState& state = SpotsState::of(m_session);
    m_previousNewestSpotTime = LongAgo;
    cmdButtons(17)->setVisible(m_session.testMode());
    cmdButtons(18)->setVisible(m_session.testMode());
    letEventsRun();
    // From here on Form_Activate sees no web run and reads no page.
    state.setSpotSiteName({});
    m_tmrRefresh->stop();
    m_tmrZELOR->stop();
    m_tmrCheckPostData->stop();
    m_cluster->disconnectFromCluster();
    // Tells tmrRefresh_Timer, which may be waiting further up the stack, not to start itself
    // again.
    m_blnCancelled = true;

    m_msgSpotGrid->hide();
    m_lbxIndicatesNeed->hide();
    m_lbxCannotParseCounty->hide();
    m_msgSpotGrid->setRowCount(0);
    // Shrinks the grid to its header after the rows are gone.
    sizeGrid();

    m_fraQSO->hide();
    m_fraMiddle->hide();
    m_fraPostASpot->hide();
    m_fraFunction->show();
    ShowSourceButtons(true, false, false, false);
    m_fraReturn->show();

    // If a page is still being read, this is what ends the wait in RefreshWebSpots.
    m_pages->Cancel();
    if (m_services.setStatus)
        m_services.setStatus(WebSpotGrid::CanceledStatus);
    m_lblTimeToNextSpotRefresh->hide();

    // Comes after the events run above; the next activation or refresh must not take the ended run
    // for a remote one.
    state.setRemoteSpotSession(false);
    state.objWebSpot().setSpotNumber(0);
    letEventsRun();
}

// Stops the timers and connections only. Unlike CancelSpotSession it leaves widgets, status text
// and site name as they are, and it waits for the remote link to let go of its work.
void frmViewEditSpots::StopRun()
{
    m_tmrRefresh->stop();
    m_tmrZELOR->stop();
    m_remoteLink->waitAndDrop();
    m_cluster->disconnectFromCluster();
    m_pages->Cancel();
}

void frmViewEditSpots::setCountdownLabel(const QString& text)
{
    // replace() changes the string it is called on, so it works on a copy of the argument.
    QString shown = text;
    m_lblTimeToNextSpotRefresh->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// ---- Keys and later parts

void frmViewEditSpots::toggleEditSpotPanel()
{
    // Panel and grid take turns in the same space. The second line reads the state the first has
    // just set, so their order matters. isHidden() is used because it tells of the widget itself,
    // even when a parent is not on show.
    m_fraQSO->setVisible(m_fraQSO->isHidden());
    m_msgSpotGrid->setVisible(m_fraQSO->isHidden());
}

// With the panel open the cluster is not asked and the panel closes. With it closed the question
// is sent; if that is not possible the panel simply stays hidden.
void frmViewEditSpots::toggleUsersPanel()
{
    // Only a logged-on cluster lists users; its answer shows the panel.
    if (!m_Picture1->isHidden() || !askClusterUsers())
        m_Picture1->hide();
}

// Prefers the main window's menus and asks for them on each call, since there may be none at the
// moment. Use the reference at once instead of keeping it, because a later call can return another
// object.
const SpotOptionMenus& frmViewEditSpots::spotMenus() const
{
    if (m_services.spotMenus) {
        if (const SpotOptionMenus* menus = m_services.spotMenus())
            return *menus;
    }
    // The fallback is made on first use and then kept for the life of the screen. The cast is
    // there because this method is const.
    if (!m_defaultMenus) {
        auto& menus = const_cast<std::unique_ptr<SpotOptionMenus>&>(m_defaultMenus);
        menus = std::make_unique<SpotOptionMenus>();
        menus->setInitial(SpotMenuSettings{}, m_session.currentCall(), TeamMate{});
    }
    return *m_defaultMenus;
}

void frmViewEditSpots::HighlightWebSpotNeeds()
{
    // The panel's needs-grid highlights must not run in the middle of the pass's row parses.
    m_tmrGetCallInfoAndCheckNeeds->stop();
    // Events run during the pass, so the buttons that start a refresh or leave the screen are out
    // of reach until it ends.
    m_fraFunction->hide();
    m_fraReturn->hide();
    letEventsRun();
    const colSpots& spots = SpotsState::of(m_session).colWebSpots();
    SpotRowParser::CountyResult lastCounty;
    QString lastState;
    WebSpotHighlight::Inputs in;
    // The pass covers the rows in the grid, not those in the list. The two can differ, which is
    // why rowTime below checks the row against the list and gives an invalid time beyond its end.
    in.rowCount = m_msgSpotGrid->rowCount();
    in.nowUtc = m_session.clock().nowUtc().toUTC();
    // Called with rows counted from 1. Besides returning the result it keeps the county of the row
    // parsed last, which is drawn once after the pass.
    in.parseRow = [&](int row) {
        SpotRowParser::RowResult parsed = ParseSpotRowForHighlight(row);
        lastCounty = parsed.county;
        lastState = parsed.county.state;
        return parsed;
    };
    in.rowTime = [&](int row) { return row <= spots.Count() ? WebSpotGrid::spotTimeUtc(*spots.Item(row)) : QDateTime(); };

    // Keeps ParseSpotRowForHighlight from drawing the county frame for each row. It must be
    // lowered again right after the pass, or single row parses would no longer update the frame.
    m_deferNeedsAtAGlance = true;
    const WebSpotHighlight::Outcome outcome = WebSpotHighlight::HighlightWebSpotNeeds(m_session, spotMenus(), in, m_previousNewestSpotTime);
    m_deferNeedsAtAGlance = false;
    // If no row was parsed, lastCounty is still empty and the frame keeps what it showed.
    if (outcome.rowsParsed > 0)
        showCountyNeedsAtAGlance(lastCounty, lastState);

    // These rows count from 0 like the table's, unlike those given to parseRow. The marks go on
    // after the parses: column 3 for the place, 4 for the user and 5 for the team mate.
    for (int row = 0; row < outcome.rows.size(); ++row) {
        const WebSpotHighlight::RowHighlight& mark = outcome.rows.at(row);
        if (mark.place)
            highlightCell(row, 3);
        if (mark.user)
            highlightCell(row, 4);
        if (mark.teamMate)
            highlightCell(row, 5);
    }
    // The last argument is false, so the mode filter applies to this sound, unlike the "Cannot
    // Parse" alert, which passes true.
    if (outcome.playNew && m_services.soundPlayer)
        SpotSound::PlaySpotSound(m_session, *m_services.soundPlayer, spotMenus(), SpotSound::New, outcome.newMode, false);

    m_msgSpotGrid->setEnabled(true);
    m_fraReturn->show();
    m_fraFunction->show();
    if (m_msgSpotGrid->rowCount() > 0)
        makeCurrentCell(m_msgSpotGrid->rowCount() - 1, 3);
    letEventsRun();
}

void frmViewEditSpots::makeCurrentCell(int tableRow, int column)
{
    // Current without being selected: a selected row would look like a needed spot. Nor is the
    // grid scrolled to it: the highlight pass ends on the oldest spot, and the view stays where
    // the newest ones are (or where the user scrolled to).
    const bool autoScroll = m_msgSpotGrid->hasAutoScroll();
    m_msgSpotGrid->setAutoScroll(false);
    // NoUpdate moves the current cell without selecting anything; clearSelection below then
    // removes a selection left from before.
    m_msgSpotGrid->selectionModel()->setCurrentIndex(m_msgSpotGrid->model()->index(tableRow, column), QItemSelectionModel::NoUpdate);
    m_msgSpotGrid->setAutoScroll(autoScroll);
    m_msgSpotGrid->clearSelection();
}

void frmViewEditSpots::highlightCell(int tableRow, int column)
{
    QTableWidgetItem* item = m_msgSpotGrid->item(tableRow, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_msgSpotGrid->setItem(tableRow, column, item);
    }
    // The mark is stored apart from the colours, so isCellHighlighted does not have to compare
    // brushes, which change with the colour scheme.
    item->setData(HighlightedRole, true);
    item->setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
    item->setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
}

// Takes the row counted from 1, while highlightCell takes it from 0: row 1 here is table row 0. A
// cell without an item counts as not highlighted.
bool frmViewEditSpots::isCellHighlighted(int intRow, int column) const
{
    const QTableWidgetItem* item = m_msgSpotGrid->item(intRow - 1, column);
    return item && item->data(HighlightedRole).toBool();
}

void frmViewEditSpots::showCountyNeedsAtAGlance(const SpotRowParser::CountyResult& county, const QString& state)
{
    // A new county leaves no line county of the spot before on show.
    m_panel.fraNeedsAtAGlanceCountyLine->hide();
    // A negative index means no county was found. The list of counties must not be read then, so
    // the frame is hidden instead.
    if (county.countyIndex < 0) {
        m_panel.fraNeedsAtAGlanceCounty->hide();
        return;
    }
    m_panel.tblNeedsAtAGlanceCounty->draw(clsNeedsAtAGlance(m_session).GetBandVSMode(county.countyId()));
    // For county "Polk" and state "IA" the title reads "Polk, IA".
    m_panel.fraNeedsAtAGlanceCounty->setTitle(county.counties.at(county.countyIndex).county + QStringLiteral(", ") + state);
    m_panel.fraNeedsAtAGlanceCounty->show();
}

// Parses one row, counted from 1, for the needs check and puts operation, frequency and city ID
// into the working spot. Unlike ParseSpotRow it leaves the boxes of the edit panel alone.
SpotRowParser::RowResult frmViewEditSpots::ParseSpotRowForHighlight(int intRowToParse)
{
    // The earlier value is put back at the end instead of false, so a parse started inside another
    // does not end the outer one's guard.
    const bool wasParsing = m_blnParseRowInProcess;
    m_blnParseRowInProcess = true;
    m_msgSpotGrid->setEnabled(false);
    // Not started again in this method. After a highlight pass RefreshWebSpots does that; another
    // caller has to see to it itself.
    m_tmrRefresh->stop();
    QStringList cells;
    const int tableRow = intRowToParse - 1;
    for (int col = 0; col < m_msgSpotGrid->columnCount(); ++col) {
        const QTableWidgetItem* item = m_msgSpotGrid->item(tableRow, col);
        // A missing item gives an empty text instead of being skipped, so that each position in
        // the list stays equal to its column number.
        cells << (item ? item->text() : QString());
    }
    SpotRowParser::RowResult result;
    {
        WaitCursor busy;
        result = SpotRowParser::ParseRow(m_session, cells, m_session.clock().nowUtc().toUTC().date());

        // Nothing of the row parsed before survives: operation, city ID and band name are this row's.
        clsSpot& spot = SpotsState::of(m_session).objWebSpot();
        spot.setOperationHis(result.calls.operationHis);
        spot.setFrequency(result.frequency.megahertz);
        // Comes before the frequency check, and both write to the same legend. If both fail, both
        // cells turn red and the legend reads "Invalid Frequency".
        ParseCountySpot(intRowToParse, result.county);
        if (!result.frequency.valid)
            MarkSpotCellInvalid(QStringLiteral("Frequency"), intRowToParse);
        m_strSpotBandName = result.bandName;
        makeCurrentCell(tableRow, 3);
    }
    m_msgSpotGrid->setEnabled(true);

    // The county frame shows the last parsed row's county (the pass draws it once, at its end).
    if (!m_deferNeedsAtAGlance)
        showCountyNeedsAtAGlance(result.county, result.county.state);
    if (QPushButton* show = cmdButtons(31))
        show->setText(NeedsAtAGlanceCaption);
    m_blnParseRowInProcess = wasParsing;
    return result;
}

void frmViewEditSpots::ParseCountySpot(int intRowToParse, const SpotRowParser::CountyResult& county)
{
    // Set before the check, so a row that cannot be read does not keep the city ID of the row
    // before.
    SpotsState::of(m_session).objWebSpot().setIndependentCityID(qint32(county.independentCityId));
    if (county.parsed)
        return;
    MarkSpotCellInvalid(QStringLiteral("County"), intRowToParse);
    // Row number and newest spot time together name the failure within this page. The alert is
    // null when the screen has no sound player.
    m_cannotParseSound.failed(m_spotAlert.get(), intRowToParse, m_newestSpotTime.toString(Qt::ISODate));
}

// Fills the Edit Spot panel from one grid row, counted from 1, and sets the working spot to match.
// The boxes are filled in a fixed order, because later steps read what earlier ones put there.
void frmViewEditSpots::ParseSpotRow(int intRowToParse)
{
    const bool wasParsing = m_blnParseRowInProcess;
    m_blnParseRowInProcess = true;
    // The countdown rests while a spot is open in the panel; the next refresh starts it again.
    m_tmrRefresh->stop();
    m_msgSpotGrid->setEnabled(false);
    WaitCursor busy;
    const int tableRow = intRowToParse - 1;
    const auto cell = [&](int column) {
        const QTableWidgetItem* item = m_msgSpotGrid->item(tableRow, column);
        return item ? item->text() : QString();
    };
    clsPopulateCombo fill(m_session);
    clsSpot& spot = SpotsState::of(m_session).objWebSpot();

    m_panel.txtSpotDate->setText(cell(0));
    m_panel.txtDate->setText(cell(0));
    m_panel.txtSpotTime->setText(cell(1));
    m_panel.txtTime->setText(cell(1));

    // The calls box keeps the operation suffix; the label shows the calls without it.
    QString calls = cell(2).trimmed();
    calls.remove(QLatin1Char(' '));
    m_panel.txtCalls->setText(calls);
    const SpotRowParser::CallsResult parsedCalls = SpotRowParser::ParseCalls(calls);
    m_panel.txtSpotCalls->setText(parsedCalls.calls);
    fill.Operation(m_panel.cmbOperationHis, parsedCalls.operation);
    spot.setOperationHis(parsedCalls.operationHis);
    if (const auto names = SpotRowParser::ShowSpotNamesAndStars(m_session, parsedCalls.calls, m_session.clock().nowUtc().toUTC().date())) {
        m_panel.lblSpotNames->setText(names->names);
        m_panel.lblSpotInfo->setText(names->info);
    }
    // The working spot keeps the calls with their operation suffix, as in the box, and not the
    // shortened form on the label.
    spot.setCalls(m_panel.txtCalls->text());

    // Must come before ParseCounty, which takes its text from this box and not from the grid.
    m_panel.txtSpotCountyState->setText(SpotRowParser::CleanCountyText(cell(3)));
    ParseCounty(intRowToParse);

    // Frequency: the checked spot frequency, in MHz, and its band.
    m_panel.txtSpotFrequency->setText(cell(7));
    const SpotRowParser::FrequencyResult frequency = SpotRowParser::ParseFrequency(cell(7));
    if (frequency.valid)
        m_panel.txtFrequency->setText(frequency.label);
    bool boxIsNumber = false;
    const double box = m_panel.txtFrequency->text().toDouble(&boxIsNumber);
    // A number above 1000 is taken as kilohertz: 14336 becomes 14.336. A box holding 14.336 rounds
    // to 14, so the parsed label is used unchanged, as it is when the box holds no number.
    const QString megahertz =
        boxIsNumber && std::llround(box) > 1000 ? QString::number(box / 1000.0, 'g', 12) : frequency.label;
    QString bandText = megahertz;
    QString band = BandFromFrequency(bandText);
    // If no band fits the frequency, the band already chosen in the box stays.
    if (band.isEmpty())
        band = m_panel.cmbBand->currentText();
    m_panel.txtFrequency->setText(megahertz);
    fill.Band(m_panel.cmbBand, band);
    spot.setFrequency(megahertz);

    // Mode and sub-mode.
    m_panel.txtSpotMode->setText(cell(8));
    const ModeLists& modeLists = ModeLists::of(m_session);
    const SpotRowParser::ModeResult mode = SpotRowParser::ParseMode(cell(8), modeLists.modes.colModes().listItems(),
                                                                     modeLists.subModes.colSubModes().listItems());
    fill.LoadModes(this, m_panel.cmbMode, mode.mode, modeLists.modes.colModes().listItems());
    // Hidden first so that a sub-mode of the spot before does not stay on show when this mode has
    // none.
    m_panel.lblSubMode->hide();
    m_panel.cmbSubMode->hide();
    if (mode.subModeVisible) {
        fill.LoadModesSub(this, m_panel.cmbSubMode, mode.modeId, mode.subMode, modeLists.subModes.colSubModes().listItems());
        m_panel.lblSubMode->show();
        m_panel.cmbSubMode->show();
    }
    // Must follow the filling of the band box, whose current index it reads. When the check
    // returns true, the text from the grid replaces the megahertz figure in the box.
    if (ValidateFrequencyForBand(cell(7), mode.mode, m_panel.cmbBand->currentIndex(), true))
        m_panel.txtFrequency->setText(cell(7));

    // Unlike makeCurrentCell this selects the row, since it is the one open in the panel. It is
    // done while the parsing flag is still set, so handlers can tell it from a click by the user.
    m_msgSpotGrid->setCurrentCell(tableRow, 3);
    m_msgSpotGrid->setEnabled(true);
    m_blnParseRowInProcess = wasParsing;
}

SpotRowParser::CountyResult frmViewEditSpots::ParseCounty(int intRowToParse)
{
    const SpotRowParser::CountyResult county = SpotRowParser::ParseCountyText(m_session, m_panel.txtSpotCountyState->text());
    clsPopulateCombo fill(m_session);
    m_panel.cmbHisCountyLine->clear();
    fill.State(m_panel.cmbHisState, county.state, false, false, false);
    // For an independent city without county lines the county box is filled from the city's own
    // list instead of the state's.
    m_blnCityCountyList = county.independentCityId != 0 && !county.linesVisible;
    if (m_blnCityCountyList) {
        LoadIndependentCityCounties(m_session, this, county.independentCityId);
    } else {
        QString name = county.countyIndex >= 0 ? county.counties.at(county.countyIndex).county : QString();
        fill.County(m_panel.cmbHisCounty, county.state, name);
    }
    // The county lines are looked up by county ID, which exists only when a county was found.
    if (county.countyIndex >= 0) {
        QString line = county.lineText();
        fill.CountyLine(m_panel.cmbHisCountyLine, county.countyId(), line);
    }
    m_panel.cmbHisCountyLine->setVisible(county.linesVisible);
    // The note is only kept here; this method does not show it.
    m_strPendingMessage = county.pendingNote;
    SpotsState::of(m_session).objWebSpot().setIndependentCityID(qint32(county.independentCityId));
    if (!county.parsed) {
        // Marks the row as unreadable in column 6, beside the red that MarkSpotCellInvalid gives
        // the county cell. No alert sounds on this path, unlike in ParseCountySpot.
        if (QTableWidgetItem* hidden = m_msgSpotGrid->item(intRowToParse - 1, 6))
            hidden->setText(QStringLiteral("X"));
        MarkSpotCellInvalid(QStringLiteral("County"), intRowToParse);
    }
    // The state is taken from the box, so this has to come after fill.State.
    showCountyNeedsAtAGlance(county, m_panel.cmbHisState->currentText());
    return county;
}

void frmViewEditSpots::MarkSpotCellInvalid(const QString& kind, int intRowToParse)
{
    // A kind other than the two below returns without marking anything.
    int column = -1;
    QString message;
    if (kind == QLatin1String("County")) {
        column = 3;
        message = QStringLiteral("Cannot Parse County");
    } else if (kind == QLatin1String("Frequency")) {
        column = 7;
        message = QStringLiteral("Invalid Frequency");
    } else {
        return;
    }
    if (QTableWidgetItem* item = m_msgSpotGrid->item(intRowToParse - 1, column))
        item->setBackground(QColor(Qt::red));
    // One label serves both messages, so it shows the latest failure while earlier cells stay red.
    // It is shown even if the cell has no item to colour.
    m_lbxCannotParseCounty->setText(message);
    m_lbxCannotParseCounty->show();
}

void frmViewEditSpots::closeEvent(QCloseEvent* event)
{
    if (m_refreshing) {
        // The page read is waiting further up the stack; the screen closes once it has stopped.
        m_closeRequested = true;
        // Ends the wait in RefreshWebSpots, which finds the flag set above on its way out and
        // unloads the screen.
        m_pages->Cancel();
        event->ignore();
        return;
    }
    // Stops timers and connections before the close is accepted, so that no tick or cluster line
    // starts new work on a closed screen.
    CancelSpotSession();
    event->accept();
    // The user lands on the menu after closing, except while the program is quitting, when no
    // further screen may open.
    if (m_services.showScreen && !(m_services.quitting && m_services.quitting()))
        m_services.showScreen(QStringLiteral("frmViewEditMenu"));
}
