// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/frmViewEditZelor.h"
#include "directory/screens/CountyHunterFields.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/clsPopulateCombo.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryScreenHelpers.h"
#include "directory/PreviousCalls.h"
#include "directory/clsAward.h"
#include "directory/clsEmail.h"
#include "directory/colAwards.h"
#include "platform/Prompt.h"
#include "platform/UrlOpener.h"
#include "platform/screens/WaitCursor.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString MainMenu = QStringLiteral("frmMainMenu");
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");

// Names a widget and hands back the same pointer in its own type, so making and naming fit in one
// expression. The names are more than labels: buttons are found again with findChild by names such
// as cmdButtons_21, so a changed name breaks those lookups.
template <typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A display box of the call information: a sunken label that keeps its width whatever it shows.
QLabel* displayLabel(QWidget* parent, const QString& name)
{
    auto* label = named(new QLabel(parent), name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 15);
    // The Ignored policy keeps the text out of the layout's width calculation. A long address is
    // cut off at the column's edge instead of widening the whole panel, and the minimum of 15 M
    // widths keeps an empty box visible.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Builds the widgets and leaves them unfilled: Form_Load fills the lists and Form_Activate brings
// up the start state. The colour and auto-complete helpers are made in the initialiser list
// because buildScreen already uses both.
frmViewEditZelor::frmViewEditZelor(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_autoComplete(new ComboAutoComplete(session, this))
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View/Edit ZELOR"));
    buildScreen();
}

frmViewEditZelor::~frmViewEditZelor() = default;

// Makes one button of the screen and ties it to its index in three ways: the object name
// cmdButtons_<index> for later lookups, the event filter that marks the focused button as the
// default, and the click, which always ends in cmdButtons_Click with that index.
QPushButton* frmViewEditZelor::addButton(QWidget* frame, int index, const QString& caption)
{
    auto* b = named(new QPushButton(caption, frame), QStringLiteral("cmdButtons_%1").arg(index));
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    return b;
}

void frmViewEditZelor::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View ZELOR"), m_session.currentCall()).frame;
    auto* fraDisplay = named(new QFrame(this), QStringLiteral("fraDisplay"));

    m_fraFunction = named(new QGroupBox(QStringLiteral("View"), fraDisplay), QStringLiteral("fraFunction"));
    auto* view = new QGridLayout(m_fraFunction);
    // The position in this list decides the button's index, 10 + i, and with it the action in
    // cmdButtons_Click. "District Director" is entry 4, so it becomes button 14, and "Last County
    // Application" is entry 6, so it becomes 16 and sits in row 1, column 1. Putting a caption in
    // the middle shifts the indexes after it, so the cases there and the 17 and 18 in
    // Form_Activate would have to follow.
    const QStringList captions = {QStringLiteral("President"),        QStringLiteral("Vice President"),          QStringLiteral("Secretary"),
                                  QStringLiteral("Treasurer"),        QStringLiteral("District Director"),       QStringLiteral("Awards Secretary"),
                                  QStringLiteral("Last County Application"), QStringLiteral("Pathlark Editor"), QStringLiteral("ZELOR Vurida Users")};
    // Left to right in two rows, so all nine fit the narrowest window.
    for (int i = 0; i < captions.size(); ++i)
        view->addWidget(addButton(m_fraFunction, 10 + i, captions.at(i)), i / 5, i % 5);

    m_fraReturn = named(new QGroupBox(QStringLiteral("Go To"), fraDisplay), QStringLiteral("fraReturn"));
    auto* ret = new QVBoxLayout(m_fraReturn);
    ret->addWidget(addButton(m_fraReturn, 0, QStringLiteral("Main Menu")));
    ret->addWidget(addButton(m_fraReturn, 1, QStringLiteral("View/Edit Menu")));

    // Both panels share the centre row. cmdButtons_Click hides both before it shows either, so the
    // one on show gets the middle of the screen to itself.
    QWidget* callInfo = buildCallInfo(fraDisplay);
    QWidget* application = buildApplication(fraDisplay);

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(callInfo, 0, Qt::AlignVCenter);
    centre->addWidget(application, 0, Qt::AlignVCenter);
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

    // Called last, when all the buttons and input fields already exist beneath this widget.
    m_colours->WireFocusColors(this);
}

