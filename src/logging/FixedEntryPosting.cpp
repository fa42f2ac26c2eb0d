// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/FixedEntryPosting.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsError.h"
#include "core/clsErrorHandler.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "logging/RecentQsoGrid.h"
#include "qso/TeamPostingRecovery.h"
#include "qso/clsQSO.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteRowChanges.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

const QString ModuleName = QStringLiteral("Log Entry - Fixed");
const QString ProcedureName = QStringLiteral("PostToLog");
const QString LineBreak = QStringLiteral("\n");
const QString ContinueLine = QStringLiteral("Do you want to continue??");

} // namespace

// What one Post To Log carries from pass to pass.
struct FixedEntryPosting::Run
{
    const RunOptions* options = nullptr;
    // The entry being posted, and the Call IDs of each entry's first and second call.
    int entryIndex = -1;
    QList<QPair<qint64, qint64>> callIds;
    qint64 firstCallId = -1;
    qint64 secondCallId = 0;
    // New calls whose problem is recorded (when each gets one only).
    QStringList problemCalls;
    // Calls added to the directory by this posting: their entries go again when it fails.
    QStringList addedCalls;
    QList<QStringList> recentRows;
    int storedMine = 0;
    int storedTeamMate = 0;
    // The team mate's QSOs (QSO ID, his County ID): taken out again when his log was committed
    // and mine then failed.
    QList<QPair<qint64, qint64>> mateQsos;
    bool teamMateCommitted = false;
    // The records that let the next sign-in finish or take back his QSOs should a crash come
    // between his commit and mine; empty when no QSO was stored for him.
    TeamPostingRecovery::Posting record;
    // Set when his QSOs could not be taken out again: they stay in his log.
    QString undoError;
    // What the report of a failure names: the pass's calls and counties, and the step reached.
    QString diagnostic;
    QString checkpoint;
};

FixedEntryPosting::FixedEntryPosting(Session& session, RecentQsoGrid* recent)
    : m_session(session)
    , m_recent(recent)
{
}

QString FixedEntryPosting::RstRefusal(const QString& which, const QString& report, const QString& mode)
{
    QString checked = report;
    QString checkedMode = mode;
    if (ValidateRST(checked, checkedMode) != 0)
        return {};
    return QStringLiteral("Invalid %1 RST: '%2' for '%3'").arg(which, report, mode);
}

FixedEntryPosting::Result FixedEntryPosting::PostToLog(const Entry& given)
{
    Result result;
    Entry entry = given;
    // The contact is stamped when Post To Log is pressed, not when its entry began.
    if (entry.runningClock)
        StampPress(m_session, entry, entry.pressedAt);
    result.date = entry.date;
    result.time = entry.time;

    Prompt& prompt = m_session.prompt();
    if (const QString refusal = RstRefusal(QStringLiteral("my"), entry.rstMine, entry.mode); !refusal.isEmpty()) {
        prompt.tell(ModuleName, refusal, Prompt::Icon::Exclamation);
        result.outcome = Outcome::MyRstRefused;
        return result;
    }
    if (const QString refusal = RstRefusal(QStringLiteral("His"), entry.rstHis, entry.mode); !refusal.isEmpty()) {
        prompt.tell(ModuleName, refusal, Prompt::Icon::Exclamation);
        result.outcome = Outcome::HisRstRefused;
        return result;
    }
    if (!askQuestions(entry)) {
        result.outcome = Outcome::Declined;
        return result;
    }

    Result stored = PostEntries({entry}, RunOptions{});
    stored.date = result.date;
    stored.time = result.time;
    if (stored.outcome == Outcome::Posted)
        markHandedSpot(*entry.hisCounty);
    return stored;
}

