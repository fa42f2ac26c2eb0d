// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/ImportProblemFixes.h"

#include "core/CallIds.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "directory/AddedCallsRepair.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "directory/clsCountyHunter.h"
#include "directory/colCountyHunters.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "qso/TeamPostingRecovery.h"
#include "runs/ImportProblems.h"
#include "runs/LogEditFields.h"
#include "runs/LogQsoEditor.h"

#include <QFileInfo>
#include <optional>
#include <stdexcept>

namespace {

const QString NewCallType = QStringLiteral("New Call");

// A change of one QSO failed: the whole fix is rolled back and the QSO named.
class QsoFailure : public std::runtime_error
{
public:
    QsoFailure(qint64 qsoId, const QString& why)
        : std::runtime_error(why.toStdString()), qsoId(qsoId)
    {
    }
    qint64 qsoId;
};

QList<qint64> idsOf(SqliteDatabase& db, const QString& sql, const QVariantList& params)
{
    const RecordSet rs = db.query(sql, params);
    QList<qint64> ids;
    for (int r = 0; r < rs.recordCount(); ++r)
        ids << rs.row(r).at(0).toLongLong();
    return ids;
}

// The QSOs of the log that carry a problem row of the type and data.
QList<qint64> groupQsos(SqliteDatabase& db, const QString& type, const QString& data)
{
    return idsOf(db,
                 QStringLiteral("SELECT DISTINCT p.[QSO ID] FROM [QSO - Problems] AS p JOIN [QSO - Master] AS q ON q.[QSO ID] = p.[QSO ID] "
                                "WHERE p.[Problem Type] = ? COLLATE NOCASE AND IFNULL(p.[Problem Data], '') = ? COLLATE NOCASE "
                                "ORDER BY p.[QSO ID]"),
                 {type, data});
}

bool inGroup(SqliteDatabase& db, qint64 qsoId, const QString& type, const QString& data)
{
    return qsoId > 0
           && db.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems] WHERE [QSO ID] = ? AND [Problem Type] = ? COLLATE NOCASE "
                                       "AND IFNULL([Problem Data], '') = ? COLLATE NOCASE"),
                        {qsoId, type, data})
                      .toInt()
                  > 0;
}

void deleteGroupRows(SqliteDatabase& db, const QString& type, const QString& data)
{
    db.exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [Problem Type] = ? COLLATE NOCASE AND IFNULL([Problem Data], '') = ? COLLATE NOCASE"),
            {type, data});
}

void deleteQsoRow(SqliteDatabase& db, qint64 qsoId, const QString& type, const QString& data)
{
    db.exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [QSO ID] = ? AND [Problem Type] = ? COLLATE NOCASE "
                           "AND IFNULL([Problem Data], '') = ? COLLATE NOCASE"),
            {qsoId, type, data});
}

// Writes the edit into the QSOs through the log's editor (row, books, county repost); a QSO
// that fails throws, so the caller's transaction takes back every QSO of the fix.
int applyEdit(Session& session, const QList<qint64>& ids, const LogQsoEdit& edit)
{
    if (ids.isEmpty())
        return 0;
    LogQsoEditor editor(session);
    const LogQsoEditor::Outcome outcome = editor.ChangeQSOs(ids, edit);
    if (!outcome.ok()) {
        const qsizetype cut = outcome.message.indexOf(QLatin1Char('\n'));
        throw QsoFailure(outcome.failedQsoId, cut < 0 ? outcome.message : outcome.message.mid(cut + 1));
    }
    return outcome.done;
}

// The QSOs of a call change in one log: every QSO of an added call's Call ID, else (a master
// call, or one the directory lacks) those of the chosen group only.
QList<qint64> callQsos(SqliteDatabase& db, qint64 oldCallId, const QString& oldCall)
{
    if (oldCallId >= CallIds::FirstUserCallId)
        return idsOf(db, QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [Call ID] = ? ORDER BY [QSO ID]"), {oldCallId});
    return groupQsos(db, NewCallType, oldCall);
}

QString failureText(const QString& what, qint64 qsoId, const QString& why)
{
    QString text = what + QStringLiteral(" was not made; the log, its problems and the directory are as they were.");
    if (qsoId > 0)
        text += QStringLiteral("\nQSO %1: ").arg(qsoId) + why;
    else
        text += QLatin1Char('\n') + why;
    return text;
}

} // namespace