// Builds the station panel and fills m_fields, the map from lower-case widget name to widget. The
// routines further down that take a Field reach their widgets through this map, so a widget
// missing from it is passed over without a message.
QWidget* frmViewEditZelor::buildCallInfo(QWidget* parent)
{
    m_fraCallInfo = named(new QGroupBox(parent), QStringLiteral("fraCallInfo"));
    auto* grid = new QGridLayout(m_fraCallInfo);
    struct Row
    {
        const char* caption;
        const char* name;
    };
    // The 11 entries here fill grid rows 0 to 10 and the 10 on the right fill rows 0 to 9. That
    // leaves row 10 on the right free for the district label, with the lists in row 11 and the
    // buttons in row 12. A further entry on either side means moving those fixed row numbers.
    const Row left[] = {{"Call ID:", "txtCallID"},   {"Call:", "txtCall"},     {"First Name:", "txtFirstName"}, {"Middle Initial:", "txtMiddleInitial"},
                        {"Last Name:", "txtLastName"}, {"Address:", "txtAddress"}, {"City:", "txtCity"},           {"State:", "txtState"},
                        {"Zip Code:", "txtZipCode"},   {"Country:", "txtCountry"}, {"Home County:", "txtHomeCounty"}};
    const Row right[] = {{"Phone Number:", "txtPhoneNumber"},       {"Cell Phone Number:", "txtPhoneNumberCell"},
                         {"Work Phone Number:", "txtPhoneNumberWork"}, {"Email Address:", "txtEmailAddress"},
                         {"ZELOR Number:", "txtZelorNumber"},        {"ZELOR Exp. Date:", "txtZELORExpirationDate"},
                         {"Stars:", "txtStars"},                     {"Big Rig:", "txtBigRig"},
                         {"YL:", "txtYL"},                           {"SK Date:", "txtSKDate"}};
    auto place = [this, grid](const Row* rows, int count, int column) {
        for (int r = 0; r < count; ++r) {
            const QString name = QLatin1String(rows[r].name);
            auto* caption = new QLabel(QLatin1String(rows[r].caption), m_fraCallInfo);
            // The SK Date caption is shown and hidden with its box.
            caption->setObjectName(name == QLatin1String("txtSKDate") ? QStringLiteral("lblSKDate") : QStringLiteral("lbl") + name.mid(3));
            QLabel* value = displayLabel(m_fraCallInfo, name);
            grid->addWidget(caption, r, column, Qt::AlignRight);
            grid->addWidget(value, r, column + 1);
            // Keys are stored in lower case because control() lowers the field's name too, so a
            // difference in capitals does not matter: "txtZelorNumber" is stored as
            // "txtzelornumber". Captions go in as well, which lets a caption be shown or hidden
            // like its box.
            m_fields.insert(name.toLower(), value);
            m_fields.insert(caption->objectName().toLower(), caption);
        }
    };
    place(left, int(std::size(left)), 0);
    place(right, int(std::size(right)), 2);
    auto* district = named(new QLabel(m_fraCallInfo), QStringLiteral("lblDistrict"));
    district->setAlignment(Qt::AlignCenter);
    grid->addWidget(district, 10, 2, 1, 2);
    m_fields.insert(QStringLiteral("lbldistrict"), district);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The hidden helpers the shared display routine fills.
    m_cmbState = named(new QComboBox(m_fraCallInfo), QStringLiteral("cmbState"));
    m_cmbHomeCounty = named(new QComboBox(m_fraCallInfo), QStringLiteral("cmbHomeCounty"));
    auto* bigRig = named(new QCheckBox(m_fraCallInfo), QStringLiteral("ckbBigRig"));
    auto* yl = named(new QCheckBox(m_fraCallInfo), QStringLiteral("ckbYL"));
    // The user sees labels in place of these four. ShowClubCall copies their contents to txtState,
    // txtHomeCounty, txtBigRig and txtYL. The two check boxes are also entered in m_fields, since
    // they are read and set by Field, while the combos are used through their own pointers.
    for (QWidget* hidden : std::initializer_list<QWidget*>{m_cmbState, m_cmbHomeCounty, bigRig, yl})
        hidden->hide();
    m_fields.insert(QStringLiteral("ckbbigrig"), bigRig);
    m_fields.insert(QStringLiteral("ckbyl"), yl);

    m_fraPreviousCalls = named(new QGroupBox(QStringLiteral("Previous Calls"), m_fraCallInfo), QStringLiteral("fraPreviousCalls"));
    auto* previous = new QVBoxLayout(m_fraPreviousCalls);
    m_lstPreviousCalls = named(new QListWidget(m_fraPreviousCalls), QStringLiteral("lstPreviousCalls"));
    // Room for about ten wide characters and five rows; a longer list scrolls.
    m_lstPreviousCalls->setFixedSize(m_lstPreviousCalls->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")),
                                     5 * (m_lstPreviousCalls->fontMetrics().height() + 2) + 6);
    previous->addWidget(m_lstPreviousCalls);

    m_fraAwards = named(new QGroupBox(QStringLiteral("Awards"), m_fraCallInfo), QStringLiteral("fraAwards"));
    auto* awards = new QVBoxLayout(m_fraAwards);
    m_awards = named(new QTableWidget(m_fraAwards), QStringLiteral("msgMSFlexGridAwards"));
    m_awards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_awards->setSelectionMode(QAbstractItemView::NoSelection);
    m_awards->setFocusPolicy(Qt::NoFocus);
    m_awards->verticalHeader()->hide();
    m_awards->verticalHeader()->setDefaultSectionSize(m_awards->fontMetrics().height() + 6);
    m_awards->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_awards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_awards->horizontalHeader()->setStretchLastSection(true);
    m_awards->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Six rows and the heading fit, and further awards scroll vertically. The width is set in
    // ShowCallAwards from the columns, which is why no horizontal scroll bar is needed.
    m_awards->setFixedHeight(6 * m_awards->verticalHeader()->defaultSectionSize() + m_awards->horizontalHeader()->sizeHint().height());
    awards->addWidget(m_awards);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_fraPreviousCalls, 0, Qt::AlignTop);
    lists->addStretch(1);
    lists->addWidget(m_fraAwards, 0, Qt::AlignTop);
    grid->addLayout(lists, 11, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton(m_fraCallInfo, 20, QStringLiteral("Email")));
    buttons->addWidget(addButton(m_fraCallInfo, 21, QStringLiteral("Email District Members")));
    buttons->addWidget(addButton(m_fraCallInfo, 22, QStringLiteral("Exit")));
    buttons->addStretch(1);
    grid->addLayout(buttons, 12, 0, 1, 4);
    return m_fraCallInfo;
}

