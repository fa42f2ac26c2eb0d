// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateStamps.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <sqlite3.h>

namespace {

const QString StoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime parseStamp(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    QDateTime stamp = QDateTime::fromString(text, StoredFormat);
    if (!stamp.isValid())
        stamp = QDateTime::fromString(text, Qt::ISODate);
    if (!stamp.isValid()) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid())
            stamp = QDateTime(date, QTime(0, 0));
    }
    return stamp;
}

// The moment as the question shows it: the user's long date order and the 24-hour time.
QString shownStamp(Session& session, const QDateTime& stamp)
{
    const bool dayFirst = session.commonValues().longDateFormat.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    return stamp.toString(dayFirst ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("MM/dd/yyyy HH:mm"));
}

void createTable(SqliteDatabase& db, const Schema::Table* table, const QString& schema)
{
    if (!table)
        throw SqliteError(SQLITE_INTERNAL, QStringLiteral("The catalogue has no date-stamp table"));
    Schema::createTable(db, *table, schema);
}

// Only a station of the directory has a stamp row of its own: every call the directory does not
// hold yet shares the Call ID -1, and one row for all of them would set their logs against one
// another.
bool ownsAStampRow(qint64 callId)
{
    return callId > 0;
}

// Both stamps become now; a user without a row in the shared table gets one, so the next
// sign-in compares.
void writeNow(SqliteDatabase& db, const QString& now, qint64 userCallId)
{
    Transaction tx(db);
    if (db.exec(QStringLiteral("UPDATE common.[Date Stamp - Common] SET [Date Stamp] = ? WHERE [User ID] = ?"), {now, userCallId}) == 0
        && ownsAStampRow(userCallId))
        db.exec(QStringLiteral("INSERT INTO common.[Date Stamp - Common] ([Date Stamp], [User ID]) VALUES (?, ?)"), {now, userCallId});
    db.exec(QStringLiteral("UPDATE main.[Date Stamp] SET [Date Stamp] = ?"), {now});
    tx.commit();
}

} // namespace

QString DateStampDifference(const QDateTime& a, const QDateTime& b)
{
    const qint64 minutes = qAbs(a.secsTo(b)) / 60;
    return QStringLiteral("%1 Days %2 hours %3 minutes").arg(minutes / 1440).arg((minutes % 1440) / 60).arg(minutes % 60);
}

