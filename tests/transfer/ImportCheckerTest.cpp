// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "support/SmallLogTest.h"
#include "transfer/clsErrorsImport.h"

#include <gtest/gtest.h>

namespace import_checker_test {

namespace {

struct CheckCase {
    const char* type;
    QVariant value;
    QVariant result;
    // The recorded data is not always the input: an empty time is recorded as one blank, and the
    // report 69 as 0, while -10 is recorded as given.
    const char* problem; // "type|data", or empty when the value is good
};

// The clock of the tests stands at 2024-06-15 14:30 UTC.
const CheckCase kCases[] = {
    {"Time", QStringLiteral("14:32"), QStringLiteral("14:32"), ""},
    {"Time", QStringLiteral("00:00"), QStringLiteral("00:00"), ""},
    {"Time", QStringLiteral("9:05"), QStringLiteral("09:05"), ""},
    {"Time", QStringLiteral(" 09:05"), QStringLiteral("09:05"), ""},
    {"Time", QStringLiteral("09:05:59"), QStringLiteral("09:05"), ""},
    {"Time", QStringLiteral("23:59"), QStringLiteral("23:59"), ""},
    {"Time", QStringLiteral("24:00"), QStringLiteral("00:00"), "Bad Time|24:00"},
    {"Time", QStringLiteral("12:60"), QStringLiteral("00:00"), "Bad Time|12:60"},
    {"Time", QStringLiteral("1a:00"), QStringLiteral("00:00"), "Bad Time|1a:00"},
    {"Time", QString(), QStringLiteral("00:00"), "Bad Time| "},
    {"Date", QStringLiteral("2019-03-01"), QStringLiteral("2019-03-01"), ""},
    {"Date", QStringLiteral("1940-01-01"), QStringLiteral("1940-01-01"), ""},
    {"Date", QStringLiteral("2024-06-15"), QStringLiteral("2024-06-15"), ""},
    {"Date", QStringLiteral(" 2019-03-01 "), QStringLiteral("2019-03-01"), ""},
    {"Date", QStringLiteral("2020-02-29"), QStringLiteral("2020-02-29"), ""},
    {"Date", QStringLiteral("2019-02-29"), QStringLiteral("3000-01-01"), "Bad Date|2019-02-29"},
    {"Date", QStringLiteral("1939-12-31"), QStringLiteral("3000-01-01"), "Bad Date|1939-12-31"},
    {"Date", QStringLiteral("2024-06-16"), QStringLiteral("3000-01-01"), "Bad Date|2024-06-16"},
    {"Date", QStringLiteral("2019-13-01"), QStringLiteral("3000-01-01"), "Bad Date|2019-13-01"},
    {"Date", QStringLiteral("3000-01-01"), QStringLiteral("3000-01-01"), "Bad Date|3000-01-01"},
    {"Frequency", QStringLiteral("14,336"), QStringLiteral("14336.0"), ""},
    {"Frequency", QStringLiteral("14.336.5"), QStringLiteral("14.3365"), ""},
    {"Frequency", QStringLiteral(" 7.188"), QStringLiteral("7.188"), ""},
    {"Frequency", QStringLiteral("99.5"), QStringLiteral("0"), "Bad Frequency|99.5"},
    {"Frequency", QString(), QStringLiteral("0"), "Bad Frequency| "},
    {"His RST", QStringLiteral("59"), 59, ""},
    {"His RST", QStringLiteral(" 599"), 599, ""},
    {"His RST", QStringLiteral("69"), 0, "Bad His RST|0"},
    {"My RST", QStringLiteral("-10"), 0, "Bad My RST|-10"},
    {"My RST", QStringLiteral("5x"), 0, "Bad My RST|5x"},
    {"Band", QStringLiteral("20M"), QStringLiteral("20"), ""},
    {"Band", QStringLiteral("2m"), QStringLiteral("2"), ""},
    {"Band", QStringLiteral(" 40 "), QStringLiteral("40"), ""},
    {"Band", QStringLiteral("70cm"), QStringLiteral("70CM"), ""},
    {"Band", QStringLiteral("160"), QStringLiteral("160"), ""},
    {"Band", QStringLiteral("23cm"), QStringLiteral("0"), "Bad Band|23cm"},
    {"Band", QStringLiteral("abc"), QStringLiteral("0"), "Bad Band|abc"},
    {"Mode", QStringLiteral("SSB"), QStringLiteral("SSB"), ""},
    {"Mode", QStringLiteral("XYZ"), QStringLiteral("XYZ"), "Bad Mode|XYZ"},
    {"Operation - His", QStringLiteral("Y"), QStringLiteral("M"), ""},
    {"Operation - Mine", QStringLiteral(" p"), QStringLiteral("P"), ""},
    {"Operation - His", QStringLiteral("n"), QStringLiteral("U"), ""},
    {"Call ID", qint64(100000), qint64(100000), "New Call|W9NEW"},
    {"Call ID", qint64(99999), qint64(99999), ""},
    {"His County ID", qint64(9999), qint64(9999), "Bad His County|TX Harris Co"},
    {"My County ID", qint64(9999), qint64(9999), "Bad My County|IA O'Brien"},
};

class ImportCheckerTest : public SmallLogTest
{
};

// Each value is checked twice on one checker, as a file repeats its values: the second time
// gives the same result and, for a bad value, records its problem again.
TEST_F(ImportCheckerTest, EachValueGivesItsResultAndProblemEveryTime)
{
    db().exec(QStringLiteral("DELETE FROM [QSO - Problems]"));
    clsErrorsImport checker(session());
    checker.ProblemSource = QStringLiteral("test.adi");
    // These fields supply the text of problems whose value is just an ID: call ID 100000 is
    // reported as W9NEW, and county ID 9999 as the state and county. The blank after O'Brien is
    // deliberate input, since the expected problem text ends without it.
    checker.LogCall = QStringLiteral("W9NEW");
    checker.HisState = QStringLiteral("TX");
    checker.HisCounty = QStringLiteral("Harris Co");
    checker.MyState = QStringLiteral("IA");
    checker.MyCounty = QStringLiteral("O'Brien ");
    qint64 qso = 0;
    for (const CheckCase& c : kCases) {
        for (int time = 0; time < 2; ++time) {
            // A fresh QSO ID for each check, so the query below picks out the problems of this
            // check alone and a repeated value cannot pass on the strength of its first problem.
            checker.QSOID = ++qso;
            const QVariant result = checker.CheckData(c.value, QLatin1String(c.type));
            // Compared as text, so a report returned as the number 59 and an expected 59 agree
            // whatever type the variant holds.
            EXPECT_EQ(result.toString(), c.result.toString()) << c.type << " " << c.value.toString().toStdString();
            RecordSet rs = db().query(QStringLiteral("SELECT [Problem Type] || '|' || [Problem Data] FROM [QSO - Problems] WHERE [QSO ID] = ?"),
                                      {qso});
            QStringList problems;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                problems << rs.value(0).toString();
            // The lists are compared whole: a good value must record nothing, and a bad one
            // exactly one problem, on the second time as on the first.
            EXPECT_EQ(problems, *c.problem ? QStringList{QLatin1String(c.problem)} : QStringList())
                << c.type << " " << c.value.toString().toStdString() << " time " << time;
        }
    }
}

// A duplicate takes back exactly the problems recorded under its QSO ID.
TEST_F(ImportCheckerTest, UndoTakesBackTheProblemsOfItsQsoOnly)
{
    db().exec(QStringLiteral("DELETE FROM [QSO - Problems]"));
    clsErrorsImport checker(session());
    checker.resetCounters();
    // QSO 1 gets one problem and QSO 2 gets two, with the frequency problem common to both, so an
    // undo that went by type and not by QSO ID would show in the counts.
    checker.QSOID = 1;
    checker.CheckData(QStringLiteral("99.5"), QStringLiteral("Frequency"));
    checker.QSOID = 2;
    checker.CheckData(QStringLiteral("99.5"), QStringLiteral("Frequency"));
    checker.CheckData(QStringLiteral("24:00"), QStringLiteral("Time"));
    // Taking back QSO 2 lowers the frequencies from 2 to 1 and the times from 1 to 0. QSO 3
    // recorded nothing, so its undo must change neither the counters nor the table.
    checker.UndoErrorCount(2);
    checker.UndoErrorCount(3);
    EXPECT_EQ(checker.counters()[ImportCounters::Frequencies], 1);
    EXPECT_EQ(checker.counters()[ImportCounters::Times], 0);
    // The concatenated IDs read "1" only if a single row is left and it belongs to the first QSO.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([QSO ID]) FROM [QSO - Problems]")).toString(), QStringLiteral("1"));
    // Once taken back, a QSO ID that records a problem again can be taken back again.
    checker.CheckData(QStringLiteral("24:00"), QStringLiteral("Time"));
    // The checker's QSO ID is still 2, so the time problem just recorded goes again, and the one
    // row left is the frequency problem of QSO 1.
    checker.UndoErrorCount(2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM [QSO - Problems]")).toInt(), 1);
}

} // namespace

} // namespace import_checker_test
