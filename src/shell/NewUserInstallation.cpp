// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/NewUserInstallation.h"
#include "core/InstallationBuilder.h"
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CallResolution.h"
#include "directory/DirectoryEdits.h"
#include "directory/clsCountyHunter.h"
#include "platform/DurableFile.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "shell/ClubServer.h"
#include "shell/LogFolder.h"
#include "shell/NewUserStation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Leads a new user through setting up a log, one step for each call of RunStep. m_step holds the
// next step and moves on only when a step succeeds; a refusal or a fatal error goes through stop,
// which blocks further steps. Steps 1 and 2 fetch the master and update from it through hooks.
// Step 3 gathers and checks the answers first, then renames the template log, adds the station if
// needed, remembers the user and copies the log for a team mate. Step 4 ends the program so that
// it restarts under the new call.
const QString CrLf = QStringLiteral("\r\n");
const QString ReadyLine = QStringLiteral("Press 'OK' when you are ready");

QString lines(const QStringList& parts)
{
    return parts.join(CrLf);
}

// For messages only: the quotes and native separators make the result unfit for opening a file.
QString shownPath(const QString& path)
{
    return QLatin1Char('\'') + QDir::toNativeSeparators(path) + QLatin1Char('\'');
}

} // namespace

// Hooks may be left empty; each one used below is tested before it is called, so the steps also
// run without it.
NewUserInstallation::NewUserInstallation(Session& session, Hooks hooks)
    : m_session(session)
    , m_hooks(std::move(hooks))
{
}

// Trims and upper-cases its own copy, so raw input may be passed, but the caller must normalize
// the call it goes on to use. The team mate's call from the Teams table goes through the same
// check, since it too becomes part of a file name.
std::optional<QString> NewUserInstallation::CallProblem(const QString& call)
{
    const QString c = call.trimmed().toUpper();
    if (c.isEmpty())
        return QStringLiteral("Please enter your call.");
    // The call names the log's file, which the sign-in screen must list afterwards.
    if (const auto problem = LogFolder::newUserCallProblem(c))
        return *problem + QLatin1Char('.');
    return std::nullopt;
}

// A team is one row with two calls, and the user may stand in either column, so both directions
// are tried. The lookup goes by the session's current call, so it must run after renameTemplate
// has set that. Empty means no team mate; a database error is thrown on to the caller.
QString NewUserInstallation::GetTeamMateCall(Session& session)
{
    SqliteDatabase& db = session.logDb();
    const QString call = session.currentCall();
    const QVariant second = db.scalar(QStringLiteral("SELECT [Call 2] FROM [Teams] WHERE [Call 1] = ? COLLATE NOCASE"), {call});
    // A first match ends the search even when its Call 2 is blank text; only an invalid or null
    // result leads to the second query.
    if (second.isValid() && !second.isNull())
        return second.toString().trimmed();
    const QVariant first = db.scalar(QStringLiteral("SELECT [Call 1] FROM [Teams] WHERE [Call 2] = ? COLLATE NOCASE"), {call});
    if (first.isValid() && !first.isNull())
        return first.toString().trimmed();
    return {};
}

// Only OK counts as consent; any other answer makes the calling step stop.
bool NewUserInstallation::announce(const QString& text)
{
    return m_session.prompt().ask(Title, text, Prompt::Buttons::OkCancel, Prompt::Icon::None, Prompt::Ok) == Prompt::Ok;
}

// Returns false so that a step can end with "return stop()". The flag is set before the hook runs,
// so a RunStep that arrives while the program is ending does nothing.
bool NewUserInstallation::stop()
{
    m_ended = true;
    if (m_hooks.endProgram)
        m_hooks.endProgram();
    return false;
}

// Runs the step m_step points to and returns true while there are more to run. False means the
// installation has ended, whether by a cancel, a failure or the normal finish of step 4.
bool NewUserInstallation::RunStep()
{
    if (m_ended)
        return false;
    switch (m_step) {
    case 0:
        return step0();
    case 1:
        return step1();
    case 2:
        return step2();
    case 3:
        return step3();
    default:
        return step4();
    }
}

