// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/LogQsoEditor.h"

#include "core/Session.h"
#include "directory/CallResolution.h"
#include "directory/clsCountyHunter.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "logging/RecentQsoGrid.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "runs/QsoBookEntries.h"

#include <QTime>
#include <memory>
#include <stdexcept>

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

LogQsoEditor::LogQsoEditor(Session& session)
    : m_session(session)
{
}

LogQsoEditor::~LogQsoEditor() = default;

QsoBookEntries& LogQsoEditor::entries()
{
    // The book tables are read once per editor: a run of changes creates none.
    if (!m_entries)
        m_entries = std::make_unique<QsoBookEntries>(m_session.logDb());
    return *m_entries;
}

QString LogQsoEditor::NewCallMessage(const QString& call)
{
    return QStringLiteral("Call: '") + call + QStringLiteral("' is a new call - not in your database");
}

LogQsoEditor::Outcome LogQsoEditor::ChangeQSOs(const QList<qint64>& qsoIds, const LogQsoEdit& edit)
{
    Outcome outcome;
    qint64 callId = 0;
    if (edit.call) {
        clsCountyHunter station;
        callId = CountyHunters::GetCallInfo(m_session, station, *edit.call);
        if (callId == -1) {
            outcome.message = NewCallMessage(*edit.call);
            return outcome;
        }
    }
    // Nothing is changed without the books.
    try {
        LoggingState::of(m_session).books();
    } catch (const std::exception& e) {
        outcome.message = QString::fromUtf8(e.what());
        return outcome;
    }
    // Every QSO runs the same statements (its row, its flags): each is parsed once for the run.
    const SqliteDatabase::StatementReuse reuse(m_session.logDb());
    QList<qint64> done;
    if (!changeTogether(qsoIds, edit, callId, outcome, done))
        changeOneByOne(qsoIds, edit, callId, outcome, done);
    for (qint64 qsoId : done) {
        ++outcome.done;
        if (m_recent)
            m_recent->RecentRowsChangeQSO(qsoId);
        if (m_done)
            m_done(qsoId);
    }
    return outcome;
}

namespace {

QString notChanged(qint64 qsoId, const std::exception& e)
{
    return QStringLiteral("QSO %1 was not changed; it and the QSOs after it keep their stored values.\n%2").arg(qsoId).arg(QString::fromStdString(e.what()));
}

} // namespace

bool LogQsoEditor::changeTogether(const QList<qint64>& qsoIds, const LogQsoEdit& edit, qint64 callId, Outcome& outcome, QList<qint64>& done)
{
    // The rows of all the QSOs are written first, each a step of its own; the books then follow
    // them once, together, in the same transaction.
    SqliteDatabase& db = m_session.logDb();
    QsoBookPosting& books = LoggingState::of(m_session).books();
    Transaction all(db);
    QList<QsoBookPosting::ChangedQso> changed;
    // No book row changes before the repost: where each QSO's entries are is read at once. A
    // change writes its own QSO's row alone, so each QSO's row and posting state are read at
    // once too, for its first change (a QSO listed twice is read again the second time).
    const QHash<qint64, QsoBookPosting::Entries> entries = books.EntriesOfEach(qsoIds, fieldsOf(edit));
    const QHash<qint64, clsQSO::Stored> rows = clsQSO::StoredRowsOf(db, qsoIds);
    const QHash<qint64, QsoBookPosting::QsoState> states = clsQSO::PostingStatesOf(db, qsoIds);
    QSet<qint64> changedOnce;
    const QsoBookPosting::Entries none;
    const int total = int(qsoIds.size());
    for (int i = 0; i < total; ++i) {
        const qint64 qsoId = qsoIds.at(i);
        if (m_step)
            m_step(i + 1, total);
        try {
            Transaction one(db);
            const auto found = entries.constFind(qsoId);
            ReadBefore read;
            read.entries = found == entries.constEnd() ? &none : &*found;
            if (!changedOnce.contains(qsoId)) {
                const auto row = rows.constFind(qsoId);
                const auto state = states.constFind(qsoId);
                if (row != rows.constEnd() && state != states.constEnd()) {
                    read.row = &*row;
                    read.state = &*state;
                }
            }
            changed << changeOne(qsoId, edit, callId, read);
            changedOnce.insert(qsoId);
            one.commit();
        } catch (const std::exception& e) {
            outcome.failedQsoId = qsoId;
            outcome.message = notChanged(qsoId, e);
            break;
        }
        done << qsoId;
    }
    try {
        if (!changed.isEmpty())
            books.RepostChanged(changed, fieldsOf(edit), m_progress);
        all.commit();
    } catch (const std::exception&) {
        // Which QSO the books failed at is found by changing them again one at a time.
        all.rollback();
        books.RunRolledBack();
        done.clear();
        outcome = Outcome();
        return false;
    }
    return true;
}

