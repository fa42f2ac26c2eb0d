// SPDX-License-Identifier: GPL-3.0-or-later
// The last counties of a book's completed states, rebuilt from the book and kept with their
// sent dates.
#include "BookGridFixture.h"

#include "needs/clsLastCounty.h"

namespace last_county_test {

namespace {

class LastCountyTest : public BookGridTest
{
protected:
    void credit(qint64 county, qint64 id, const char* date, const char* time)
    {
        qso({.id = id, .hisCounty = county, .date = date, .time = time});
        creditOnly(county, id);
    }
    void creditOnly(qint64 county, qint64 id)
    {
        log().exec(QStringLiteral("DELETE FROM [Book - USA - CA] WHERE [County ID] = ?"), {county});
        entry(QStringLiteral("USA - CA"), county, id);
    }
    void completeDelaware()
    {
        credit(DeKent, 1, "2020-05-01", "10:00:00");
        credit(DeNewCastle, 2, "2020-06-01", "09:00:00");
        credit(DeSussex, 3, "2020-06-01", "11:00:00");
    }
    void creditState(const char* state, int counties, qint64 firstId)
    {
        RecordSet rs = log().query(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [State ID] = ? ORDER BY [County ID]"),
                                   {QLatin1String(state)});
        int n = 0;
        for (rs.moveFirst(); !rs.eof() && n < counties; rs.moveNext(), ++n)
        {
            // Later counties of the state later in the day.
            const QByteArray time = QStringLiteral("08:%1:00").arg(n, 2, 10, QLatin1Char('0')).toLatin1();
            credit(rs.value(0).toLongLong(), firstId + n, "2019-01-01", time.constData());
        }
    }
    // "State:QSO ID:sent date" of every row of the book, by state.
    QStringList rows()
    {
        QStringList result;
        RecordSet rs = log().query(QStringLiteral("SELECT [State ID], [QSO ID], ifnull([Last County Sent Date], '') FROM [Last County] "
                                                  "WHERE [Book] = 'USA - CA' ORDER BY [State ID]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            result << rs.value(0).toString() + QLatin1Char(':') + rs.value(1).toString() + QLatin1Char(':') + rs.value(2).toString();
        return result;
    }
    clsLastCounty& open(const QString& state)
    {
        last.setBook(QStringLiteral("USA - CA"));
        last.setState(state);
        last.RecreateLastCounties();
        return last;
    }
    clsLastCounty last{t.session(), view};
};

TEST_F(LastCountyTest, ACompletedStateKeepsItsLatestQsoAndItsSentDateThroughLaterRebuilds)
{
    completeDelaware();
    open(QStringLiteral("DE"));
    EXPECT_EQ(rows(), QStringList{"DE:3:"});
    ASSERT_EQ(grid().dataRowCount(), 1);
    EXPECT_EQ(grid().text(1, 0), QStringLiteral("3"));
    EXPECT_EQ(grid().text(1, 2), QStringLiteral("DE, Sussex"));
    EXPECT_EQ(grid().text(1, 7), QStringLiteral("11:00"));
    EXPECT_EQ(grid().text(1, 15), QStringLiteral("2020/06/01 11:00"));
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Last County contacts for:      USA - CA - State: DE") + QString(25, QLatin1Char(' '))
                                       + QStringLiteral("State Count = 1 of 1"));

    // The sent date is stored as a date and shown in the short form.
    last.setSelectedRow(1);
    last.setQSOID(3);
    last.setLastCountySentDate(QDate(2021, 1, 2));
    last.AddChangeSentDate();
    EXPECT_EQ(rows(), QStringList{"DE:3:2021-01-02"});
    EXPECT_EQ(grid().text(1, 3), QStringLiteral("01/02/21"));

    // A later QSO in Delaware and another state completed: the dated row stays as it was.
    credit(DeKent, 4, "2022-02-02", "12:00:00");
    creditState("RI", 5, 100);
    // Hawaii short of one county gets no row and no message.
    creditState("HI", 4, 200);
    open(QStringLiteral("All"));
    EXPECT_EQ(rows(), (QStringList{"DE:3:2021-01-02", "RI:104:"}));
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("USA - CA.") + QString(26, QLatin1Char(' ')) + QStringLiteral("State Count = 2 of 50")));