bool NewUserInstallation::step0()
{
    if (!announce(lines({QStringLiteral("Welcome to:"), QStringLiteral("ZELOR Vurida Installation"),
                         QStringLiteral("In the next few steps, you will:"), QString(),
                         QStringLiteral("1 - Download the Database 'CountyHuntersMaster' from the Server"),
                         QStringLiteral("2 - Update 'County Hunter - Common' to latest changes"),
                         QStringLiteral("3 - Change the Call 'Vurida' to your call"),
                         QStringLiteral("4 - Then you must restart ZELOR Vurida")})))
        return stop();
    m_step = 1;
    return true;
}

bool NewUserInstallation::step1()
{
    if (!announce(lines({QStringLiteral("Step 1 -Download the Database 'CountyHuntersMaster' from the Server"), QString(), ReadyLine})))
        return stop();
    const bool serverSet = !ClubServer::address(m_session.settings()).isEmpty();
    // Evaluated left to right: without a server address the download hook is not called. A failed
    // download does not stop the installation; the user is told and step 2 follows in either case.
    const bool downloaded = serverSet && m_hooks.downloadMaster && m_hooks.downloadMaster();
    if (!downloaded) {
        // A new user is never stuck: the master that came with the program fills the shared database.
        m_session.prompt().tell(Title,
                                lines({serverSet ? QStringLiteral("The master could not be downloaded from the club's server.")
                                                 : QStringLiteral("No club server is set, so nothing is downloaded."),
                                       QString(),
                                       QStringLiteral("The 'CountyHuntersMaster' that came with Vurida is used.")}),
                                Prompt::Icon::Information);
    }
    m_step = 2;
    return true;
}

bool NewUserInstallation::step2()
{
    if (!announce(lines({QStringLiteral("Step - 2 - Update 'County Hunter - Common' to latest changes"), QString(), ReadyLine})))
        return stop();
    if (m_hooks.updateFromMaster)
        m_hooks.updateFromMaster();
    m_step = 3;
    return true;
}

// Everything that can be refused is asked before a file is touched: first a valid call that has no
// log yet, then the station details. The changes follow in order: rename the log, add the station,
// save the user, copy for the team mate.
bool NewUserInstallation::step3()
{
    if (!announce(lines({QStringLiteral("Step - 3 - Rename 'Vurida' to your call"), QString(),
                         QStringLiteral("If you are a YL/OM Team, your Teammate database will also be created."), QString(),
                         ReadyLine})))
        return stop();

    const QString folder = m_session.dataFolder();
    QString call;
    while (true) {
        const std::optional<QString> answer = m_session.prompt().inputText(Title, QStringLiteral("Enter your call"));
        // No answer means the input was cancelled, which ends the installation; an empty answer is
        // different, and CallProblem sends it round again.
        if (!answer) {
            m_session.prompt().tell(Title, QStringLiteral("Vurida Stopping"));
            return stop();
        }
        // " k1abc " becomes "K1ABC" here, so the log's file name, the directory entry and the
        // saved user all get the same spelling.
        call = answer->trimmed().toUpper();
        if (const auto problem = CallProblem(call)) {
            m_session.prompt().tell(Title, *problem + CrLf + CrLf + QStringLiteral("Please enter your call again."),
                                    Prompt::Icon::Exclamation);
            continue;
        }
        // The search ignores case because a file system that tells case apart could hold "COUNTY
        // HUNTER - K1ABC.MDB" beside the new name, giving one call two logs.
        const QString existing = FindFileNoCase(folder, LogFolder::canonicalFileName(call));
        if (!existing.isEmpty()) {
            m_session.prompt().tell(Title,
                                    QStringLiteral("A log of %1 already exists: %2").arg(call, shownPath(existing)) + CrLf
                                        + QStringLiteral("It is not overwritten.") + CrLf + CrLf
                                        + QStringLiteral("Please enter another call."),
                                    Prompt::Icon::Exclamation);
            continue;
        }
        break;
    }
    // A call the master does not list gets its station from the user before anything changes.
    std::optional<NewUserStation> station;
    if (!CountyHunters::IsCallInDirectory(m_session, call)) {
        station = askStation(call);
        if (!station) {
            m_session.prompt().tell(Title, QStringLiteral("Vurida Stopping"));
            return stop();
        }
    }
    if (!renameTemplate(call))
        return stop();
    // Runs after the rename, and on failure addStation itself tries to undo that rename before
    // this step stops.
    if (station && !addStation(call, *station))
        return stop();
    // Reached only when the log bears its new name and the station is in the directory, so an
    // abandoned installation is not saved as the last user.
    rememberUser(call);
    // Returns nothing on purpose: a missing team mate's log is reported, but the user's own
    // installation still goes on to step 4.
    copyForTeamMate(call);
    m_step = 4;
    return true;
}

