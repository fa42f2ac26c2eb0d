// SPDX-License-Identifier: GPL-3.0-or-later
// Every reader of a stored QSO's date takes a text for the same day, or for no day: the record a
// posting reads, the statements' day, ordering and moment terms, and the log a Recalculate run
// reads.
#include "RebuildFixture.h"

#include "books/BookCatalogue.h"
#include "books/BookRebuildQsos.h"
#include "books/NthTimeWindows.h"
#include "books/StationAwards.h"
#include "directory/AwardTests.h"
#include "directory/DirectoryValues.h"
#include "core/SchemaNames.h"
#include "platform/StoredDayText.h"
#include "platform/Transaction.h"

#include <algorithm>

namespace stored_day_reading_test {

namespace {

struct Reading
{
    const char* stored; // nullptr for Null
    const char* day;    // "YYYY-MM-DD" it stands for; nullptr for none
};

const Reading Readings[] = {
    {"2010-01-02", "2010-01-02"},
    {"2010-01-02 12:00:00", "2010-01-02"}, // a time part is the time column's business
    {"2010-01-02T00:00:00", "2010-01-02"},
    {"2010-01-02 ", "2010-01-02"},
    {"2010-01-023", "2010-01-02"},
    {"2010-01-02\xc3\xa9", "2010-01-02"},
    {"2012-02-29", "2012-02-29"},
    {"0001-01-01", "0001-01-01"},
    {"1599-12-31", "1599-12-31"},
    {"9999-12-31", "9999-12-31"},
    {"2010/01/02", nullptr}, // other separators
    {"2010.01.02", nullptr},
    {"2010/01/02 12:00:00", nullptr},
    {"2010-01/02", nullptr},
    {"2010-02-30", nullptr}, // a day the calendar lacks, not 2 March
    {"2011-02-29", nullptr},
    {"2010-13-01", nullptr},
    {"2010-00-10", nullptr},
    {"2010-01-00", nullptr},
    {"0000-01-01", nullptr}, // there is no year 0
    {"-0001-01-01", nullptr},
    {"+2010-01-02", nullptr},
    {" 2010-01-02", nullptr},
    {"2010-1-2", nullptr},
    {"2010-01-2", nullptr},
    {"20100102", nullptr},
    {"2455199", nullptr}, // not a Julian day, as SQLite's julianday() would read it
    {"2455199.5", nullptr},
    {"now", nullptr},
    {"10:00:00", nullptr},
    {"01/02/2010", nullptr},
    {"", nullptr},
    {"   ", nullptr},
    {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x90-01-02", nullptr}, // full-width digits are no digits here
    {nullptr, nullptr},
};

QVariant storedValue(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

QString nameOf(const Reading& r)
{
    return r.stored ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(r.stored)) : QStringLiteral("Null");
}

class StoredDayReadingTest : public RebuildTest
{
};

TEST_F(StoredDayReadingTest, EveryReaderTakesADateForTheSameDayOrForNone)
{
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    QHash<qint64, const Reading*> byId;
    // Stored in the reverse order of the table, so the posting order is not the table's.
    for (auto it = std::rbegin(Readings); it != std::rend(Readings); ++it) {
        const qint64 id = store({});
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ?, [Time] = '09:05' WHERE [QSO ID] = ?"), {storedValue(it->stored), id});
        byId.insert(id, &*it);
    }

    // The statements' terms, on the stored column.
    SqliteStatement st = log().prepare(QStringLiteral("SELECT q.[QSO ID], ") + clsQSO::DaySql() + QStringLiteral(", ") + clsQSO::DayNumberSql()
                                       + QStringLiteral(", ") + clsQSO::MomentSql() + QStringLiteral(" FROM [QSO - Master] AS q ORDER BY ")
                                       + clsQSO::PostingOrderSql());
    int rows = 0;
    bool dayPassed = false;
    while (st.step()) {
        ++rows;
        const Reading& r = *byId.value(st.value(0).toLongLong());
        SCOPED_TRACE(nameOf(r).toStdString());
        const QDate day = r.day ? QDate::fromString(QLatin1String(r.day), Qt::ISODate) : QDate();
        ASSERT_EQ(day.isValid(), r.day != nullptr);
        EXPECT_EQ(st.value(1).isNull(), r.day == nullptr);
        EXPECT_EQ(st.value(1).toString(), r.day ? QLatin1String(r.day) : QString());
        EXPECT_EQ(st.value(2).isNull(), r.day == nullptr);
        if (r.day)
            EXPECT_EQ(st.value(2).toLongLong(), day.toJulianDay());
        EXPECT_EQ(st.value(3).toString(), (r.day ? QLatin1String(r.day) : QLatin1String("")) + QStringLiteral(" 09:05:00"));
        // The posting order: every QSO without a day before every day.
        if (r.day)
            dayPassed = true;
        else
            EXPECT_FALSE(dayPassed) << "a QSO without a day after one with a day";

        // The C++ readers.
        const QVariant stored = storedValue(r.stored);
        EXPECT_EQ(StoredDayText::dayOf(stored.toString()), day);
        EXPECT_EQ(StoredDayText::dayOf(QByteArrayView(r.stored ? r.stored : "")), day);
        EXPECT_EQ(clsQSO::StoredDay(stored), day);
        clsQSO q;
        ASSERT_TRUE(q.ReadStored(session(), st.value(0).toLongLong()));
        EXPECT_EQ(q.LogDate(), day);
    }
    EXPECT_EQ(rows, int(std::size(Readings)));

    // The log as a Recalculate run reads it.
    BookRebuildQsos run(log());
    const BookRebuild::SelectedQsos all = run.all();
    ASSERT_EQ(all.size(), rows);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const BookRebuild::LoggedQso& q = all[i];
        const Reading& r = *byId.value(q.qsoId);
        SCOPED_TRACE(nameOf(r).toStdString());
        const QDate day = r.day ? QDate::fromString(QLatin1String(r.day), Qt::ISODate) : QDate();
        EXPECT_EQ(q.date, day);
        EXPECT_EQ(q.day(), r.day ? QLatin1String(r.day) : QString());
        EXPECT_EQ(q.moment(), BookRebuild::momentKey(day, (9 * 60 + 5) * 60 * 1000));
    }
}

// A date kept as a number or as bytes is read by its text, by the statements and by C++ alike.
TEST_F(StoredDayReadingTest, ADateOfAnotherStorageClassIsReadByItsText)
{
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    struct Stored
    {
        const char* sql;
        const char* day;
    };
    const Stored values[] = {{"20100102", nullptr}, {"2455199", nullptr}, {"2010.5", nullptr}, {"CAST('2010-01-02' AS BLOB)", "2010-01-02"},
                             {"CAST('2010/01/02' AS BLOB)", nullptr}};
    for (const Stored& v : values) {
        const qint64 id = store({});
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = %1 WHERE [QSO ID] = ?").arg(QLatin1String(v.sql)), {id});
        SCOPED_TRACE(v.sql);
        const QDate day = v.day ? QDate::fromString(QLatin1String(v.day), Qt::ISODate) : QDate();
        clsQSO q;
        ASSERT_TRUE(q.ReadStored(session(), id));
        EXPECT_EQ(q.LogDate(), day);
        const QVariant number = log().scalar(QStringLiteral("SELECT ") + clsQSO::DayNumberSql(QString()) + QStringLiteral(" FROM [QSO - Master] WHERE [QSO ID] = ?"), {id});
        EXPECT_EQ(number.isNull(), !day.isValid());
        if (day.isValid())
            EXPECT_EQ(number.toLongLong(), day.toJulianDay());
        BookRebuildQsos run(log());
        const BookRebuild::SelectedQsos all = run.all();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].qsoId == id)
                EXPECT_EQ(all[i].date, day);
        }
    }
}

