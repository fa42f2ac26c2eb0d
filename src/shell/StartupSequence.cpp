// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartupSequence.h"
#include "books/clsBook.h"
#include "core/DatabaseCheckSchedule.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "core/clsSettings.h"
#include "platform/DatabaseFileCheck.h"
#include "platform/HugePageHeap.h"
#include "platform/SqliteDatabase.h"
#include "platform/Prompt.h"
#include "shell/DataFolderLock.h"
#include "shell/DatabaseHealth.h"
#include "shell/KeptContactsNotice.h"
#include "shell/LogFolder.h"
#include "shell/StartupContext.h"
#include "shell/StartupSteps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

void yield(StartupContext& ctx)
{
    if (ctx.hooks.yieldToEvents)
        ctx.hooks.yieldToEvents();
}

// A step that has no way to stop the sign-in: it does its work and the next one runs.
template <void (*Work)(StartupContext&)>
bool goesOn(StartupContext& ctx)
{
    Work(ctx);
    return true;
}

// A step that works on the shared tables: skipped when the user chose to go on without them, so
// the missing shared database is reported once, by the link, and not again by every such step.
template <void (*Work)(StartupContext&)>
bool needsSharedTables(StartupContext& ctx)
{
    if (ctx.sharedTablesLinked)
        Work(ctx);
    return true;
}