    // Once its date is deleted, the next opening follows the book.
    last.setSelectedRow(1);
    last.setQSOID(3);
    last.DeleteSentDate();
    EXPECT_EQ(grid().text(1, 3), QString());
    open(QStringLiteral("All"));
    EXPECT_EQ(rows(), (QStringList{"DE:4:", "RI:104:"}));
}

// The latest QSO of a day is the latest by its time of day, however older logs wrote the time
// ("9:30:00" comes before "10:00:00") or the date (a time part after the day).
TEST_F(LastCountyTest, TheLatestQsoOfADayIsTheLatestByTimeOfDay)
{
    credit(DeKent, 1, "2020-06-01", "10:00:00");
    credit(DeNewCastle, 2, "2020-06-01", "9:30:00");
    credit(DeSussex, 3, "2020-06-01 00:00:00", "08:00:00");
    open(QStringLiteral("DE"));
    EXPECT_EQ(rows(), QStringList{"DE:1:"});
}

// Which QSO of a completed state is its last: ties of the moment go to the higher QSO ID, a
// date that is no day comes before every day, an entry whose QSO left the log comes last, and
// the state's counties count together however the county list spells the state.
struct LatestCase
{
    const char* what;
    // The entries of Kent, New Castle and Sussex.
    struct Entry
    {
        qint64 id;
        const char* date; // nullptr: the QSO is not in the log
        const char* time;
    } entries[3];
    const char* sussexState; // the county list's spelling of Sussex's state
    const char* expected;
};

void PrintTo(const LatestCase& c, std::ostream* os)
{
    *os << c.what;
}

class LastCountyLatestTest : public LastCountyTest, public ::testing::WithParamInterface<LatestCase>
{
};

TEST_P(LastCountyLatestTest, TheStateKeepsItsLatestQso)
{
    const LatestCase& c = GetParam();
    log().exec(QStringLiteral("UPDATE [List of Counties] SET [State ID] = ? WHERE [County ID] = ?"), {QLatin1String(c.sussexState), DeSussex});
    const qint64 counties[] = {DeKent, DeNewCastle, DeSussex};
    for (int i = 0; i < 3; ++i) {
        const LatestCase::Entry& e = c.entries[i];
        if (e.date)
            credit(counties[i], e.id, e.date, e.time);
        else
            creditOnly(counties[i], e.id);
    }
    open(QStringLiteral("All"));
    EXPECT_EQ(rows(), QStringList{QLatin1String(c.expected)}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastCountyLatestTest,
    ::testing::Values(
        LatestCase{"the same moment: the higher QSO ID",
                   {{7, "2020-06-01", "11:00:00"}, {9, "2020-06-01", "11:00"}, {8, "2020-06-01 11:00:00", "1100"}},
                   "DE",
                   "DE:9:"},
        LatestCase{"a date that is no day before every day, then by its time",
                   {{7, "2020/06/02", "23:00:00"}, {9, "2020-02-30", "22:00:00"}, {8, "2020-06-01", "01:00:00"}},
                   "DE",
                   "DE:8:"},
        LatestCase{"no day and no time: in the log before a QSO that left it",
                   {{9, nullptr, nullptr}, {7, "2020/06/02", ""}, {8, "", "noon"}},
                   "DE",
                   "DE:8:"},
        LatestCase{"a state spelt in lower case counts with the others",
                   {{7, "2020-06-01", "10:00:00"}, {8, "2020-06-01", "09:00:00"}, {9, "2020-06-01", "11:00:00"}},
                   "de",
                   "DE:9:"}),
    [](const ::testing::TestParamInfo<LatestCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(LastCountyTest, AChosenStateWithoutCountiesIsToldAfterEveryStateIsRebuilt)
{
    completeDelaware();
    creditState("VT", 14, 300);
    t.prompt().expectTell(QStringLiteral("No Last County for RI"));
    open(QStringLiteral("RI"));
    EXPECT_EQ(rows(), (QStringList{"DE:3:", "VT:313:"}));
    EXPECT_EQ(grid().dataRowCount(), 0);
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("State Count = 0 of 1")));
}

} // namespace

} // namespace last_county_test