FixedEntryPosting::Result FixedEntryPosting::PostEntries(const QList<Entry>& entries, const RunOptions& options)
{
    Result result;
    LoggingState& state = LoggingState::of(m_session);
    QString mateCall;
    for (const Entry& entry : entries) {
        if (entry.forTeamMate && mateCall.isEmpty())
            mateCall = entry.teamMateCall.trimmed();
    }
    Run run;
    run.options = &options;
    bool syncsChained = false;
    m_session.errorHandler().setMessageUserError(QString());
    try {
        for (run.entryIndex = 0; run.entryIndex < entries.size(); ++run.entryIndex) {
            const Entry& entry = entries.at(run.entryIndex);
            // The screen offers Post To Log only with both counties chosen from their lists.
            if (!entry.hisCounty || !entry.myCounty)
                throw std::invalid_argument("His county and my county must be chosen from their lists");
            if (entry.forTeamMate && entry.teamMateCall.trimmed().isEmpty())
                throw std::invalid_argument("No team mate is set up to post for");
            if (entry.forTeamMate && entry.teamMateCall.trimmed().compare(mateCall, Qt::CaseInsensitive) != 0)
                throw std::invalid_argument("Every entry posted for the team mate must name the same team mate");
        }
        run.entryIndex = -1;
        // Nothing is stored without the books.
        QsoBookPosting& books = state.books();
        const bool forTeamMate = !mateCall.isEmpty();
        if (forTeamMate && !QFileInfo::exists(m_session.logPath(mateCall)))
            throw std::runtime_error(QStringLiteral("The log of the team mate %1 is missing: %2")
                                         .arg(mateCall, QDir::toNativeSeparators(m_session.logPath(mateCall)))
                                         .toStdString());

        // With both logs in one folder, each commit there leaves the folder's sync to the next
        // one, which syncs it as it makes its journal, before it writes: his commit is followed
        // by mine, and mine by the clearing of the records, which ends with the folder synced (or
        // by a sync of the folder when there are none). A crash before then takes back his
        // commit with mine, or mine alone, never his alone. The levels are back when the
        // transactions have ended.
        std::optional<SqliteDatabase::FolderSyncLeftOut> hisFolderSyncLeft;
        std::optional<SqliteDatabase::FolderSyncLeftOut> myFolderSyncLeft;
        if (forTeamMate && TeamPostingRecovery::ShareFolder(m_session.logDb(mateCall), m_session.logDb())) {
            syncsChained = true;
            hisFolderSyncLeft.emplace(m_session.logDb(mateCall));
            myFolderSyncLeft.emplace(m_session.logDb());
        }
        // The user's log holds the directory (the shared database is attached to it) and his
        // QSOs; the team mate's log is a connection of its own with its own transaction.
        Transaction mine(m_session.logDb());
        std::optional<Transaction> mates;
        if (forTeamMate)
            mates.emplace(m_session.logDb(mateCall));
        books.StartRun();
        struct RunEnd
        {
            QsoBookPosting& books;
            ~RunEnd() { books.EndRun(); }
        } runEnd{books};

        run.checkpoint = QStringLiteral("PostToLog - New Calls");
        for (run.entryIndex = 0; run.entryIndex < entries.size(); ++run.entryIndex)
            addUnknownCalls(entries.at(run.entryIndex), run);

        // The team mate's book rows his QSOs change, as they are before them: should a crash
        // leave his side alone committed, the next sign-in puts exactly these back. Where the
        // books name their tables, the rows his passes change there are kept as they are
        // written; else every row his QSOs' counties and stations hold is read first.
        std::optional<SqliteRowChanges> hisBookRows;
        const std::optional<QSet<QString>> bookTables = forTeamMate ? books.BookTables() : std::nullopt;
        if (bookTables && SqliteRowChanges::available()) {
            hisBookRows.emplace(m_session.logDb(mateCall), [&bookTables](const QString& table) { return bookTables->contains(table.toLower()); });
        } else if (forTeamMate) {
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const Entry& entry = entries.at(i);
                if (!entry.forTeamMate)
                    continue;
                for (const std::optional<qint64>& county : {entry.hisCounty, entry.hisCountyLine, entry.myCounty, entry.myCountyLine}) {
                    if (county && !run.record.bookCounties.contains(*county))
                        run.record.bookCounties << *county;
                }
                for (qint64 callId : {run.callIds.at(i).first, run.callIds.at(i).second}) {
                    if (callId > 0 && !run.record.bookStations.contains(callId))
                        run.record.bookStations << callId;
                }
            }
            const ScopedCallSwitch teamMate(m_session, mateCall, CountyHunterDirectory::of(m_session).own().TeamMateID());
            run.record.bookRows = books.RowsOf(run.record.bookCounties, run.record.bookStations);
            run.record.booksSaved = true;
        }

        // A record of our own: a walk over a QSO list may have left a listed record current.
        state.setCurrentQSO(std::make_shared<clsQSO>());
        for (run.entryIndex = 0; run.entryIndex < entries.size(); ++run.entryIndex) {
            const Entry& entry = entries.at(run.entryIndex);
            run.firstCallId = run.callIds.at(run.entryIndex).first;
            run.secondCallId = run.callIds.at(run.entryIndex).second;
            fillCurrentQSO(entry, state.currentQSO());
            if (options.trace)
                options.trace(Step::EntryStart, run.entryIndex, QString());
            if (entry.forMe) {
                postQSOs(entry, *entry.myCounty, true, run);
                if (entry.myCountyLine)
                    postQSOs(entry, *entry.myCountyLine, true, run);
            }
            if (entry.forTeamMate) {
                if (options.trace)
                    options.trace(Step::TeamMate, run.entryIndex, mateCall);
                const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
                const ScopedCallSwitch teamMate(m_session, mateCall, own.TeamMateID());
                postQSOs(entry, *entry.myCounty, false, run);
                // Also when the team mate was the last call handled: his county-line pass still
                // holds the QSOs of the other call.
                if (entry.myCountyLine)
                    postQSOs(entry, *entry.myCountyLine, false, run);
            }
        }
        run.entryIndex = -1;

        // The team mate's log first: its reads keep the shared database locked until it ends,
        // and the user's commit, which writes the directory there, waits for that.
        run.checkpoint = QStringLiteral("PostToLog - Commit");
        if (hisBookRows) {
            // Any row written past the watch would be missing from a take-back.
            if (!hisBookRows->complete())
                throw std::runtime_error("The book rows this posting changed in the log of the team mate could not all be kept");
            for (const SqliteRowChanges::Change& change : hisBookRows->changes()) {
                if (change.before)
                    run.record.bookRowsBefore << QsoBookPosting::SavedRow{change.table, change.columns, change.beforeValues};
                if (change.after)
                    run.record.bookRowsAfter << QsoBookPosting::SavedRow{change.table, change.columns, change.afterValues};
            }
            run.record.changesSaved = true;
            hisBookRows.reset();
        }
        if (mates && !run.mateQsos.isEmpty()) {
            // His QSOs are listed in his log, and my side marked in mine, so that a crash
            // between the two commits is put right at the next sign-in either way.
            run.record.token = TeamPostingRecovery::NewToken();
            run.record.postedBy = m_session.currentCall();
            run.record.postedFor = mateCall;
            run.record.qsos = run.mateQsos;
            TeamPostingRecovery::WritePending(m_session.logDb(mateCall), run.record);
            TeamPostingRecovery::WriteMark(m_session.logDb(), run.record);
        }
        if (mates)
            mates->commit();
        run.teamMateCommitted = mates.has_value();
        mine.commit();
    } catch (const std::exception& error) {
        // Both transactions are rolled back here; the directory in memory follows its table.
        colCountyHunters& directory = CountyHunterDirectory::of(m_session).directory();
        for (const QString& call : std::as_const(run.addedCalls))
            directory.Remove(call);
        // (None when the books were missing: then nothing was posted.)
        if (QsoBookPosting* books = state.bookPosting())
            books->RunRolledBack();
        state.releaseCurrentQSO();
        if (run.teamMateCommitted)
            undoTeamMate(run, mateCall);
        report(error, run, mateCall);
        result.outcome = Outcome::Failed;
        result.failedEntry = run.entryIndex;
        result.storedTeamMate = run.teamMateCommitted && !run.undoError.isEmpty() ? run.storedTeamMate : 0;
        return result;
    }

    if (!run.record.token.isEmpty())
        clearRecords(run.record, mateCall);
    else if (syncsChained)
        TeamPostingRecovery::SyncFolderOf(m_session.logDb());
    if (m_recent) {
        for (const QStringList& row : std::as_const(run.recentRows))
            m_recent->AppendRow(row);
    }
    result.outcome = Outcome::Posted;
    result.storedMine = run.storedMine;
    result.storedTeamMate = run.storedTeamMate;
    return result;
}