// Builds the application form. The fields come first and the Email button, number 30, near the
// end: CheckApplicationFields takes the presence of that button as the sign that all the fields
// can be read.
QWidget* frmViewEditZelor::buildApplication(QWidget* parent)
{
    m_frxApplication = named(new QGroupBox(parent), QStringLiteral("frxLastCountyApplication"));
    auto* grid = new QGridLayout(m_frxApplication);
    auto lineEdit = [this](const QString& name, int chars) {
        auto* edit = named(new QLineEdit(m_frxApplication), name);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * chars);
        // Each change of text decides afresh whether the Email button shows. The combos below do
        // the same on a change of selection, and neither looks at m_loading, so the check also
        // runs while the form is being filled.
        connect(edit, &QLineEdit::textChanged, this, [this] { CheckApplicationFields(); });
        return edit;
    };
    auto combo = [this](const QString& name) {
        auto* box = named(new QComboBox(m_frxApplication), name);
        box->setMinimumContentsLength(14);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_autoComplete->attach(box, true);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { CheckApplicationFields(); });
        return box;
    };
    m_txtAwardNumber = lineEdit(QStringLiteral("txtAwardNumber"), 4);
    m_txtNumberOfAwards = lineEdit(QStringLiteral("txtNumberOfAwards"), 4);
    m_txtToCall = lineEdit(QStringLiteral("txtToCall"), 10);
    m_txtToCall->setMaxLength(15);
    m_txtContactDate = lineEdit(QStringLiteral("txtContactDate"), 8);
    m_cmbLastCountyState = combo(QStringLiteral("cmbLastCountyState"));
    m_cmbLastCounty = combo(QStringLiteral("cmbLastCounty"));
    m_cmbAwardFor = combo(QStringLiteral("cmbAwardFor"));
    m_cmbMyOperation = combo(QStringLiteral("cmbMyOperation"));
    m_cmbHisOperation = combo(QStringLiteral("cmbHisOperation"));
    m_cmbBand = combo(QStringLiteral("cmbBand"));
    m_cmbMode = combo(QStringLiteral("cmbMode"));
    m_cmbSubMode = combo(QStringLiteral("cmbSubMode"));
    m_cmbBandModeEndorsement = combo(QStringLiteral("cmbBandModeEndorsement"));
    m_cmbAwardType = combo(QStringLiteral("cmbAwardType"));
    // These two hold the longest entries, such as "Mixed Modes And Bands", so they grow with their
    // contents instead of keeping the 14-character minimum of the others.
    for (QComboBox* wide : {m_cmbBandModeEndorsement, m_cmbAwardType})
        wide->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_txtLC2Engraving = lineEdit(QStringLiteral("txtLC2Engraving"), 14);
    m_txtNote = named(new QPlainTextEdit(m_frxApplication), QStringLiteral("txtNote"));
    m_txtNote->setFixedHeight(3 * m_txtNote->fontMetrics().height() + 12);
    // The filter serves a different purpose for each: key presses are screened in To Call, and the
    // date is checked when the focus leaves Contact Date. The state box, next, uses it to load its
    // counties on leaving.
    for (QLineEdit* edit : {m_txtToCall, m_txtContactDate})
        edit->installEventFilter(this);
    m_cmbLastCountyState->installEventFilter(this);

    struct Row
    {
        const char* label;
        QWidget* field;
    };
    // "Band && Mode Endorsement:" shows one ampersand.
    const Row left[] = {{"Award:", m_txtAwardNumber}, {"Of:", m_txtNumberOfAwards}, {"To Call:", m_txtToCall},
                        {"Contact Date:", m_txtContactDate}, {"State:", m_cmbLastCountyState}, {"County:", m_cmbLastCounty},
                        {"Award For:", m_cmbAwardFor}};
    const Row right[] = {{"My Operation:", m_cmbMyOperation}, {"His Operation:", m_cmbHisOperation}, {"Band:", m_cmbBand},
                         {"Mode:", m_cmbMode}, {"Sub Mode:", m_cmbSubMode}, {"Band && Mode Endorsement:", m_cmbBandModeEndorsement},
                         {"Award Type:", m_cmbAwardType}};
    // Both arrays hold exactly seven entries, and this count serves the two together. The
    // engraving line takes row 7 on the right, so an eighth pair would need the later rows moved
    // down.
    for (int r = 0; r < 7; ++r) {
        grid->addWidget(new QLabel(QLatin1String(left[r].label), m_frxApplication), r, 0, Qt::AlignRight);
        grid->addWidget(left[r].field, r, 1);
        grid->addWidget(new QLabel(QLatin1String(right[r].label), m_frxApplication), r, 2, Qt::AlignRight);
        grid->addWidget(right[r].field, r, 3);
    }
    m_lblLC2Engraving = named(new QLabel(QStringLiteral("LC2 Engraving: "), m_frxApplication), QStringLiteral("lblLC2Engraving"));
    grid->addWidget(m_lblLC2Engraving, 7, 2, Qt::AlignRight);
    grid->addWidget(m_txtLC2Engraving, 7, 3);
    grid->addWidget(new QLabel(QStringLiteral("Note to Awards Manager"), m_frxApplication), 8, 0, 1, 4);
    grid->addWidget(m_txtNote, 9, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton(m_frxApplication, 30, QStringLiteral("Email")));
    buttons->addWidget(addButton(m_frxApplication, 31, QStringLiteral("Clear")));
    buttons->addWidget(addButton(m_frxApplication, 32, QStringLiteral("Cancel")));
    buttons->addStretch(1);
    grid->addLayout(buttons, 10, 0, 1, 4);

    // A new state makes the listed counties wrong, so they are dropped at once and loaded again
    // when the focus leaves the state box. Emptying the list is also the signal to load:
    // fillCountiesOfState does nothing while the list has entries. During loading the handler
    // stays out of the way.
    connect(m_cmbLastCountyState, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            m_cmbLastCounty->clear();
    });
    // The sub modes depend on the mode, so a new mode reloads them. While m_loading is set this is
    // skipped, and ClearLastCountyApplication makes the one call itself afterwards.
    connect(m_cmbMode, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            loadSubModes();
    });
    connect(m_cmbAwardType, &QComboBox::currentIndexChanged, this, [this] { showEngraving(); });
    return m_frxApplication;
}