namespace {

// One fix's transactions: the user's log (the directory is attached to it) and, when the fix
// reaches him, the team mate's log. His commits first: his reads keep the shared database
// locked until then, and the user's commit writes the directory there. So that a crash between
// the two commits leaves neither log with half of the fix, his log keeps the rows the fix
// changes as they were, and mine marks my side committed, as a posting for him does; the next
// sign-in takes his side back when my mark is missing. A fix that fails rolls both back, and the
// needs and the directory in memory follow the tables again.
class FixScope
{
public:
    explicit FixScope(Session& session)
        : m_session(session), m_mineDb(session.logDb()), m_mine(m_mineDb), m_poster(session.currentCall())
    {
    }

    // Before the fix changes his log, with his log the session's current one: the rows of the
    // QSOs it can change there, their book rows by their counties and the stations, as they are.
    void saveMateSide(SqliteDatabase& mateDb, const QList<qint64>& qsoIds, const QList<qint64>& stations)
    {
        TeamPostingRecovery::Posting& record = m_record;
        record.token = TeamPostingRecovery::NewToken();
        record.postedBy = m_poster;
        record.postedFor = m_mate;
        for (qint64 id : qsoIds) {
            if (!record.changedQsos.contains(id))
                record.changedQsos << id;
        }
        record.qsoRows = TeamPostingRecovery::QsoRowsOf(mateDb, record.changedQsos);
        QsoBookPosting& books = LoggingState::of(m_session).books();
        // The repost makes the rows of the changed QSOs' counties and stations again from every
        // QSO that touches them: the counties of the stations' other QSOs are saved too.
        QList<qint64> counties;
        for (qint64 id : std::as_const(record.changedQsos)) {
            const RecordSet rs = mateDb.query(QStringLiteral("SELECT [County ID], [County ID - Mine], [Call ID] FROM [QSO - Master] WHERE [QSO ID] = ?"), {id});
            for (int r = 0; r < rs.recordCount(); ++r) {
                counties << rs.row(r).at(0).toLongLong() << rs.row(r).at(1).toLongLong();
                if (const qint64 callId = rs.row(r).at(2).toLongLong(); callId > 0 && !record.bookStations.contains(callId))
                    record.bookStations << callId;
            }
            bool station = false;
            books.EntriesOf(id, counties, station);
        }
        for (qint64 callId : stations) {
            if (callId > 0 && !record.bookStations.contains(callId))
                record.bookStations << callId;
        }
        for (qint64 callId : std::as_const(record.bookStations)) {
            const RecordSet rs = mateDb.query(QStringLiteral("SELECT DISTINCT [County ID], [County ID - Mine] FROM [QSO - Master] WHERE [Call ID] = ?"), {callId});
            for (int r = 0; r < rs.recordCount(); ++r)
                counties << rs.row(r).at(0).toLongLong() << rs.row(r).at(1).toLongLong();
        }
        for (qint64 county : std::as_const(counties)) {
            if (county > 0 && !record.bookCounties.contains(county))
                record.bookCounties << county;
        }
        record.bookRows = books.RowsOf(record.bookCounties, record.bookStations);
        record.booksSaved = true;
        TeamPostingRecovery::WritePending(mateDb, record);
        TeamPostingRecovery::WriteMark(m_mineDb, record);
        m_mateDb = &mateDb;
    }

    SqliteDatabase& mateLog(const QString& mate)
    {
        SqliteDatabase& db = m_session.logDb(mate);
        if (!m_mates) {
            m_mates.emplace(db);
            m_mate = mate;
        }
        return db;
    }
    void directoryChanged() { m_directoryChanged = true; }

