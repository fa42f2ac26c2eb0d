// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/TempLogTable.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <stdexcept>

namespace {

// Replaces the contents of the print table with the QSOs of a list, turning blank optional texts
// into Null and joining state and county into one column. Clearing and filling share a transaction
// that is committed after the last row, so an exception on the way leaves the earlier contents in
// place. Progress is reported row by row if a reporter is given.
QVariant orNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QString joined(const QString& state, const QString& county)
{
    return (state + QLatin1Char(' ') + county).trimmed();
}

} // namespace

TempLogTable::TempLogTable(Session& session)
    : m_session(session)
{
}

int TempLogTable::Fill(const colQSO& list, ProgressReporter* progress)
{
    SqliteDatabase& db = m_session.logDb();
    if (progress) {
        progress->setThinkingCaption(QStringLiteral("Writing to Temporary Log Table"));
        progress->setCountCaption(QStringLiteral("Number of Records"));
        progress->setTaskCaption(QStringLiteral("Processing Date:"));
        progress->setProgressMin(0);
        progress->setProgressMax(list.Count());
        progress->StartTimer();
    }
    // This has to open before the DELETE; otherwise a failed insert could not bring the old rows
    // back.
    Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM [Temp - Log]"));
    // The fourteen values passed to execute below are bound by position and must keep the order of
    // this column list.
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO [Temp - Log] ([Call], [County], [My County], [Operation - His], [Operation - Mine], [Mode], [Sub Mode], "
        "[Date], [Time], [Band], [My RST], [His RST], [Frequency], [Big Rig]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int written = 0;
    for (const std::shared_ptr<clsQSO>& q : list) {
        QString band = q->Band();
        // A band stored as "20 M" is written as "20M"; blanks inside the text go too, not just
        // those at the ends.
        band.remove(QLatin1Char(' '));
        const QString date = q->LogDate().toString(Qt::ISODate);
        try {
            insert.execute({q->LogCall(), joined(q->State(), q->County()), joined(q->StateMine(), q->CountyMine()),
                            orNull(q->OperationHis()), orNull(q->OperationMine()), q->Mode(), orNull(q->SubMode()), date,
                            q->LogTime(), band, orNull(q->RSTMine()), orNull(q->RSTHis()), orNull(q->Frequency()),
                            q->BigRig()});
        } catch (const std::exception& e) {
            // The database's own message does not tell which QSO failed, so the date and call are
            // added before the exception leaves the function, ahead of the commit.
            throw std::runtime_error(QStringLiteral("The log could not be written for printing at the QSO of %1 with %2: %3")
                                         .arg(date, q->LogCall(), QString::fromUtf8(e.what()))
                                         .toStdString());
        }
        ++written;
        if (progress) {
            progress->setTask(date);
            // The counter has already been raised, so the last row brings the bar to its maximum,
            // list.Count().
            progress->setProgressValue(written);
            progress->setCount(QString::number(written));
            progress->yieldIfDue();
        }
    }
    transaction.commit();
    if (progress)
        progress->StopTimer();
    return written;
}
