// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "books/FiveBandBooks.h"
#include "core/clsSettings.h"
#include "platform/Transaction.h"

#include <optional>
#include <utility>
#include <vector>

namespace five_band_mode_test {

namespace {

// Both books have five slots, and the tests state a county's row as a list of five QSO IDs in slot
// order. The fixed band preferences make slots 1 to 5 stand for 10, 15, 20, 40 and 80 m, so a QSO
// on 20 m belongs at index 2 of such a list.
class FiveBandModeTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, so that has to be called here by hand.
        RebuildTest::SetUp();
        useBooks({QStringLiteral("5 Band"), QStringLiteral("5 Mode")});
        const char* bands[] = {"10", "15", "20", "40", "80"};
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    }
    // The county's row: slot values, 0 for empty.
    QList<qint64> row(const QString& table, const QString& prefix, qint64 county)
    {
        // Each slot is read by its own query, its column named from the prefix and the number:
        // "QSO ID - " and 3 give [QSO ID - 3]. Null turns into 0 here, so five zeros don't prove
        // that the county has a row.
        QList<qint64> got;
        for (int n = 1; n <= 5; ++n)
            got << log().scalar(QStringLiteral("SELECT [%1%2] FROM [%3] WHERE [County ID] = ?").arg(prefix).arg(n).arg(table), {county}).toLongLong();
        return got;
    }
    QList<qint64> bandRow(qint64 county) { return row(QStringLiteral("Book - 5 Band"), QStringLiteral("QSO ID - "), county); }
    // The 5 Mode columns carry an extra word, as in [QSO ID - Mode 3]; the numbering is the same.
    QList<qint64> modeRow(qint64 county) { return row(QStringLiteral("Book - 5 Mode"), QStringLiteral("QSO ID - Mode "), county); }
};

// The second QSO on 20 m must leave the first one's ID in slot 3. The QSO on 75 m makes no row
// when posted, but the rebuild counts it as 80 m and puts it in slot 5.
TEST_F(FiveBandModeTest, PreferenceBandSlotIsFilledOnceAndSeventyFiveMetresOnlyByTheRebuild)
{
    Qso q;
    q.band = "20";
    const qint64 first = post(q);
    q.time = "12:30";
    post(q);
    EXPECT_EQ(bandRow(Ids::VaFairfax), (QList<qint64>{0, 0, first, 0, 0}));

    Qso seventyFive;
    seventyFive.band = "75";
    seventyFive.his = Ids::VaArlington;
    const qint64 ssb = post(seventyFive);
    // Counts rows instead of calling bandRow, which would also give zeros for a row with empty
    // slots.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - 5 Band] WHERE [County ID] = ?"), {Ids::VaArlington}).toInt(), 0);

    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("5 Band")));
    EXPECT_EQ(bandRow(Ids::VaFairfax), (QList<qint64>{0, 0, first, 0, 0}));
    EXPECT_EQ(bandRow(Ids::VaArlington), (QList<qint64>{0, 0, 0, 0, ssb}));
}

// The rebuild over rows of every sort (a county no QSO credits, a slot that is wrong, a slot
// filled that should be empty, a row already right) leaves the rows a rebuild of the empty book
// makes.
TEST_F(FiveBandModeTest, TheRebuildOverOldRowsLeavesWhatItMakesOfAnEmptyBook)
{
    Qso q;
    q.band = "20";
    const qint64 fairfax20 = post(q);
    q.band = "40";
    const qint64 fairfax40 = post(q);
    Qso arlington;
    arlington.his = Ids::VaArlington;
    arlington.band = "10";
    const qint64 arlington10 = post(arlington);
    const QString rowsSql = QStringLiteral("SELECT [County ID], [QSO ID - 1], [QSO ID - 2], [QSO ID - 3], [QSO ID - 4], [QSO ID - 5] "
                                           "FROM [Book - 5 Band] ORDER BY [County ID]");
    // Compares the cells as read, without bandRow's conversion to numbers, and takes in every
    // county, so a row left over for an unexpected one shows up too. The query's ORDER BY makes
    // the result independent of the order of insertion.
    const auto rows = [&] {
        QList<QVector<QVariant>> got;
        const RecordSet rs = log().query(rowsSql);
        for (int r = 0; r < rs.recordCount(); ++r)
            got << rs.row(r);
        return got;
    };
    // Posting has already filled the book, so it is emptied to make the reference a rebuild from
    // nothing.
    log().exec(QStringLiteral("DELETE FROM [Book - 5 Band]"));
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("5 Band")));
    const QList<QVector<QVariant>> fromEmpty = rows();
    ASSERT_EQ(fromEmpty.size(), 2);
    EXPECT_EQ(bandRow(Ids::VaFairfax), (QList<qint64>{0, 0, fairfax20, fairfax40, 0}));
    EXPECT_EQ(bandRow(Ids::VaArlington), (QList<qint64>{arlington10, 0, 0, 0, 0}));

    // The old rows are laid out by hand. Arlington is already right. Fairfax has 77 in slot 2,
    // which should be empty, and the 40 m QSO in slot 3, where the 20 m one belongs. O'Brien has
    // no QSO at all, so its whole row must go.
    log().exec(QStringLiteral("DELETE FROM [Book - 5 Band]"));
    const QString insert = QStringLiteral("INSERT INTO [Book - 5 Band] ([County ID], [QSO ID - 1], [QSO ID - 2], [QSO ID - 3], [QSO ID - 4], "
                                          "[QSO ID - 5]) VALUES (?, ?, ?, ?, ?, ?)");
    log().exec(insert, {Ids::VaArlington, arlington10, QVariant(), QVariant(), QVariant(), QVariant()});
    log().exec(insert, {Ids::VaFairfax, QVariant(), 77, fairfax40, fairfax40, QVariant()});
    log().exec(insert, {Ids::IaOBrien, 5, QVariant(), QVariant(), QVariant(), QVariant()});
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("5 Band")));
    EXPECT_EQ(rows(), fromEmpty);
}

