// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/CountyChallenge.h"
#include "core/AppVersion.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace county_challenge_test {

using namespace CountyChallenge;

namespace {

// Checks the County Challenge lists and the CSV export made from them. A test replaces the log
// with a few QSOs, loads the lists, and compares the counties per band and mode group. The top
// list merges 75 m into its 80 m row, while the award list keeps them apart. The export tests in
// the derived fixture add a fixed clock and a scripted prompt, since the file's name, its contents
// and the message to the user are all compared.
class CountyChallengeTest : public AwardBooksTest
{
protected:
    struct Qso
    {
        const char* band;
        const char* mode;
        qint64 county;
    };
    void logQsos(const QList<Qso>& qsos)
    {
        // The log is replaced, not extended, so QSO IDs can start at 1 again and one test may call
        // this several times.
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        qint64 id = 0;
        for (const Qso& q : qsos)
            log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [County ID], [Band], [Mode]) VALUES (?, 'W2DEF', ?, ?, ?)"),
                       {++id, q.county, QLatin1String(q.band), QLatin1String(q.mode)});
    }
    // The pointer refers into the list passed in, so that list must be a named object that
    // outlives it. A band without a row gives null, which cells() turns into an empty list, so the
    // comparison fails cleanly instead of crashing.
    static const TopRow* row(const TopList& list, const QString& band)
    {
        for (const TopRow& r : list.rows) {
            if (r.band == band)
                return &r;
        }
        return nullptr;
    }
    static QStringList bandsOf(const TopList& list)
    {
        QStringList bands;
        for (const TopRow& r : list.rows)
            bands << r.band;
        return bands;
    }
    // band, CW, Phone, Digital, Mixed, Combo
    static QList<int> cells(const TopRow* r) { return r ? QList<int>{r->cw, r->phone, r->digital, r->mixed, r->combo} : QList<int>{}; }
};

constexpr qint64 Fairfax = FixtureBuilder::Ids::VaFairfax;
constexpr qint64 Arlington = FixtureBuilder::Ids::VaArlington;

TEST_F(CountyChallengeTest, TheListsHaveOneRowPerBandOfTheChallenge)
{
    logQsos({});
    const Lists lists = Load(session());
    // The rows exist even with an empty log. The top list has ten bands; the award list has eleven
    // because 75 m gets a row of its own.
    EXPECT_EQ(bandsOf(lists.topList), (QStringList{"6", "10", "12", "15", "17", "20", "30", "40", "80", "160"}));
    QStringList award;
    for (const AwardRow& r : lists.awardList.rows)
        award << r.band;
    EXPECT_EQ(award, (QStringList{"6", "10", "12", "15", "17", "20", "30", "40", "75", "80", "160"}));
    EXPECT_EQ(lists.topList.totals.band, QStringLiteral("Totals:"));
}

