// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/screens/frmImportKwikLog.h"

#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "platform/ProgramFolders.h"
#include "platform/Prompt.h"
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The "Problem Data" boxes by index, 40 to 48 and 50, in the order of the run's counters.
const int kBoxIndex[10] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 50};
// Paired with kBoxIndex by position: entry 9, "Book QSOs:", belongs to box 50. showCounters writes
// counter i into box i, so a change of order has to be made in both arrays and in the counters
// together.
const char* const kBoxLabels[10] = {"New Calls:", "Unknown Counties - His:", "Unknown Counties - Mine:", "Bad Dates:", "Bad Times:",
                                    "Bad His RST:", "Bad My RST:", "Bad Frequencies:", "Bad Bands:", "Book QSOs:"};

} // namespace

frmImportKwikLog::frmImportKwikLog(MainWindowHost& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_wizard(main.session())
    , m_colours(new ColorApplier(main.session().userSettings(), this))
{
    setObjectName(QStringLiteral("frmImportKwikLog"));
    setWindowTitle(QStringLiteral("Import: ") + main.session().currentCall());
    // closeEvent reads this flag to refuse closing; runConversion holds it true for the length of
    // a run.
    setProperty("blnImportingKwiklog", false);
    // Only the default: setDescriptionFolder can replace it, and showDescription reads the folder
    // afresh for each page.
    m_descriptionFolder = QDir(ProgramFolders::helpFolder()).filePath(QStringLiteral("kwiklog"));
    // All the widget pointers are null until this has run, so nothing that touches them may come
    // earlier.
    buildLayout();
    m_colours->WireFocusColors(this);
    m_endProgram = [this] {
        // The main window's own closing ends the program the one way it always ends.
        if (QWidget* mainWindow = m_main.mdiArea() ? m_main.mdiArea()->window() : nullptr)
            mainWindow->close();
    };
}

frmImportKwikLog::~frmImportKwikLog() = default;

// The indexes are the numbers in the buttons' object names. An unknown index gives null, and
// buildLayout uses the result unchecked, so every index in its loop needs a case here.
QPushButton* frmImportKwikLog::cmdButtons(int index) const
{
    switch (index) {
    case 0:
        return m_cmdMainMenu;
    case 51:
        return m_cmdProceed;
    case 52:
        return m_cmdRefresh;
    case 53:
        return m_cmdExpand;
    default:
        return nullptr;
    }
}

// Searches because the numbering has a gap: 48 is slot 8 and 50 is slot 9, while 49 matches
// nothing and gives null.
QLineEdit* frmImportKwikLog::txtBoxes(int index) const
{
    for (int i = 0; i < 10; ++i)
        if (kBoxIndex[i] == index)
            return m_txtBoxes[size_t(i)];
    return nullptr;
}

void frmImportKwikLog::buildLayout()
{
    // Hands the widget back with its own type, so that creating, naming and storing it fit in one
    // expression.
    auto named = [](auto* widget, const QString& name) {
        widget->setObjectName(name);
        return widget;
    };
    auto* fraHeader = named(new QFrame, QStringLiteral("fraHeader"));
    auto* header = new QHBoxLayout(fraHeader);
    auto* title = named(new QLabel(QStringLiteral("Import KwikLog Files")), QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    title->setFont(bold);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(named(new QLabel(m_main.session().currentCall()), QStringLiteral("lblCall")));

    // The step's description with the step buttons under it.
    m_fraStepDescription = named(new QGroupBox(QStringLiteral("Step Description")), QStringLiteral("fraStepDescription"));
    auto* description = new QVBoxLayout(m_fraStepDescription);
    m_rtbStepDescription = named(new QTextBrowser, QStringLiteral("rtbStepDescription"));
    // A click on a link must not navigate the browser away from the step being described.
    m_rtbStepDescription->setOpenLinks(false);
    description->addWidget(m_rtbStepDescription, 1);
    auto* fraStepButtons = named(new QFrame, QStringLiteral("fraStepButtons"));
    auto* stepButtons = new QHBoxLayout(fraStepButtons);
    m_cmdProceed = named(new QPushButton(QStringLiteral("Proceed")), QStringLiteral("cmdButtons_51"));
    m_cmdExpand = named(new QPushButton(QStringLiteral("Expand")), QStringLiteral("cmdButtons_53"));
    m_cmdRefresh = named(new QPushButton(QStringLiteral("Refresh")), QStringLiteral("cmdButtons_52"));
    stepButtons->addStretch();
    for (QPushButton* button : {m_cmdProceed, m_cmdExpand, m_cmdRefresh})
        stepButtons->addWidget(button);
    stepButtons->addStretch();
    description->addWidget(fraStepButtons);

    // Auto fixes.
    m_fraAutoFix = named(new QGroupBox(QStringLiteral("Auto Fix")), QStringLiteral("fraAutoFix"));
    auto* fixes = new QVBoxLayout(m_fraAutoFix);
    for (int i = 0; i < 5; ++i) {
        m_ckbAutoFix[size_t(i)] = named(new QCheckBox, QStringLiteral("ckbAutoFix_%1").arg(i));
        fixes->addWidget(m_ckbAutoFix[size_t(i)]);
    }

    // The folder's files, and what the run has converted.
    auto listUnder = [&](QGridLayout* grid, int column, QLabel* heading, QListWidget* list) {
        grid->addWidget(heading, 0, column);
        grid->addWidget(list, 1, column);
    };
    m_fraFiles = named(new QGroupBox(QStringLiteral("Files to Convert")), QStringLiteral("fraFrames_10"));
    auto* files = new QGridLayout(m_fraFiles);
    m_filQsoFiles = named(new QListWidget, QStringLiteral("filListBoxes_10"));
    m_lstStates = named(new QListWidget, QStringLiteral("lstStates"));
    m_lstStates->setProperty("Tag", QStringLiteral("Locked"));
    // No layout will adopt this list, so it gets the screen as its parent here; refreshLists still
    // fills it.
    m_filStateFiles = named(new QListWidget(this), QStringLiteral("filListBoxes_11")); // kept hidden, in no layout
    m_filStateFiles->hide();
    listUnder(files, 0, new QLabel(QStringLiteral("QSO List")), m_filQsoFiles);
    listUnder(files, 1, named(new QLabel(QStringLiteral("State Book List")), QStringLiteral("lblLabels_10")), m_lstStates);
    // Stays hidden until showStep reaches the page that lists the files.
    m_fraFiles->hide();

    m_fraConverted = named(new QGroupBox(QStringLiteral("Converted Files")), QStringLiteral("fraFrames_20"));
    auto* converted = new QGridLayout(m_fraConverted);
    m_lstConvertedQso = named(new QListWidget, QStringLiteral("lstBoxes_20"));
    m_lstConvertedStates = named(new QListWidget, QStringLiteral("lstBoxes_21"));
    auto* lblConvertedStates = named(new QLabel(QStringLiteral("State Book List")), QStringLiteral("lblLabels_20"));
    listUnder(converted, 0, new QLabel(QStringLiteral("QSO List")), m_lstConvertedQso);
    listUnder(converted, 1, lblConvertedStates, m_lstConvertedStates);
    m_lstConvertedStates->hide();
    lblConvertedStates->hide();
    m_fraConverted->hide();

    m_fraProblems = named(new QGroupBox(QStringLiteral("Problem Data")), QStringLiteral("fraFrames_40"));
    auto* problems = new QGridLayout(m_fraProblems);
    for (int i = 0; i < 10; ++i) {
        m_lblBoxes[size_t(i)] = named(new QLabel(QLatin1String(kBoxLabels[i])), QStringLiteral("lblBoxes_%1").arg(kBoxIndex[i]));
        m_txtBoxes[size_t(i)] = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("txtBoxes_%1").arg(kBoxIndex[i]));
        m_txtBoxes[size_t(i)]->setReadOnly(true);
        m_txtBoxes[size_t(i)]->setMaximumWidth(80);
        problems->addWidget(m_lblBoxes[size_t(i)], i, 0);
        problems->addWidget(m_txtBoxes[size_t(i)], i, 1);
    }
    m_fraProblems->hide();

    m_sideColumn = named(new QWidget, QStringLiteral("fraSide"));
    auto* side = new QVBoxLayout(m_sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_fraAutoFix);
    side->addWidget(m_fraFiles, 1);
    side->addWidget(m_fraConverted, 1);
    side->addWidget(m_fraProblems);
    // Takes up the spare height while the file lists are hidden, which keeps the visible boxes at
    // the top.
    side->addStretch();

    m_ucProcess = named(new UCThinking, QStringLiteral("UCProcess"));
    m_ucProcess->setThinkingCaption(QStringLiteral("Progress Information"));
    m_ucProcess->setTaskCaption(QStringLiteral("Task Caption:"));
    m_ucProcess->hide();
    // After a committed run this is what brings the return box back; runConversion shows it itself
    // only when the run did not commit.
    connect(m_ucProcess, &UCThinking::finished, this, [this] {
        m_ucProcess->hide();
        m_fraReturn->show();
    });

    m_fraReturn = named(new QGroupBox(QStringLiteral("Go To")), QStringLiteral("fraReturn"));
    auto* returnLayout = new QHBoxLayout(m_fraReturn);
    m_cmdMainMenu = named(new QPushButton(QStringLiteral("Main Menu")), QStringLiteral("cmdButtons_0"));
    returnLayout->addWidget(m_cmdMainMenu);

    // Runs after all four buttons exist, since cmdButtons would otherwise return null members. The
    // index is captured by value, so each button reports its own number to the shared handler.
    for (int index : {0, 51, 52, 53}) {
        QPushButton* button = cmdButtons(index);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    }

    auto* body = new QHBoxLayout;
    // Three parts to two between description and side column; when the side column is hidden the
    // description gets the whole width.
    body->addWidget(m_fraStepDescription, 3);
    body->addWidget(m_sideColumn, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_fraReturn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHeader);
    layout->addLayout(body, 1);
    layout->addWidget(m_ucProcess, 0, Qt::AlignHCenter);
    layout->addLayout(bottom);
}

// Puts the screen in its starting state: first description page, auto fixes visible and ticked,
// home county looked up. It sets the choices afresh each time, so ticks changed by the user are
// lost if it is called again.
void frmImportKwikLog::Form_Load()
{
    setWindowTitle(QStringLiteral("Import: ") + m_main.session().currentCall());
    showDescription(m_wizard.description());
    m_fraAutoFix->show();
    const KwikLogImport::HomeCounty home = KwikLogImport::FindHomeCounty(m_main.session());
    // Kept for runConversion, which passes it to the conversion. Zero means that no home county
    // was found.
    m_homeCountyId = home.countyId;
    // The second caption is null because it depends on the home county and is set after the loop.
    const char* captions[5] = {"Repair Book Date  By Using QSO Date If Call and County Match", nullptr,
                               "Set RST to '59' for SSB and '599' for CW when the RST is in Error or not entered.",
                               "Set to Appropriate Net Frequency based on Band and Mode for Bad Frequency Data.",
                               "Change Years of 2090 thru 2099 to 1990 thru 1999."};
    for (int i = 0; i < 5; ++i) {
        if (captions[i])
            m_ckbAutoFix[size_t(i)]->setText(QLatin1String(captions[i]));
        // Ticks the home county box as well; the branch below takes that tick away when there is
        // no county to set.
        m_ckbAutoFix[size_t(i)]->setChecked(true);
    }
    QCheckBox* home1 = m_ckbAutoFix[1];
    if (home.countyId == 0) {
        home1->setText(QStringLiteral("Sorry, your Home County is not in the County Hunter Database."));
        home1->setChecked(false);
        home1->setEnabled(false);
    } else {
        // With county "Lake" and state "IN" this reads: Set My County to 'Lake IN' if My Operation
        // is Not Mobile.
        home1->setText(QStringLiteral("Set My County to '") + home.county + QLatin1Char(' ') + home.state
                       + QStringLiteral("' if My Operation is Not Mobile"));
        // An earlier load may have disabled the box, so it is enabled explicitly.
        home1->setEnabled(true);
    }
    m_cmdRefresh->hide();
    m_fraReturn->setTitle(QStringLiteral("Return To:"));
}

void frmImportKwikLog::Form_Activate()
{
    m_colours->ApplyColor(this);
    m_main.setHelpCaption(QStringLiteral("This Screen - Import Kwiklog"));
}

// The step's name is also its file name: step "Intro" is read from "Intro.html" in the description
// folder. If the page can't be opened, the name itself becomes a heading, escaped because it is
// placed into HTML. The conversion reports its steps through here too.
void frmImportKwikLog::showDescription(const QString& step)
{
    QFile page(QDir(m_descriptionFolder).filePath(step + QStringLiteral(".html")));
    if (page.open(QIODevice::ReadOnly))
        m_rtbStepDescription->setHtml(QString::fromUtf8(page.readAll()));
    else
        m_rtbStepDescription->setHtml(QStringLiteral("<h3>") + step.toHtmlEscaped() + QStringLiteral("</h3>"));
}

// Each list is emptied first, so repeated calls don't double the entries. The state list beside
// them is not touched; only showStep fills that.
void frmImportKwikLog::refreshLists()
{
    m_filQsoFiles->clear();
    m_filQsoFiles->addItems(m_wizard.qsoFiles());
    m_filQsoFiles->clearSelection();
    m_filStateFiles->clear();
    m_filStateFiles->addItems(m_wizard.stateFiles());
}

// Expects the wizard to have moved on already, and changes only what differs from the page before.
// A step with an empty case therefore keeps the widgets as they were left.
void frmImportKwikLog::showStep()
{
    showDescription(m_wizard.description());
    switch (m_wizard.step()) {
    case KwikLogWizard::Step::Introduction:
        break;
    case KwikLogWizard::Step::FindDirectory:
        // Hidden boxes keep their ticks, and runConversion reads them later.
        m_fraAutoFix->hide();
        break;
    case KwikLogWizard::Step::AddOrDeleteQsoFiles:
        m_fraFiles->show();
        m_fraConverted->show();
        m_lstConvertedQso->clearSelection();
        m_lstStates->clear();
        m_lstStates->addItems(m_wizard.FillStateList());
        refreshLists();
        m_cmdProceed->show();
        m_cmdRefresh->show();
        break;
    case KwikLogWizard::Step::VerifyAll50States:
        break;
    }
}

// Only Proceed (51) gets past the first switch; the other buttons are finished there. The wizard
// then decides what Proceed leads to.
void frmImportKwikLog::cmdButtons_Click(int index)
{
    switch (index) {
    case 0:
        m_fraReturn->hide();
        m_main.openScreenOrNotice(QStringLiteral("frmMainMenu"));
        // Goes through closeEvent, so after a committed run this also ends the program.
        close();
        return;
    case 52:
        refreshLists();
        return;
    case 53:
        // The button's caption is the only record of which state the screen is in. The two methods
        // called here must keep setting exactly these words, or the toggle stops working.
        if (m_cmdExpand->text().compare(QLatin1String("Expand"), Qt::CaseInsensitive) == 0)
            ExpandStepDescription();
        else
            ReduceStepDescription();
        return;
    case 51:
        break;
    default:
        return;
    }
    // Proceed both advances the wizard and says what to do next, so it is called once per click.
    // Stay leaves the page as it is.
    switch (m_wizard.Proceed()) {
    case KwikLogWizard::Next::BackToMainMenu:
        m_main.openScreenOrNotice(QStringLiteral("frmMainMenu"));
        close();
        return;
    case KwikLogWizard::Next::Shown:
        showStep();
        return;
    case KwikLogWizard::Next::Stay:
        return;
    case KwikLogWizard::Next::Run:
        runConversion();
        return;
    }
}

void frmImportKwikLog::ExpandStepDescription()
{
    m_sideColumn->hide();
    m_cmdExpand->setText(QStringLiteral("Reduce"));
}

void frmImportKwikLog::ReduceStepDescription()
{
    m_sideColumn->show();
    m_cmdExpand->setText(QStringLiteral("Expand"));
}

// Needs ten values, in the order of kBoxIndex.
void frmImportKwikLog::showCounters(const KwikLogImport::Counters& counters)
{
    for (int i = 0; i < 10; ++i)
        m_txtBoxes[size_t(i)]->setText(QString::number(counters.values[size_t(i)]));
}

// Runs the whole conversion inside this call; progress reaches the screen through the callbacks
// set below. Every path has to come out through the clean-up after RunFolder, or the screen could
// no longer be closed.
void frmImportKwikLog::runConversion()
{
    Session& session = m_main.session();
    m_cmdRefresh->hide();
    m_cmdProceed->hide();
    m_fraReturn->hide();
    // Set before the other windows go, so that this screen can't be closed from here until the
    // flag is cleared.
    setProperty("blnImportingKwiklog", true);
    // While the run lasts this is the only window.
    for (QWidget* loaded : m_main.loadedScreens())
        if (loaded != this)
            UnloadScreen(loaded);
    // When this screen sits inside the main window, window() is that same window, and hiding it
    // would hide the progress panel too. Hence the comparison, here and when it is shown again.
    QWidget* mainWindow = m_main.mdiArea() ? m_main.mdiArea()->window() : nullptr;
    if (mainWindow && mainWindow != window())
        mainWindow->hide();

    m_fraFiles->hide();
    m_fraConverted->hide();
    m_fraProblems->show();
    for (QLineEdit* box : m_txtBoxes)
        box->setText(QStringLiteral("0"));
    m_ucProcess->show();
    setCursor(Qt::WaitCursor);

    KwikLogImport conversion(session, *m_ucProcess);
    KwikLogImport::AutoFix fix;
    fix.repairBookDates = m_ckbAutoFix[0]->isChecked();
    // The enabled check keeps the fix off when Form_Load found no home county, whatever the tick
    // says.
    fix.homeCounty = m_ckbAutoFix[1]->isChecked() && m_ckbAutoFix[1]->isEnabled();
    fix.reports = m_ckbAutoFix[2]->isChecked();
    fix.netFrequencies = m_ckbAutoFix[3]->isChecked();
    fix.yearFix = m_ckbAutoFix[4]->isChecked();
    conversion.setAutoFix(fix);
    conversion.setHomeCountyID(m_homeCountyId);
    conversion.setDeleteNewCalls(m_wizard.deleteNewCalls());
    // Both callbacks capture this screen. The conversion is local to this function, and closing is
    // refused while it runs.
    conversion.setStepShown([this](const QString& step) { showDescription(step); });
    conversion.setCountersChanged([this](const KwikLogImport::Counters& c) { showCounters(c); });
    const KwikLogImport::Result result = conversion.RunFolder(m_wizard.folder());
    // From here on closeEvent knows whether closing the screen must also end the program.
    m_committed = result.outcome == KwikLogImport::Done;

    unsetCursor();
    setProperty("blnImportingKwiklog", false);
    m_ucProcess->StopTimer();
    if (m_committed) {
        // This hides the side column and with it the problem counters; the button, now "Reduce",
        // brings them back.
        ExpandStepDescription();
        m_ucProcess->reportFinished();
    } else {
        // Nothing changed but the staging table: the program goes on as before.
        m_ucProcess->hide();
        m_fraReturn->show();
        if (mainWindow && mainWindow != window())
            mainWindow->show();
    }
}

// Refuses while a run is under way. Otherwise the close is accepted first, and the program is
// ended only if the run committed.
void frmImportKwikLog::closeEvent(QCloseEvent* event)
{
    if (property("blnImportingKwiklog").toBool()) {
        event->ignore();
        return;
    }
    event->accept();
    // The log is replaced: the program ends as after any sign-in that changed the log under it.
    if (m_committed && m_endProgram)
        m_endProgram();
}

// Watches the four buttons gain focus to mark the default one by its caption. The event is always
// passed on, so the button still handles its focus itself.
bool frmImportKwikLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* button = qobject_cast<QPushButton*>(watched))
            MarkDefaultButton(this, button->text(), m_main.session().userSettings());
    return QWidget::eventFilter(watched, event);
}
