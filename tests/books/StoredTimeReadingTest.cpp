// SPDX-License-Identifier: GPL-3.0-or-later
// Every reader of a stored QSO's time takes a text for the same time of day: the statements'
// ordering and moment terms, the log list, the YL/OM pair rule and the log a Recalculate run reads.
#include "RebuildFixture.h"

#include "books/BookRebuildQsos.h"
#include "books/YlomBooks.h"
#include "platform/TimeOfDayText.h"

#include <optional>

namespace stored_time_reading_test {

namespace {

struct Reading
{
    const char* stored; // nullptr for Null
    const char* time;   // "HH:MM:SS" it stands for; nullptr for none
};

const Reading Readings[] = {
    {"09:05:00", "09:05:00"},
    {"9:05:00", "09:05:00"},
    {"9:5", "09:05:00"},
    {"9:05:5", "09:05:05"},
    {"0905", "09:05:00"}, // not a Julian day, as SQLite's time() would read it (noon)
    {"905", "09:05:00"},
    {"090500", "09:05:00"},
    {"90530", "09:05:30"},
    {"2359", "23:59:00"},
    {"09:05", "09:05:00"},
    {" 09:05 ", "09:05:00"},
    {"12:00:00.123", "12:00:00"},
    {"23:59:59", "23:59:59"},
    {"00:00", "00:00:00"},
    {"", nullptr},
    {"   ", nullptr},
    {nullptr, nullptr},
    {"25:00", nullptr},
    {"24:00", nullptr},
    {"2400", nullptr},
    {"09:60", nullptr},
    {"0960", nullptr},
    {"09:05:60", nullptr},
    {"abc", nullptr},
    {"noon", nullptr},
    {"12:00:00.", nullptr},
    {"12:00.5", nullptr},
    {"09:05:", nullptr},
    {":05", nullptr},
    {"123:05", nullptr},
    {"1:2:3:4", nullptr},
    {"09", nullptr},
    {"1234567", nullptr},
    {"09 05", nullptr},
    {"0905Z", nullptr},
    {"09:05:00+01:00", nullptr},
    {"1899-12-30 14:07:00", "14:07:00"},
    {"2020-05-01T09:05", "09:05:00"},
    {"2020-05-01", nullptr},
    {"2020-05-01 ", nullptr},
    {"2020-05-01 noon", nullptr},
    {"2020/05/01 09:05:00", nullptr},
    {"\xef\xbc\x90\xef\xbc\x99:05", nullptr}, // full-width digits are no digits here
};

QVariant storedValue(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

class StoredTimeReadingTest : public RebuildTest
{
};

TEST_F(StoredTimeReadingTest, EveryReaderTakesATextForTheSameTimeOfDay)
{
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    QHash<qint64, const Reading*> byId;
    for (const Reading& r : Readings) {
        const qint64 id = store({});
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = ? WHERE [QSO ID] = ?"), {storedValue(r.stored), id});
        byId.insert(id, &r);
    }

    // The statements' terms, on the stored column.
    SqliteStatement st = log().prepare(QStringLiteral("SELECT q.[QSO ID], ") + clsQSO::TimeSql() + QStringLiteral(", ") + clsQSO::TimeOfDaySql()
                                       + QStringLiteral(", ") + clsQSO::MomentSql() + QStringLiteral(" FROM [QSO - Master] AS q"));
    int rows = 0;
    while (st.step()) {
        ++rows;
        const Reading& r = *byId.value(st.value(0).toLongLong());
        const QString name = r.stored ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(r.stored)) : QStringLiteral("Null");
        SCOPED_TRACE(name.toStdString());
        const QVariant stored = storedValue(r.stored);
        const QString expected = r.time ? QString::fromLatin1(r.time) : QString();

        EXPECT_EQ(st.value(1).isNull(), r.time == nullptr);
        EXPECT_EQ(st.value(1).toString(), expected);
        EXPECT_EQ(st.value(2).toString(), r.time ? expected : QStringLiteral("00:00:00"));
        EXPECT_EQ(st.value(3).toString(), QStringLiteral("2024-03-01 ") + (r.time ? expected : QStringLiteral("00:00:00")));

        // The C++ readers.
        const std::optional<int> second = r.time ? std::optional<int>(QTime::fromString(expected, QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay() / 1000)
                                                 : std::nullopt;
        EXPECT_EQ(TimeOfDayText::secondOf(stored.toString()), second);
        EXPECT_EQ(TimeOfDayText::secondOf(QByteArrayView(r.stored ? r.stored : "")), second);
        EXPECT_EQ(TimeOfDayText::canonical(stored.toString()), expected);
        EXPECT_EQ(clsQSO::TimeSeconds(stored), second.value_or(-1));
        EXPECT_EQ(clsQSO::TimeText(stored), r.time ? expected.left(5) : stored.toString());
        EXPECT_EQ(YlomBooks::MinuteOfDay(stored.toString()), second ? std::optional<int>(*second / 60) : std::nullopt);
    }
    EXPECT_EQ(rows, int(std::size(Readings)));

    // The log as a Recalculate run reads it, with the day and time it orders by.
    BookRebuildQsos run(log());
    EXPECT_TRUE(run.plainDaysAndTimes());
    const BookRebuild::SelectedQsos all = run.all();
    ASSERT_EQ(all.size(), rows);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const BookRebuild::LoggedQso& q = all[i];
        const Reading& r = *byId.value(q.qsoId);
        SCOPED_TRACE(r.stored ? r.stored : "Null");
        const int second = r.time ? QTime::fromString(QLatin1String(r.time), QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay() / 1000 : 0;
        EXPECT_EQ(q.at, second);
        EXPECT_EQ(q.minute, r.time ? second / 60 : -1);
        EXPECT_EQ(q.moment(), BookRebuild::momentKey(QDate(2024, 3, 1), second * 1000));
    }
}

// The function is there on every connection, a read-only one and a file attached to it too.
TEST_F(StoredTimeReadingTest, EveryConnectionReadsTimesAlike)
{
    SqliteDatabase readOnly(log().path(), SqliteDatabase::Mode::ReadOnly);
    EXPECT_EQ(readOnly.scalar(QStringLiteral("SELECT time_of_day('0905')")).toString(), QStringLiteral("09:05:00"));
    EXPECT_TRUE(readOnly.scalar(QStringLiteral("SELECT time_of_day(NULL)")).isNull());
    // A number is read by its text, as the log's text column would hold it.
    EXPECT_EQ(readOnly.scalar(QStringLiteral("SELECT time_of_day(905)")).toString(), QStringLiteral("09:05:00"));
}

} // namespace

} // namespace stored_time_reading_test