// Every book's rows, each as its cells joined by "|", sorted.
QMap<QString, QStringList> snapshotOf(SqliteDatabase& log)
{
    QMap<QString, QStringList> out;
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        SqliteStatement st = log.prepare(QStringLiteral("SELECT * FROM %1").arg(SchemaNames::QuoteTableName(b.table)));
        QStringList rows;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << st.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        out.insert(b.name, rows);
    }
    return out;
}

void expectSame(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b, const char* what)
{
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        EXPECT_EQ(it.value(), b.value(it.key())) << what << ", book \"" << it.key().toStdString() << "\"";
}

// QSOs whose dates are written with other separators ("2010/01/02", "2010.01.02") have no day:
// the books hold the same rows posted one by one or in a run, after a delete and in Recalculate
// of one book or of all.
TEST_F(StoredDayReadingTest, DatesWithOtherSeparatorsGiveTheSameBooksOnEveryPath)
{
    QStringList every;
    for (const BookCatalogue::Book& b : BookCatalogue::all())
        every << b.name;
    useBooks(every);
    LoadNthTimeWindows(session());
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    struct Stored
    {
        const char* date;
        const char* time;
        const char* band;
        qint64 callId;
        const char* call;
        qint64 his;
    };
    const Stored rows[] = {{"2010/01/02", "09:00:00", "20", Ids::CarolCallId, "N3GHI", Ids::VaFairfax},
                           {"2010.01.02", "09:05:00", "20", Ids::DaveCallId, "KD4XYZ", Ids::VaFairfax},
                           {"2010-01-01", "10:00:00", "40", Ids::DaveCallId, "KD4XYZ", Ids::VaFairfax},
                           {"2010-01-03", "10:00:00", "20", Ids::CarolCallId, "N3GHI", Ids::MdMontgomery},
                           {"2010-01-03", "10:04:00", "20", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery},
                           {"2010/12/31", "10:00:00", "20", Ids::BobCallId, "W2DEF", Ids::VaArlington}};
    QList<qint64> ids;
    for (const Stored& r : rows) {
        const qint64 id = store({.call = r.call, .callId = r.callId, .his = r.his, .mine = Ids::VaArlington, .band = r.band, .mode = "SSB",
                                 .operationHis = "M", .operationMine = "M"});
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ?, [Time] = ? WHERE [QSO ID] = ?"),
                   {QString::fromLatin1(r.date), QString::fromLatin1(r.time), id});
        ids << id;
    }
    for (const BookCatalogue::Book& b : BookCatalogue::all())
        log().exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(b.table)));
    auto inPostingOrder = [&] {
        QList<qint64> order;
        SqliteStatement st = log().prepare(QStringLiteral("SELECT q.[QSO ID] FROM [QSO - Master] AS q ORDER BY ") + clsQSO::PostingOrderSql());
        while (st.step())
            order << st.value(0).toLongLong();
        return order;
    };
    for (qint64 id : inPostingOrder()) {
        clsQSO q;
        q.ReadStored(session(), id);
        engine().PostAll(q, false);
    }
    const auto posted = snapshotOf(log());
    // A QSO without a day is in no award's window: Fairfax's USA - CA credit is the QSO of 1
    // January. (It comes first in the posting order, so a book that asks no date takes it.)
    EXPECT_EQ(posted.value(QStringLiteral("USA - CA")),
              (QStringList{QStringLiteral("%1|%2").arg(Ids::MdMontgomery).arg(ids[3]), QStringLiteral("%1|%2").arg(Ids::VaFairfax).arg(ids[2])}));

    for (const QString& name : every) {
        if (!name.startsWith(QLatin1String("USA-PA")))
            rebuild.RecreateBook(name);
    }
    expectSame(posted, snapshotOf(log()), "posting against Recalculate of each book");
    ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
    expectSame(posted, snapshotOf(log()), "posting against Recalculate of every book");

    for (const BookCatalogue::Book& b : BookCatalogue::all())
        log().exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(b.table)));
    {
        Transaction tx(log());
        const clsBook::PostingRun run(engine());
        for (qint64 id : inPostingOrder()) {
            clsQSO q;
            q.ReadStored(session(), id);
            engine().PostADIF(q);
        }
        tx.commit();
    }
    expectSame(posted, snapshotOf(log()), "posting against a posting run");

    // The deletes of a QSO without a day and of one before it.
    for (qint64 id : {ids[0], ids[2]}) {
        clsQSO().Delete(session(), QString::number(id), Ids::VaFairfax, nullptr);
        const auto deleted = snapshotOf(log());
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        expectSame(deleted, snapshotOf(log()), "the delete against Recalculate of every book");
    }
}

