// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSession.h"
#include "platform/SqliteDatabase.h"

// Builds the settings store first because the session is constructed with a reference to it, then
// points the session at the temporary data folder.
TestSession::TestSession()
{
    m_settings = std::make_unique<SettingsStore>(m_configDir.filePath(QStringLiteral("Vurida.ini")));
    m_session = std::make_unique<Session>(*m_settings, m_prompt, m_clock);
    m_session->setDataFolder(m_dataDir.path());
}

QString TestSession::createDatabase(const QString& fileName, const QString& script)
{
    const QString path = m_dataDir.filePath(fileName);
    // Opened in create mode even for an empty script; the local connection ends before the caller
    // uses the path.
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadWriteCreate);
    if (!script.isEmpty())
        db.execScript(script);
    return path;
}