void FixedEntryPosting::StampPress(Session& session, Entry& entry, const QDateTime& pressedAt)
{
    const QDateTime at = pressedAt.isValid() ? pressedAt.toUTC() : session.clock().nowUtc().toUTC();
    entry.date = at.date();
    entry.time = at.time().toString(QStringLiteral("HH:mm:ss"));
}

void FixedEntryPosting::LookUpCalls(Session& session, Entry& entry, const QString& calls, const QDate& asOf)
{
    TextCallDisplay lookUp;
    CountyHunters::GetCallData(session, lookUp, calls, asOf.isValid() ? std::optional<QDate>(asOf) : std::nullopt);
    entry.firstLogCall = lookUp.str1stLogCall;
    entry.firstKeyCall = lookUp.str1stKeyCall;
    entry.secondLogCall = lookUp.str2ndLogCall;
    entry.secondKeyCall = lookUp.str2ndKeyCall;
    entry.names = lookUp.lblNames();
}

bool FixedEntryPosting::ConfirmNewCalls(Session& session, const Entry& entry, const QString& title)
{
    const colCountyHunters& directory = CountyHunterDirectory::of(session).directory();
    const auto unknown = [&](const QString& key) { return key.trimmed().isEmpty() || !directory.find(key.trimmed()); };
    QStringList newCalls;
    if (!entry.firstLogCall.trimmed().isEmpty() && unknown(entry.firstKeyCall))
        newCalls << entry.firstLogCall.trimmed();
    if (!entry.secondLogCall.trimmed().isEmpty() && unknown(entry.secondKeyCall))
        newCalls << entry.secondLogCall.trimmed();
    for (const QString& call : std::as_const(newCalls)) {
        const QString question = QStringLiteral("Call: ") + call + QStringLiteral(" is a new call!") + LineBreak + ContinueLine;
        if (session.prompt().ask(title, question, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes) != Prompt::Yes)
            return false;
    }
    return true;
}

