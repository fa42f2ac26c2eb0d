// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "core/clsSettings.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <mutex>

namespace {

// The log each session last asked for by call: posting asks for it on every statement, and
// working out its path each time costs more than the statement. Forgotten whenever a
// connection closes and when the session ends.
struct LastLog
{
    QString call;
    SqliteDatabase* db = nullptr;
};

std::mutex lastLogsLock;

// Never destroyed: a session held by a static of its own may end after this file's statics.
QHash<const Session*, LastLog>& lastLogs()
{
    static auto* logs = new QHash<const Session*, LastLog>;
    return *logs;
}

void forgetLastLog(const Session* session)
{
    const std::lock_guard lock(lastLogsLock);
    lastLogs().remove(session);
}

} // namespace

Session::Session(SettingsStore& settings, Prompt& prompt, Clock& clock)
    : m_settings(settings)
    , m_prompt(prompt)
    , m_clock(clock)
    , m_userSettings(std::make_unique<clsSettings>(*this))
    , m_errorHandler(std::make_unique<clsErrorHandler>(*this))
{
}

Session::~Session()
{
    forgetLastLog(this);
}

void Session::setDataFolder(const QString& folder)
{
    if (QDir::cleanPath(folder) != QDir::cleanPath(m_dataFolder))
        closeAll();
    m_dataFolder = QDir::cleanPath(folder);
}

static QString inFolder(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

QString Session::logPath(const QString& call) const
{
    return inFolder(m_dataFolder, QStringLiteral("County Hunter - ") + call + QStringLiteral(".mdb"));
}

QString Session::commonPath() const { return inFolder(m_dataFolder, QLatin1String(CommonFileName)); }
QString Session::masterPath() const { return inFolder(m_dataFolder, QLatin1String(MasterFileName)); }
QString Session::masterDownloadPath() const { return inFolder(m_dataFolder, QLatin1String(MasterDownloadFileName)); }
QString Session::sourcePath() const { return inFolder(m_dataFolder, QLatin1String(SourceFileName)); }

SqliteDatabase& Session::database(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    auto it = m_connections.find(key);
    if (it != m_connections.end())
        return **it;
    // The master arrives over plain HTTP and is only ever read: its connection cannot write.
    const bool master = key == QFileInfo(masterPath()).absoluteFilePath();
    auto db = std::make_shared<SqliteDatabase>(key, master ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite);
    m_connections.insert(key, db);
    return *db;
}

SqliteDatabase& Session::logDb(const QString& call)
{
    {
        const std::lock_guard lock(lastLogsLock);
        const LastLog& last = lastLogs().value(this);
        if (last.db && call == last.call && last.db->isAttached(QLatin1String(CommonSchema)))
            return *last.db;
    }
    SqliteDatabase& db = database(logPath(call));
    {
        const std::lock_guard lock(lastLogsLock);
        lastLogs().insert(this, {call, &db});
    }
    if (!db.isAttached(QLatin1String(CommonSchema)) && QFileInfo::exists(commonPath())) {
        try {
            db.attach(commonPath(), QLatin1String(CommonSchema));
        } catch (...) {
            // Linking reports a missing or broken shared database at sign-in; queries that
            // need its tables fail on their own.
        }
    }
    return db;
}

SqliteDatabase& Session::logDb() { return logDb(m_currentCall); }
SqliteDatabase& Session::commonDb() { return database(commonPath()); }
SqliteDatabase& Session::masterDb() { return database(masterPath()); }
SqliteDatabase& Session::sourceDb() { return database(sourcePath()); }

void Session::closeDatabase(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    m_connections.remove(key);
    forgetLastLog(this);
    // A log keeps the shared database attached; closing the shared file means detaching it.
    if (key == QFileInfo(commonPath()).absoluteFilePath()) {
        for (auto& db : m_connections) {
            if (db->isAttached(QLatin1String(CommonSchema)))
                db->detach(QLatin1String(CommonSchema));
        }
    }
}

void Session::closeAll()
{
    forgetLastLog(this);
    m_connections.clear();
}

ScopedCallSwitch::ScopedCallSwitch(Session& session, const QString& call, qint64 callId)
    : m_session(session)
    , m_savedCall(session.currentCall())
    , m_savedCallId(session.currentCallId())
{
    session.setCurrentCall(call);
    session.setCurrentCallId(callId);
}

ScopedCallSwitch::~ScopedCallSwitch()
{
    m_session.setCurrentCall(m_savedCall);
    m_session.setCurrentCallId(m_savedCallId);
}