    void commit()
    {
        if (m_mates)
            m_mates->commit();
        m_mine.commit();
        m_committed = true;
        if (!m_mateDb)
            return;
        // Both sides are kept: the records go, his first (a mark left alone is cleared at the
        // next sign-in). Records a failure leaves are found whole and cleared there.
        try {
            TeamPostingRecovery::Clear(*m_mateDb, m_record.token);
            TeamPostingRecovery::Clear(m_mineDb, m_record.token);
        } catch (const std::exception&) {
        }
    }

    ~FixScope()
    {
        if (m_committed)
            return;
        if (m_mates)
            m_mates->rollback();
        m_mine.rollback();
        try {
            // (None when the books were missing: then nothing was posted.)
            if (QsoBookPosting* books = LoggingState::of(m_session).bookPosting())
                books->RunRolledBack();
            NeedsState& needs = NeedsState::of(m_session);
            if (needs.reloadNeeds() && !m_session.userCall().isEmpty()) {
                needs.engine().LoadAllBooksNeeds(m_session.userCall());
                if (!m_mate.isEmpty())
                    needs.engine().LoadAllBooksNeeds(m_mate);
                needs.setReloadNeeds(false);
            }
            if (m_directoryChanged) {
                CountyHunters::GetAll(m_session);
                CountyHunters::GetPrevious(m_session);
            }
        } catch (...) {
            // The tables are as they were; what memory holds is read again at the next sign-in.
        }
    }

private:
    Session& m_session;
    SqliteDatabase& m_mineDb;
    Transaction m_mine;
    QString m_poster;
    std::optional<Transaction> m_mates;
    SqliteDatabase* m_mateDb = nullptr;
    TeamPostingRecovery::Posting m_record;
    QString m_mate;
    bool m_directoryChanged = false;
    bool m_committed = false;
};

// The station of an added Call ID that a fix took QSOs from goes when nothing holds it any more:
// no QSO of any log of the folder, no name, mark or other row (the one rule for added stations).
void deleteUnneededStation(Session& session, FixScope& scope, qint64 callId)
{
    const QList<qint64> gone = CountyHunters::DeleteUnneededAddedCalls(session, {callId});
    if (gone.isEmpty())
        return;
    scope.directoryChanged();
    for (const qint64 id : gone)
        CountyHunters::RemoveEntries(session, id);
}

} // namespace

ImportProblemFixes::ImportProblemFixes(Session& session)
    : m_session(session)
{
}

QString ImportProblemFixes::editOf(const Selection& selection, const Value& value, LogQsoEdit& edit) const
{
    const int type = selection.type;
    const QString text = value.text.trimmed();
    switch (type) {
    case ImportProblems::BadDate: {
        const QDate date = LogEditFields::ParseDate(text, m_session.commonValues().shortDateFormat);
        if (!date.isValid())
            return QStringLiteral("'%1' is not a date").arg(value.text);
        edit.date = date;
        return {};
    }
    case ImportProblems::BadTime: {
        QString time = text;
        if (!ValidateTime(time))
            return QStringLiteral("'%1' is not a time of day (HH:MM)").arg(value.text);
        edit.time = time;
        return {};
    }
    case ImportProblems::BadMyCounty:
    case ImportProblems::BadHisCounty:
        if (value.countyId <= 0)
            return QStringLiteral("Choose a state and a county");
        (type == ImportProblems::BadMyCounty ? edit.countyIdMine : edit.countyIdHis) = value.countyId;
        return {};
    case ImportProblems::BadMyRst:
    case ImportProblems::BadHisRst:
        if (!ImportProblems::IsValidRst(text))
            return QStringLiteral("'%1' is not a signal report").arg(value.text);
        (type == ImportProblems::BadMyRst ? edit.rstMine : edit.rstHis) = text;
        return {};
    case ImportProblems::BadFrequency:
        if (!ImportProblems::IsValidFrequency(text))
            return QStringLiteral("'%1' is not a frequency").arg(value.text);
        edit.frequency = text;
        return {};
    case ImportProblems::BadBand:
        if (text.isEmpty())
            return QStringLiteral("Choose a band");
        edit.band = text; // the record writes it as the log keeps it ("70CM")
        return {};
    case ImportProblems::BadMode:
        // A group of modes is for filters; a QSO has one mode.
        if (text.isEmpty() || text.endsWith(QLatin1String("(All)"), Qt::CaseInsensitive))
            return QStringLiteral("Choose a mode");
        edit.mode = text;
        return {};
    default:
        return QStringLiteral("A call is changed with the call fix");
    }
}

