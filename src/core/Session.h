// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/CommonValues.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <memory>

class Clock;
class InstanceLock;
class clsErrorHandler;
class AwardBookState;
class CardsState;
class CountyHunterDirectory;
class LoggingState;
class NeedsState;
class SpotsState;
class CountyVariants;
struct ModeLists;
class clsSettings;
class Prompt;
class SettingsStore;
class SqliteDatabase;
namespace NthTime {
class State;
}

// The signed-in state shared by every subsystem: data folder, current call (switched to the team
// mate's while posting for him), Test Mode, the flags of the start-up sequence, and one open
// connection per database file. Built by the application, or by a test on a temporary folder.
class Session
{
public:
    static constexpr const char* AppName = "ZELOR Vurida";
    static constexpr const char* TemplateCall = "Vurida";
    static constexpr const char* CommonFileName = "County Hunters - Common.mdb";
    static constexpr const char* MasterFileName = "CountyHuntersMaster.mdb";
    static constexpr const char* MasterDownloadFileName = "CountyHuntersMaster.x";
    static constexpr const char* SourceFileName = "County Hunters.MDB";
    static constexpr const char* CommonSchema = "common";

    Session(SettingsStore& settings, Prompt& prompt, Clock& clock);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SettingsStore& settings() const { return m_settings; }
    Prompt& prompt() const { return m_prompt; }
    Clock& clock() const { return m_clock; }
    // The shared preferences object and error reporter of this session.
    clsSettings& userSettings() const { return *m_userSettings; }
    clsErrorHandler& errorHandler() const { return *m_errorHandler; }
    CommonValues& commonValues() { return m_commonValues; }

    QString dataFolder() const { return m_dataFolder; }
    void setDataFolder(const QString& folder);
    QString currentCall() const { return m_currentCall; }
    void setCurrentCall(const QString& call) { m_currentCall = call; }
    qint64 currentCallId() const { return m_currentCallId; }
    void setCurrentCallId(qint64 id) { m_currentCallId = id; }
    QString userCall() const { return m_userCall; }
    void setUserCall(const QString& call) { m_userCall = call; }
    QString teamMateCall() const { return m_teamMateCall; }
    void setTeamMateCall(const QString& call) { m_teamMateCall = call; }
    bool isTemplateCall() const { return m_currentCall.compare(QLatin1String(TemplateCall), Qt::CaseInsensitive) == 0; }

    // "ZELOR Vurida" before sign-in, "Vurida - " + call after it.
    QString appTitle() const { return m_appTitle; }
    void setAppTitle(const QString& title) { m_appTitle = title; }

    bool testMode() const { return m_testMode; }
    void setTestMode(bool on) { m_testMode = on; }
    bool linkFailed() const { return m_linkFailed; }
    void setLinkFailed(bool failed) { m_linkFailed = failed; }
    bool masterMissing() const { return m_masterMissing; }
    void setMasterMissing(bool missing) { m_masterMissing = missing; }
    int lastAnswer() const { return m_lastAnswer; }
    void setLastAnswer(int answer) { m_lastAnswer = answer; }
    bool eventsSuppressed() const { return m_eventsSuppressed; }
    void setEventsSuppressed(bool on) { m_eventsSuppressed = on; }
    // The shared database's master version (last master update) and the downloaded master's
    // version text, kept by the master version routines for the About and menu screens.
    QDate lastMasterUpdate() const { return m_lastMasterUpdate; }
    void setLastMasterUpdate(const QDate& date) { m_lastMasterUpdate = date; }
    QString downloadedMasterVersion() const { return m_downloadedMasterVersion; }
    void setDownloadedMasterVersion(const QString& text) { m_downloadedMasterVersion = text; }
    QString currentConnection() const { return m_currentConnection; }
    void setCurrentConnection(const QString& path) { m_currentConnection = path; }
    // Set when a step decided the program must end (a question answered No); the shell quits.
    bool quitRequested() const { return m_quitRequested; }
    void requestQuit() { m_quitRequested = true; }

    QString logPath(const QString& call) const;
    QString logPath() const { return logPath(m_currentCall); }
    QString commonPath() const;
    QString masterPath() const;
    QString masterDownloadPath() const;
    QString sourcePath() const;

