#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

// Text values under (application, section, key), kept in one INI file. Names ignore case, as
// the registry's do, so "Spot Highlight" and "Spot HighLight" are one value.
class SettingsStore
{
public:
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The user's configuration folder + "/Vurida/Vurida.ini".
    static QString defaultPath();

    QString path() const { return m_path; }
    QString value(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool contains(const QString& app, const QString& section, const QString& key) const;
    void setValue(const QString& app, const QString& section, const QString& key, const QString& value);
    void remove(const QString& app, const QString& section, const QString& key);
    void removeSection(const QString& app, const QString& section);
    QStringList keys(const QString& app, const QString& section) const;
    void sync();

private:
    static QString part(const QString& name);
    QString fullKey(const QString& app, const QString& section, const QString& key) const;

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};
