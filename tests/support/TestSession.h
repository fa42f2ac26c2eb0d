// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "platform/SettingsStore.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompt.h"

#include <QTemporaryDir>
#include <memory>

// A Session on a temporary data folder with a settings file, scripted prompt and fake clock of
// its own. The folder and everything in it go when the object does.
class TestSession
{
public:
    TestSession();

    Session& session() { return *m_session; }
    ScriptedPrompt& prompt() { return m_prompt; }
    FakeClock& clock() { return m_clock; }
    SettingsStore& settings() { return *m_settings; }
    QString folder() const { return m_dataDir.path(); }
    QString filePath(const QString& name) const { return m_dataDir.filePath(name); }

    // Creates an empty SQLite file in the data folder and returns its path.
    QString createDatabase(const QString& fileName, const QString& script = {});

private:
    QTemporaryDir m_dataDir;
    QTemporaryDir m_configDir;
    ScriptedPrompt m_prompt;
    FakeClock m_clock;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Session> m_session;
};
