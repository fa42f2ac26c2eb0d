// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Downloads.h"
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/DurableFile.h"
#include "platform/HttpClient.h"
#include "platform/HttpError.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "shell/ClubServer.h"
#include "shell/VersionCheck.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

namespace {

// Fetches a file from the club's server and replaces the old one only with a complete copy.
// DownloadFile leads: it finds the kind, sends the request, has CheckAnswer judge the headers,
// copies the body to a work file, checks the length and a master's contents, moves the file to its
// target and calls followUp. Once the server is known, failures leave through fail, which tells
// the user, and a stop from outside through cancel, which does not; both end the request on the
// shared client.
const QString CrLf = QStringLiteral("\r\n");
// With nothing else happening, waitForAnswer looks for a cancel about 20 times a second (1000 /
// 50).
constexpr int AnswerPollMs = 50;

void showProgress(ProgressReporter& progress, qint64 received, qint64 length)
{
    // Figures are in thousands of bytes, rounded down: 1,500,000 of 2,000,000 gives "Downloaded
    // 1500 of 2000" and a count of 500.
    progress.setTask(QStringLiteral("Downloaded %1 of %2").arg(received / 1000).arg(length / 1000));
    progress.setCount(QString::number((length - received) / 1000));
}

// "bytes 0-(length-1)/length": the answer holds the whole file from its first byte.
bool coversWholeFile(const QString& contentRange, qint64 length)
{
    // Both figures must be digits, so a total given as "*" does not match and the answer counts as
    // a part.
    static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+0-(\\d+)/(\\d+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(contentRange);
    return m.hasMatch() && m.captured(1).toLongLong() == length - 1 && m.captured(2).toLongLong() == length;
}

} // namespace

std::optional<Downloads::Kind> Downloads::KindOf(const QString& text)
{
    // The whole text must match, blanks around it and case aside: " master " is a master, "master
    // 2" is nothing.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String(Session::MasterFileName), Qt::CaseInsensitive) == 0)
        return Kind::Master;
    if (t.compare(QLatin1String("ZELOR Vurida"), Qt::CaseInsensitive) == 0)
        return Kind::ProgramUpdate;
    if (t.compare(QLatin1String("Map"), Qt::CaseInsensitive) == 0)
        return Kind::MapInstaller;
    return std::nullopt;
}

QString Downloads::FileNameOf(Kind kind)
{
    switch (kind) {
    case Kind::Master:
        return QString::fromLatin1(Session::MasterDownloadFileName);
    case Kind::ProgramUpdate:
        return QStringLiteral("vurida.deb");
    case Kind::MapInstaller:
        return QStringLiteral("Vurida Map Setup.exe");
    }
    return {};
}

QString Downloads::RemoteNameOf(Kind kind)
{
    return kind == Kind::Master ? FileNameOf(kind) : QStringLiteral("/ZELOR Vurida/") + FileNameOf(kind);
}

QString Downloads::TargetPathOf(const QString& dataFolder, Kind kind)
{
    const QDir folder(dataFolder);
    // A master goes straight into the data folder, the other kinds into a subfolder of it. That
    // subfolder is merely named here; DownloadFile makes it before writing.
    return kind == Kind::Master ? folder.filePath(FileNameOf(kind))
                                : QDir(folder.filePath(DownloadsFolderName)).filePath(FileNameOf(kind));
}

Downloads::Downloads(Session& session, HttpClient& client, ProgressReporter& progress)
    : m_session(session)
    , m_client(client)
    , m_silenceTimeoutSeconds(VersionCheck::RequestTimeoutSeconds)
    , m_progress(progress)
{
}

Downloads::Result Downloads::fail(const QString& message)
{
    // The request ends before the message opens. The message is passed in ready-made, so the
    // client's error text has been read by then.
    m_client.Cancel();
    m_progress.StopTimer();
    m_session.prompt().tell(m_session.appTitle(), message, Prompt::Icon::Exclamation);
    m_progress.reportFinished();
    return Result::Failed;
}

Downloads::Result Downloads::cancel(const QString& workPath)
{
    m_client.Cancel();
    // The path is empty while no work file exists yet. During the copy the file is still open
    // here, and the guard in DownloadFile closes it on the way out.
    if (!workPath.isEmpty())
        QFile::remove(workPath);
    m_progress.StopTimer();
    return Result::Canceled;
}

// Lets the event loop run until the server's answer has begun or the request has ended; false
// when the user cancelled meanwhile.
bool Downloads::waitForAnswer()
{
    QTimer tick; // wakes the wait below even when nothing else happens
    tick.start(AnswerPollMs);
    // Status 0 means that no answer has begun. The loop also ends when the request dies without
    // one, and DownloadFile then finds the status still 0.
    while (m_client.StillExecuting() && m_client.statusCode() == 0) {
        if (m_progress.cancelRequested())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // A cancel can arrive in the same round of events that ended the loop, so it is looked for
    // once more.
    return !stoppedFromOutside();
}

// Cancel pressed, or the transfer stopped by the screen (Cancel, the program ending).
bool Downloads::stoppedFromOutside() const
{
    return m_progress.cancelRequested() || m_client.errorNumber() == HttpError::Canceled;
}

QString Downloads::MasterProblem(const QString& path)
{
    try {
        // Opened read-only, so the check does not write to the file it judges. An exception from
        // the open or a query becomes a problem text below.
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        // SQLite answers a single row "ok" when it finds nothing wrong; otherwise the first row is
        // a finding, and it is cut to 200 characters for the message.
        const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("it fails SQLite's integrity check (%1)").arg(integrity.left(200));
        if (!db.tableExists(QStringLiteral("Versions - ZELOR Vurida")))
            return QStringLiteral("it holds no version table");
        const QString version = db.scalar(QStringLiteral("SELECT [Version] FROM [Versions - ZELOR Vurida] WHERE [Item] = ?"),
                                          {QStringLiteral("ZELOR Vurida - Master")})
                                    .toString();
        if (version.trimmed().isEmpty())
            return QStringLiteral("it holds no master version");
    } catch (const std::exception& error) {
        return QStringLiteral("it is not a database that can be read (%1)").arg(QString::fromUtf8(error.what()).left(200));
    }
    // The empty text tells DownloadFile that the master can be used.
    return {};
}

Downloads::Answer Downloads::CheckAnswer(const QString& fileName, int status, const QString& reason, const QString& allHeaders,
                                         const QString& contentLength, const QString& contentRange)
{
    const auto refused = [](const QString& problem) { return Answer{-1, problem}; };
    // The headers are searched as well as the status, so "Not Found" in them refuses the answer
    // even when the number is 200.
    if (status == 404 || allHeaders.contains(QStringLiteral("Not Found"), Qt::CaseInsensitive))
        return refused(fileName + QStringLiteral(" contact the ZELOR Webmaster"));
    // DownloadFile asks for the range from byte 0: a server that honours ranges answers 206, one
    // that ignores them answers 200, and both can carry the whole file.
    if (status != 200 && status != 206)
        return refused(QStringLiteral("'%1' could not be downloaded: the server answered %2 %3.").arg(fileName).arg(status).arg(reason.left(80)));
    const QString lengthHeader = contentLength.trimmed();
    bool lengthRead = false;
    // The flag tells a real "0" from text that is no number, which would give 0 too.
    const qint64 length = lengthHeader.toLongLong(&lengthRead);
    if (lengthHeader.isEmpty() || !lengthRead || length < 0) {
        Answer answer = refused(fileName + QStringLiteral(" is empty - contact DUNMERE ") + CrLf + QStringLiteral("or") + CrLf
                                + QStringLiteral("you are not connected to the internet "));
        // This mark keeps DownloadFile from refusing at once: it reads the answer to its end first
        // and reports the problem then.
        answer.lengthMissing = true;
        return answer;
    }
    // For a 206 the length is that of the part sent. If 1000 bytes of a 5000-byte file come, the
    // range "bytes 0-999/5000" has a total other than 1000, and the answer is refused.
    if (status == 206 && !coversWholeFile(contentRange, length))
        return refused(QStringLiteral("'%1' could not be downloaded: the server sent only a part of it.").arg(fileName));
    return Answer{length, {}};
}

Downloads::Result Downloads::DownloadFile(const QString& kindText)
{
    // Cleared first, so a failed attempt does not leave the path of an earlier download behind.
    m_savedPath.clear();
    const std::optional<Kind> kind = KindOf(kindText);
    if (!kind)
        return fail(QStringLiteral("'%1' is nothing that can be downloaded.").arg(kindText.left(40)));
    const QString fileName = FileNameOf(*kind);
    const QString server = ClubServer::address(m_session.settings());
    // Leaves before the client and the progress display are touched, so there is nothing to stop
    // as fail would.
    if (server.isEmpty()) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("No address of the club's web server is set, so '%1' cannot be downloaded.").arg(fileName)
                                    + CrLf + QStringLiteral("The address is the setting \"Club Server\" in the section \"Web\"."),
                                Prompt::Icon::Exclamation);
        return Result::NoServer;
    }