// Repeats the question until problem returns nullopt, and returns nullopt itself only when the
// user cancels. The check sees the text as typed, while the caller gets it with outer blanks
// removed and inner runs reduced to one: "  Mary   Ann " comes back as "Mary Ann".
std::optional<QString> NewUserInstallation::askText(const QString& label,
                                                    const std::function<std::optional<QString>(const QString&)>& problem)
{
    while (true) {
        const std::optional<QString> answer = m_session.prompt().inputText(Title, label);
        if (!answer)
            return std::nullopt;
        if (const auto why = problem(*answer)) {
            m_session.prompt().tell(Title, *why, Prompt::Icon::Exclamation);
            continue;
        }
        return answer->simplified();
    }
}

// Only collects answers and writes nothing, so a cancel at any question drops them all. The state
// must come before the county, because the county is checked against it.
std::optional<NewUserStation> NewUserInstallation::askStation(const QString& call)
{
    NewUserStation station;
    const auto first = askText(QStringLiteral("%1 is not in the county hunter directory yet; it is added as your station.").arg(call) + CrLf
                                   + CrLf + QStringLiteral("Enter your first name"),
                               [](const QString& name) { return NewUserStation::NameProblem(name, QStringLiteral("first name")); });
    if (!first)
        return std::nullopt;
    station.firstName = *first;
    const auto last = askText(QStringLiteral("Enter your last name"),
                              [](const QString& name) { return NewUserStation::NameProblem(name, QStringLiteral("last name")); });
    if (!last)
        return std::nullopt;
    station.lastName = *last;
    const auto state = askText(QStringLiteral("Enter your state (2 letters, for example MA)"),
                               [this](const QString& typed) { return NewUserStation::StateProblem(m_session, typed); });
    if (!state)
        return std::nullopt;
    // Upper-cased before the county question, which shows the state and uses it for the check:
    // "ma" becomes "MA".
    station.state = state->toUpper();
    // The check also stores its result: on success it puts the checked text into
    // station.homeCounty. The returned answer is the text as typed, so it is used only to notice a
    // cancel.
    const auto county = askText(QStringLiteral("Enter your home county in %1").arg(station.state) + CrLf
                                    + QStringLiteral("(on a county line both counties, for example Middlesex/Worcester)"),
                                [this, &station](const QString& typed) -> std::optional<QString> {
                                    const NewUserStation::HomeCounty checked = NewUserStation::CheckHomeCounty(m_session, station.state, typed);
                                    if (!checked.problem.isEmpty())
                                        return checked.problem;
                                    station.homeCounty = checked.text;
                                    return std::nullopt;
                                });
    if (!county)
        return std::nullopt;
    // Three outcomes are needed: No is an answer and the default, while Cancel gives up the whole
    // station.
    const Prompt::Answer yl = m_session.prompt().ask(Title, QStringLiteral("Are you a YL?"), Prompt::Buttons::YesNoCancel,
                                                     Prompt::Icon::Question, Prompt::No);
    if (yl == Prompt::Cancel)
        return std::nullopt;
    station.yl = yl == Prompt::Yes;
    return station;
}

