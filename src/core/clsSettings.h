#pragma once
#include <QString>

class Session;

// The user's preferences as properties. Setting a property changes memory only; the Save*
// operations write to the settings store, per-call sections following the current call.
class clsSettings
{
public:
    explicit clsSettings(Session& session);

    static constexpr const char* AppName = "ZELOR Vurida";
    static constexpr const char* MapAppName = "ZELOR Vurida Map";
    // The Linux form of the default data folder.
    static QString DefaultDataFolder();

    // Section "Last User" (per machine).
    QString LastUser() const { return m_lastUser; }
    void setLastUser(const QString& call) { m_lastUser = call; }
    QString LastUserFolder() const { return m_lastUserFolder; }
    void setLastUserFolder(const QString& folder) { m_lastUserFolder = folder; }
    void GetLastUser();
    void SaveLastUser();

    // Per-call sections.
    void GetPreferences();
    void SavePreferences();
    void SaveMisc();

private:
    Session& m_session;
    QString m_lastUser;
    QString m_lastUserFolder;
};