    const QString target = TargetPathOf(m_session.dataFolder(), *kind);
    // The work file lies beside the target, so the last move stays within one folder and the old
    // file is untouched until then.
    const QString work = target + WorkSuffix;

    m_progress.setThinkingCaption(m_session.logPath(m_session.userCall().isEmpty() ? m_session.currentCall() : m_session.userCall())
                                  + QLatin1Char(':'));
    m_progress.setCountCaption(QStringLiteral("Bytes Remaining:"));
    m_progress.setTaskCaption(QStringLiteral("Download Progress:"));
    m_progress.setTask(QString());
    m_progress.setCount(QString());
    m_progress.setProgressMin(0);
    m_progress.setProgressValue(0);
    m_progress.StartTimer();

    try {
        // The client is shared, so a request still running on it is ended before the new one is
        // set up.
        m_client.Cancel();
        m_client.setRequestTimeout(m_silenceTimeoutSeconds);
        m_client.Execute(ClubServer::urlOf(server, RemoteNameOf(*kind)), QStringLiteral("GET"), {},
                         QStringLiteral("Range: bytes=0-\r\n"));
    } catch (const HttpError& error) {
        return fail(QStringLiteral("'%1' could not be downloaded: %2").arg(fileName, error.description()));
    }
    if (!waitForAnswer())
        return cancel({});