ImportProblemFixes::Result ImportProblemFixes::ChangeField(const Selection& selection, const Value& value)
{
    LogQsoEdit edit;
    if (const QString refused = editOf(selection, value, edit); !refused.isEmpty())
        return {0, refused};
    const int type = selection.type;
    bool group = false;
    if (type != ImportProblems::BadDate && type != ImportProblems::BadTime && selection.groupCount > 1)
        group = m_session.prompt().ask(m_session.appTitle(),
                                       ImportProblems::GroupQuestion(selection.groupCount, selection.data, value.text.trimmed()),
                                       Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::No)
                == Prompt::Yes;
    return ApplyField(selection, value, group ? Reach::Group : Reach::SelectedQso);
}

ImportProblemFixes::Result ImportProblemFixes::ApplyField(const Selection& selection, const Value& value, Reach reach)
{
    Result result;
    LogQsoEdit edit;
    if (const QString refused = editOf(selection, value, edit); !refused.isEmpty())
        return {0, refused};
    const QString typeText = QLatin1String(ImportProblems::info(selection.type).typeText);
    const bool group = reach == Reach::Group;
    SqliteDatabase& db = m_session.logDb();
    if (!group && !inGroup(db, selection.qsoId, typeText, selection.data))
        return {0, QStringLiteral("Choose the QSO to change in the Log Problems grid")};
    try {
        FixScope scope(m_session);
        const QList<qint64> ids = group ? groupQsos(db, typeText, selection.data) : QList<qint64>{selection.qsoId};
        result.changed = applyEdit(m_session, ids, edit);
        if (group)
            deleteGroupRows(db, typeText, selection.data);
        else
            deleteQsoRow(db, selection.qsoId, typeText, selection.data);
        scope.commit();
    } catch (const QsoFailure& failure) {
        result = {0, failureText(QStringLiteral("The change"), failure.qsoId, QString::fromStdString(failure.what()))};
    } catch (const std::exception& error) {
        result = {0, failureText(QStringLiteral("The change"), 0, QString::fromStdString(error.what()))};
    }
    return result;
}