// ---- Opening

void frmViewEditZelor::Form_Load()
{
    // Keeps the state and mode handlers quiet while the lists are filled, as filling a combo
    // changes its current index too. The inner block ends the event suppression before
    // ClearLastCountyApplication runs.
    m_loading = true;
    {
        ScopedEventSuppression quiet(m_session);
        clsPopulateCombo fill(m_session);
        fill.State(m_cmbLastCountyState, QString(), true, false, true);
        // An empty combo selects its first entry as soon as one is added, so the selection is
        // taken away again to make the user choose.
        m_cmbLastCountyState->setCurrentIndex(-1);
        fill.Operation(m_cmbMyOperation, QStringLiteral("F"));
        fill.Operation(m_cmbHisOperation, QStringLiteral("M"));
        fill.Band(m_cmbBand, QString());
        m_cmbBand->setCurrentIndex(-1);
        // The services are optional. Calling an empty std::function throws, so a missing one is
        // replaced by an empty list, here and for the modes and sub modes.
        const QList<BookListItem> books = m_services.books ? m_services.books() : QList<BookListItem>();
        fill.AllBooks(m_cmbAwardFor, false, books, QString());
        fill.LoadModes(this, m_cmbMode, QStringLiteral("SSB"), m_services.modes ? m_services.modes() : QList<ModeListItem>());
        // ClearLastCountyApplication picks the defaults from these lists by their exact text, and
        // showEngraving looks for "LC-2" in the award type. A changed wording must be matched
        // there, or the box ends up with nothing selected or the engraving line stays hidden.
        m_cmbBandModeEndorsement->addItems({QStringLiteral("Mixed Modes"), QStringLiteral("Mixed Bands"), QStringLiteral("Mixed Modes And Bands"),
                                            QStringLiteral("All One Mode"), QStringLiteral("All One Band"), QStringLiteral("No Relays")});
        m_cmbAwardType->addItems({QStringLiteral("LC-1 - Last In The State"), QStringLiteral("LC-2 - Last For WBOW")});
    }
    m_loading = false;
    // Must follow the filling of the lists: the defaults are found by searching them, and the sub
    // modes are loaded for the mode selected there. All four frames then stay hidden until
    // Form_Activate.
    ClearLastCountyApplication();
    m_fraReturn->hide();
    m_fraFunction->hide();
    m_fraCallInfo->hide();
    m_frxApplication->hide();
}

