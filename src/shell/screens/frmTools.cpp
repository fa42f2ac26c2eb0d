// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/frmTools.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/CommonLookups.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/MasterFileCheck.h"
#include "directory/UpdateFromMaster.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "books/screens/frmRecalculatedBooks.h"
#include "shell/BackupCompact.h"
#include "shell/BookRecalculationSelection.h"
#include "shell/Downloads.h"
#include "shell/InstalledVersion.h"
#include "shell/MasterUpdateReload.h"
#include "shell/NewUserInstallation.h"
#include "shell/VersionCheck.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"
#include "widgets/clsTooltips.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmSplash.h"
#include "platform/screens/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString BackupFirst = QStringLiteral("You Must Backup and Compact the Databases first");
const QString UpdateFrameCaption = QStringLiteral("Update 'County Hunters - Common' From CountyHuntersMaster");
// Form_Activate tests for this file and leaves the third download option greyed when it does not
// exist.
const QString MapProgram = QStringLiteral("c:\\Program Files\\ZELOR Vurida Map\\ZELOR Vurida Map.exe");
// Indexed like the radio buttons and OptionKinds. Each caption ends in a blank because
// ShowDownloadFrame appends the latest version to it; index 1, the master, is the one that gets a
// version there.
const QString OptionCaptions[] = {QStringLiteral("Download ZELOR Vurida Version: "),
                                  QStringLiteral("Download CountyHuntersMaster Version: "),
                                  QStringLiteral("Download ZELOR Vurida Map Version: ")};
// The kind handed to runDownload for each radio button. Entry i also belongs to row i + 1 of the
// version grid, since row 0 holds the headings; the order here, in OptionCaptions and in
// BuildVersionGrid has to stay the same.
const QString OptionKinds[] = {QStringLiteral("ZELOR Vurida"), QStringLiteral("Master"), QStringLiteral("Map")};
// Used for the timer's initial interval and again as the polling interval while the sign-in screen
// is still visible. The steps themselves follow each other after NewUserStepMs.
constexpr int NewUserFirstTickMs = 100;
constexpr int NewUserStepMs = 10;
// Each tick flips between the plain and the red state, so a full flash cycle takes two ticks, 2000
// ms.
constexpr int FlashIntervalMs = 1000;

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption = {})
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QColor backColour(const clsSettings& settings)
{
    return ColorApplier::ToQColor(settings.InputBoxBackColor());
}

} // namespace

// Builds the whole screen in a fixed order. buildHeader makes m_fraDisplay, the parent of the tool
// frames; buildToolFrames makes those frames without placing them; buildFunctionFrames lays them
// out. Form_Load comes last because it looks buttons up by name and hides widgets that must exist
// by then. The timers are set up here but not started.
frmTools::frmTools(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_colours(new ColorApplier(main.session().userSettings(), this))
    , m_inet(new HttpClient(nullptr, this))
    , m_backup(std::make_unique<BackupCompact>(main.session()))
    , m_tmrShowNewUser(new QTimer(this))
    , m_tmrFlashUpdateDownload(new QTimer(this))
{
    setObjectName(QStringLiteral("frmTools"));
    setWindowTitle(QStringLiteral("Tools"));
    buildHeader();
    buildToolFrames();
    buildFunctionFrames();

    m_tmrShowNewUser->setObjectName(QStringLiteral("tmrShowNewUser"));
    // The tick handler starts the timer again itself when there is more to do, so a step that runs
    // for a long time is never overtaken by the next tick.
    m_tmrShowNewUser->setSingleShot(true);
    m_tmrShowNewUser->setInterval(NewUserFirstTickMs);
    connect(m_tmrShowNewUser, &QTimer::timeout, this, &frmTools::tmrShowNewUser_Timer);
    m_tmrFlashUpdateDownload->setObjectName(QStringLiteral("tmrFlashUpdateDownload"));
    connect(m_tmrFlashUpdateDownload, &QTimer::timeout, this, &frmTools::tmrFlashUpdateDownload_Timer);
    // The progress panel is made in buildToolFrames, so this connection cannot move above that
    // call.
    connect(m_ucRecalculateBooks, &UCThinking::cancelClicked, this, &frmTools::ucRecalculateBooks_Cancel);

    Form_Load();
}

// Defaulted here, where BackupCompact and NewUserInstallation are complete types, as a unique_ptr
// needs when it deletes its object.
frmTools::~frmTools() = default;

Session& frmTools::session() const
{
    return m_main.session();
}

// Makes a button named after its array and index, such as "cmdButtons_10", and routes its click by
// the array name: "cmdButtons" goes to cmdButtons_Click, any other name to the backup frame's
// handler. The two arrays reuse the same numbers, so 0 means the main menu in one and OK in the
// other; the name keeps them apart.
QPushButton* frmTools::addButton(QWidget* parent, int index, const QString& caption, const QString& arrayName)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(arrayName + QLatin1Char('_') + QString::number(index));
    b->setProperty("Index", index);
    if (arrayName == QLatin1String("cmdButtons"))
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    else
        connect(b, &QPushButton::clicked, this, [this, index] { cmdButtonsCompactDatabase_Click(index); });
    return b;
}

// Finds a button by the name addButton gave it, at any depth below the screen. The result is null
// for an index that has no button, and callers use it unchecked, so pass an index that was built
// and call this after the build methods.
QPushButton* frmTools::button(int index) const
{
    return findChild<QPushButton*>(QStringLiteral("cmdButtons_") + QString::number(index));
}

// Has to run before the other build methods, which use m_fraDisplay as a parent. The header keeps
// its natural height and the display area takes the rest through its stretch of 1.
void frmTools::buildHeader()
{
    m_fraHeader = new QWidget(this);
    m_fraHeader->setObjectName(QStringLiteral("fraHeader"));
    m_lblScreenName = label(m_fraHeader, QStringLiteral("lblScreenName"), QStringLiteral("Tools"));
    m_lblCall = label(m_fraHeader, QStringLiteral("lblCall"));
    QFont big = m_lblScreenName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_lblScreenName->setFont(big);
    m_lblCall->setFont(big);
    auto* header = new QVBoxLayout(m_fraHeader);
    header->addWidget(m_lblScreenName, 0, Qt::AlignHCenter);
    header->addWidget(m_lblCall, 0, Qt::AlignHCenter);

    m_fraDisplay = new QWidget(this);
    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_fraHeader, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_fraDisplay, 1);
}

