#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

SettingsStore::SettingsStore(const QString& iniPath)
    : m_path(iniPath)
{
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    m_settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

SettingsStore::~SettingsStore()
{
    m_settings->sync();
}

QString SettingsStore::defaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vurida/Vurida.ini");
}

// Group separators inside a name would create sub-groups; they become '|'.
QString SettingsStore::part(const QString& name)
{
    QString p = name.toLower();
    p.replace(QLatin1Char('/'), QLatin1Char('|'));
    p.replace(QLatin1Char('\\'), QLatin1Char('|'));
    return p;
}

QString SettingsStore::fullKey(const QString& app, const QString& section, const QString& key) const
{
    return part(app) + QLatin1Char('/') + part(section) + QLatin1Char('/') + part(key);
}

QString SettingsStore::value(const QString& app, const QString& section, const QString& key, const QString& defaultValue) const
{
    const QVariant v = m_settings->value(fullKey(app, section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) const
{
    return m_settings->contains(fullKey(app, section, key));
}

void SettingsStore::setValue(const QString& app, const QString& section, const QString& key, const QString& value)
{
    m_settings->setValue(fullKey(app, section, key), value);
}

void SettingsStore::remove(const QString& app, const QString& section, const QString& key)
{
    m_settings->remove(fullKey(app, section, key));
}

void SettingsStore::removeSection(const QString& app, const QString& section)
{
    m_settings->remove(part(app) + QLatin1Char('/') + part(section));
}

QStringList SettingsStore::keys(const QString& app, const QString& section) const
{
    m_settings->beginGroup(part(app) + QLatin1Char('/') + part(section));
    const QStringList k = m_settings->childKeys();
    m_settings->endGroup();
    return k;
}

void SettingsStore::sync()
{
    m_settings->sync();
}