void frmViewEditZelor::setHelpCaption()
{
    if (m_services.setHelpCaption)
        m_services.setHelpCaption(QStringLiteral("This Screen - View/Edit ZELOR"));
}

void frmViewEditZelor::Form_Activate()
{
    // A suppressed activation leaves the screen as it stands. Going on would close the station on
    // show and bring back View and Go To.
    if (IsActivationSuppressed(this))
        return;
    m_colours->ApplyColor(this);
    // Only the club's own calls see the last two buttons of View.
    const bool every = ClubScreenRules::ShowsEveryViewButton(m_session.currentCall());
    // 17 is "Pathlark Editor" and 18 is "ZELOR Vurida Users". The result of findChild is used
    // without a test, so it relies on addButton having made both under these names.
    for (int index : {17, 18})
        findChild<QPushButton*>(QStringLiteral("cmdButtons_%1").arg(index))->setVisible(every);
    setHelpCaption();
    m_fraCallInfo->hide();
    // Decides whether "Email District Members" (21) shows. The failure is caught here, not passed
    // on, so that the rest of the activation still runs and the user gets the Go To and View
    // frames.
    bool director = false;
    try {
        director = ClubScreenRules::IsDistrictDirector(m_session);
    } catch (const std::exception&) {
        director = false; // without the table nobody directs a district
    }
    findChild<QPushButton*>(QStringLiteral("cmdButtons_21"))->setVisible(director);
    m_fraReturn->show();
    m_fraFunction->show();
}

// ---- Buttons

void frmViewEditZelor::cmdButtons_Click(int index)
{
    // Every click starts from both panels hidden, and each case shows again what it needs. The two
    // email buttons of the station panel bring it back, Email and Clear bring the application
    // back, and Cancel (32) needs no code because hiding was all it had to do.
    m_frxApplication->hide();
    m_fraCallInfo->hide();
    try {
        // Offices are looked up before the switch. An index without an office entry goes on to the
        // cases below, and one that has no case either ends in the "not available" message.
        if (const ClubScreenRules::Office* office = ClubScreenRules::OfficeOf(index)) {
            showStation(office->caption, ClubScreenRules::OfficeHolderCall(m_session, office->position), office->position);
            return;
        }
        switch (index) {
        case 0:
        case 1:
            if (m_services.showScreen)
                m_services.showScreen(index == 0 ? MainMenu : ViewEditMenu);
            break;
        case 14:
            showStation(QStringLiteral(" Your District Director"), ClubScreenRules::DistrictDirectorCall(m_session), QStringLiteral("District Director"));
            break;
        case 16:
            showApplication();
            break;
        case 18:
            if (m_services.urlOpener)
                clsEmail(m_session, *m_services.urlOpener).EmailLoggerUsers();
            break;
        case 20:
            if (m_services.urlOpener) {
                clsEmail mail(m_session, *m_services.urlOpener);
                // The address is read from the label on the panel, which keeps its text although
                // the panel was hidden at the top of this method.
                mail.setAddressTo(text(Field::txtEmailAddress));
                mail.Send();
            }
            m_fraCallInfo->show();
            break;
        case 21:
            if (m_services.urlOpener)
                clsEmail(m_session, *m_services.urlOpener).EmailDistrictMembers();
            m_fraCallInfo->show();
            break;
        // Leaves the station: the panel is already hidden, and the two frames that showStation hid
        // come back.
        case 22:
            m_fraReturn->show();
            m_fraFunction->show();
            break;
        case 30:
            // The order matters: sending reads the fields that the next call resets to their
            // defaults.
            SendLastCountyApplication();
            ClearLastCountyApplication();
            showApplication();
            break;
        case 31:
            ClearLastCountyApplication();
            showApplication();
            break;
        case 32:
            break;
        default:
            ShowNotAvailableMessage(m_session);
            break;
        }
    } catch (const std::exception& error) {
        // Failures in reading the data stop here, because Qt does not support exceptions that pass
        // through its event loop. View and Go To are shown so that the user always has a way on.
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The club's data could not be read:\n") + QString::fromUtf8(error.what()),
                                Prompt::Icon::Critical);
        m_fraReturn->show();
        m_fraFunction->show();
    }
}