    // The current call's log; the shared database is attached to it when present.
    SqliteDatabase& logDb();
    SqliteDatabase& logDb(const QString& call);
    SqliteDatabase& commonDb();
    SqliteDatabase& masterDb();
    SqliteDatabase& sourceDb();
    // Opens (and keeps) any database file by path.
    SqliteDatabase& database(const QString& path);

    // Closes the connection of one file (before it is copied over, renamed or deleted).
    void closeDatabase(const QString& path);
    void closeAll();

    // The county hunter directory's state; made by CountyHunterDirectory::of on first use.
    std::shared_ptr<CountyHunterDirectory>& directorySlot() { return m_directory; }
    // The award books' series books, filters and award window; made by AwardBookState::of.
    std::shared_ptr<AwardBookState>& awardBooksSlot() { return m_awardBooks; }
    // The mode and sub-mode lists; made by ModeLists::of on first use.
    std::shared_ptr<ModeLists>& modeListsSlot() { return m_modeLists; }
    // The QSO store's state (current QSO, QSO list, grid row lists); made by LoggingState::of.
    std::shared_ptr<LoggingState>& loggingSlot() { return m_logging; }
    // The needs of the user and the team mate; made by NeedsState::of on first use.
    std::shared_ptr<NeedsState>& needsSlot() { return m_needs; }
    // The single-instance lock of the data folder in use; taken at start and at sign-in.
    std::shared_ptr<InstanceLock>& instanceLockSlot() { return m_instanceLock; }
    // The Nth-time award windows of both calls; made by NthTime::State::of.
    std::shared_ptr<NthTime::State>& nthTimeSlot() { return m_nthTime; }
    // The shared spot records and the chosen spotting site; made by SpotsState::of on first use.
    std::shared_ptr<SpotsState>& spotsSlot() { return m_spots; }
    // The county names as people and sites write them; made by CountyVariants::of on first use.
    std::shared_ptr<CountyVariants>& countyVariantsSlot() { return m_countyVariants; }
    // The card screen's shared values and current card; made by CardsState::of on first use.
    std::shared_ptr<CardsState>& cardsSlot() { return m_cards; }

private:
    SettingsStore& m_settings;
    Prompt& m_prompt;
    Clock& m_clock;
    std::unique_ptr<clsSettings> m_userSettings;
    std::unique_ptr<clsErrorHandler> m_errorHandler;

    QString m_dataFolder;
    QString m_currentCall;
    qint64 m_currentCallId = -1;
    QString m_userCall;
    QString m_teamMateCall;
    QString m_appTitle = QString::fromLatin1(AppName);
    bool m_testMode = false;
    bool m_linkFailed = false;
    bool m_masterMissing = false;
    int m_lastAnswer = 0;
    bool m_eventsSuppressed = false;
    bool m_quitRequested = false;
    QString m_currentConnection;
    QDate m_lastMasterUpdate;
    QString m_downloadedMasterVersion;
    CommonValues m_commonValues;

    QHash<QString, std::shared_ptr<SqliteDatabase>> m_connections;
    std::shared_ptr<CountyHunterDirectory> m_directory;
    std::shared_ptr<AwardBookState> m_awardBooks;
    std::shared_ptr<ModeLists> m_modeLists;
    std::shared_ptr<LoggingState> m_logging;
    std::shared_ptr<InstanceLock> m_instanceLock;
    std::shared_ptr<NeedsState> m_needs;
    std::shared_ptr<NthTime::State> m_nthTime;
    std::shared_ptr<SpotsState> m_spots;
    std::shared_ptr<CountyVariants> m_countyVariants;
    std::shared_ptr<CardsState> m_cards;
};

// Switches the current call and Call ID (to the team mate's) for one scope; restores both on
// every exit, errors included.
class ScopedCallSwitch
{
public:
    ScopedCallSwitch(Session& session, const QString& call, qint64 callId);
    ~ScopedCallSwitch();
    ScopedCallSwitch(const ScopedCallSwitch&) = delete;
    ScopedCallSwitch& operator=(const ScopedCallSwitch&) = delete;

private:
    Session& m_session;
    QString m_savedCall;
    qint64 m_savedCallId;
};