// The rebuild gives a county's band slot to its first QSO in the posting order, as the stored
// dates and times read: a date that is no day before every day, a time that is none (or no time)
// as the start of its day, the QSO ID last.
TEST_F(FiveBandModeTest, TheRebuildTakesTheFirstQsoAsStoredDatesAndTimesRead)
{
    // Each case stores two QSOs on 20 m in one county, so they compete for slot 3. For example,
    // "905" must read as later than 09:04:59, and "25:00", being no time, counts as the start of
    // the day and so comes before 00:00:01.
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored; // date and time texts; nullptr for Null
        // Index into stored, and so into ids. It is 1 wherever the date or time decides, so that
        // taking the QSO stored first would fail; only the tie expects 0.
        size_t first;
    } cases[] = {
        {"the earlier day", {{"2024-03-02", "09:00"}, {"2024-03-01", "23:00"}}, 1},
        {"a date that is no day first", {{"2024-03-01", "10:00"}, {"2024/03/01", "12:00"}}, 1},
        {"a date of Null first", {{"2024-03-01", "10:00"}, {nullptr, "12:00"}}, 1},
        {"a time of other loggers", {{"2024-03-01", "905"}, {"2024-03-01", "09:04:59"}}, 1},
        {"no time at the start of the day", {{"2024-03-01", "00:00:01"}, {"2024-03-01", nullptr}}, 1},
        {"a time that is none at the start of the day", {{"2024-03-01", "00:00:01"}, {"2024-03-01", "25:00"}}, 1},
        {"one moment: the lower QSO ID", {{"2024-03-01", "bad"}, {"2024-03-01", nullptr}}, 0},
        {"a day with more after it", {{"2024-03-01T00:00:00", "10:00"}, {"2024-03-01 ", "09:00"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QSOs of an earlier case would compete for the same slot. The book itself is not emptied,
        // so each rebuild also has to replace the ID the last case left.
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        QList<qint64> ids;
        for (const auto& [date, time] : c.stored) {
            Qso q;
            q.band = "20";
            const qint64 id = store(q);
            // Writes the texts straight into the log, past the fields of Qso, with a null pointer
            // becoming Null.
            log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ?, [Time] = ? WHERE [QSO ID] = ?"),
                       {date ? QVariant(QString::fromLatin1(date)) : QVariant(), time ? QVariant(QString::fromLatin1(time)) : QVariant(), id});
            ids << id;
        }
        ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("5 Band")));
        EXPECT_EQ(bandRow(Ids::VaFairfax), (QList<qint64>{0, 0, ids[qsizetype(c.first)], 0, 0}));
    }
}

TEST_F(FiveBandModeTest, FiveModesFillTheSlotsAndASixthAddsNothing)
{
    QList<qint64> ids;
    int minute = 0;
    for (const char* mode : {"SSB", "CW", "RTTY", "FM", "PSK31", "AM"}) {
        Qso q;
        q.mode = mode;
        // Kept in a variable because constData points into it: the bytes must live until post has
        // run. Minute 3 gives "12:03".
        const QByteArray time = QStringLiteral("12:%1").arg(minute++, 2, 10, QLatin1Char('0')).toLatin1();
        q.time = time.constData();
        ids << post(q);
    }
    // The first five modes take the slots in posting order; AM, the sixth, finds none free and
    // changes nothing.
    EXPECT_EQ(modeRow(Ids::VaFairfax), ids.mid(0, 5));
}