    const int status = m_client.statusCode();
    const QString notChanged = *kind == Kind::Master ? QStringLiteral("The master was not changed.") : QStringLiteral("The file was not changed.");
    // A server that takes the request and never answers is a time-out, not a missing file.
    if (status == 0 && m_client.errorNumber() == HttpError::Timeout)
        return fail(QStringLiteral("The download of '%1' timed out: %2\r\n%3").arg(fileName, m_client.errorText(), notChanged));
    // The request ended without any status and not by a time-out, for instance because no
    // connection was made. For a master the version check's wording is used.
    if (status == 0) {
        if (*kind == Kind::Master)
            return fail(VersionCheck::ErrorMessage(VersionCheck::ErrorMasterUnavailable, {}) + CrLf + CrLf + m_client.errorText());
        return fail(QStringLiteral("'%1' could not be downloaded: %2").arg(fileName, m_client.errorText()));
    }
    const Answer answer = CheckAnswer(fileName, status, m_client.reasonPhrase(), m_client.GetHeader(),
                                      m_client.GetHeader(QStringLiteral("Content-Length")), m_client.GetHeader(QStringLiteral("Content-Range")));
    // A missing length alone does not stop here; the problem text is kept in answer and reported
    // after the copy loop.
    if (!answer.problem.isEmpty() && !answer.lengthMissing)
        return fail(answer.problem);
    const bool lengthKnown = !answer.lengthMissing;
    // This is -1 when the length is unknown, so the uses below are guarded by lengthKnown.
    const qint64 length = answer.length;