// Adds the user to the directory and makes the new Call ID current. It expects renameTemplate to
// have run, since its error path takes that rename back. False means the user has been told and
// the caller must stop.
bool NewUserInstallation::addStation(const QString& call, const NewUserStation& station)
{
    clsCountyHunter record;
    record.setCurrentCall(call);
    record.setFirstName(station.firstName);
    record.setLastName(station.lastName);
    record.setState(station.state);
    record.setHomeCounty(station.homeCounty);
    qint64 callId = 0;
    try {
        CountyHunters::AddNew(m_session, record, callId, station.yl, false);
        m_session.setCurrentCallId(callId);
        return true;
    } catch (const std::exception& error) {
        // AddNew wrote nothing; the log goes back to the template's name so the steps can run again.
        const QString folder = m_session.dataFolder();
        const QString renamed = QDir(folder).filePath(LogFolder::canonicalFileName(call));
        const QString templatePath = QDir(folder).filePath(QLatin1String(InstallationBuilder::TemplateLogFileName));
        // The log may have been opened under its new name since the rename; that connection is
        // closed before the file is renamed again.
        m_session.closeDatabase(renamed);
        // The result picks the message below, because renameDatabase refuses an existing target
        // and can fail in other ways; the log then keeps the name with the user's call.
        const bool back = LogFolder::renameDatabase(renamed, templatePath);
        // renameTemplate set both the current call and the user's call, so both return to the
        // template's call.
        m_session.setCurrentCall(QLatin1String(Session::TemplateCall));
        m_session.setUserCall(QLatin1String(Session::TemplateCall));
        m_session.prompt().tell(Title,
                                QStringLiteral("%1 could not be added to the county hunter directory: %2").arg(call, QString::fromUtf8(error.what()))
                                    + CrLf
                                    + (back ? QStringLiteral("Nothing was changed.")
                                            : QStringLiteral("The log stays as %1.").arg(shownPath(renamed)))
                                    + CrLf + CrLf + QStringLiteral("Vurida Stopping"),
                                Prompt::Icon::Critical);
        return false;
    }
}

// Gives the template log the user's name and then switches the session to that call. On failure it
// tells the user itself and leaves the session's calls as they were.
bool NewUserInstallation::renameTemplate(const QString& call)
{
    const QString folder = m_session.dataFolder();
    const QString templatePath = FindFileNoCase(folder, QLatin1String(InstallationBuilder::TemplateLogFileName));
    const QString target = QDir(folder).filePath(LogFolder::canonicalFileName(call));
    if (templatePath.isEmpty()) {
        m_session.prompt().tell(Title,
                                QStringLiteral("'%1' is not in the data folder %2, so there is no log to rename.")
                                    .arg(QLatin1String(InstallationBuilder::TemplateLogFileName), shownPath(folder))
                                    + CrLf + CrLf + QStringLiteral("Vurida Stopping"),
                                Prompt::Icon::Critical);
        return false;
    }
    // The template's connection holds the file; it is closed before the file changes its name.
    m_session.closeDatabase(templatePath);
    // The session's own log path is closed as well, since it may be spelled in another case than
    // the path found in the folder.
    m_session.closeDatabase(m_session.logPath());
    if (!LogFolder::renameDatabase(templatePath, target)) {
        m_session.prompt().tell(Title,
                                QStringLiteral("%1 could not be renamed to %2; nothing was changed.").arg(shownPath(templatePath), shownPath(target))
                                    + CrLf + CrLf + QStringLiteral("Vurida Stopping"),
                                Prompt::Icon::Critical);
        return false;
    }
    // Set only once the file bears the new name, so the session is not pointed at a log that was
    // never made.
    m_session.setCurrentCall(call);
    m_session.setUserCall(call);
    return true;
}