// An import posts with the 5 Band rows it has read kept from one QSO to the next; whatever the
// book held before, its rows end as posting each QSO alone leaves them.
TEST_F(FiveBandModeTest, AnImportRunLeavesTheFiveBandRowsThatPostingEachQsoAloneLeaves)
{
    // Each case is posted twice from the same starting rows, first QSO by QSO and then within a
    // PostingRun, and the two results are compared.
    const struct
    {
        const char* name;
        bool duplicates; // the county index made not unique, as an old log may have it
        QStringList rows; // the values of [County ID], [QSO ID - 1] .. [QSO ID - 5]
    } cases[] = {
        {"no row", false, {}},
        {"a row with every slot empty", false, {QStringLiteral("?1, NULL, NULL, NULL, NULL, NULL")}},
        {"the 20 m slot filled", false, {QStringLiteral("?1, NULL, NULL, 77, NULL, NULL")}},
        {"the 20 m slot holding an empty text", false, {QStringLiteral("?1, NULL, NULL, '', NULL, NULL")}},
        {"the 20 m slot holding nought", false, {QStringLiteral("?1, 0, NULL, 0, NULL, NULL")}},
        {"two rows, one with the 20 m slot free", true,
         {QStringLiteral("?1, NULL, NULL, 77, NULL, NULL"), QStringLiteral("?1, NULL, NULL, NULL, 78, NULL")}},
        {"two rows, both with the 40 m slot filled", true,
         {QStringLiteral("?1, 5, NULL, NULL, 78, NULL"), QStringLiteral("?1, NULL, NULL, NULL, 79, NULL")}},
    };
    // Twice on 20 m and on 40 m, once on 10 m, in the county and in another.
    QList<qint64> ids;
    // The ten QSOs run from 14:00 to 14:09 with the counties alternating, so Fairfax has 20 m at
    // 14:00 and again at 14:04 with Arlington's QSOs between. They are stored, not posted, which
    // leaves the book untouched until the passes below.
    int minute = 0;
    for (const char* band : {"20", "40", "20", "10", "40"}) {
        for (const qint64 county : {Ids::VaFairfax, Ids::VaArlington}) {
            Qso q;
            q.band = band;
            q.his = county;
            const QByteArray time = QStringLiteral("14:%1").arg(minute++, 2, 10, QLatin1Char('0')).toLatin1();
            q.time = time.constData();
            ids << store(q);
        }
    }
    // quote() writes Null as NULL, an empty text as '' and nought as 0, so slots that all look
    // empty stay distinct. The rows are sorted as text because the query sets no order and one
    // county may have two rows.
    auto bookRows = [&] {
        QStringList rows;
        RecordSet rs = log().query(QStringLiteral("SELECT quote([County ID]), quote([QSO ID - 1]), quote([QSO ID - 2]), quote([QSO ID - 3]), "
                                                  "quote([QSO ID - 4]), quote([QSO ID - 5]) FROM [Book - 5 Band]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows for one county need an index that is not unique. The change outlasts the case,
        // so the cases that need it stand last in the table.
        if (c.duplicates) {
            const QString index = log().scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Book - 5 Band'")).toString();
            if (!index.isEmpty()) {
                log().exec(QStringLiteral("DROP INDEX \"%1\"").arg(index));
                log().exec(QStringLiteral("CREATE INDEX [Book - 5 Band by county] ON [Book - 5 Band] ([County ID])"));
            }
        }
        QStringList alone;
        // The pass without a run must come first, as it fills alone, which the second pass is
        // compared with.
        for (const bool asRun : {false, true}) {
            Transaction tx(log());
            log().exec(QStringLiteral("DELETE FROM [Book - 5 Band]"));
            // Each ?1 in the row texts is bound to Fairfax; Arlington starts every pass without a
            // row.
            for (const QString& row : c.rows)
                log().exec(QStringLiteral("INSERT INTO [Book - 5 Band] VALUES (%1)").arg(row), {Ids::VaFairfax});
            // Optional, so that one loop serves both passes: it stays empty in the first and spans
            // all ten QSOs in the second.
            std::optional<clsBook::PostingRun> run;
            if (asRun)
                run.emplace(engine());
            clsQSO q;
            for (const qint64 id : ids) {
                q.ReadStored(session(), id);
                engine().PostADIF(q);
            }
            // Ends the run before the commit, so that its destruction still falls within the
            // transaction. In the first pass there is nothing to end.
            run.reset();
            tx.commit();
            if (asRun)
                EXPECT_EQ(bookRows(), alone);
            else
                alone = bookRows();
        }
        // Two empty books would agree as well and prove nothing.
        EXPECT_FALSE(alone.isEmpty());
    }
}

// The test is one-way and ignores case: PSK is met by a slot holding PSK31, but PSK31 is not met
// by one holding PSK and goes to slot 2.
TEST(FiveModeSlot, AModeMeetsASlotWhoseModeContainsIt)
{
    using Slots = QList<std::optional<QString>>;
    const struct
    {
        Slots filled;
        const char* mode;
        // The free slot, counted from 1. 0 means nothing to fill, either because a slot already
        // meets the mode or because all five are taken.
        int slot;
    } cases[] = {
        {{QStringLiteral("PSK31"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "PSK", 0},
        {{QStringLiteral("PSK"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "PSK31", 2},
        {{QStringLiteral("SSB"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "ssb", 0},
        {{QStringLiteral("SSB"), QStringLiteral("CW"), std::nullopt, std::nullopt, std::nullopt}, "RTTY", 3},
        {{QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("FM"), QStringLiteral("RTTY"), QStringLiteral("PSK31")}, "AM", 0},
        {{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "CW", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(FiveBandBooks::FreeModeSlot(c.filled, QLatin1String(c.mode)), c.slot);
    }
}

// SSB comes twice, so the posted row holds the first, second and fourth QSO and two empty slots.
// The rebuild runs over that row without emptying the book first.
TEST_F(FiveBandModeTest, ModeRebuildGivesThePostedBook)
{
    int minute = 0;
    for (const char* mode : {"SSB", "CW", "SSB", "RTTY"}) {
        Qso q;
        q.mode = mode;
        const QByteArray time = QStringLiteral("13:%1").arg(minute++, 2, 10, QLatin1Char('0')).toLatin1();
        q.time = time.constData();
        post(q);
    }
    // Slot for slot: the modes fill the slots in the order they were first worked.
    const QList<qint64> posted = modeRow(Ids::VaFairfax);
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("5 Mode")));
    EXPECT_EQ(modeRow(Ids::VaFairfax), posted);
}

// Slots count from 1, and 0 means the band is not among the preferences. With the last argument
// true, 75 is looked up as 80 and gives slot 5.
TEST(PreferenceSlot, BandsAreComparedTrimmedAndSeventyFiveFoldsOnlyWhenAsked)
{
    const QStringList bands{QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("80")};
    EXPECT_EQ(FiveBandBooks::PreferenceSlot(bands, QStringLiteral(" 20 ")), 3);
    EXPECT_EQ(FiveBandBooks::PreferenceSlot(bands, QStringLiteral("75")), 0);
    EXPECT_EQ(FiveBandBooks::PreferenceSlot(bands, QStringLiteral("75"), true), 5);
    EXPECT_EQ(FiveBandBooks::PreferenceSlot(bands, QStringLiteral("6")), 0);
}

} // namespace

namespace {

TEST_F(FiveBandModeTest, TheTeamMatesSideUsesHisOwnBands)
{
    // Gives the team mate a third band of his own, 17, before GetPreferences reads the settings.
    // His other four bands are not set here.
    session().settings().setValue(QLatin1String(clsSettings::AppName), QStringLiteral("Preferences - W9TM"), QStringLiteral("Preference - Band 3"),
                                  QStringLiteral("17"));
    session().setTeamMateCall(QStringLiteral("W9TM"));
    directory().own().setTeamMateCall(QStringLiteral("W9TM"));
    session().userSettings().GetPreferences();
    // Set after GetPreferences, so that the user's third band is 20 whatever was loaded.
    session().userSettings().setPreferenceBandN(3, QStringLiteral("20"));

    EXPECT_EQ(FiveBandBooks::PreferenceBands(session()).value(2), QStringLiteral("20"));
    // Only the current call changes between the two checks, and that alone switches
    // PreferenceBands from the user's bands to the team mate's.
    session().setCurrentCall(QStringLiteral("W9TM"));
    EXPECT_EQ(FiveBandBooks::PreferenceBands(session()),
              (QStringList{QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("17"), QStringLiteral("40"), QStringLiteral("80")}));
}

} // namespace

} // namespace five_band_mode_test