QString DateStampQuestion(const QString& call, const QString& logStamp, const QString& commonStamp, const QString& difference)
{
    const QStringList lines{
        QStringLiteral("WARNING  WARNING  WARNING"),
        QString(),
        QStringLiteral("The Vurida generated internal date stamp on your data files do not match"),
        QStringLiteral("  County Hunter - ") + call + QStringLiteral(" is dated:  ") + logStamp,
        QStringLiteral("  County Hunter - Common is dated: ") + commonStamp,
        QString(),
        QStringLiteral("This is a difference of: ") + difference,
        QString(),
        QStringLiteral("There could be several reasons for the difference:"),
        QStringLiteral("  1. You restored an earlier version of your database without restoring the Common."),
        QStringLiteral("  2. You moved your database to another computer without moving the Common."),
        QStringLiteral("  3. You copied the wrong files from a backup."),
        QString(),
        QStringLiteral("To correct this,"),
        QStringLiteral("  1. Restore the version of Common that matches your database."),
        QStringLiteral("  2. Move the version of Common that matches your database to the second computer."),
        QStringLiteral("  3. You may have to \"restore\" a pair of files that match."),
        QString(),
        QStringLiteral("If you press 'Yes', this difference will be ignored and"),
        QStringLiteral("there may be a confilict between the Call listings on both computers."),
        QString(),
        QStringLiteral("This may cause errors in your credited awards"),
        QStringLiteral("and the aborting of a recalculated Book"),
        QString(),
        QStringLiteral("By pressing 'No', Vurida will stop !"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

bool CheckDateStamps(Session& session, qint64 userCallId, std::optional<qint64> teamMateCallId)
{
    SqliteDatabase& db = session.logDb();
    // Without a shared database (the link failed and the user went on) there is nothing to
    // compare with.
    if (!db.isAttached(QLatin1String(Session::CommonSchema)))
        return true;
    const QString common = QLatin1String(Session::CommonSchema);

    const QDateTime local = session.clock().nowLocal();
    const QDateTime nowMoment(local.date(), QTime(local.time().hour(), local.time().minute()));
    const QString now = nowMoment.toString(StoredFormat);

    // A log stamped for the first time has never been paired with the shared stamps: when
    // those already exist (written at another log's sign-in, a team mate's for one), they say
    // nothing about this log, so this run compares nothing and pairs the two.
    bool firstPairing = false;
    {
        Transaction tx(db);
        const QString logTable = QStringLiteral("Date Stamp");
        bool logStamped = true;
        if (!db.tableExists(logTable)) {
            createTable(db, Schema::findLogTable(logTable), QStringLiteral("main"));
            db.exec(QStringLiteral("INSERT INTO main.[Date Stamp] ([Date Stamp]) VALUES (?)"), {now});
            logStamped = false;
        } else if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM main.[Date Stamp]")).toLongLong() == 0) {
            // A stamp table without its row would never be compared.
            db.exec(QStringLiteral("INSERT INTO main.[Date Stamp] ([Date Stamp]) VALUES (?)"), {now});
            logStamped = false;
        }
        const QString commonTable = QStringLiteral("Date Stamp - Common");
        firstPairing = !logStamped && db.tableExists(commonTable, common);
        if (!db.tableExists(commonTable, common)) {
            createTable(db, Schema::findCommonTable(commonTable), common);
            QList<qint64> users{userCallId};
            if (teamMateCallId)
                users << *teamMateCallId;
            for (qint64 id : users) {
                if (ownsAStampRow(id))
                    db.exec(QStringLiteral("INSERT INTO common.[Date Stamp - Common] ([Date Stamp], [User ID]) VALUES (?, ?)"), {now, id});
            }
        }
        tx.commit();
    }

    if (firstPairing) {
        session.setLastAnswer(Prompt::Yes);
        writeNow(db, now, userCallId);
        return true;
    }

    try {
        RecordSet rs = db.query(QStringLiteral("SELECT main.[Date Stamp].[Date Stamp] AS [Date Stamp User], "
                                               "c.[Date Stamp] AS [Date Stamp Common] "
                                               "FROM main.[Date Stamp], common.[Date Stamp - Common] AS c WHERE c.[User ID] = ? LIMIT 1"),
                                {userCallId});
        if (rs.recordCount() == 0)
            throw SqliteError(SQLITE_NOTFOUND, QStringLiteral("The shared database has no date stamp of this user"));
        rs.moveFirst();
        const QDateTime logStamp = parseStamp(rs.value(QStringLiteral("Date Stamp User")));
        const QDateTime commonStamp = parseStamp(rs.value(QStringLiteral("Date Stamp Common")));
        if (!logStamp.isValid() || !commonStamp.isValid())
            throw SqliteError(SQLITE_MISMATCH, QStringLiteral("A date stamp is not a date"));
        if (logStamp != commonStamp) {
            int answer = Prompt::Yes;
            if (!session.linkFailed()) {
                answer = session.prompt().ask(session.appTitle(),
                                              DateStampQuestion(session.currentCall(), shownStamp(session, logStamp),
                                                                shownStamp(session, commonStamp), DateStampDifference(logStamp, commonStamp)),
                                              Prompt::Buttons::YesNo, Prompt::Icon::Critical, Prompt::No);
            }
            session.setLastAnswer(answer);
            if (answer == Prompt::No)
                return false;
        }
    } catch (const std::exception&) {
        // Nothing to compare (no row of this user, or a stamp that is no date): the stamps are
        // written anew below, so the next sign-in compares.
    }
    writeNow(db, now, userCallId);
    return true;
}