// Creates the tool frames and their contents as children of m_fraDisplay. The frames get no place
// on the screen here; buildFunctionFrames adds them to the layout. The button numbers chosen here
// are the case labels of cmdButtons_Click, so the two must change together.
void frmTools::buildToolFrames()
{
    // Book selection for a rebuild.
    m_fraRecalculateBook = groupBox(m_fraDisplay, QStringLiteral("fraRecalculateBook"), QStringLiteral("Recalculate Books"));
    buildRecalculateFrame();

    // Downloads with the version grid.
    m_fraDownLoad = groupBox(m_fraDisplay, QStringLiteral("fraDownLoad"), QString());
    // One heading row plus a row for each of the three downloads. The table's own headers are
    // hidden because row 0 carries the headings; BuildVersionGrid fills the cells.
    m_msgVersionNumbers = new QTableWidget(4, 3, m_fraDownLoad);
    m_msgVersionNumbers->setObjectName(QStringLiteral("msgVersionNumbers"));
    m_msgVersionNumbers->horizontalHeader()->hide();
    m_msgVersionNumbers->verticalHeader()->hide();
    m_msgVersionNumbers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_msgVersionNumbers->setSelectionMode(QAbstractItemView::NoSelection);
    m_msgVersionNumbers->setFocusPolicy(Qt::NoFocus);
    m_msgVersionNumbers->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_msgVersionNumbers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_msgVersionNumbers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_optDownloadGroup = new QButtonGroup(this);
    auto* download = new QVBoxLayout(m_fraDownLoad);
    download->addWidget(m_msgVersionNumbers, 0, Qt::AlignHCenter);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(OptionCaptions[i], m_fraDownLoad);
        option->setObjectName(QStringLiteral("optDownload_") + QString::number(i));
        // The flash timer colours the option through its palette's Window role, which is painted
        // behind the button only when the background is filled automatically.
        option->setAutoFillBackground(true);
        m_optDownloadGroup->addButton(option, i);
        // clicked is not emitted by setChecked, so the flash timer, which checks options from
        // code, has to call optDownload_Click itself.
        connect(option, &QRadioButton::clicked, this, [this, i] { optDownload_Click(i); });
        m_optDownload << option;
        download->addWidget(option);
    }
    m_fraDownloadButtons = new QWidget(m_fraDownLoad);
    m_fraDownloadButtons->setObjectName(QStringLiteral("fraDownloadButtons"));
    auto* downloadButtons = new QHBoxLayout(m_fraDownloadButtons);
    downloadButtons->addWidget(addButton(m_fraDownloadButtons, 50, QStringLiteral("OK")));
    downloadButtons->addWidget(addButton(m_fraDownloadButtons, 51, QStringLiteral("Help")));
    downloadButtons->addWidget(addButton(m_fraDownloadButtons, 52, QStringLiteral("Cancel")));
    download->addWidget(m_fraDownloadButtons, 0, Qt::AlignHCenter);

    // Update From Master: the master's tables, all of them chosen, which the user sees but
    // does not change.
    m_fraUpdateFromMaster = groupBox(m_fraDisplay, QStringLiteral("fraUpdateFromMaster"), QStringLiteral("Update From Master"));
    m_fraSelectTable = groupBox(m_fraUpdateFromMaster, QStringLiteral("fraSelectTable"), QStringLiteral("Tables to be Updated"));
    m_lstTables = new QListWidget(m_fraSelectTable);
    m_lstTables->setObjectName(QStringLiteral("lstTables"));
    // Items stand in name order, not in the order they were added. runUpdateFromMaster therefore
    // matches tables by the item's text and not by position.
    m_lstTables->setSortingEnabled(true);
    m_lstTables->setFlow(QListView::TopToBottom);
    m_lstTables->setWrapping(true);
    m_lstTables->setResizeMode(QListView::Adjust);
    m_lstTables->setMinimumSize(600, 220);
    m_lstTables->setEnabled(false);
    m_fraUpdateButtons = new QWidget(m_fraSelectTable);
    m_fraUpdateButtons->setObjectName(QStringLiteral("fraUpdateButtons"));
    auto* updateButtons = new QHBoxLayout(m_fraUpdateButtons);
    updateButtons->addWidget(addButton(m_fraUpdateButtons, 40, QStringLiteral("OK")));
    updateButtons->addWidget(addButton(m_fraUpdateButtons, 41, QStringLiteral("Help")));
    updateButtons->addWidget(addButton(m_fraUpdateButtons, 42, QStringLiteral("Cancel")));
    auto* select = new QVBoxLayout(m_fraSelectTable);
    select->addWidget(m_lstTables);
    select->addWidget(m_fraUpdateButtons, 0, Qt::AlignHCenter);
    auto* update = new QVBoxLayout(m_fraUpdateFromMaster);
    update->addWidget(m_fraSelectTable, 0, Qt::AlignHCenter);

    // Backup and compact: the backups there are, one list per database.
    m_fraCompactDatabase = groupBox(m_fraDisplay, QStringLiteral("fraCompactDatabase"), QStringLiteral("Backup && Compact Database"));
    m_lblCommon = label(m_fraCompactDatabase, QStringLiteral("lblCommon"), QStringLiteral("County Hunter - Common Backups"));
    m_lblCountyHunter = label(m_fraCompactDatabase, QStringLiteral("lblCountyHunter"));
    m_lblCountyHunterTM = label(m_fraCompactDatabase, QStringLiteral("lblCountyHunterTM"));
    m_lblCommonNote = label(m_fraCompactDatabase, QStringLiteral("lblCommonNote"));
    m_lblUserNote = label(m_fraCompactDatabase, QStringLiteral("lblUserNote"));
    m_lblUserNoteTM = label(m_fraCompactDatabase, QStringLiteral("lblUserNoteTM"));
    auto* backupGrid = new QGridLayout;
    // Both lists run in the column order of m_lstBoxes: 0 for the common database, 1 for the
    // user's, 2 for the team mate's. DisplayBackups relies on the same numbers.
    const QList<QLabel*> headings{m_lblCommon, m_lblCountyHunter, m_lblCountyHunterTM};
    const QList<QLabel*> notes{m_lblCommonNote, m_lblUserNote, m_lblUserNoteTM};
    for (int i = 0; i < 3; ++i) {
        auto* list = new QListWidget(m_fraCompactDatabase);
        list->setObjectName(QStringLiteral("lstBoxes_") + QString::number(i));
        list->setMinimumSize(260, 160);
        m_lstBoxes << list;
        backupGrid->addWidget(headings[i], 0, i);
        backupGrid->addWidget(list, 1, i);
        backupGrid->addWidget(notes[i], 2, i);
    }
    m_fraCompactDatabaseButtons = new QWidget(m_fraCompactDatabase);
    m_fraCompactDatabaseButtons->setObjectName(QStringLiteral("fraCompactDatabaseButtons"));
    auto* backupButtons = new QHBoxLayout(m_fraCompactDatabaseButtons);
    // The position is the button's index, which ShowBackupButtons and
    // cmdButtonsCompactDatabase_Click both use: 0 OK, 1 Help, 2 Hide, 3 Cancel.
    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Help"), QStringLiteral("Hide"), QStringLiteral("Cancel")};
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = addButton(m_fraCompactDatabaseButtons, i, captions[i], QStringLiteral("cmdButtonsCompactDatabase"));
        m_cmdButtonsCompactDatabase << b;
        backupButtons->addWidget(b);
    }
    auto* backup = new QVBoxLayout(m_fraCompactDatabase);
    backup->addLayout(backupGrid);
    backup->addWidget(m_fraCompactDatabaseButtons, 0, Qt::AlignHCenter);

    m_ucRecalculateBooks = new UCThinking(m_fraDisplay);
    m_ucRecalculateBooks->setObjectName(QStringLiteral("ucRecalculateBooks"));
    m_ucRecalculateBooks->setThinkingCaption(QStringLiteral("Progress Information"));
    m_ucRecalculateBooks->setTaskCaption(QStringLiteral("Task Caption:"));
    m_lblLoadingNeedStatus = new QListWidget(m_fraDisplay);
    m_lblLoadingNeedStatus->setObjectName(QStringLiteral("lblLoadingNeedStatus"));
    m_lblLoadingNeedStatus->setMaximumHeight(160);
}