bool FixedEntryPosting::askQuestions(const Entry& entry)
{
    const colCountyHunters& directory = CountyHunterDirectory::of(m_session).directory();
    Prompt& prompt = m_session.prompt();
    const QString first = entry.firstLogCall.trimmed();
    // A previous call of a known station: asked once, and the second call is not asked about.
    if (!first.isEmpty() && !directory.find(first)) {
        if (const colCountyHunters::Record previous = directory.find(first + QStringLiteral("_1")); previous && previous->CallID() > 0) {
            const QString question = QStringLiteral("Call: ") + first + QStringLiteral(" is a previous call of ")
                                     + previous->CurrentCall().trimmed() + QLatin1Char('!') + LineBreak + ContinueLine;
            return prompt.ask(ModuleName, question, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes) == Prompt::Yes;
        }
    }
    const QString second = entry.secondLogCall.trimmed();
    if (!second.isEmpty() && !directory.find(second)) {
        const QString question = QStringLiteral("Call: ") + second + QStringLiteral(" is a new call!") + LineBreak + ContinueLine;
        return prompt.ask(ModuleName, question, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes) == Prompt::Yes;
    }
    return true;
}

void FixedEntryPosting::addUnknownCalls(const Entry& entry, Run& run)
{
    CountyHunterDirectory& hunters = CountyHunterDirectory::of(m_session);
    const auto callIdOf = [&](const QString& key) -> qint64 {
        const colCountyHunters::Record found = key.trimmed().isEmpty() ? nullptr : hunters.directory().find(key.trimmed());
        return found ? found->CallID() : -1;
    };
    const auto add = [&](const QString& logCall) -> qint64 {
        // The same new call entered twice is added once.
        if (const colCountyHunters::Record known = hunters.directory().find(logCall.trimmed()))
            return known->CallID();
        clsCountyHunter& working = hunters.working();
        working.ClearCallData();
        working.setCurrentCall(logCall.trimmed());
        qint64 callId = 0;
        CountyHunters::AddNew(m_session, working, callId, false, false);
        run.addedCalls << logCall.trimmed();
        return callId;
    };
    qint64 firstCallId = callIdOf(entry.firstKeyCall);
    qint64 secondCallId = entry.secondLogCall.trimmed().isEmpty() ? 0 : callIdOf(entry.secondKeyCall);
    if (firstCallId == -1)
        firstCallId = add(entry.firstLogCall);
    if (secondCallId == -1)
        secondCallId = add(entry.secondLogCall);
    run.callIds << qMakePair(firstCallId, secondCallId);
}