    // The bar counts thousands of bytes: a length of 1,234,567 gives a maximum of 1235. An unknown
    // length gives 0.
    m_progress.setProgressMax(lengthKnown ? qRound64(double(length) / 1000.0) : 0);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return fail(QStringLiteral("The folder '%1' could not be made.").arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
    QFile file(work);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("'%1' could not be written: %2").arg(QDir::toNativeSeparators(work), file.errorString()));
    // Leaves reading and writing to the file's owner alone while the data comes in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Whatever ends the copy short, the work file goes: a part of a file never passes for all of it.
    struct WorkFileGuard {
        // A reference is enough: the guard is declared after the file, so it is destroyed first,
        // while the file still exists.
        QFile& file;
        bool keep = false;
        ~WorkFileGuard()
        {
            file.close();
            if (!keep)
                file.remove();
        }
    } guard{file};

    qint64 received = 0;
    bool writeFailed = false;
    // The speed is judged window by window: windowStart and windowReceived hold the time and the
    // byte count at which the present window began, and both must be moved together.
    QDateTime windowStart = m_session.clock().nowUtc();
    qint64 windowReceived = 0;
    while (true) {
        if (stoppedFromOutside())
            return cancel(work);
        const QDateTime now = m_session.clock().nowUtc();
        const qint64 elapsed = windowStart.secsTo(now);
        // A negative time means the clock went back, a far too long one that it jumped ahead;
        // neither says anything about the speed.
        if (elapsed < 0 || elapsed > 10 * RateWindowSeconds) {
            // The clock was set meanwhile: a new window starts.
            windowStart = now;
            windowReceived = received;
        } else if (elapsed >= RateWindowSeconds) {
            // The least amount grows with the time that really passed, so a window closed late by
            // a slow round is held to the same rate.
            if (received - windowReceived < MinimumBytesPerSecond * elapsed) {
                m_client.Cancel();
                return fail(QStringLiteral("The download of '%1' is too slow: %2 bytes came in the last %3 seconds, less than %4 a "
                                           "second.\r\nThe file was not changed.")
                                .arg(fileName)
                                .arg(received - windowReceived)
                                .arg(elapsed)
                                .arg(MinimumBytesPerSecond));
            }
            // Each window starts from the present count, so a fast beginning cannot make up for a
            // later stall.
            windowStart = now;
            windowReceived = received;
        }
        QByteArray chunk;
        try {
            chunk = m_client.GetChunk(ChunkSize);
        } catch (const HttpError& error) {
            return fail(QStringLiteral("'%1' could not be downloaded: %2").arg(fileName, error.description()));
        }
        // An empty chunk is the end only when the request has ended too. Otherwise no bytes are
        // there yet, and another round keeps the cancel and speed tests going.
        if (chunk.isEmpty()) {
            if (!m_client.StillExecuting())
                break;
            continue;
        }
        // An answer without its length is refused once it has ended: until then its bytes are
        // counted, not kept.
        if (lengthKnown && file.write(chunk) != chunk.size()) {
            writeFailed = true;
            break;
        }
        received += chunk.size();
        // More bytes than promised end the copy at once; the comparison of the two counts below
        // keeps such a file from being used.
        if (lengthKnown && received > length)
            break;
        // The text changes when the count lands on a full thousand, at 3000 but not at 3500; the
        // call after the loop shows the final figures.
        if (lengthKnown && received % 1000 == 0)
            showProgress(m_progress, received, length);
        m_progress.setProgressValue(received / 1000);
        m_progress.yieldIfDue();
    }
    // Tested before any error, so a stop by the user is not reported as a broken download.
    if (stoppedFromOutside())
        return cancel(work);
    if (lengthKnown)
        showProgress(m_progress, received, length);
    m_progress.setProgressValue(received / 1000);
    // Both are read before Cancel, which could replace them.
    const int transferError = m_client.errorNumber();
    const QString transferText = m_client.errorText();
    m_client.Cancel();
    // Bytes may still wait in the file's buffer, so a full disk can show itself as late as this
    // flush.
    if (writeFailed || !file.flush())
        return fail(QStringLiteral("'%1' could not be written: %2").arg(QDir::toNativeSeparators(work), file.errorString()));
    // Closed here because the steps below work on the file by its path: the master check, the sync
    // and the move.
    file.close();
    // Named before the counts are compared, so a lost connection is reported with its cause and
    // not just as missing bytes.
    if (transferError != HttpError::None)
        return fail(QStringLiteral("The download of '%1' broke off: %2\r\nThe file was not changed.").arg(fileName, transferText));
    // The refusal put off earlier: the answer has ended, and none of its bytes were written.
    if (!lengthKnown)
        return fail(answer.problem);
    if (received != length)
        return fail(QStringLiteral("The download of '%1' is incomplete: %2 of %3 bytes came.\r\nThe file was not changed.")
                        .arg(fileName)
                        .arg(received)
                        .arg(length));
    if (*kind == Kind::Master) {
        // The check runs on the work file, so a master that fails it never takes the place of the
        // present one.
        if (const QString problem = MasterProblem(work); !problem.isEmpty())
            return fail(QStringLiteral("The downloaded master cannot be used: %1.\r\nThe master was not changed.").arg(problem));
    }
    // On the disk before it replaces the old file in one step, so a power cut leaves the old file
    // or the new one, whole.
    if (!DurableFile::syncFile(work))
        return fail(QStringLiteral("'%1' could not be written to the disk.").arg(QDir::toNativeSeparators(work)));
    if (const QString why = DurableFile::moveIntoWhy(work, target, true); !why.isEmpty())
        return fail(why + QLatin1Char('.'));
    // Set once the move has succeeded; from here on, errors no longer remove anything.
    guard.keep = true;
    m_savedPath = target;
    m_progress.StopTimer();
    try {
        followUp(*kind, target);
    } catch (const std::exception& error) {
        // The new file is already at its target, so this failure does not undo the download, and
        // m_savedPath stays set.
        return fail(QStringLiteral("'%1' was downloaded but could not be put in place: %2").arg(fileName, QString::fromUtf8(error.what())));
    }
    m_progress.reportFinished();
    return Result::Succeeded;
}

