// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/ContestPosting.h"
#include "core/CommonValues.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "logging/FixedEntryPosting.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "qso/clsQSO.h"
#include "runs/clsContestCounty.h"
#include "runs/clsLogGrid.h"

namespace {

// A blank report fails before ValidateRST is called. The validator gets copies, so nothing it does
// to its arguments can reach the caller's entry.
bool reportValid(const QString& report, const QString& mode)
{
    QString checked = report;
    QString checkedMode = mode;
    return !report.trimmed().isEmpty() && ValidateRST(checked, checkedMode) != 0;
}

} // namespace

ContestPosting::ContestPosting(Session& session, clsContestCounty& contest, clsLogGrid* grid, int contestYear)
    : m_session(session)
    , m_contest(contest)
    , m_grid(grid)
    , m_contestYear(contestYear)
{
}

// Tests the entry without prompting or changing anything. The counties are tested for holding a
// value, not for which one, so an ID of 0 would count as chosen; the county lines may stay unset.
bool ContestPosting::CanPost(const Entry& entry)
{
    return !entry.calls.trimmed().isEmpty() && entry.hisCounty && entry.myCounty && reportValid(entry.rstHis, entry.mode)
           && reportValid(entry.rstMine, entry.mode);
}

// Refusals and the new-call question come before PostEntries, so those exits store no QSO. The
// contest counts and the visible grid are touched only after PostEntries reports Posted, because a
// database rollback could not undo them.
ContestPosting::Result ContestPosting::PostToLog(const Entry& given)
{
    Result result;
    Prompt& prompt = m_session.prompt();
    const QString title = QLatin1String(ScreenTitle);
    // My report is tested first, so when both are bad only mine is named.
    if (const QString refusal = FixedEntryPosting::RstRefusal(QStringLiteral("my"), given.rstMine, given.mode); !refusal.isEmpty()) {
        prompt.tell(title, refusal, Prompt::Icon::Exclamation);
        result.outcome = Outcome::MyRstRefused;
        return result;
    }
    if (const QString refusal = FixedEntryPosting::RstRefusal(QStringLiteral("His"), given.rstHis, given.mode); !refusal.isEmpty()) {
        prompt.tell(title, refusal, Prompt::Icon::Exclamation);
        result.outcome = Outcome::HisRstRefused;
        return result;
    }

    FixedEntryPosting::Entry entry;
    entry.date = given.date;
    entry.time = given.time;
    // The contact is stamped when To Log is pressed.
    if (given.runningClock)
        FixedEntryPosting::StampPress(m_session, entry, given.pressedAt);
    // Copied after the stamping, so the caller gets the date and time really used, also when the
    // outcome is Declined or Failed. After a refused report both stay empty.
    result.date = entry.date;
    result.time = entry.time;

    // The calls as of the contact's date decide the logged calls and their directory keys.
    FixedEntryPosting::LookUpCalls(m_session, entry, given.calls, entry.date);
    if (!FixedEntryPosting::ConfirmNewCalls(m_session, entry, title)) {
        result.outcome = Outcome::Declined;
        return result;
    }

    entry.hisCounty = given.hisCounty;
    entry.hisCountyLine = given.hisCountyLine;
    entry.myCounty = given.myCounty;
    entry.myCountyLine = given.myCountyLine;
    entry.frequency = given.frequency;
    entry.mode = given.mode;
    entry.band = given.band;
    entry.rstHis = given.rstHis;
    entry.rstMine = given.rstMine;
    entry.operationHis = given.operationHis;
    entry.operationMine = given.mobile ? QStringLiteral("M") : QStringLiteral("F");
    entry.bigRig = given.bigRig;
    // The user's own log is always posted to; the team mate's comes in addition, never instead.
    entry.forMe = true;
    entry.forTeamMate = given.forTeamMate;
    entry.teamMateCall = given.teamMateCall;

    // What each stored QSO leaves for the list, the counts and the grid once all of it is stored.
    struct Marked
    {
        QString state;
        qint64 county = 0;
        bool userPass = false;
        bool contestYear = false;
    };
    // Two calls posted for the team mate as well make four QSOs: four entries here, but only the
    // user's two become grid rows.
    QList<Marked> marked;
    // A scratch grid that collects the rows during posting; on failure it is dropped and the
    // visible grid stays as it was.
    clsLogGrid posted(m_session.commonValues().shortDateFormat);
    FixedEntryPosting::RunOptions options;
    // PostEntries calls this while it is still working, so the contest row is written along with
    // its QSO. The captured locals outlive that call.
    options.stored = [&](const clsQSO& qso, bool userPass) {
        m_session.logDb().exec(QStringLiteral("INSERT INTO [QSO - Contest] ([QSO ID]) VALUES (?)"), {qso.QSOID()});
        // With a contest year of 2024, a QSO dated 31 December 2023 is still stored and listed but
        // gets false here and is left out of the counting.
        marked << Marked{qso.State(), qso.CountyIDHis(), userPass, qso.LogDate().year() == m_contestYear};
        if (userPass) {
            // The big rig flag of the row comes from the station's directory record, not from the
            // entry; a call the directory lacks gives false.
            const colCountyHunters::Record station = CountyHunterDirectory::of(m_session).directory().find(qso.LogCall().trimmed());
            posted.AddPostedRow(qso, station && station->IsBigRig());
        }
    };
    const FixedEntryPosting::Result stored = FixedEntryPosting(m_session, nullptr).PostEntries({entry}, options);
    // The counts are passed on before the outcome is tested, so a Failed result carries them too.
    result.storedMine = stored.storedMine;
    result.storedTeamMate = stored.storedTeamMate;
    if (stored.outcome != FixedEntryPosting::Outcome::Posted) {
        result.outcome = Outcome::Failed;
        return result;
    }

    for (const Marked& m : std::as_const(marked)) {
        if (!m.contestYear)
            continue;
        // The user's QSOs score; the team mate's only show their counties as worked.
        if (m.userPass)
            m_contest.CountContestContact(m.state, m.county);
        else
            m_contest.SetClearWorkedCounty(m.state, m.county, true);
    }
    // Rows are added whatever their year; only the counting above depends on it.
    if (m_grid)
        m_grid->AddRowsOnTop(posted);
    result.outcome = Outcome::Posted;
    return result;
}