// The function is there on every connection, a read-only one too.
// A station's award counts from the day its stored date stands for, or never, whoever asks: the
// books' reading of every station's awards, the directory's tests of one station, the directory's
// reading of a row, and the awards that set the user's own books.
TEST_F(StoredDayReadingTest, EveryReaderOfAnAwardDateTakesTheSameDayOrNone)
{
    constexpr qint64 Holder = 4242;
    addStation(int(Holder), QStringLiteral("W9HLD"));
    const QDate later(2200, 1, 1);
    for (const Reading& r : Readings) {
        SCOPED_TRACE(nameOf(r).toStdString());
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = ?"), {Holder});
        common().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Certificate Number], [Award Date], [To Call], [Counties]) "
                                     "VALUES (?, 1001, 1, ?, 'W9HLD', 3077)"),
                      {Holder, storedValue(r.stored)});
        const QDate day = r.day ? QDate::fromString(QLatin1String(r.day), Qt::ISODate) : QDate();
        const QVariant row = common().scalar(QStringLiteral("SELECT [Award Date] FROM [Worked all Counties] WHERE [Call ID] = ?"), {Holder});
        EXPECT_EQ(DirectoryValues::day(row), day) << "the directory's reading of the row";
        const StationAwards awards(log(), 1001, 1999);
        EXPECT_EQ(awards.holds(Holder, 1001), day.isValid()) << "the books' reading";
        if (day.isValid()) {
            EXPECT_EQ(awards.countBy(Holder, day, 1999), 1);
            EXPECT_EQ(CountyHunters::HasStars(session(), Holder, day), 1) << "the directory's test";
            if (day.year() > 1) {
                EXPECT_EQ(awards.countBy(Holder, day.addDays(-1), 1999), 0);
                EXPECT_EQ(CountyHunters::HasStars(session(), Holder, day.addDays(-1)), 0) << "the directory's test, the day before";
            }
        } else {
            EXPECT_EQ(awards.countBy(Holder, later, 1999), 0);
            EXPECT_EQ(CountyHunters::HasStars(session(), Holder, later), 0) << "the directory's test";
        }
    }
}

TEST_F(StoredDayReadingTest, EveryConnectionReadsDaysAlike)
{
    SqliteDatabase readOnly(log().path(), SqliteDatabase::Mode::ReadOnly);
    EXPECT_EQ(readOnly.scalar(QStringLiteral("SELECT day_of('2010-01-02 12:00')")).toString(), QStringLiteral("2010-01-02"));
    EXPECT_TRUE(readOnly.scalar(QStringLiteral("SELECT day_of('2010/01/02')")).isNull());
    EXPECT_TRUE(readOnly.scalar(QStringLiteral("SELECT day_of(NULL)")).isNull());
}

} // namespace

} // namespace stored_day_reading_test
