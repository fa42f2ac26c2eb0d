// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

class Session;
struct NewUserStation;

// The walk of a new installation, signed in with the template's pseudo-call: welcome, fetch the
// master (or keep the one shipped with the program when no club server is set or it does not
// answer), refill the shared database from it, rename the template log to the user's call (and
// copy it for a team mate of [Teams]), then end the program so that the user signs in with the
// own call. A call that the master does not list is asked for its station (names, state, home
// county, YL) and filed in the directory as a call the user added, together with the renaming:
// either both happen or neither. Each step is announced by a box titled "New User Installation" with OK and Cancel;
// Cancel ends the program at once, with every file whole under one name.
class NewUserInstallation
{
public:
    static inline const QString Title = QStringLiteral("New User Installation");

    struct Hooks
    {
        // Step 1 with a club server set: downloads the master; true when a new master is in place.
        std::function<bool()> downloadMaster;
        // Step 2: Update From Master over every listed table.
        std::function<void()> updateFromMaster;
        // Step 4: the directory and the needs banks are let go.
        std::function<void()> releaseDirectoryAndNeeds;
        // Ends the program (Cancel, an empty call, the last step).
        std::function<void()> endProgram;
    };

    NewUserInstallation(Session& session, Hooks hooks);

    int step() const { return m_step; }
    bool ended() const { return m_ended; }

    // Runs the step of the current number. True when another step follows (the caller's timer
    // runs it next); false once the program is to end.
    bool RunStep();

    // Why a typed call cannot be the user's call, or nullopt: 3 to 10 letters and digits with at
    // least one of each. The call is taken in upper case.
    static std::optional<QString> CallProblem(const QString& call);

    // The call paired with the current call in [Teams] (either column), or empty.
    static QString GetTeamMateCall(Session& session);

private:
    bool announce(const QString& text);
    bool stop();
    bool step0();
    bool step1();
    bool step2();
    bool step3();
    bool step4();
    // The station of a call the directory lacks, asked box by box; nullopt on Cancel.
    std::optional<NewUserStation> askStation(const QString& call);
    std::optional<QString> askText(const QString& label, const std::function<std::optional<QString>(const QString&)>& problem);
    // Renames the template to the call's log; false (after telling why) when it cannot.
    bool renameTemplate(const QString& call);
    // Files the station under the renamed log's call; on failure the log gets the template's
    // name back and the user is told why (false).
    bool addStation(const QString& call, const NewUserStation& station);
    void rememberUser(const QString& call);
    void copyForTeamMate(const QString& call);

    Session& m_session;
    Hooks m_hooks;
    int m_step = 0;
    bool m_ended = false;
};