void Downloads::followUp(Kind kind, const QString& target)
{
    if (kind == Kind::Master) {
        CopyMasterXToMdb(m_session, false);
        return;
    }
    QString text = QStringLiteral("'%1' has been saved in:").arg(FileNameOf(kind)) + CrLf
                   + QDir::toNativeSeparators(QFileInfo(target).absolutePath()) + CrLf + CrLf;
    // The install command fits the package alone; the map installer gets a general note instead.
    if (kind == Kind::ProgramUpdate)
        text += InstallAdvice(target);
    else
        text += QStringLiteral("Vurida does not run downloaded programs: on Linux, Vurida and its map are "
                               "updated through their packages.");
    m_session.prompt().tell(m_session.appTitle(), text, Prompt::Icon::Information);
}

QString Downloads::InstallAdvice(const QString& packagePath)
{
    // Quoted for the shell: the data folder's name holds a space, and may hold a quote.
    QString quoted = packagePath;
    // Within single quotes the shell ends the text at the next quote, so each one is written as
    // close, escaped quote, reopen: it's becomes 'it'\''s' once the outer quotes are added.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QStringLiteral("Vurida does not run downloaded programs. To install the update, end Vurida and enter in a terminal:")
           + CrLf + QStringLiteral("sudo apt install '") + quoted + QLatin1Char('\'') + CrLf
           + QStringLiteral("Vurida starts with the new version the next time.");
}
