// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class HttpClient;
class ProgressReporter;
class Session;

// Fetches a file from the club's server with progress and Cancel: the master database, the
// program update or the map installer. The body goes to a work file beside the target, which
// takes the target's name only once the whole file has come (status 200, or 206 covering the
// whole file; as many bytes as Content-Length said) and, for a master, SQLite's integrity check
// and the master's version row pass. Anything less leaves the old file as it was and no work
// file behind. Downloaded programs are saved in the data folder's "Downloads" folder and never
// run: the user is told where they are, and for the program's own update (a Debian package)
// how to install it.
class Downloads
{
public:
    enum class Kind { Master, ProgramUpdate, MapInstaller };
    enum class Result { Succeeded, Canceled, Failed, NoServer };

    static constexpr int ChunkSize = 1024;
    // A download that trickles is given up long before the client's deadline: it must bring at
    // least this many bytes a second over each window of this many seconds (by the session's
    // clock).
    static constexpr qint64 MinimumBytesPerSecond = 1024;
    static constexpr qint64 RateWindowSeconds = 60;
    static inline const QString DownloadsFolderName = QStringLiteral("Downloads");
    // The suffix of the work file a download is written to.
    static inline const QString WorkSuffix = QStringLiteral(".download");

    // "Master" or "CountyHuntersMaster.mdb", "ZELOR Vurida", "Map" (without regard to case).
    static std::optional<Kind> KindOf(const QString& text);
    // The local file name and the name asked of the server.
    static QString FileNameOf(Kind kind);
    static QString RemoteNameOf(Kind kind);
    // Where the finished download lies: the data folder for the master, its "Downloads" folder
    // for the programs.
    static QString TargetPathOf(const QString& dataFolder, Kind kind);

    Downloads(Session& session, HttpClient& client, ProgressReporter& progress);

    // What the answer's head says of a download of fileName: the file's length, or why it is not
    // taken (not found, another status, no length, a part of the file only), in the words the
    // user is told. allHeaders is the status line and every header, as HttpClient::GetHeader() gives them.
    struct Answer
    {
        qint64 length = -1;
        QString problem;
        // The problem is that the head names no length: the body is still counted to its end,
        // so a body stopped on the way (too large, too long, too slow) is told as that.
        bool lengthMissing = false;
    };
    static Answer CheckAnswer(const QString& fileName, int status, const QString& reason, const QString& allHeaders,
                              const QString& contentLength, const QString& contentRange);
    // Why a finished master file cannot be used, or empty when it can. Only reads the file.
    static QString MasterProblem(const QString& path);

    // Downloads one file and does what its kind calls for: a master replaces
    // "CountyHuntersMaster.mdb" (through "CountyHuntersMaster.x"); a program is saved and the
    // user told where. Every failure is told once; Cancel is told by whoever pressed it.
    Result DownloadFile(const QString& kindText);

    // How the user installs a downloaded update of the program saved at packagePath.
    static QString InstallAdvice(const QString& packagePath);

    // The file the last successful download wrote.
    QString savedPath() const { return m_savedPath; }

    // How long a server may stay silent before the download is given up (the version check's
    // time-out unless set otherwise, as a test does that cannot wait a minute).
    void setSilenceTimeoutSeconds(int seconds) { m_silenceTimeoutSeconds = seconds; }

private:
    Result fail(const QString& message);
    Result cancel(const QString& workPath);
    bool waitForAnswer();
    bool stoppedFromOutside() const;
    void followUp(Kind kind, const QString& target);

    Session& m_session;
    HttpClient& m_client;
    int m_silenceTimeoutSeconds;
    ProgressReporter& m_progress;
    QString m_savedPath;
};