// The call and its folder belong together: both are set before the one save, so that the next
// start can look for the log in the right place.
void NewUserInstallation::rememberUser(const QString& call)
{
    clsSettings& settings = m_session.userSettings();
    settings.setLastUser(call);
    settings.setLastUserFolder(m_session.dataFolder());
    settings.SaveLastUser();
}

// Gives a team mate a copy of the freshly renamed log. Having no team mate is normal and passes
// without a message; each problem is reported and ends only this copy, not the installation.
void NewUserInstallation::copyForTeamMate(const QString& call)
{
    QString teamMate;
    try {
        // Upper-cased because the call becomes part of a file name, as the user's own does. The
        // lookup can throw, and catching that here keeps a database error from ending the step.
        teamMate = GetTeamMateCall(m_session).toUpper();
    } catch (const std::exception& error) {
        m_session.prompt().tell(Title,
                                QStringLiteral("The team mate of %1 could not be looked up: %2").arg(call, QString::fromUtf8(error.what())),
                                Prompt::Icon::Exclamation);
        return;
    }
    if (teamMate.isEmpty())
        return;
    const QString folder = m_session.dataFolder();
    if (const auto problem = CallProblem(teamMate)) {
        m_session.prompt().tell(Title, QStringLiteral("No log is made for the team mate: ") + *problem, Prompt::Icon::Exclamation);
        return;
    }
    const QString existing = FindFileNoCase(folder, LogFolder::canonicalFileName(teamMate));
    if (!existing.isEmpty()) {
        m_session.prompt().tell(Title,
                                QStringLiteral("A log of your team mate %1 already exists: %2").arg(teamMate, shownPath(existing)) + CrLf
                                    + QStringLiteral("It is not overwritten."),
                                Prompt::Icon::Exclamation);
        return;
    }
    const QString source = m_session.logPath(call);
    const QString target = QDir(folder).filePath(LogFolder::canonicalFileName(teamMate));
    // The working name does not end in ".mdb", so a copy cut short by a crash is not listed as a
    // log.
    const QString work = target + QStringLiteral(".copying");
    // A closed log is whole on disk; the copy takes its name only once complete.
    m_session.closeDatabase(source);
    // QFile::copy refuses to overwrite, so a leftover from an earlier try would make every later
    // copy fail.
    QFile::remove(work);
    // The order matters, and the first failure skips the rest: the copy is made writable for its
    // owner, since a copied file takes over the permissions of its source, then synced to disk,
    // and only then moved to its final name. Moving before the sync could leave a log's name on
    // incomplete data after a power cut. The target is checked again just before the move, so that
    // a log that has appeared since is left alone.
    const bool copied = QFile::copy(source, work) && QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                        && DurableFile::syncFile(work) && !QFileInfo::exists(target) && DurableFile::moveInto(work, target, false);
    if (!copied) {
        QFile::remove(work);
        m_session.prompt().tell(Title, QStringLiteral("The log of your team mate %1 could not be made as %2.").arg(teamMate, shownPath(target)),
                                Prompt::Icon::Exclamation);
    }
}

// Ends through stop even when all went well, because the program has to restart to open the log
// under the new call; the false it returns is therefore no sign of failure.
bool NewUserInstallation::step4()
{
    if (!announce(lines({QStringLiteral("Step - 4 - Vurida will now stop and you must then restart using your call"), QString(),
                         QStringLiteral("If a database has also been created for your Teammate, be sure to start Vurida first "
                                        "with the Teammate call, "),
                         QStringLiteral("Quit Vurida,"), QStringLiteral("then restart Vurida using your own call."), QString(),
                         ReadyLine})))
        return stop();
    if (m_hooks.releaseDirectoryAndNeeds)
        m_hooks.releaseDirectoryAndNeeds();
    // Tells a finished installation from a cancelled one: after Cancel above m_step is still 4,
    // though both ways set m_ended.
    m_step = 5;
    return stop();
}