void LogQsoEditor::changeOneByOne(const QList<qint64>& qsoIds, const LogQsoEdit& edit, qint64 callId, Outcome& outcome, QList<qint64>& done)
{
    SqliteDatabase& db = m_session.logDb();
    QsoBookPosting& books = LoggingState::of(m_session).books();
    const int total = int(qsoIds.size());
    for (int i = 0; i < total; ++i) {
        const qint64 qsoId = qsoIds.at(i);
        if (m_step)
            m_step(i + 1, total);
        try {
            Transaction one(db);
            const QsoBookPosting::ChangedQso change = changeOne(qsoId, edit, callId, ReadBefore{});
            books.RepostChanged({change}, fieldsOf(edit), m_progress);
            one.commit();
        } catch (const std::exception& e) {
            // A posting stored within the rolled-back change may already have taken needs out
            // of the bank: they follow the log as it now stands again.
            books.RunRolledBack();
            ReloadNeedsIfMarked();
            outcome.failedQsoId = qsoId;
            outcome.message = notChanged(qsoId, e);
            return;
        }
        done << qsoId;
    }
}

int LogQsoEditor::fieldsOf(const LogQsoEdit& edit)
{
    using P = QsoBookPosting;
    int fields = 0;
    if (edit.band)
        fields |= P::BandField;
    if (edit.mode)
        fields |= P::ModeField;
    if (edit.qrp)
        fields |= P::QrpField;
    if (edit.bigRig)
        fields |= P::BigRigField;
    // A frequency, a report or a sub mode credits no book.
    if (edit.call || edit.date || edit.time || edit.countyIdHis || edit.countyIdMine || edit.operationHis || edit.operationMine)
        fields |= P::OtherField;
    return fields;
}

QsoBookPosting::ChangedQso LogQsoEditor::changeOne(qint64 qsoId, const LogQsoEdit& edit, qint64 callId, const ReadBefore& read)
{
    QsoBookPosting& books = LoggingState::of(m_session).books();
    SqliteDatabase& db = m_session.logDb();
    clsQSO qso;

    // Every caller changes a QSO within a transaction of its own, which a failure rolls back.
    if (read.row)
        qso.ReadStored(*read.row);
    else if (!qso.ReadStored(m_session, qsoId))
        throw std::runtime_error(QStringLiteral("QSO %1 is not in the log").arg(qsoId).toStdString());

    // Only what the edit gives is written: every other stored value stays as it is, a time's
    // seconds and an imported report included.
    using Field = clsQSO::StoredField;
    QList<Field> written;
    if (edit.call) {
        qso.setLogCall(*edit.call);
        qso.setCallID(callId);
        written << Field::Call << Field::CallId;
    }
    if (edit.date) {
        qso.setLogDate(*edit.date);
        written << Field::Date;
    }
    if (edit.countyIdHis) {
        qso.setCountyIDHis(*edit.countyIdHis);
        written << Field::CountyIdHis;
    }
    if (edit.countyIdMine) {
        qso.setCountyIDMine(*edit.countyIdMine);
        written << Field::CountyIdMine;
    }
    if (edit.time) {
        qso.setLogTime(*edit.time);
        written << Field::Time;
    }
    if (edit.rstHis) {
        qso.setRSTHis(*edit.rstHis);
        written << Field::RstHis;
    }
    if (edit.rstMine) {
        qso.setRSTMine(*edit.rstMine);
        written << Field::RstMine;
    }
    if (edit.frequency) {
        qso.setFrequency(*edit.frequency);
        written << Field::Frequency;
    }
    if (edit.band) {
        qso.setBand(*edit.band);
        written << Field::Band;
    }
    if (edit.mode) {
        qso.setMode(*edit.mode);
        written << Field::Mode;
    }
    if (edit.subMode) {
        qso.setSubMode(*edit.subMode);
        written << Field::SubMode;
    }
    // An operation left empty is stored as unknown.
    if (edit.operationHis) {
        qso.setOperationHis(edit.operationHis->trimmed().isEmpty() ? QStringLiteral("U") : *edit.operationHis);
        written << Field::OperationHis;
    }
    if (edit.operationMine) {
        qso.setOperationMine(edit.operationMine->trimmed().isEmpty() ? QStringLiteral("U") : *edit.operationMine);
        written << Field::OperationMine;
    }
    if (edit.qrp) {
        qso.setQRP(yesNo(*edit.qrp));
        written << Field::Qrp;
    }
    if (edit.bigRig) {
        qso.setBigRig(yesNo(*edit.bigRig));
        written << Field::BigRig;
    }

    // The QSO leaves its books; the caller then has the rows of its counties and station, as
    // they were and as they are, made again as posting the log as it now stands gives them.
    QsoBookPosting::ChangedQso change;
    change.qsoId = qsoId;
    change.before = read.state ? *read.state : clsQSO::PostingStateOf(db, qsoId);
    const QsoBookPosting::Entries held = read.entries ? *read.entries : books.EntriesOfEach({qsoId}).value(qsoId);
    change.entryCounties = held.counties;
    change.entryStation = held.station;
    change.entryTransmitted = held.transmitted;
    change.entryTableCounties = held.tableCounties;
    qso.Replace(m_session, qsoId, written);
    change.after = clsQSO::PostingStateOf(db, qsoId);
    return change;
}