// Adds the function and "Go To" frames and then lays out everything in m_fraDisplay. It must
// follow buildToolFrames, both because it places the frames made there and because its loop over
// the buttons reaches just those that exist when it runs.
void frmTools::buildFunctionFrames()
{
    m_fraFunction = groupBox(m_fraDisplay, QStringLiteral("fraFunction"), QStringLiteral("Recalculate"));
    m_fraOtherFunction = groupBox(m_fraFunction, QStringLiteral("fraOtherFunction"), QStringLiteral("Update"));
    auto* other = new QVBoxLayout(m_fraOtherFunction);
    other->addWidget(addButton(m_fraOtherFunction, 12, QStringLiteral("Backup && Compact Database")));
    other->addWidget(addButton(m_fraOtherFunction, 13, QStringLiteral("Download Updates")));
    other->addWidget(addButton(m_fraOtherFunction, 14, QStringLiteral("   Update From Master")));
    auto* function = new QHBoxLayout(m_fraFunction);
    function->addWidget(addButton(m_fraFunction, 10, QStringLiteral("Recalculate Book")), 0, Qt::AlignTop);
    // The "Update" frame keeps clear of the button, its title readable.
    function->addSpacing(2 * m_fraFunction->fontMetrics().height());
    function->addWidget(m_fraOtherFunction);

    m_fraReturn = groupBox(m_fraDisplay, QStringLiteral("fraReturn"), QStringLiteral("Go To"));
    auto* goTo = new QVBoxLayout(m_fraReturn);
    goTo->addWidget(addButton(m_fraReturn, 0, QStringLiteral("Main Menu")));

    // Gives the buttons a common minimum of 110 pixels without cutting long captions: a size hint
    // of 90 becomes 110, a hint of 180 stays 180.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setMinimumWidth(qMax(b->sizeHint().width(), 110));

    // The tool frames stand in the middle, the progress panel and need list below them, the
    // function frame bottom left and "Go To" bottom right.
    auto* middle = new QVBoxLayout;
    // The book selection takes the height there is, for its list and grids.
    middle->addWidget(m_fraRecalculateBook, 10);
    for (QWidget* frame : {static_cast<QWidget*>(m_fraUpdateFromMaster), static_cast<QWidget*>(m_fraCompactDatabase),
                           static_cast<QWidget*>(m_fraDownLoad)})
        middle->addWidget(frame, 0, Qt::AlignHCenter | Qt::AlignTop);
    middle->addWidget(m_lblLoadingNeedStatus, 0, Qt::AlignHCenter);
    middle->addStretch(1);
    middle->addWidget(m_ucRecalculateBooks, 0, Qt::AlignHCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_fraReturn, 0, Qt::AlignRight | Qt::AlignBottom);
    auto* display = new QVBoxLayout(m_fraDisplay);
    display->addLayout(middle, 1);
    display->addLayout(bottom);
    // Frames keep their place while hidden, so the buttons never jump.
    for (QWidget* w : {static_cast<QWidget*>(m_fraFunction), static_cast<QWidget*>(m_fraReturn)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
}

// Runs a handler and turns a std::exception into an error report under the given module name, so
// that it does not travel on into Qt's event loop. Afterwards the progress panel is hidden and
// both button frames are back, so the user can go on from here. Exceptions of other types pass
// through.
void frmTools::guarded(const QString& where, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        clsErrorHandler& reporter = session().errorHandler();
        reporter.setModuleName(where);
        reporter.setCurrentError(error);
        reporter.ReportCodeError();
        // A throw skips the line that clears this flag after a run. Left set, it would make
        // closeEvent refuse to close the screen and Form_Activate and OpenInMode return at once.
        m_running = false;
        m_ucRecalculateBooks->StopTimer();
        m_ucRecalculateBooks->hide();
        ShowFrames(true, true);
    }
}

// Sets the state of a screen that has not been activated yet: tool frames, progress panel and team
// mate column hidden, download and master update greyed. Those two buttons are released later, by
// the backup frame's handlers or by the new-user steps.
void frmTools::Form_Load()
{
    if (auto* item = m_main.findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        item->setText(QStringLiteral("This Screen - Tools"));
    ShowToolFrames(false, false, false, false);
    m_ucRecalculateBooks->hide();
    m_lblCountyHunterTM->hide();
    m_lstBoxes[2]->hide();
    m_lblUserNoteTM->hide();
    m_lblLoadingNeedStatus->hide();
    setNewUserSteps();
    button(14)->setEnabled(false);
    button(13)->setEnabled(false);
    // "Recalculate Book" stays available however the screen was opened: without a backup it
    // says that one is needed first, as the menu's item does.
    m_optDownload[2]->setEnabled(false);
    m_fraOtherFunction->show();
    m_backupFlag = false;
}

// Gives NewUserInstallation the actions it needs from this screen, as callbacks. They run inside
// RunStep, which tmrShowNewUser_Timer calls. They capture this, which holds because the screen
// owns m_newUser.
void frmTools::setNewUserSteps()
{
    NewUserInstallation::Hooks hooks;
    hooks.downloadMaster = [this] {
        m_intProcess = ProcessDownload;
        m_strFileToBeDownloaded = QStringLiteral("Master");
        m_checkpoint = QStringLiteral("Download ");
        m_blnDownloadCanceled = false;
        // The installation gets true for a completed download alone; a canceled and a failed one
        // both come back as false.
        return runDownload(QStringLiteral("Master"));
    };
    hooks.updateFromMaster = [this] {
        // A fresh installation has nothing to back up.
        m_backupFlag = true;
        button(13)->setEnabled(true);
        button(10)->setEnabled(true);
        // Walks the same path as the user's two clicks: 14 checks the master files and fills the
        // table list, 40 updates the tables checked in that list. The order matters, as 40 reads
        // what 14 has filled in.
        cmdButtons_Click(14);
        cmdButtons_Click(40);
    };
    hooks.releaseDirectoryAndNeeds = [this] {
        // Empties the session's directory slot and then lets pending events run before the next
        // step goes on.
        session().directorySlot().reset();
        QCoreApplication::processEvents();
    };
    hooks.endProgram = [this] { m_main.QuitLogger(); };
    m_newUser = std::make_unique<NewUserInstallation>(session(), std::move(hooks));
}

// Resets the screen for the current call each time it is activated. During a run it does nothing,
// since the reset would hide the progress panel and the frames of the work in hand. A normal call
// gets the buttons; the template call gets neither frame and has the new-user timer started
// instead.
void frmTools::Form_Activate()
{
    if (m_running)
        return;
    m_colours->ApplyColor(this);
    if (auto* item = m_main.findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        item->setText(QStringLiteral("This Screen - Tools"));
    ShowToolFrames(false, false, false, false);
    m_lblCall->setText(session().currentCall());
    // Remembered for tmrShowNewUser_Timer, which goes on with the installation steps only if the
    // screen was activated for the template call.
    m_activatedCall = session().currentCall();
    if (!session().isTemplateCall()) {
        m_lblScreenName->setText(QStringLiteral("Tools"));
        ShowFrames(true, true);
    } else {
        m_lblScreenName->setText(QStringLiteral("New User Installation"));
        ShowFrames(false, false);
        m_tmrShowNewUser->start(NewUserStepMs);
    }
    m_lblLoadingNeedStatus->hide();
    m_optDownload[2]->setEnabled(QFileInfo::exists(MapProgram));
    m_ucRecalculateBooks->hide();
    m_tmrFlashUpdateDownload->stop();
    m_fraDisplay->show();
}

// Starts one of the tools directly, without its button. "Recalculate" thus opens the book
// selection without the backup test that button 10 makes. A mode that is not listed shows the two
// button frames, so the screen is never left without a way on.
void frmTools::OpenInMode(const QString& mode)
{
    if (m_running)
        return; // one process at a time
    ShowFrames(false, false);
    if (mode == QLatin1String("Backup")) {
        guarded(QStringLiteral("Compact Database"), [this] { openBackupFrame(); });
    } else if (mode == QLatin1String("Download Master")) {
        guarded(QStringLiteral("DownloadFile"), [this] {
            m_strFileToBeDownloaded = QString::fromLatin1(Session::MasterFileName);
            m_intProcess = ProcessDownload;
            m_blnDownloadCanceled = false;
            m_checkpoint = QStringLiteral("Download ");
            runDownload(m_strFileToBeDownloaded);
            button(14)->setEnabled(true);
        });
    } else if (mode == QLatin1String("Recalculate")) {
        guarded(QStringLiteral("frmTools"), [this] { openRecalculation(); });
    } else {
        ShowFrames(true, true);
    }
}

// The event loop is run so that the change is painted before a caller starts long work. Other
// events are handled during that call too, so a caller should have its state in order before
// coming here.
void frmTools::ShowFrames(bool goTo, bool function)
{
    m_fraReturn->setVisible(goTo);
    m_fraFunction->setVisible(function);
    QCoreApplication::processEvents();
}

// Sets all four frames in one go, so that showing one also hides the one before it. The callers
// here pass at most one true; the argument order is update, recalculation, backup, download.
void frmTools::ShowToolFrames(bool updateFromMaster, bool recalculation, bool backup, bool download)
{
    m_fraUpdateFromMaster->setVisible(updateFromMaster);
    m_fraRecalculateBook->setVisible(recalculation);
    m_fraCompactDatabase->setVisible(backup);
    m_fraDownLoad->setVisible(download);
}

// The panel is raised so that no sibling widget covers it while a run reports its progress.
void frmTools::PositionUserControl()
{
    m_ucRecalculateBooks->show();
    m_ucRecalculateBooks->raise();
}

// Hides m_fraSelectTable separately. A child hidden this way stays hidden when its parent frame is
// shown again, which is why updateFromMasterClicked and runDownload show it explicitly.
void frmTools::backToToolButtons()
{
    ShowToolFrames(false, false, false, false);
    ShowFrames(true, true);
    m_fraSelectTable->hide();
}

void frmTools::mustBackupFirst()
{
    session().prompt().tell(session().appTitle(), BackupFirst);
}

// Help goes through the main window's menu item, whose text Form_Load and Form_Activate set to
// this screen. Without that item nothing happens.
void frmTools::showHelp()
{
    if (auto* item = m_main.findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        item->trigger();
}

// Handles the "cmdButtons" array by number: 0 returns to the main menu, 10 to 14 are the
// functions, 30 to 36 the book selection, 40 to 42 the update frame and 50 to 52 the download
// frame. Everything runs inside guarded, so an exception from any tool ends in the same report and
// reset.
void frmTools::cmdButtons_Click(int index)
{
    // Cleared on each click so that ucRecalculateBooks_Finished cannot act on the process of an
    // earlier one. Handlers that start a process set their own value afterwards.
    m_intProcess = ProcessNone;
    guarded(QStringLiteral("frmTools"), [this, index] {
        switch (index) {
        case 0:
            m_main.openScreenOrNotice(QStringLiteral("frmMainMenu"));
            break;
        case 10:
            if (!m_backupFlag)
                mustBackupFirst();
            else
                openRecalculation();
            break;
        case 12:
            openBackupFrame();
            break;
        case 13: {
            m_fraFunction->hide();
            m_intProcess = ProcessDownload;
            {
                // The inner block ends the wait cursor before the download starts, which shows its
                // own in runDownload.
                WaitCursor wait;
                ShowDownloadFrame();
            }
            // This button starts the master download at once, without waiting for the frame's OK.
            // ShowDownloadFrame has to come first, because it cancels whatever transfer is still
            // open and would otherwise stop this one.
            m_strFileToBeDownloaded = QString::fromLatin1(Session::MasterFileName);
            m_checkpoint = QStringLiteral("Download ");
            m_blnDownloadCanceled = false;
            runDownload(m_strFileToBeDownloaded);
            break;
        }
        case 14:
            updateFromMasterClicked();
            break;
        case 40:
            runUpdateFromMaster();
            break;
        case 41:
        case 51:
            showHelp();
            break;
        case 42:
        case 52:
            backToToolButtons();
            break;
        case 50:
            downloadFrameOk();
            break;
        case 30:
            recalculateBooks();
            break;
        case 31:
            showHelp();
            break;
        case 32:
            backToToolButtons();
            break;
        case 33:
        case 34:
        case 35:
            selectBooks(index);
            break;
        case 36:
            deselectAllBooks();
            break;
        default:
            ShowNotAvailableMessage(session());
            break;
        }
    });
}

// ---- Backup and compact

void frmTools::ShowBackupButtons(bool ok, bool help, bool hide, bool cancel)
{
    m_cmdButtonsCompactDatabase[0]->setVisible(ok);
    m_cmdButtonsCompactDatabase[1]->setVisible(help);
    m_cmdButtonsCompactDatabase[2]->setVisible(hide);
    m_cmdButtonsCompactDatabase[3]->setVisible(cancel);
}

// Opens the backup frame whether or not a backup is possible at the moment. When lockFileNotice
// returns a text, the user is told, OK is hidden so that no backup can be started, and the update
// button and m_backupFlag are taken back. The existing backups are listed in both cases.
void frmTools::openBackupFrame()
{
    const clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
    // Comes before the other calls on m_backup, because DisplayBackups asks it whether there is a
    // team mate and takes that column's heading, names and note from it.
    m_backup->setTeamMate(own.TeamMateCall(), own.TeamMateID());
    const QString notice = m_backup->lockFileNotice();
    if (!notice.isEmpty()) {
        session().prompt().tell(session().appTitle(), notice);
        ShowBackupButtons(false, true, true, true);
        button(14)->setEnabled(false);
        m_backupFlag = false;
    } else {
        button(14)->setEnabled(true);
        ShowBackupButtons(true, true, true, true);
    }
    ShowToolFrames(false, false, true, false);
    ShowFrames(false, false);
    DisplayBackups();
}

void frmTools::DisplayBackups()
{
    // Refills a list, scrolls its last entry into view and leaves nothing selected. With three
    // names the view goes to item 2; with none the scroll is skipped, as there is no item to
    // scroll to.
    const auto fill = [](QListWidget* list, const QStringList& names) {
        list->clear();
        list->addItems(names);
        if (list->count() > 0)
            list->scrollToItem(list->item(list->count() - 1));
        list->clearSelection();
        list->setCurrentRow(-1);
    };
    m_lblCountyHunter->setText(m_backup->userHeading());
    fill(m_lstBoxes[0], m_backup->commonBackups());
    m_lblCommonNote->setText(m_backup->commonNote());
    fill(m_lstBoxes[1], m_backup->userBackups());
    m_lblUserNote->setText(m_backup->userNote());
    m_lstBoxes[1]->show();
    // One flag governs heading, list and note of the third column. They are filled only for a team
    // mate but shown or hidden each time, so a column from an earlier visit does not stay behind.
    const bool teamMate = m_backup->hasTeamMate();
    if (teamMate) {
        m_lblCountyHunterTM->setText(m_backup->teamMateHeading());
        fill(m_lstBoxes[2], m_backup->teamMateBackups());
        m_lblUserNoteTM->setText(m_backup->teamMateNote());
    }
    m_lblCountyHunterTM->setVisible(teamMate);
    m_lstBoxes[2]->setVisible(teamMate);
    m_lblUserNoteTM->setVisible(teamMate);
    m_fraCompactDatabase->show();
    m_fraCompactDatabaseButtons->show();
}

// Help is answered directly; the other buttons run under guarded. The return after a failed backup
// leaves the lambda only, and it skips the lines at the end that release the download and
// recalculation buttons.
void frmTools::cmdButtonsCompactDatabase_Click(int index)
{
    if (index == 1) {
        showHelp();
        return;
    }
    guarded(QStringLiteral("Compact Database"), [this, index] {
        if (index == 0) {
            // No button of the frame is left to press while the backup runs, so it cannot be
            // started twice.
            ShowBackupButtons(false, false, false, false);
            bool done = false;
            {
                WaitCursor wait;
                done = m_backup->run();
            }
            // The lists are read again even when the run failed, so they show the backups that
            // exist now.
            DisplayBackups();
            m_backupFlag = done;
            if (!done) {
                ShowBackupButtons(false, true, true, false);
                return;
            }
            session().prompt().tell(session().appTitle(), m_backup->confirmation(), Prompt::Icon::Information);
        } else {
            ShowToolFrames(false, false, false, false);
            ShowFrames(true, true);
            m_backupFlag = true;
        }
        button(13)->setEnabled(true);
        button(10)->setEnabled(true);
        ShowBackupButtons(false, true, true, false);
    });
}

// ---- Update From Master

bool frmTools::LoadTableListBox()
{
    WaitCursor wait;
    // The list tells the user itself when the master is missing or cannot be read.
    const QList<MasterTableEntry> entries = UpdateFromMaster::TablesToOffer(session());
    // Without the master file the list keeps its former contents, and false tells
    // updateFromMasterClicked not to open the frame.
    if (!QFileInfo::exists(session().masterPath()))
        return false;
    // The list is hidden while it is refilled, which spares a repaint for every item added.
    m_lstTables->hide();
    m_lstTables->clear();
    for (const MasterTableEntry& entry : entries) {
        // Passing the list to the constructor inserts the item and makes the list its owner, so no
        // separate add or delete is needed.
        auto* item = new QListWidgetItem(entry.name, m_lstTables);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(entry.selected ? Qt::Checked : Qt::Unchecked);
    }
    m_lstTables->setCurrentRow(-1);
    m_lstTables->show();
    return true;
}

// Opens the table list after three tests in turn: a backup has been noted, the master files check
// lets the update proceed, and the list could be loaded. If one of them fails the frames stay as
// they were. The update itself starts with the frame's OK button, number 40.
void frmTools::updateFromMasterClicked()
{
    if (!m_backupFlag) {
        mustBackupFirst();
        return;
    }
    m_intProcess = ProcessUpdate;
    // ucRecalculateBooks_Finished looks for "Master" in this name. Empty, it sends a finished
    // update back to the tool buttons instead of to the download frame.
    m_strFileToBeDownloaded.clear();
    PromptMasterRenameNotice notice(session());
    MasterFileCheckState state;
    if (!CheckMasterFiles(session(), notice, &state) || !state.proceed)
        return;
    m_fraUpdateFromMaster->setTitle(UpdateFrameCaption);
    if (!LoadTableListBox())
        return;
    ShowToolFrames(true, false, false, false);
    ShowFrames(false, false);
    m_fraSelectTable->show();
    m_fraUpdateButtons->show();
    m_fraUpdateFromMaster->show();
}

// Updates the checked tables while the progress panel shows the work, then marks what is left in
// the list and hands over to ucRecalculateBooks_Finished. If no table is checked it returns before
// the running flag is set and before any frame changes.
void frmTools::runUpdateFromMaster()
{
    m_intProcess = ProcessUpdate;
    session().prompt().tell(session().appTitle(), QStringLiteral("If you experience errors in the update process, try the update again."),
                            Prompt::Icon::Information);
    // Used as the start of the message in ucRecalculateBooks_Cancel, where " - Canceled" is added
    // to it.
    m_checkpoint = QStringLiteral("Update files ");
    QList<MasterTableEntry> tables;
    for (int i = 0; i < m_lstTables->count(); ++i) {
        if (m_lstTables->item(i)->checkState() == Qt::Checked)
            tables.append({m_lstTables->item(i)->text(), true});
    }
    if (tables.isEmpty()) {
        session().prompt().tell(session().appTitle(), QStringLiteral("No tables were selected! No table updates were performed."));
        m_fraSelectTable->show();
        return;
    }
    ShowFrames(false, false);
    m_fraUpdateButtons->hide();
    PositionUserControl();
    m_lstTables->setEnabled(false);
    // Read by ucRecalculateBooks_Finished, which calls reloadNeeds when this is set and the call
    // is not the template call.
    m_reloadNeeds = true;
    // Set for exactly as long as the update runs. Events can still arrive meanwhile, and the flag
    // keeps Form_Activate, OpenInMode and closeEvent from changing or closing the screen under it.
    m_running = true;
    {
        WaitCursor wait;
        UpdateFromMaster update(session(), *m_ucRecalculateBooks);
        update.setReloadHook(ReloadAfterMasterUpdate);
        update.run(tables);
    }
    m_running = false;
    // The list shows what is left to do after a cancel.
    for (int i = 0; i < m_lstTables->count(); ++i) {
        QListWidgetItem* item = m_lstTables->item(i);
        bool left = false;
        for (const MasterTableEntry& entry : std::as_const(tables))
            left = left || (entry.name == item->text() && entry.selected);
        item->setCheckState(left ? Qt::Checked : Qt::Unchecked);
    }
    session().prompt().tell(session().appTitle(), QStringLiteral("Reloading County Hunters"));
    m_fraSelectTable->hide();
    m_fraDownLoad->hide();
    ucRecalculateBooks_Finished();
}

// ---- Downloads

void frmTools::ShowDownloadFrame()
{
    // Ends a transfer that may still be open before the frame is set up again.
    m_inet->Cancel();
    ShowFrames(false, false);
    // The order is fixed: FillVersionGrid writes into cells through item(), which is null until
    // BuildVersionGrid has created them.
    BuildVersionGrid();
    FillVersionGrid();
    QString latest[3];
    // Only the master's latest version is looked up here. The other two entries stay empty, so
    // their captions end after the colon.
    latest[1] = m_main.latestMasterVersion();
    for (int i = 0; i < 3; ++i)
        m_optDownload[i]->setText(OptionCaptions[i] + latest[i]);
    ShowToolFrames(false, false, false, true);
    m_optDownload[0]->setEnabled(true);
    m_optDownload[2]->setEnabled(true);
    m_fraDownloadButtons->show();
    // Until an option counts as clicked, the flash timer may check and uncheck options on its own.
    m_optionClicked = false;
}

void frmTools::BuildVersionGrid()
{
    // Creates every cell anew. setItem deletes the item that was in the cell before, so texts and
    // colours of an earlier visit go with it, and no pointer to a cell may be kept across this
    // call.
    m_msgVersionNumbers->setRowCount(4);
    m_msgVersionNumbers->setColumnCount(3);
    const QString texts[4][3] = {{QStringLiteral("Item"), QStringLiteral("Your Version"), QStringLiteral("Latest Version")},
                                 {QStringLiteral("Vurida Exe"), {}, {}},
                                 {QStringLiteral("Master"), {}, {}},
                                 {QStringLiteral("Map Exe"), {}, {}}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            m_msgVersionNumbers->setItem(r, c, item);
        }
    }
    for (int c = 0; c < 3; ++c)
        m_msgVersionNumbers->setColumnWidth(c, 150);
    // Sized to its cells, so every row shows without scrolling.
    int height = 2 * m_msgVersionNumbers->frameWidth();
    for (int r = 0; r < 4; ++r)
        height += m_msgVersionNumbers->rowHeight(r);
    height += 4; // the grid lines
    // The width is three columns of 150 plus the frame on both sides. With a frame width of 1 and
    // rows of 30 this gives 452 wide and 2 + 120 + 4 = 126 high.
    m_msgVersionNumbers->setFixedSize(3 * 150 + 2 * m_msgVersionNumbers->frameWidth(), height);
    m_msgVersionNumbers->show();
}

// Fills the versions and starts the flashing that points out newer ones. The installed master
// version comes from the log database; if the query throws or gives no value, the method returns
// early, with the "Your Version" column untouched and the flash timer not started.
void frmTools::FillVersionGrid()
{
    m_msgVersionNumbers->item(1, 2)->setText(QString());
    m_msgVersionNumbers->item(2, 2)->setText(m_main.latestMasterVersion());
    m_msgVersionNumbers->item(3, 2)->setText(QString());
    QVariant version;
    try {
        version = session().logDb().scalar(QStringLiteral("SELECT [Version] FROM [Versions - ZELOR Vurida] WHERE [Item] = ?"),
                                           {QStringLiteral("ZELOR Vurida - Master")});
    } catch (const std::exception&) {
        version = QVariant();
    }
    if (!version.isValid())
        return;
    const QString shortFormat = session().commonValues().shortDateFormat;
    // A stored version that reads as a date is shown in the user's short date format; any other
    // text is shown as it is stored.
    const QDate date = VersionCheck::ReadDate(version.toString(), shortFormat);
    const QString shown = date.isValid() ? ShortDateText(date, shortFormat) : version.toString();
    m_msgVersionNumbers->item(2, 1)->setText(shown);
    session().userSettings().GetLastUser();
    m_msgVersionNumbers->item(1, 1)->setText(InstalledVersion::current());
    const QString map = session().userSettings().VersionNumberLoggerMap();
    m_msgVersionNumbers->item(3, 1)->setText(map.isEmpty() ? QStringLiteral("Unknown") : map);
    // The first tick, after one second, therefore paints the plain state, and red appears with the
    // second tick.
    m_flashOn = false;
    m_tmrFlashUpdateDownload->start(FlashIntervalMs);
}

// Compares the two versions in each row and colours the option and the "Latest Version" cell of
// every row with a newer one, red on one tick and plain on the next. Row r belongs to option r -
// 1, so row 2, the master, drives option 1. Rows without a newer version get the plain colour on
// each tick.
void frmTools::tmrFlashUpdateDownload_Timer()
{
    const clsSettings& settings = session().userSettings();
    const QString shortFormat = session().commonValues().shortDateFormat;
    for (int row = 3; row >= 1; --row) {
        QTableWidgetItem* own = m_msgVersionNumbers->item(row, 1);
        QTableWidgetItem* latest = m_msgVersionNumbers->item(row, 2);
        // Cells are missing until BuildVersionGrid has run, and item() then returns null.
        if (!own || !latest)
            continue;
        m_msgVersionNumbers->setCurrentCell(row, 2);
        QRadioButton* option = m_optDownload[row - 1];
        QColor colour = backColour(settings);
        if (VersionCheck::IsNewerVersion(own->text(), latest->text(), shortFormat)) {
            if (m_flashOn) {
                colour = Qt::red;
                if (!m_optionClicked) {
                    option->setChecked(true);
                    optDownload_Click(row - 1);
                }
            } else if (!m_optionClicked) {
                // An exclusive group does not let its checked button be unchecked, so exclusivity
                // is lifted for this one call and restored at once.
                m_optDownloadGroup->setExclusive(false);
                option->setChecked(false);
                m_optDownloadGroup->setExclusive(true);
            }
        }
        QPalette palette = option->palette();
        palette.setColor(QPalette::Window, colour);
        option->setPalette(palette);
        latest->setBackground(colour);
    }
    m_flashOn = !m_flashOn;
}

// Notes the chosen kind for downloadFrameOk and puts the option's caption into the frame's title.
// It serves the user's click and the flash timer alike; m_optionClicked then keeps the timer from
// changing the choice.
void frmTools::optDownload_Click(int index)
{
    m_fraDownLoad->setTitle(m_optDownload[index]->text());
    m_optionClicked = true;
    m_strFileToBeDownloaded = OptionKinds[index];
}

// Starts the chosen download. The master needs a backup first and otherwise leads back to the tool
// buttons with a notice; the other kinds need none. With nothing chosen the click has no effect
// beyond the checkpoint text.
void frmTools::downloadFrameOk()
{
    m_checkpoint = QStringLiteral("Download ");
    const bool master = m_strFileToBeDownloaded.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0;
    if (m_strFileToBeDownloaded.isEmpty())
        return;
    if (!master || m_backupFlag) {
        m_intProcess = ProcessDownload;
        m_reloadNeeds = false;
        // Stopped so that the timer does not recolour or check options during the transfer.
        // FillVersionGrid starts it again at the end.
        m_tmrFlashUpdateDownload->stop();
        m_blnDownloadCanceled = false;
        runDownload(m_strFileToBeDownloaded);
        // After a cancel ucRecalculateBooks_Cancel has already reset the screen, so the grid is
        // not refilled and the flashing stays off.
        if (m_blnDownloadCanceled)
            return;
    } else {
        mustBackupFirst();
        backToToolButtons();
    }
    FillVersionGrid();
}

// Carries out one download from start to end and returns true only if it succeeded. The menus, the
// options and the frame's buttons are taken away first, so that nothing else is started from them
// while the progress panel handles events. Success and failure both go on to
// ucRecalculateBooks_Finished; a cancel just sets m_blnDownloadCanceled.
bool frmTools::runDownload(const QString& kind)
{
    ShowMainMenus(m_main.menuBar(), false);
    for (QRadioButton* option : std::as_const(m_optDownload))
        option->setEnabled(false);
    m_fraDownloadButtons->hide();
    PositionUserControl();
    m_running = true;
    Downloads::Result result = Downloads::Result::Failed;
    {
        WaitCursor wait;
        Downloads downloads(session(), *m_inet, *m_ucRecalculateBooks);
        result = downloads.DownloadFile(kind);
    }
    m_running = false;
    // Callers pass either "Master" or Session::MasterFileName, so the kind is asked from Downloads
    // rather than compared as text.
    const bool master = Downloads::KindOf(kind) == Downloads::Kind::Master;
    // A fresh master shows its table list at once, but without the OK, Help and Cancel buttons:
    // the update has to be started with "Update From Master", which makes its tests first.
    if (result == Downloads::Result::Succeeded && master) {
        m_fraUpdateFromMaster->setTitle(UpdateFrameCaption);
        LoadTableListBox();
        m_fraSelectTable->show();
        m_fraUpdateButtons->hide();
        m_fraDownLoad->hide();
        m_fraUpdateFromMaster->show();
    }
    m_ucRecalculateBooks->StopTimer();
    ShowMainMenus(m_main.menuBar(), true);
    if (result == Downloads::Result::Canceled)
        m_blnDownloadCanceled = true;
    else
        ucRecalculateBooks_Finished();
    return result == Downloads::Result::Succeeded;
}

// ---- The progress panel's events

void frmTools::ucRecalculateBooks_Finished()
{
    // Clears and hides the progress panel, then chooses the next view from m_intProcess. The panel
    // must really be hidden here, also for the template call, because tmrShowNewUser_Timer waits
    // for that before it takes its next step.
    m_ucRecalculateBooks->setThinkingCaption(QString());
    m_ucRecalculateBooks->setCountCaption(QString());
    m_ucRecalculateBooks->setTaskCaption(QString());
    m_ucRecalculateBooks->setProgressMin(0);
    m_ucRecalculateBooks->StopTimer();
    m_ucRecalculateBooks->hide();
    QCoreApplication::processEvents();
    if (!session().isTemplateCall() && m_reloadNeeds)
        reloadNeeds();
    m_lblLoadingNeedStatus->hide();
    // The new-user walk keeps the screen to itself: its steps, not the buttons, lead on.
    if (session().isTemplateCall())
        return;
    // Tells a master download, or an update that followed one, from the rest. The name is whatever
    // the last click or step left in m_strFileToBeDownloaded.
    const bool master = m_strFileToBeDownloaded.contains(QStringLiteral("Master"), Qt::CaseInsensitive);
    switch (m_intProcess) {
    case ProcessRebuild:
        ShowToolFrames(false, false, false, false);
        ShowFrames(true, true);
        // A recalculation reached from the menu needs no backup on this screen; its button is
        // then offered again instead of staying greyed (pressed, it still asks for the backup).
        button(10)->setEnabled(true);
        break;
    case ProcessDownload:
        // After the master the two button frames come back beside the table list that runDownload
        // has shown. After another kind the download frame returns with its options enabled, ready
        // for a further choice.
        if (master) {
            m_fraFunction->show();
            m_fraReturn->show();
        } else {
            m_fraUpdateFromMaster->hide();
            m_fraDownloadButtons->show();
            for (QRadioButton* option : std::as_const(m_optDownload))
                option->setEnabled(true);
            m_fraUpdateButtons->show();
            ShowFrames(true, true);
            ShowToolFrames(false, false, false, true);
        }
        break;
    case ProcessUpdate:
        if (master) {
            m_fraDownloadButtons->show();
            for (QRadioButton* option : std::as_const(m_optDownload))
                option->setEnabled(true);
            ShowToolFrames(false, false, false, true);
            ShowFrames(true, true);
        } else {
            ShowToolFrames(false, false, false, false);
            ShowFrames(true, true);
        }
        break;
    default:
        m_fraReturn->show();
        break;
    }
}

// Refuses to close while a run is under way, since the run holds references to this screen's HTTP
// client and progress panel. Otherwise it stops timers and transfer and opens the main menu.
void frmTools::closeEvent(QCloseEvent* event)
{
    // A run still uses the screen: it stays until the run has ended (a quit stops the transfer).
    if (m_running) {
        if (m_main.isQuitting())
            m_inet->Cancel();
        event->ignore();
        return;
    }
    setProperty("Unloaded", true);
    // Closing a widget hides it and does not by itself delete it, so a timer left running would go
    // on calling its handler.
    m_tmrShowNewUser->stop();
    m_tmrFlashUpdateDownload->stop();
    m_inet->Cancel();
    // Closing the screen leads back to the main menu, unless the program is ending.
    if (!m_main.isQuitting())
        m_main.openScreen(QStringLiteral("frmMainMenu"));
    QWidget::closeEvent(event);
}

void frmTools::reloadNeeds()
{
    // The needs of every book are reloaded here once the needs engine is part of the program;
    // the list names each book as its needs load.
    m_lblLoadingNeedStatus->clear();
}

// Answers the panel's cancel button, which arrives through the event loop while a run is still on
// the call stack. It ends the transfer and restores the screen; the interrupted method then
// returns into that state and must not set up its own.
void frmTools::ucRecalculateBooks_Cancel()
{
    // A rebuild stops once the book at hand is rolled back, and says so itself.
    if (m_rebuilding)
        return;
    session().prompt().tell(session().appTitle(), m_checkpoint + QStringLiteral(" - Canceled"));
    m_inet->Cancel();
    ShowFrames(true, true);
    m_fraUpdateFromMaster->hide();
    m_fraSelectTable->hide();
    m_fraRecalculateBook->hide();
    m_fraDownLoad->hide();
    m_fraDownloadButtons->show();
    m_ucRecalculateBooks->hide();
    // Read by downloadFrameOk once runDownload has returned.
    m_blnDownloadCanceled = true;
    for (QRadioButton* option : std::as_const(m_optDownload))
        option->setEnabled(true);
}

// ---- New-user installation

void frmTools::tmrShowNewUser_Timer()
{
    // Takes one installation step per tick. Going back to the event loop between steps lets the
    // screen repaint and handle input.
    m_tmrShowNewUser->stop();
    // The walk starts once sign-in has finished and closed its screen.
    if (frmSplash* signIn = m_main.signInScreen(); signIn && signIn->isVisible()) {
        // Looks again after 100 ms, for as long as the sign-in screen is visible.
        m_tmrShowNewUser->start(NewUserFirstTickMs);
        return;
    }
    // Waits until the panel of a running process is hidden. WaitForMoreEvents lets the loop sleep
    // until an event arrives instead of spinning.
    while (m_ucRecalculateBooks->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // If the screen was last activated for an ordinary call, the walk ends here, because the timer
    // is not started again.
    if (m_activatedCall.compare(QLatin1String(Session::TemplateCall), Qt::CaseInsensitive) != 0)
        return;
    bool more = false;
    // If the step throws, guarded reports the error and more keeps its false, so the installation
    // stops instead of repeating the failed step.
    guarded(QStringLiteral("tmrShowNewUser_Timer"), [this, &more] { more = m_newUser->RunStep(); });
    if (more)
        m_tmrShowNewUser->start(NewUserStepMs);
}