ImportProblemFixes::Result ImportProblemFixes::ChangeCall(const Selection& selection, const QString& oldCallText, const QString& newCallText)
{
    Result result;
    const QString oldCall = oldCallText.trimmed();
    const QString newCall = newCallText.trimmed();
    clsCountyHunter record;
    const qint64 newCallId = CountyHunters::GetIDByCallQuick(m_session, record, newCall);
    if (newCallId == -1) {
        result.message = LogQsoEditor::NewCallMessage(newCall);
        return result;
    }
    const qint64 oldCallId = CountyHunters::GetIDByCallQuick(m_session, record, oldCall);
    const bool same = oldCall.compare(newCall, Qt::CaseInsensitive) == 0;
    bool yes = true;
    if (selection.groupCount >= 2)
        yes = m_session.prompt().ask(m_session.appTitle(), ImportProblems::GroupQuestion(selection.groupCount, oldCall, newCall),
                                     Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Yes)
              == Prompt::Yes;

    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    const QString mate = own.TeamMateCall().trimmed();
    const bool mateHasLog = !mate.isEmpty() && mate.compare(m_session.currentCall(), Qt::CaseInsensitive) != 0
                            && QFileInfo::exists(m_session.logPath(mate));
    LogQsoEdit edit;
    edit.call = newCall;
    const QString alias = BuildSoundsLikeAlias(oldCall);
    try {
        FixScope scope(m_session);
        SqliteDatabase& db = m_session.logDb();
        if (!same) {
            QList<qint64> ids;
            if (yes)
                ids = callQsos(db, oldCallId, oldCall);
            else if (inGroup(db, selection.qsoId, NewCallType, oldCall))
                ids = {selection.qsoId};
            result.changed += applyEdit(m_session, ids, edit);
        } else {
            db.exec(QStringLiteral("UPDATE [County Hunters] SET [Sounds Like Alias] = ? WHERE [Current Call] = ? COLLATE NOCASE"), {alias, oldCall});
        }
        if (yes) {
            deleteGroupRows(db, NewCallType, oldCall);
            if (mateHasLog) {
                SqliteDatabase& mateDb = scope.mateLog(mate);
                const ScopedCallSwitch teamMate(m_session, mate, own.TeamMateID());
                const QList<qint64> mateIds = same ? QList<qint64>{} : callQsos(mateDb, oldCallId, oldCall);
                scope.saveMateSide(mateDb, mateIds + groupQsos(mateDb, NewCallType, oldCall), {oldCallId, newCallId});
                if (!same)
                    result.changed += applyEdit(m_session, mateIds, edit);
                deleteGroupRows(mateDb, NewCallType, oldCall);
            }
        } else {
            deleteQsoRow(db, selection.qsoId, NewCallType, oldCall);
        }
        // An added call goes with its last QSO when nothing else holds it; a master call stays
        // whatever its QSOs do.
        if (!same && yes && oldCallId >= CallIds::FirstUserCallId && oldCallId != newCallId)
            deleteUnneededStation(m_session, scope, oldCallId);
        scope.commit();
    } catch (const QsoFailure& failure) {
        return {0, failureText(QStringLiteral("The call change"), failure.qsoId, QString::fromStdString(failure.what()))};
    } catch (const std::exception& error) {
        return {0, failureText(QStringLiteral("The call change"), 0, QString::fromStdString(error.what()))};
    }
    if (same) {
        if (const colCountyHunters::Record entry = CountyHunterDirectory::of(m_session).directory().find(oldCall))
            entry->setSoundsLikeAlias(alias);
    }
    return result;
}

ImportProblemFixes::Result ImportProblemFixes::KeepCounty(const Selection& selection)
{
    if (!ImportProblems::isCountyType(selection.type))
        return {0, QStringLiteral("Only a county is kept this way")};
    const QString typeText = QLatin1String(ImportProblems::info(selection.type).typeText);
    try {
        FixScope scope(m_session);
        deleteQsoRow(m_session.logDb(), selection.qsoId, typeText, selection.data);
        scope.commit();
    } catch (const std::exception& error) {
        return {0, failureText(QStringLiteral("Keeping the county"), selection.qsoId, QString::fromStdString(error.what()))};
    }
    return {};
}

ImportProblemFixes::Result ImportProblemFixes::DeleteQso(const Selection& selection)
{
    SqliteDatabase& db = m_session.logDb();
    const RecordSet rs = db.query(QStringLiteral("SELECT [Call ID] FROM [QSO - Master] WHERE [QSO ID] = ?"), {selection.qsoId});
    if (selection.qsoId <= 0 || rs.recordCount() == 0)
        return {0, QStringLiteral("Choose the QSO to delete in the Log Problems grid")};
    const qint64 callId = rs.row(0).at(0).toLongLong();
    LogQsoEditor editor(m_session);
    Result result;
    try {
        FixScope scope(m_session);
        const LogQsoEditor::Outcome outcome = editor.DeleteQSOs({selection.qsoId});
        if (!outcome.ok()) {
            const qsizetype cut = outcome.message.indexOf(QLatin1Char('\n'));
            throw QsoFailure(selection.qsoId, cut < 0 ? outcome.message : outcome.message.mid(cut + 1));
        }
        result.changed = outcome.done;
        db.exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [QSO ID] = ?"), {selection.qsoId});
        if (callId >= CallIds::FirstUserCallId)
            deleteUnneededStation(m_session, scope, callId);
        scope.commit();
    } catch (const QsoFailure& failure) {
        return {0, failureText(QStringLiteral("The delete"), failure.qsoId, QString::fromStdString(failure.what()))};
    } catch (const std::exception& error) {
        return {0, failureText(QStringLiteral("The delete"), selection.qsoId, QString::fromStdString(error.what()))};
    }
    editor.ReloadNeedsIfMarked();
    return result;
}