void FixedEntryPosting::fillCurrentQSO(const Entry& entry, clsQSO& qso) const
{
    qso.setLogDate(entry.date);
    qso.setLogTime(entry.time);
    qso.setFrequency(entry.frequency);
    qso.setMode(entry.mode);
    qso.setSubMode(entry.subMode);
    qso.setBand(entry.band);
    qso.setRSTHis(entry.rstHis);
    qso.setRSTMine(entry.rstMine);
    qso.setOperationHis(entry.operationHis);
    qso.setOperationMine(entry.operationMine);
    qso.setQRP(entry.qrp ? QStringLiteral("Yes") : QStringLiteral("No"));
    qso.setBigRig(entry.bigRig ? QStringLiteral("Yes") : QStringLiteral("No"));
    qso.setLogCall(entry.firstLogCall);
}

void FixedEntryPosting::postQSOs(const Entry& entry, qint64 myCountyId, bool userPass, Run& run)
{
    clsQSO& qso = LoggingState::of(m_session).currentQSO();
    CountyHunterDirectory& hunters = CountyHunterDirectory::of(m_session);
    // The logging station: a station never logs a QSO with itself.
    const colCountyHunters::Record station = hunters.directory().find(m_session.currentCall());
    const qint64 loggingId = station ? station->CallID() : m_session.currentCallId();
    const QString mark = QStringLiteral("New Call");
    const auto storeAt = [&](qint64 countyId, const QString& what, bool atLine) {
        qso.setCountyIDHis(countyId);
        run.checkpoint = QStringLiteral("PostQSOs - ") + what;
        if (run.options && run.options->trace)
            run.options->trace(atLine ? Step::HisCountyLine : Step::HisCounty, run.entryIndex, qso.LogCall());
        storeQSO(run, userPass);
    };
    const auto problem = [&]() { recordProblem(run); };

    qso.setCountyIDMine(myCountyId);
    qso.setLogCall(entry.firstLogCall);
    qso.setCallID(run.firstCallId);
    run.diagnostic = QStringLiteral("Log: ") + m_session.currentCall() + LineBreak + QStringLiteral("Call1: ") + entry.firstLogCall
                     + QStringLiteral(" Call ID: ") + QString::number(run.firstCallId) + LineBreak + QStringLiteral("County ID: ")
                     + QString::number(*entry.hisCounty) + QStringLiteral(", My County ID: ") + QString::number(myCountyId) + LineBreak;
    if (loggingId != run.firstCallId) {
        storeAt(*entry.hisCounty, QStringLiteral("Call 1"), false);
        if (entry.names.left(8) == mark)
            problem();
        if (entry.hisCountyLine) {
            run.diagnostic += QStringLiteral("Call1: ") + entry.firstLogCall + QStringLiteral(" County Line ID: ")
                              + QString::number(*entry.hisCountyLine) + LineBreak;
            storeAt(*entry.hisCountyLine, QStringLiteral("Call 1 County Line"), true);
        }
    }
    if (entry.secondLogCall.trimmed().isEmpty())
        return;
    qso.setLogCall(entry.secondLogCall);
    qso.setCallID(run.secondCallId);
    if (loggingId == run.secondCallId)
        return;
    run.diagnostic += QStringLiteral("Call2: ") + entry.secondLogCall + QStringLiteral(" Call ID: ") + QString::number(run.secondCallId)
                      + LineBreak;
    storeAt(*entry.hisCounty, QStringLiteral("Call 2"), false);
    if (entry.names.right(8) == mark)
        problem();
    if (entry.hisCountyLine) {
        run.diagnostic += QStringLiteral("Call2: ") + entry.secondLogCall + QStringLiteral(" County Line ID: ")
                          + QString::number(*entry.hisCountyLine) + LineBreak;
        storeAt(*entry.hisCountyLine, QStringLiteral("Call 2 County Line"), true);
    }
}

