#include "core/clsSettings.h"
#include "core/Session.h"
#include "platform/SettingsStore.h"

#include <QDir>

namespace {
const QString LastUserSection = QStringLiteral("Last User");
const QString LastUserKey = QStringLiteral("Last User - ");
const QString LastFolderKey = QStringLiteral("Last user Folder");
} // namespace

clsSettings::clsSettings(Session& session)
    : m_session(session)
    , m_lastUserFolder(DefaultDataFolder())
{
}

QString clsSettings::DefaultDataFolder()
{
    return QDir::homePath() + QStringLiteral("/Vurida Data");
}

void clsSettings::GetLastUser()
{
    SettingsStore& store = m_session.settings();
    const QString app = QLatin1String(AppName);
    m_lastUser = store.value(app, LastUserSection, LastUserKey, QString());
    m_lastUserFolder = store.value(app, LastUserSection, LastFolderKey, DefaultDataFolder());
}

void clsSettings::SaveLastUser()
{
    SettingsStore& store = m_session.settings();
    const QString app = QLatin1String(AppName);
    store.setValue(app, LastUserSection, LastUserKey, m_lastUser);
    store.setValue(app, LastUserSection, LastFolderKey, m_lastUserFolder);
    store.sync();
}

void clsSettings::GetPreferences()
{
}

void clsSettings::SavePreferences()
{
}

void clsSettings::SaveMisc()
{
}