void frmViewEditZelor::showStation(const QString& caption, const std::optional<QString>& call, const QString& vacantName)
{
    // No value means that nobody holds the office. Both panels are hidden by now, while View and
    // Go To have not been touched, so returning leaves the user at the start state.
    if (!call) {
        // A vacant office: the user is told, and View stays.
        m_session.prompt().tell(m_session.appTitle(), ClubScreenRules::VacantText(vacantName), Prompt::Icon::Information);
        return;
    }
    m_fraCallInfo->setTitle(caption);
    // ShowClubCall takes no argument and looks the station up by this key, so it has to be set
    // first.
    str1stKeyCall = *call;
    ShowClubCall();
    // Hidden after ShowClubCall has returned, so a failure there does not take the menus away. The
    // button just clicked disappears with its frame, so the focus is moved to Exit.
    m_fraReturn->hide();
    m_fraFunction->hide();
    findChild<QPushButton*>(QStringLiteral("cmdButtons_22"))->setFocus();
}

void frmViewEditZelor::ShowClubCall()
{
    WaitCursor hourglass;
    // The screen hands itself over, and the shared routine writes the station through setText,
    // setChecked, fillStates and the other methods at the end. The lines below copy from the
    // hidden widgets and therefore have to come after it.
    CountyHunters::ShowCountyHunterData(m_session, *this);
    auto show = [this](const char* name, const QString& text) {
        if (auto* label = qobject_cast<QLabel*>(m_fields.value(QLatin1String(name))))
            label->setText(text);
    };
    show("txtstate", m_cmbState->currentText());
    show("txthomecounty", m_cmbHomeCounty->currentText());
    // text() gives "1" for a ticked box and "0" for an empty one; the label shows an X or nothing.
    show("txtbigrig", text(Field::ckbBigRig) == QLatin1String("1") ? QStringLiteral(" X") : QString());
    show("txtyl", text(Field::ckbYL) == QLatin1String("1") ? QStringLiteral(" X") : QString());
    m_fraCallInfo->show();

    // Previous calls and awards are stored under the station's ID, not its call, so the ID is
    // fetched once for both.
    const qint64 callId = CountyHunterDirectory::of(m_session).directory().Item(str1stKeyCall).CallID();
    LoadPreviousCalls(callId);
    ShowCallAwards(callId);
}

void frmViewEditZelor::LoadPreviousCalls(qint64 callId)
{
    m_lstPreviousCalls->clear();
    // Emptied and hidden before the query, so that the calls of the station shown before do not
    // remain if reading fails. The frame returns when there is at least one call.
    m_fraPreviousCalls->hide();
    const QStringList calls = CountyHunters::PreviousCallsOf(m_session, callId);
    m_lstPreviousCalls->addItems(calls);
    m_fraPreviousCalls->setVisible(!calls.isEmpty());
}

void frmViewEditZelor::ShowCallAwards(qint64 callId)
{
    m_fraAwards->hide();
    // clear() removes the headings along with the cells but keeps the number of rows. That is why
    // the rows are set to 0 and the headings written again for each station.
    m_awards->clear();
    m_awards->setRowCount(0);
    m_awards->setColumnCount(3);
    m_awards->setHorizontalHeaderLabels({QStringLiteral("Award"), QStringLiteral("Date"), QStringLiteral("Number")});
    // Column widths in twips, 15 to a pixel. Whole-number division plus one asks for 134, 81 and
    // 67 pixels: 2000 / 15 is 133, plus 1. The table's width is then the sum of the widths the
    // columns really have, both frame edges and 20 pixels to spare.
    const int twips[3] = {2000, 1200, 1000};
    int width = 2 * m_awards->frameWidth() + 20;
    for (int c = 0; c < 3; ++c) {
        m_awards->setColumnWidth(c, twips[c] / 15 + 1);
        width += m_awards->columnWidth(c);
    }
    m_awards->setFixedWidth(width);
    // With no awards the frame hidden above stays hidden.
    if (clsAward::GetAwards(m_session, callId) == 0)
        return;
    const QString& shortDate = m_session.commonValues().shortDateFormat;
    for (const auto& award : CountyHunterDirectory::of(m_session).awards()) {
        const int row = m_awards->rowCount();
        m_awards->insertRow(row);
        // An award without a valid date gets an empty cell. The number is written with up to nine
        // significant digits and no needless decimals, so 1234 shows as "1234", while 1234567890
        // would turn into "1.23456789e+09".
        const QStringList cells = {award->AwardName(), award->AwardDate().isValid() ? ShortDateText(award->AwardDate(), shortDate) : QString(),
                                   QString::number(double(award->CertificateNumber()), 'g', 9)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            m_awards->setItem(row, c, item);
        }
    }
    m_fraAwards->show();
}

// ---- The application