void FixedEntryPosting::recordProblem(Run& run)
{
    if (run.options && !run.options->recordProblems)
        return;
    const clsQSO& qso = LoggingState::of(m_session).currentQSO();
    if (run.options && run.options->problemOncePerCall) {
        const QString call = qso.LogCall().trimmed().toUpper();
        if (run.problemCalls.contains(call))
            return;
        run.problemCalls << call;
    }
    clsError record(m_session);
    record.setQSOID(long(qso.QSOID()));
    record.setErrorType(QLatin1String(ProblemType));
    record.setData(qso.LogCall());
    record.setSource(run.options ? run.options->problemSource : QLatin1String(ProblemSource));
    record.AddNew();
}

void FixedEntryPosting::storeQSO(Run& run, bool userPass)
{
    LoggingState& state = LoggingState::of(m_session);
    clsQSO& qso = state.currentQSO();
    qso.AddNew(m_session);
    if (userPass) {
        if (m_recent)
            run.recentRows << m_recent->MakeRecentRow(qso);
        ++run.storedMine;
    } else {
        ++run.storedTeamMate;
        run.mateQsos << qMakePair(qso.QSOID(), qso.CountyIDHis());
    }
    if (run.options && run.options->stored)
        run.options->stored(qso, userPass);
    state.books().PostAllInRun(qso);
}

void FixedEntryPosting::undoTeamMate(Run& run, const QString& mateCall)
{
    // His log was committed before mine failed: his QSOs go again, in one transaction, with
    // their problems, flags and book credits, so nothing of the contact stays in either log and
    // no QSO keeps a Call ID the directory no longer has. His pending rows go in the same
    // transaction; should it fail, they stay and the next sign-in takes the QSOs out.
    try {
        const ScopedCallSwitch teamMate(m_session, mateCall, CountyHunterDirectory::of(m_session).own().TeamMateID());
        TeamPostingRecovery(m_session).Undo(run.record.token, run.mateQsos);
    } catch (const std::exception& error) {
        run.undoError = QString::fromUtf8(error.what());
        if (run.undoError.isEmpty())
            run.undoError = QStringLiteral("unknown error");
    }
}

void FixedEntryPosting::clearRecords(const TeamPostingRecovery::Posting& record, const QString& mateCall)
{
    // Both logs are committed; the records only matter to a crash before this. His go first, so
    // one left over here is a mark without pending rows, which the next sign-in clears too. It
    // ends with my folder synced, failing or not, which my commit may have left to it.
    try {
        TeamPostingRecovery::ClearWritten(m_session.logDb(mateCall), m_session.logDb(), record);
    } catch (const std::exception&) {
    }
}

void FixedEntryPosting::markHandedSpot(qint64 hisCountyId)
{
    SpotHandOver::Spot& spot = LoggingState::of(m_session).spotHandOver().spot;
    spot.SpotPosted = spot.SpotID > 0 && spot.CountyID == hisCountyId;
}

void FixedEntryPosting::report(const std::exception& error, const Run& run, const QString& mateCall)
{
    const bool partlyStored = run.teamMateCommitted && !run.undoError.isEmpty();
    clsErrorHandler& reporter = m_session.errorHandler();
    reporter.setModuleName(ProcedureName);
    reporter.setCurrentError(error);
    const QString outcome =
        partlyStored ? QStringLiteral("The QSOs were stored in the log of %1, but none in the log of %2. Taking them out of the log "
                                      "of %1 failed too (%3): they are taken out at the next sign-in, and his box is cleared so "
                                      "that they are not stored twice before then.")
                           .arg(mateCall, m_session.currentCall(), run.undoError)
                     : run.options && run.options->keptText ? run.options->keptText(run.entryIndex)
                                                            : QStringLiteral("Nothing of this contact was stored; the entry is kept.");
    reporter.setMessageUserError(run.diagnostic + QStringLiteral("Error: ") + QString::fromUtf8(error.what()) + LineBreak
                                 + QStringLiteral("SpotCopy: ") + run.checkpoint + LineBreak + LineBreak + outcome);
    // Nothing (or not all) of the contact was stored: an error, whatever its cause.
    reporter.ReportUserError(Prompt::Icon::Critical);
}