bool isCall(const QString& call, const char* name)
{
    return call.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A log or shared database copied from elsewhere may be read-only; sign-in writes to both.
void makeWritable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        QFile::setPermissions(path, info.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// One notice for a problem that stops sign-in before anything is written.
bool refuse(Session& session, const QString& problem)
{
    session.prompt().tell(session.appTitle(),
                          problem + QStringLiteral("\r\n\r\nSign-in stops and nothing was changed. Put that right, then start Vurida again."),
                          Prompt::Icon::Critical);
    return false;
}

QString shown(const QString& path)
{
    return QLatin1Char('\'') + QDir::toNativeSeparators(path) + QLatin1Char('\'');
}

// A database is read, never written, before it is known to be sound: a damaged file is refused
// with its name and what is wrong with it. An empty shared database is left to the link, which
// asks about it; an empty log holds nothing of a log and would only be filled with empty tables.
enum class Kind { Log, Shared };

bool isSound(StartupContext& ctx, const QString& path, Kind kind)
{
    Session& session = ctx.session;
    // A file closed cleanly by this version since its last full check has only its header read.
    const bool due = DatabaseCheckSchedule::due(session.settings(), path);
    QString problem = DatabaseFileCheck::problemOf(path, due ? DatabaseFileCheck::Depth::Pages : DatabaseFileCheck::Depth::Header);
    if (problem.isEmpty() && kind == Kind::Log && QFileInfo(path).size() == 0 && !DatabaseFileCheck::hasUnfinishedSave(path))
        problem = QStringLiteral("it is empty, not a log");
    if (!problem.isEmpty())
        return refuse(session, shown(path) + QStringLiteral(" cannot be used: ") + problem + QLatin1Char('.'));
    ctx.fullCheckDue.insert(QFileInfo(path).absoluteFilePath(), due);
    return true;
}

// From here the files are written to: until the program ends cleanly, they are due again. Both
// files of a sign-in are marked with one write of the settings.
bool markInUse(Session& session, const QStringList& paths)
{
    QStringList present;
    for (const QString& path : paths) {
        if (QFileInfo::exists(path))
            present << path;
    }
    DatabaseCheckSchedule::inUse(session.settings(), present);
    return true;
}

// The call's log as it lies in the folder: under the name the program opens, or under another
// spelling of it that sign-in renames once the log is known sound.
QString logAsFound(const QString& folder, const QString& call)
{
    const QDir dir(folder);
    const QString canonical = dir.filePath(LogFolder::canonicalFileName(call));
    if (QFileInfo::exists(canonical))
        return canonical;
    for (const QString& name : LogFolder::logFileNames(folder)) {
        if (LogFolder::callOfFileName(name) == call)
            return dir.filePath(name);
    }
    return canonical;
}

// After the files are known sound: a log or shared database copied from elsewhere may be
// read-only, and sign-in writes to both at once.
bool isWritable(Session& session, const QString& path)
{
    makeWritable(path);
    return !QFileInfo::exists(path) || QFileInfo(path).isWritable()
        || refuse(session, shown(path) + QStringLiteral(" cannot be used: it is read-only."));
}

bool saveLastUser(StartupContext& ctx)
{
    Session& session = ctx.session;
    // The program opens the log by its exact name; a log listed under another spelling of it
    // gets that name first.
    LogFolder::ensureCanonicalLogName(session.dataFolder(), ctx.call);
    clsSettings& settings = session.userSettings();
    settings.setLastUser(ctx.call);
    settings.setLastUserFolder(session.dataFolder());
    settings.SaveLastUser();
    return true;
}

// The log and the shared database are checked before linking writes to them: one problem gives
// one notice and ends sign-in, so no later step reports it again or writes into a damaged file.
// A missing shared database is left to the link, which asks whether to go on without it.
// This runs first: the folder is locked before anything in it is read, and the log is checked
// as it lies, before sign-in renames it or saves the last user.
bool checkDatabases(StartupContext& ctx)
{
    if (ctx.hooks.hidePicture)
        ctx.hooks.hidePicture();
    Session& session = ctx.session;
    const QString folder = session.dataFolder();
    if (!DataFolderLock::lock(session, folder))
        return false;
    session.setCurrentCall(ctx.call);
    session.setUserCall(ctx.call);
    if (!QFileInfo(folder).isWritable())
        return refuse(session, QStringLiteral("The data folder %1 is read-only: Vurida cannot write to its logs there.").arg(shown(folder)));
    const QString log = logAsFound(folder, ctx.call);
    const QString common = session.commonPath();
    const bool hasCommon = QFileInfo::exists(common);
    // A disk too full for the first saves stops sign-in with one message; so does damage that
    // only the full check (due once a week) finds, while damaged indexes are rebuilt.
    return isSound(ctx, log, Kind::Log) && (!hasCommon || isSound(ctx, common, Kind::Shared)) && markInUse(session, {log, common})
        && isWritable(session, log) && isWritable(session, common) && DatabaseHealth::diskHasRoom(session, ctx.hooks.freeBytes)
        && DatabaseHealth::checkWhenDue(session, log) && (!hasCommon || DatabaseHealth::checkWhenDue(session, common));
}

bool linkCommonTables(StartupContext& ctx)
{
    Session& session = ctx.session;
    const bool goOn = LinkCommonTables(session);
    ctx.sharedTablesLinked = !session.linkFailed() && session.logDb().isAttached(QLatin1String(Session::CommonSchema));
    return goOn;
}

bool loadCountyHunters(StartupContext& ctx)
{
    if (!ctx.sharedTablesLinked)
        return true;
    StartupSteps::GetAll(ctx);
    StartupSteps::SetUpCountyHunterMe(ctx);
    return true;
}

bool getPreferences(StartupContext& ctx)
{
    ctx.session.userSettings().GetPreferences();
    return true;
}

bool teamMateLog(StartupContext& ctx)
{
    if (!ctx.teamMate.exists())
        return true;
    // The team mate's log is linked and upgraded as the current call; the scope restores the
    // user's call and Call ID whatever happens.
    ScopedCallSwitch toTeamMate(ctx.session, ctx.teamMate.call, ctx.teamMate.id);
    const QString log = ctx.session.logPath();
    // Without the shared database (reported at the user's own link) there is nothing to link
    // the team mate's log to; a team mate's log that is missing is asked about on its own.
    if (!ctx.sharedTablesLinked && QFileInfo::exists(log))
        return true;
    // The same checks as the user's own log, the weekly full one included.
    if (QFileInfo::exists(log)
        && !(isSound(ctx, log, Kind::Log) && markInUse(ctx.session, {log}) && isWritable(ctx.session, log) && DatabaseHealth::checkWhenDue(ctx.session, log)))
        return false;
    if (!LinkCommonTables(ctx.session))
        return false;
    StartupSteps::UpgradeDatabases(ctx);
    return true;
}

bool checkDateStamps(StartupContext& ctx)
{
    if (isCall(ctx.call, Session::TemplateCall) || !ctx.sharedTablesLinked)
        return true;
    return StartupSteps::CheckDateStamps(ctx);
}

bool fileAttributes(StartupContext&)
{
    // The log and the shared database were made writable when they were checked, before the
    // link wrote to them.
    return true;
}

bool title(StartupContext& ctx)
{
    Session& session = ctx.session;
    session.setAppTitle(QStringLiteral("Vurida - ") + session.currentCall());
    session.userSettings().SaveLastUser();
    session.userSettings().SaveMisc();
    return true;
}

bool setSpotOptionMenus(StartupContext& ctx)
{
    ctx.session.userSettings().GetPreferences();
    if (ctx.hooks.setSpotOptionMenus)
        ctx.hooks.setSpotOptionMenus(ctx.teamMate);
    return true;
}

bool versionCaption(StartupContext& ctx)
{
    QString caption = ctx.versionCaptionText + QStringLiteral("              Vurida Data Path: '")
                      + ctx.session.dataFolder() + QLatin1Char('\'');
    if (ctx.session.testMode())
        caption.prepend(QStringLiteral("TestMode: "));
    ctx.versionCaptionText = caption;
    if (ctx.hooks.setVersionCaption)
        ctx.hooks.setVersionCaption(caption);
    return true;
}

bool checkMaxCallIds(StartupContext& ctx)
{
    if (ctx.checkCallIds && ctx.sharedTablesLinked)
        StartupSteps::CheckMaxCallIDs(ctx);
    return true;
}

bool repairAddedCalls1(StartupContext& ctx)
{
    if (ctx.repairAddedCalls && ctx.sharedTablesLinked)
        StartupSteps::RepairAddedCalls(ctx, 1);
    return true;
}

bool repairAddedCalls2(StartupContext& ctx)
{
    if (ctx.repairAddedCalls && ctx.sharedTablesLinked)
        StartupSteps::RepairAddedCalls(ctx, 2);
    return true;
}

bool pauseForReading(StartupContext& ctx)
{
    if (ctx.hooks.pause) {
        ctx.hooks.pause(StartupSequence::PauseMilliseconds);
        return true;
    }
    // The event loop keeps running (clock, repaints) while the loading lines stay on screen.
    QEventLoop loop;
    QTimer::singleShot(StartupSequence::PauseMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

bool openMainMenu(StartupContext& ctx)
{
    if (ctx.hooks.keyPreviewOff)
        ctx.hooks.keyPreviewOff();
    if (isCall(ctx.call, Session::TemplateCall)) {
        if (ctx.hooks.openTools)
            ctx.hooks.openTools();
    } else if (ctx.hooks.openMainMenu) {
        ctx.hooks.openMainMenu();
    }
    return true;
}

bool focusDxcc(StartupContext& ctx)
{
    if (isCall(ctx.session.currentCall(), "BRENVIK") && ctx.hooks.focusDxccScreen)
        ctx.hooks.focusDxccScreen();
    return true;
}

bool mainCaption(StartupContext& ctx)
{
    if (ctx.hooks.setMainCaption)
        ctx.hooks.setMainCaption(ctx.session.appTitle());
    if (ctx.hooks.showAllMenus)
        ctx.hooks.showAllMenus();
    return true;
}

bool getVersionNumbers(StartupContext& ctx)
{
    // Whatever the check finds, sign-in goes on.
    if (ctx.hooks.getVersionNumbers)
        ctx.hooks.getVersionNumbers();
    return true;
}

bool unloadSignIn(StartupContext& ctx)
{
    if (ctx.hooks.unloadSignIn)
        ctx.hooks.unloadSignIn();
    return true;
}

// Last, over the main menu: contacts kept from a program that ended unasked wait on one screen
// of one log, and are offered only there; the user hears of them whatever is opened next.
bool tellKeptContacts(StartupContext& ctx)
{
    const QString text = KeptContactsNotice::text(ctx.session.dataFolder());
    if (!text.isEmpty())
        ctx.session.prompt().tell(ctx.session.appTitle(), text, Prompt::Icon::Information);
    return true;
}

} // namespace

StartupSequence::StartupSequence()
    : m_steps{
          {QStringLiteral("CheckDatabases"), checkDatabases},
          {QStringLiteral("SaveLastUser"), saveLastUser},
          {QStringLiteral("LinkCommonTables"), linkCommonTables},
          {QStringLiteral("LoadCountyHunters"), loadCountyHunters},
          {QStringLiteral("UpgradeDatabases"), needsSharedTables<StartupSteps::UpgradeDatabases>},
          {QStringLiteral("GetPreferences"), getPreferences},
          {QStringLiteral("TeamMateLog"), teamMateLog},
          {QStringLiteral("CleanUpOrphanRows"), needsSharedTables<StartupSteps::CleanUpOrphanRows>},
          {QStringLiteral("CheckDateStamps"), checkDateStamps},
          {QStringLiteral("DataEnvironment"), goesOn<StartupSteps::SetDataEnvironmentConnection>},
          {QStringLiteral("FileAttributes"), fileAttributes},
          {QStringLiteral("Title"), title},
          {QStringLiteral("LoadModes"), needsSharedTables<StartupSteps::LoadModes>},
          {QStringLiteral("SetSpotOptionMenus"), setSpotOptionMenus},
          {QStringLiteral("CreateAwardBooks"), needsSharedTables<StartupSteps::CreateAwardBooks>},
          {QStringLiteral("SetTeamMateAwardNames"), needsSharedTables<StartupSteps::SetTeamMateAwardNames>},
          {QStringLiteral("CreateNewTablesFromMaster"), needsSharedTables<StartupSteps::CreateNewTablesFromMaster>},
          {QStringLiteral("SyncBookList"), goesOn<StartupSteps::SyncBookList>},
          {QStringLiteral("LoadIndependentCityMenus"), needsSharedTables<StartupSteps::LoadIndependentCityMenus>},
          {QStringLiteral("MergeDuplicateCountyHunter"), needsSharedTables<StartupSteps::MergeDuplicateCountyHunter>},
          {QStringLiteral("CleanUpOrphanRowsAgain"), needsSharedTables<StartupSteps::CleanUpOrphanRows>},
          {QStringLiteral("VersionCaption"), versionCaption},
          {QStringLiteral("CheckMaxCallIDs"), checkMaxCallIds},
          {QStringLiteral("RepairAddedCalls1"), repairAddedCalls1},
          {QStringLiteral("LoadBooksAndNeeds"), needsSharedTables<StartupSteps::LoadBooksAndNeeds>},
          {QStringLiteral("LoadFilters"), goesOn<StartupSteps::LoadFilters>},
          {QStringLiteral("RepairAddedCalls2"), repairAddedCalls2},
          {QStringLiteral("Pause"), pauseForReading},
          {QStringLiteral("OpenMainMenu"), openMainMenu},
          {QStringLiteral("GridRowList"), goesOn<StartupSteps::NewGridRowList>},
          {QStringLiteral("FocusDXCC"), focusDxcc},
          {QStringLiteral("MainCaption"), mainCaption},
          {QStringLiteral("GetVersionNumbers"), getVersionNumbers},
          {QStringLiteral("UnloadSignIn"), unloadSignIn},
          {QStringLiteral("TellKeptContacts"), tellKeptContacts},
      }
{
}

QStringList StartupSequence::stepNames() const
{
    QStringList names;
    for (const Step& step : m_steps)
        names << step.name;
    return names;
}

bool StartupSequence::replaceStep(const QString& name, StepFunction run)
{
    for (Step& step : m_steps) {
        if (step.name == name) {
            step.run = std::move(run);
            return true;
        }
    }
    return false;
}

StartupSequence::Outcome StartupSequence::run(StartupContext& ctx)
{
    m_timings.clear();
    const HugePageHeap room(HeapRoom);
    // The session's book engine, which every change of the log goes through from here on.
    clsBook::Open(ctx.session);
    QElapsedTimer timer;
    for (const Step& step : m_steps) {
        timer.start();
        bool goOn = true;
        try {
            goOn = step.run(ctx);
        } catch (const std::exception& error) {
            // A step that fails is reported and sign-in goes on, as each step would report
            // its own failure; nothing escapes into the event loop.
            clsErrorHandler& reporter = ctx.session.errorHandler();
            reporter.setModuleName(step.name);
            reporter.setCurrentError(error);
            reporter.ReportCodeError();
        }
        goOn = goOn && !ctx.session.quitRequested();
        m_timings.append({step.name, timer.nsecsElapsed()});
        if (!goOn)
            return Outcome::EndProgram;
        yield(ctx);
    }
    return Outcome::Completed;
}