void frmViewEditZelor::showApplication()
{
    // Shows the form without resetting it. What was typed therefore survives Cancel or a look at
    // another office, and goes when Clear or Email is used.
    m_frxApplication->setTitle(QStringLiteral("Last County Application From: ") + m_session.currentCall());
    m_frxApplication->show();
    m_txtToCall->setFocus();
}

void frmViewEditZelor::ClearLastCountyApplication()
{
    const ClubScreenRules::Application a = ClubScreenRules::DefaultApplication(m_session);
    // Holds back the state and mode handlers while the fields change. Their work is done openly
    // instead: the county list is emptied here, and the sub modes are loaded once after the flag
    // is down.
    m_loading = true;
    m_txtAwardNumber->setText(a.awardNumber);
    m_txtNumberOfAwards->setText(a.numberOfAwards);
    m_txtToCall->clear();
    m_txtContactDate->setText(a.contactDate);
    m_cmbLastCountyState->setCurrentIndex(-1);
    m_cmbLastCounty->clear();
    m_cmbAwardFor->setCurrentIndex(-1);
    // findText gives -1 when the default is not in the list, and that leaves the box without a
    // selection.
    m_cmbMyOperation->setCurrentIndex(m_cmbMyOperation->findText(a.myOperation));
    m_cmbHisOperation->setCurrentIndex(m_cmbHisOperation->findText(a.hisOperation));
    m_cmbBand->setCurrentIndex(-1);
    m_cmbMode->setCurrentIndex(m_cmbMode->findText(a.mode));
    m_cmbBandModeEndorsement->setCurrentIndex(m_cmbBandModeEndorsement->findText(a.endorsement));
    m_cmbAwardType->setCurrentIndex(m_cmbAwardType->findText(a.awardType));
    m_txtLC2Engraving->clear();
    m_txtNote->clear();
    m_loading = false;
    // Needs the mode chosen above, since the sub modes are loaded for the current mode. The
    // selection is removed afterwards so that no sub mode is preset.
    loadSubModes();
    m_cmbSubMode->setCurrentIndex(-1);
    showEngraving();
    CheckApplicationFields();
}

// Takes a snapshot of the form as text, for both the completeness check and the mail. A combo
// without a selection gives an empty string.
ClubScreenRules::Application frmViewEditZelor::application() const
{
    ClubScreenRules::Application a;
    a.awardNumber = m_txtAwardNumber->text();
    a.numberOfAwards = m_txtNumberOfAwards->text();
    a.toCall = m_txtToCall->text();
    a.contactDate = m_txtContactDate->text();
    a.state = m_cmbLastCountyState->currentText();
    a.county = m_cmbLastCounty->currentText();
    a.awardFor = m_cmbAwardFor->currentText();
    a.myOperation = m_cmbMyOperation->currentText();
    a.hisOperation = m_cmbHisOperation->currentText();
    a.band = m_cmbBand->currentText();
    a.mode = m_cmbMode->currentText();
    a.endorsement = m_cmbBandModeEndorsement->currentText();
    a.awardType = m_cmbAwardType->currentText();
    a.lc2Engraving = m_txtLC2Engraving->text();
    a.note = m_txtNote->toPlainText();
    return a;
}

void frmViewEditZelor::CheckApplicationFields()
{
    // Signals can arrive before the form is finished. The button is made after the fields, so
    // finding it proves that application() will not meet a null pointer. The button is hidden, not
    // greyed, until the application is complete.
    if (auto* email = findChild<QPushButton*>(QStringLiteral("cmdButtons_30")))
        email->setVisible(ClubScreenRules::IsComplete(application()));
}

void frmViewEditZelor::SendLastCountyApplication()
{
    if (!m_services.urlOpener)
        return;
    QString text = ClubScreenRules::ApplicationText(m_session, application());
    clsEmail(m_session, *m_services.urlOpener).EmailLastCounty(text);
}

void frmViewEditZelor::fillCountiesOfState()
{
    const QString state = m_cmbLastCountyState->currentText();
    // Loads once per state. Leaving the state box again without a new choice finds the list filled
    // and keeps the county already picked; a new state has emptied the list, so its counties are
    // read.
    if (state.isEmpty() || m_cmbLastCounty->count() > 0)
        return;
    QString county;
    m_loading = true;
    clsPopulateCombo(m_session).County(m_cmbLastCounty, state, county);
    m_cmbLastCounty->setCurrentIndex(-1);
    m_loading = false;
    CheckApplicationFields();
}

void frmViewEditZelor::loadSubModes()
{
    // Without a mode there is nothing to load for, and the sub mode list stays as it is. Otherwise
    // the number kept as item data of the mode's row, not its text, selects the sub modes.
    const int at = m_cmbMode->currentIndex();
    if (at < 0)
        return;
    const QList<SubModeListItem> subModes = m_services.subModes ? m_services.subModes() : QList<SubModeListItem>();
    clsPopulateCombo(m_session).LoadModesSub(this, m_cmbSubMode, m_cmbMode->itemData(at).toLongLong(), QString(), subModes);
}