TEST_F(CountyChallengeTest, CountiesPerBandAndModeGroup)
{
    // CW, Phone, Digital and Mixed count distinct counties, and Combo is the sum of the first
    // three. In the 40 m case AM and FM give 2 phone counties, and FT8 and psk in one county give
    // 1 digital, so Mixed is 2 and Combo 3. A 75 m contact reaches only Mixed, which is why two
    // counties on 75 and 80 m give Mixed 2 but Combo 1.
    const struct
    {
        const char* name;
        QList<Qso> qsos;
        const char* band;
        QList<int> cells; // CW, Phone, Digital, Mixed, Combo of the band's row
    } cases[] = {
        {"CW and SSB on 20 m", {{"20", "CW", Fairfax}, {"20", "SSB", Fairfax}}, "20", {1, 1, 0, 1, 2}},
        {"AM and FM are phone, the rest digital", {{"40", "AM", Fairfax}, {"40", "FM", Arlington}, {"40", "FT8", Fairfax}, {"40", "psk", Fairfax}},
         "40", {0, 2, 1, 2, 3}},
        {"75 m only in the 80 row's Mixed", {{"75", "SSB", Fairfax}}, "80", {0, 0, 0, 1, 0}},
        {"75 and 80 m in one county", {{"75", "SSB", Fairfax}, {"80", "CW", Fairfax}}, "80", {1, 0, 0, 1, 1}},
        {"75 and 80 m in two counties", {{"75", "SSB", Fairfax}, {"80", "CW", Arlington}}, "80", {1, 0, 0, 2, 1}},
        {"DX and unknown counties count nowhere", {{"20", "CW", 0}, {"20", "CW", FixtureBuilder::Ids::NoCounty}, {"20", "CW", 4000}}, "20",
         {0, 0, 0, 0, 0}},
        {"a band is compared trimmed", {{" 20", "CW", Fairfax}}, "20", {1, 0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        logQsos(c.qsos);
        const TopList list = GetCountyChallengeTopList(session());
        EXPECT_EQ(cells(row(list, QLatin1String(c.band))), c.cells) << c.name;
    }
}

TEST_F(CountyChallengeTest, TotalsAndTheAwardList)
{
    // The 60 m and 2 m contacts are outside the challenge and must not show up in either list.
    logQsos({{"30", "SSB", Fairfax}, {"30", "CW", Fairfax}, {"75", "SSB", Fairfax}, {"80", "SSB", Arlington}, {"60", "CW", Fairfax},
             {"2", "FM", Fairfax}, {"160", "CW", Arlington}});
    const Lists lists = Load(session());
    const TopRow* thirty = row(lists.topList, QStringLiteral("30"));
    ASSERT_NE(thirty, nullptr);
    // 30 m shows no phone count, but its phone contacts add up.
    EXPECT_FALSE(thirty->phoneShown);
    EXPECT_EQ(thirty->phone, 1);
    EXPECT_EQ(thirty->combo, 2);
    const TopRow& totals = lists.topList.totals;
    // Phone is 2: one hidden 30 m county and Arlington on 80 m; the 75 m contact adds nothing
    // there. Combo is 2 + 2 + 0 = 4.
    EXPECT_EQ(cells(&totals), (QList<int>{2, 2, 0, 4, 4})); // Mixed: 30 (1), 80 with 75 (2 counties), 160 (1)
    QList<int> award;
    for (const AwardRow& r : lists.awardList.rows)
        award << r.count;
    // In the award list the two 30 m contacts are one county, and 75, 80 and 160 m add one each,
    // which makes the total 4.
    EXPECT_EQ(award, (QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1}));
    EXPECT_EQ(lists.awardList.total, 4);
}

class TopListExportTest : public CountyChallengeTest
{
protected:
    void SetUp() override
    {
        CountyChallengeTest::SetUp();
        // Fixed so that the date cannot change between building the expected text and exporting.
        t.clock().set(QDateTime(QDate(2026, 3, 7), QTime(12, 0), Qt::UTC));
        // An export reports the created file, so messages are allowed here; the failure test
        // switches this off again.
        t.prompt().allowAnyTell();
    }
    QString today() { return session().clock().nowLocal().date().toString(Qt::ISODate); }
    // The C locale keeps the month name in English on any machine, for example 07-Mar-26.
    QString updated() { return QLocale::c().toString(session().clock().nowLocal().date(), QStringLiteral("dd-MMM-yy")); }
    QByteArray read(const QString& path)
    {
        // A missing file returns a marker, so it cannot be mistaken for an empty one.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(TopListExportTest, TheFileListsEachModeFrom160mDownByBandLabel)
{
    logQsos({{"160", "CW", Fairfax}, {"80", "SSB", Fairfax}, {"75", "SSB", Arlington}, {"30", "SSB", Fairfax}, {"6", "FT8", Fairfax}});
    ASSERT_TRUE(ExportTopList(session(), GetCountyChallengeTopList(session())));

    const QString name = QStringLiteral("K1ABC Top List ") + AppVersion::text() + QLatin1Char(' ') + today() + QStringLiteral(".csv");
    const QString d = updated();
    // The columns run from 160 m down, the reverse of the list's rows. The Phone line has an empty
    // 30 m field, because that count is not shown, yet its total of 2 includes the 30 m county.
    // Mixed shows 2 under 80/75m, since Fairfax and Arlington both count there. Lines end in CR
    // LF, so the comparison is made on raw bytes.
    const QByteArray expected = ("Mode,Call Sign,Updated,,160m,80/75m,40m,30m,20m,17m,15m,12m,10m,6m,,Total\r\n"
                                 "Mixed,K1ABC," + d + ",,1,2,0,1,0,0,0,0,0,1,,5\r\n"
                                 "CW,K1ABC," + d + ",,1,0,0,0,0,0,0,0,0,0,,1\r\n"
                                 "Phone,K1ABC," + d + ",,0,1,0,,0,0,0,0,0,0,,2\r\n"
                                 "Digital,K1ABC," + d + ",,0,0,0,0,0,0,0,0,0,1,,1\r\n"
                                 "Combo,K1ABC," + d + ",,1,1,0,1,0,0,0,0,0,1,,4\r\n")
                                    .toLatin1();
    EXPECT_EQ(read(t.filePath(name)), expected);
    ASSERT_FALSE(t.prompt().shown().isEmpty());
    EXPECT_EQ(t.prompt().shown().last().text, QStringLiteral("File: \n'") + name + QStringLiteral("'\nCreated in \n") + session().dataFolder());
}

TEST_F(TopListExportTest, ABandMissingFromTheBandsLeavesOnlyItsOwnFieldEmpty)
{
    common().exec(QStringLiteral("DELETE FROM [Bands] WHERE trim([Band]) = '12'"));
    logQsos({{"10", "CW", Fairfax}, {"15", "CW", Fairfax}});
    const QStringList lines = TopListLines(session(), GetCountyChallengeTopList(session()));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], QStringLiteral("CW,K1ABC,%1,,0,0,0,0,0,0,1,,1,0,,2").arg(updated()));
}

TEST_F(TopListExportTest, ASecondExportThatDayReplacesTheFile)
{
    logQsos({{"20", "CW", Fairfax}});
    ASSERT_TRUE(ExportTopList(session(), GetCountyChallengeTopList(session())));
    logQsos({{"20", "CW", Fairfax}, {"20", "CW", Arlington}});
    ASSERT_TRUE(ExportTopList(session(), GetCountyChallengeTopList(session())));
    const QStringList files = QDir(t.folder()).entryList({QStringLiteral("*Top List*")}, QDir::Files);
    // The name contains the date but no time, so the second export lands on the same file. The
    // content check below makes sure it is the newer list with 2 counties.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(read(t.filePath(files.first())).contains(",,0,0,0,0,2,0,0,0,0,0,,2\r\n"));
}

TEST_F(TopListExportTest, TheCallIsMadeSafeBeforeItNamesTheFile)
{
    logQsos({});
    // The list is loaded before the call is changed, so only the file name and the call written in
    // the rows depend on the odd call.
    const TopList list = GetCountyChallengeTopList(session());
    session().setCurrentCall(QStringLiteral("../K1ABC/M"));
    // Dots and slashes each become an underscore: "../" turns into three and the later slash into
    // one, which keeps the file inside the data folder.
    EXPECT_EQ(TopListFileName(session()), QStringLiteral("___K1ABC_M Top List ") + AppVersion::text() + QLatin1Char(' ') + today() + QStringLiteral(".csv"));
    ASSERT_TRUE(ExportTopList(session(), list));
    EXPECT_TRUE(QFile::exists(t.filePath(TopListFileName(session()))));
    session().setCurrentCall(QStringLiteral("K1ABC"));
}

TEST_F(TopListExportTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    logQsos({});
    const TopList list = GetCountyChallengeTopList(session());
    const QString path = t.filePath(TopListFileName(session()));
    // A folder in the file's place cannot be replaced.
    QDir().mkpath(path);
    // The general permission from SetUp is withdrawn, so the export has to produce the expected
    // message and not just any message.
    t.prompt().allowAnyTell(false);
    t.prompt().expectTell(QStringLiteral("could not be written"));
    EXPECT_FALSE(ExportTopList(session(), list));
    // Whatever stood at the path must still be there after the failed export.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace

} // namespace county_challenge_test