qint64 LogQsoEditor::DeleteProgressMax(const QList<qint64>& qsoIds)
{
    qint64 sum = 0;
    for (qint64 id : qsoIds) {
        sum += m_session.logDb()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] AS a JOIN [QSO - Master] AS b "
                                          "ON b.[County ID] = a.[County ID] WHERE a.[QSO ID] = ?"),
                           {id})
                   .toLongLong();
    }
    return sum > 1 ? sum - 1 : 0;
}

LogQsoEditor::Outcome LogQsoEditor::DeleteSelectedQSOs(const QList<qint64>& qsoIds, NeedsLoadStatus* status)
{
    const Outcome outcome = DeleteQSOs(qsoIds);
    // Deletes already made took their QSOs out of the books, so the needs follow them even when
    // a later delete failed.
    if (outcome.done > 0)
        ReloadNeedsIfMarked(status);
    return outcome;
}

void LogQsoEditor::ReloadNeedsIfMarked(NeedsLoadStatus* status)
{
    NeedsState& needs = NeedsState::of(m_session);
    // Without a signed-in user there is no bank to load; the mark stays for the sign-in.
    if (!needs.reloadNeeds() || m_session.userCall().isEmpty())
        return;
    // A delete writes the rows of a few counties: the needs follow those where every change
    // since the last load is known, and are loaded whole otherwise.
    if (!needs.engine().FollowChangedCounties(m_session.userCall(), status))
        needs.engine().LoadAllBooksNeeds(m_session.userCall(), status);
    needs.setReloadNeeds(false);
}

LogQsoEditor::Outcome LogQsoEditor::DeleteQSOs(const QList<qint64>& qsoIds)
{
    Outcome outcome;
    LoggingState& state = LoggingState::of(m_session);
    const SqliteDatabase::StatementReuse reuse(m_session.logDb());
    const int total = int(qsoIds.size());
    if (m_progress) {
        m_progress->setProgressMin(0);
        m_progress->setProgressValue(0);
        m_progress->setProgressMax(DeleteProgressMax(qsoIds));
        m_progress->setCountCaption(QStringLiteral("Deleted Count"));
        m_progress->setCount(QStringLiteral("0"));
        m_progress->StartTimer();
    }
    QList<qint64> deleted;
    for (int i = 0; i < total; ++i) {
        const qint64 qsoId = qsoIds.at(i);
        const int n = i + 1;
        if (m_step)
            m_step(n, total);
        if (m_progress) {
            m_progress->setThinkingCaption(QStringLiteral("Deleting QSO ") + QString::number(n));
            m_progress->setTaskCaption(QStringLiteral("Deleting:"));
            m_progress->setTask(QString::number(n) + QStringLiteral(" of ") + QString::number(total));
        }
        try {
            const qint64 county =
                m_session.logDb().scalar(QStringLiteral("SELECT [County ID] FROM [QSO - Master] WHERE [QSO ID] = ?"), {qsoId}).toLongLong();
            clsQSO().Delete(m_session, QString::number(qsoId), county, m_progress);
        } catch (const std::exception& e) {
            outcome.failedQsoId = qsoId;
            outcome.message = QStringLiteral("QSO %1 was not deleted; it and the QSOs after it are kept.\n%2")
                                  .arg(qsoId)
                                  .arg(QString::fromStdString(e.what()));
            break;
        }
        ++outcome.done;
        deleted << qsoId;
        // After the delete, so a failed one leaves the recent row standing.
        if (m_recent)
            m_recent->RecentRowsDeleteQSO(qsoId);
        if (m_done)
            m_done(qsoId);
        if (m_progress)
            m_progress->setCount(QString::number(n));
    }
    // The list loses them in one pass, even after a failure: a removal per QSO would find its
    // row through the list's QSO ID index, made again for the whole list after each removal.
    if (!deleted.isEmpty()) {
        if (m_beforeListChange)
            m_beforeListChange();
        state.qsoList().RemoveQsos(deleted);
    }
    if (m_progress)
        m_progress->StopTimer();
    return outcome;
}