void frmViewEditZelor::showEngraving()
{
    // True for "LC-2 - Last For WBOW" and false for the LC-1 entry or no selection, so the
    // engraving box and its caption appear together for LC-2 alone.
    const bool lc2 = m_cmbAwardType->currentText().contains(QStringLiteral("LC-2"));
    m_txtLC2Engraving->setVisible(lc2);
    m_lblLC2Engraving->setVisible(lc2);
}

bool frmViewEditZelor::txtContactDate_Validate()
{
    // Works on a copy. A blank date passes, an accepted one is written back in the form
    // ValidateDate leaves it in, and a refused one stays in the box as typed, selected for
    // retyping.
    QString date = m_txtContactDate->text();
    if (date.trimmed().isEmpty())
        return true;
    if (ValidateDate(m_session, date)) {
        m_txtContactDate->setText(date);
        return true;
    }
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Contact Date: '") + m_txtContactDate->text() + QStringLiteral("'"),
                            Prompt::Icon::Exclamation);
    m_txtContactDate->setFocus();
    m_txtContactDate->selectAll();
    return false;
}

bool frmViewEditZelor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // The button with the focus is the default one.
        if (auto* b = qobject_cast<QPushButton*>(watched))
            MarkDefaultButton(this, b->text(), m_session.userSettings());
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup also takes the focus, but the user has
        // not finished with the field. Without this test the date message would appear, or
        // counties would load, on each such switch.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == m_txtContactDate)
            txtContactDate_Validate();
        else if (watched == m_cmbLastCountyState)
            fillCountiesOfState();
        break;
    }
    case QEvent::KeyPress:
        if (watched == m_txtToCall) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            // Takes over plain printable characters. Control codes below 32, such as Backspace,
            // Tab and Enter, and combinations with Ctrl or Alt, such as Ctrl+V, go to the line
            // edit as usual, so pasted text does not pass through ToCallCharacter.
            if (typed.size() == 1 && typed.at(0).unicode() >= 32 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // The typed character will replace any selection, so the rule is given the text
                // without it. With "AB" selected in "W1AB", the start is 2 and the length 2, and
                // the rule sees "W1".
                QString before = m_txtToCall->text();
                if (m_txtToCall->hasSelectedText())
                    before.remove(m_txtToCall->selectionStart(), m_txtToCall->selectedText().size());
                // The rule returns what to insert, and an empty result refuses the key. In both
                // cases the event ends here, or the line edit would add the raw character as well.
                const QString put = ClubScreenRules::ToCallCharacter(before, typed.at(0));
                if (!put.isEmpty())
                    m_txtToCall->insert(put);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The directory routines' view

QWidget* frmViewEditZelor::control(Field field) const
{
    // Gives null for a field this screen does not have. The methods below test for that, so the
    // shared routines can address fields of other screens without harm.
    return m_fields.value(nameOf(field).toLower());
}

QString frmViewEditZelor::text(Field field) const
{
    // Check boxes are reported as "1" or "0", which ShowClubCall compares with; a missing field or
    // another kind of widget gives an empty string.
    QWidget* w = control(field);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

void frmViewEditZelor::setText(Field field, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control(field)))
        label->setText(text);
}

void frmViewEditZelor::setVisible(Field field, bool visible)
{
    if (QWidget* w = control(field))
        w->setVisible(visible);
}

void frmViewEditZelor::setChecked(Field field, bool checked)
{
    if (auto* box = qobject_cast<QCheckBox*>(control(field)))
        box->setChecked(checked);
}

void frmViewEditZelor::setBackColour(Field field, quint32 colour)
{
    if (QWidget* w = control(field)) {
        // Changes the background in a copy of the widget's own palette, so its other colours are
        // kept.
        QPalette p = w->palette();
        p.setColor(QPalette::Window, ColorApplier::ToQColor(colour));
        w->setPalette(p);
    }
}

void frmViewEditZelor::setTag(Field field, const QString& tag)
{
    // Qt widgets have no tag of their own, so it is kept as a dynamic property named "Tag".
    if (QWidget* w = control(field))
        w->setProperty("Tag", tag);
}

void frmViewEditZelor::fillStates(const QString& selected)
{
    // Fills the hidden combo; the user sees the state once ShowClubCall has copied the selected
    // text to its label. The counties below take the same path.
    CountyHunterFields::fillStates(m_session, m_cmbState, selected);
}

void frmViewEditZelor::fillCounties(const QString& state, const QString& selected)
{
    CountyHunterFields::fillCounties(m_session, m_cmbHomeCounty, state, selected);
}
