// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsGridFixture.h"

#include "books/colFilters.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "spots/RemoteSpotDatabase.h"
#include "spots/RemoteSpotLink.h"
#include "spots/RemoteSpotPoll.h"
#include "spots/RemoteSpotRows.h"
#include "support/LocalMariaDb.h"
#include "support/TestParamName.h"

#include <QSignalSpy>

namespace remote_spot_reader_test {

namespace {

// Starts the program's private MariaDB server; a test skips only when the server is not
// installed, and fails when it is but will not run.
LocalMariaDb* privateServer()
{
    QString whyNot;
    // Gives null when there is no running server and puts the reason into whyNot, which decides
    // between a skip and a failure.
    LocalMariaDb* server = LocalMariaDb::instance(&whyNot);
    // ADD_FAILURE records the failure and goes on, so null is still returned. REQUIRE_SERVER then
    // leaves the test with a skip, but gtest counts a test with a recorded failure as failed.
    if (!server && !whyNot.contains(QLatin1String("not installed")))
        ADD_FAILURE() << whyNot.toStdString();
    return server;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: in a
// helper it would leave the helper and let the test run on with a null server. It also declares
// the variable under the given name, so it can stand once in a scope.
#define REQUIRE_SERVER(server)                                                                                                  \
    LocalMariaDb* server = privateServer();                                                                                     \
    if (!server) {                                                                                                              \
        QString why;                                                                                                            \
        LocalMariaDb::instance(&why);                                                                                           \
        GTEST_SKIP() << why.toStdString();                                                                                      \
    }

// The columns of a spot that the tests vary; insert() writes the others with fixed values. The
// second call, county and state are filled for a county line and empty otherwise.
struct Row
{
    QString call1, call2, county1, state1, county2, state2, frequency, mode;
};

// Adds a spot as the newest one. After clear() the spot numbers start at 1, so a test can name a
// row by the order of its insertions.
void insert(LocalMariaDb& db, const Row& r)
{
    // The eight values are bound in the order of the question marks. The address is stored with a
    // blank at its end, which must be gone in the grid's last cell.
    db.exec(QStringLiteral("INSERT INTO countyspots.LogData (Date, Time, MobilesCS1, MobilesCS2, County1, State1, County2, State2, "
                           "Frequency, Mode, SubMode, SpottersCS, UsersIP) VALUES ('12/13/2026', '09:25:00', ?, ?, ?, ?, ?, ?, ?, ?, '', 'W9ZZZ', '10.0.0.9 ')"),
            {r.call1, r.call2, r.county1, r.state1, r.county2, r.state2, r.frequency, r.mode});
}

// K1ABC needs only O'Brien, IA and his team mate W2DEF only Osceola, IA, both in "YL" (any band
// and mode for N3GHI).
class RemoteSpotReaderTest : public NeedsGridTest
{
protected:
    static constexpr const char* Book = "YL";

    // The order matters: first the base fixture, then the county and mode lists, then the needs of
    // both operators, and the team mate's needs are loaded last, when his credits, tracking and
    // filters are in place.
    void SetUp() override
    {
        NeedsGridTest::SetUp();
        // Fixed at 59 seconds after the time that insert() gives its spots.
        t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(9, 25, 59), Qt::UTC));
        CountyHunters::GetAll(session());
        ModeLists::of(session()).modes.LoadModes(session());
        giveTeamMate();
        needOnly(QLatin1String(Book), {Ids::IaOBrien});
        track({QLatin1String(Book)});
        // The team mate has every county credited but Osceola, which makes that one his single
        // need.
        QList<qint64> mateWorked = allCounties();
        mateWorked.removeAll(Ids::IaOsceola);
        credit(QLatin1String(Book), mateWorked, &mateLog());
        trackOnly({{QLatin1String(Book), 1}}, &mateLog());
        auto mateFilters = std::make_unique<colFilters>();
        mateFilters->Add(QStringLiteral("All"), QStringLiteral("All"), QLatin1String(Book));
        // The books take over the filters; mateFilters is empty after this.
        books().replaceTeamMateFilters(std::move(mateFilters));
        engine().LoadAllBooksNeeds(QLatin1String(Mate));
    }

    // A spot that neither operator needs, in Arlington, VA, without a second call or county line.
    // Tests take it as filler or change its county to make it a needed one.
    static Row plain(const QString& call = QStringLiteral("KD4XYZ"))
    {
        return {call, {}, QStringLiteral("Arlington"), QStringLiteral("VA"), {}, {}, QStringLiteral("14.336"), QStringLiteral("SSB")};
    }
};

TEST_F(RemoteSpotReaderTest, ReadsTheNewest25RowsNewestFirstAndRefillsOnlyForANewerSpot)
{
    REQUIRE_SERVER(server);
    server->clear();
    // Five rows more than a read returns: of the numbers 1 to 30 the newest 25 are 30 down to 6.
    for (int i = 1; i <= 30; ++i)
        insert(*server, plain(QStringLiteral("KD4X%1").arg(i)));

    const RemoteSpotDatabase::ReadResult read = RemoteSpotDatabase::ReadNewest(server->reader());
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    ASSERT_EQ(read.rows.size(), 25);
    EXPECT_EQ(read.rows.first().spotId, QStringLiteral("30"));
    EXPECT_EQ(read.rows.last().spotId, QStringLiteral("6"));
    EXPECT_EQ(read.rows.first().call1, QStringLiteral("KD4X30"));
    EXPECT_EQ(read.rows.first().county, QStringLiteral("Arlington VA"));
    // Two empty columns joined give one blank: no county line.
    EXPECT_FALSE(RemoteSpotRows::hasCountyLine(read.rows.first()));

    RemoteSpotPoll poll;
    // Forgets the newest spot seen, so that the next take() counts as the first read of a session.
    poll.startSession();
    const RemoteSpotPoll::Outcome first = poll.take(session(), read.rows, true);
    ASSERT_TRUE(first.newSpot);
    ASSERT_EQ(first.rows.size(), 25) << "the grid keeps every row read";
    // The two single blanks are the need columns of the user and the team mate, and the empty text
    // after the mode is the sub-mode. The spot number and the address, now without its blank, come
    // last.
    EXPECT_EQ(first.rows.first().cells,
              (QStringList{"12/13/2026", "09:25:00", "KD4X30", "Arlington VA", " ", " ", "14.336", "SSB", "", "W9ZZZ", "30", "10.0.0.9"}));
    EXPECT_FALSE(poll.take(session(), read.rows, true).newSpot) << "same newest spot: no refill";
    poll.startSession();
    EXPECT_TRUE(poll.take(session(), read.rows, true).newSpot) << "a session start always refills";
}

// A county is looked up by its name and state together: O'Brien is found with IA but not with VA.
// Zero means no county, so a caller must not take it for an ID.
TEST_F(RemoteSpotReaderTest, CountyTextsGiveTheirIdsWithApostrophesAndAnyErrorGivesZero)
{
    EXPECT_EQ(RemoteSpotRows::GetRemoteSpotCountyID(session(), QStringLiteral("O'Brien IA")), Ids::IaOBrien);
    EXPECT_EQ(RemoteSpotRows::GetRemoteSpotCountyID(session(), QStringLiteral("Osceola IA")), Ids::IaOsceola);
    // A text with quotes and semicolons is looked up like any other name and finds nothing.
    for (const char* text : {"", " ", "IA", "O'Brien VA", "Nowhere IA", "'; DROP TABLE x; -- IA"})
        EXPECT_EQ(RemoteSpotRows::GetRemoteSpotCountyID(session(), QString::fromLatin1(text)), 0) << text;
}

TEST_F(RemoteSpotReaderTest, ACountyLineRowChecksBothCountiesForUserAndTeamMate)
{
    // The rows are built by hand, so this test needs no server. The newest spot stands first, as a
    // read delivers it: 7 before 6.
    RemoteSpotRow line;
    line.call1 = QStringLiteral("N3GHI");
    line.county = QStringLiteral("Osceola IA");
    line.countyLine = QStringLiteral("O'Brien IA");
    line.frequency = QStringLiteral("7.188");
    line.mode = QStringLiteral("SSB");
    line.spotId = QStringLiteral("7");
    RemoteSpotRow plainRow = line;
    // A single blank is what two empty columns give when they are joined; it has to count as no
    // county line.
    plainRow.countyLine = QStringLiteral(" ");
    plainRow.spotId = QStringLiteral("6");

    RemoteSpotPoll poll;
    const RemoteSpotPoll::Outcome out = poll.take(session(), {line, plainRow}, true);
    ASSERT_EQ(out.rows.size(), 2);
    const RemoteSpotPoll::GridRow& a = out.rows.at(0);
    // County and county line are joined by a slash, the form that the edit rules take apart again
    // when this row is copied.
    EXPECT_EQ(a.cells.at(3), QStringLiteral("Osceola IA/O'Brien IA"));
    EXPECT_EQ(a.countyId, Ids::IaOsceola);
    EXPECT_EQ(a.countyLineId, Ids::IaOBrien);
    EXPECT_EQ(a.band, QStringLiteral("40"));
    // Either county of the row is enough for a need. The main county alone would give the user
    // none, as the row without a county line shows.
    EXPECT_TRUE(a.userNeeds) << "O'Brien, the county line, is the user's need";
    EXPECT_TRUE(a.teamMateNeeds) << "Osceola is the team mate's";
    EXPECT_EQ(a.cells.at(4), QStringLiteral("X"));
    EXPECT_EQ(a.cells.at(5), QStringLiteral("X"));
    const RemoteSpotPoll::GridRow& b = out.rows.at(1);
    EXPECT_EQ(b.cells.at(3), QStringLiteral("Osceola IA"));
    EXPECT_EQ(b.countyLineId, 0);
    EXPECT_FALSE(b.userNeeds);
    EXPECT_TRUE(b.teamMateNeeds);

    // Team logging off: the team mate's column stays blank.
    RemoteSpotPoll off;
    const RemoteSpotPoll::Outcome alone = off.take(session(), {line}, false);
    EXPECT_FALSE(alone.rows.at(0).teamMateNeeds);
    EXPECT_EQ(alone.rows.at(0).cells.at(5), QStringLiteral(" "));
}

// A frequency text and the band wanted for it; an empty band means that the frequency lies in
// none. The name becomes part of the test's name.
struct BandCase
{
    const char* name;
    const char* frequency;
    const char* band;
};
class RemoteSpotBandTest : public ::testing::TestWithParam<BandCase>
{
};
TEST_P(RemoteSpotBandTest, BandOfTheFrequencyInMegahertz)
{
    EXPECT_EQ(RemoteSpotRows::SetSpotBand(QString::fromLatin1(GetParam().frequency)), QString::fromLatin1(GetParam().band));
}
// The text is read as megahertz, so 7.188 is on 40 while 7188, the same spot in kilohertz, is in
// no band. An empty text or letters give no band either.
INSTANTIATE_TEST_SUITE_P(Frequencies, RemoteSpotBandTest,
                         ::testing::Values(BandCase{"Forty", "7.188", "40"}, BandCase{"Kilohertz", "7188", ""},
                                           BandCase{"SeventyCm", "430.000", "70CM"}, BandCase{"Sixty", "5.3305", "60"},
                                           BandCase{"AboveSixty", "5.41", ""}, BandCase{"Empty", "", ""},
                                           BandCase{"Text", "abc", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSpotReaderTest, ARowWithoutABandIsCheckedWithoutOneNotWithTheRowBefore)
{
    // The row with a band comes first on purpose: a band kept from one row to the next would show
    // up as 40 in the second row.
    RemoteSpotRow forty;
    forty.call1 = QStringLiteral("N3GHI");
    forty.county = QStringLiteral("O'Brien IA");
    forty.frequency = QStringLiteral("7.188");
    forty.mode = QStringLiteral("SSB");
    forty.spotId = QStringLiteral("2");
    RemoteSpotRow none = forty;
    none.frequency = QStringLiteral("7188");
    none.spotId = QStringLiteral("1");
    RemoteSpotPoll poll;
    const RemoteSpotPoll::Outcome out = poll.take(session(), {forty, none}, false);
    EXPECT_EQ(out.rows.at(0).band, QStringLiteral("40"));
    EXPECT_EQ(out.rows.at(1).band, QString());
}

TEST_F(RemoteSpotReaderTest, ANeededNewRowSoundsOnceFromTheSecondReadOn)
{
    REQUIRE_SERVER(server);
    server->clear();
    // Has number 1 and the filler after it number 2. The newest row is first, so the needed one is
    // at index 1 in the first read.
    Row needed = plain(QStringLiteral("N3GHI"));
    needed.county1 = QStringLiteral("O'Brien");
    needed.state1 = QStringLiteral("IA");
    insert(*server, needed);
    insert(*server, plain());

    RemoteSpotPoll poll;
    poll.startSession();
    // Each call reads the table anew but hands the rows to the same poll, whose memory of the
    // earlier reads decides about refill and sound. Team logging is off, so the user's needs alone
    // count.
    const auto read = [&] {
        const RemoteSpotDatabase::ReadResult r = RemoteSpotDatabase::ReadNewest(server->reader());
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return poll.take(session(), r.rows, false);
    };
    const RemoteSpotPoll::Outcome first = read();
    EXPECT_TRUE(first.rows.at(1).userNeeds);
    EXPECT_FALSE(first.playSound) << "the spots there at the start stay silent";

    insert(*server, plain());
    EXPECT_FALSE(read().playSound) << "a new spot that nobody needs";
    // The fourth insertion, so its spot number is 4, the one the poll must remember as sounded.
    insert(*server, needed);
    const RemoteSpotPoll::Outcome third = read();
    EXPECT_TRUE(third.newSpot);
    EXPECT_TRUE(third.playSound);
    EXPECT_EQ(poll.lastSoundedSpotId(), 4);
    EXPECT_FALSE(read().playSound) << "nothing new: no sound again";
}

TEST_F(RemoteSpotReaderTest, AFailureNamesTheServerAndTheNextReadTriesAgain)
{
    REQUIRE_SERVER(server);
    server->clear();
    insert(*server, plain());
    // Host and port as the error text must name them, whichever step of the connection fails.
    const QString name = QStringLiteral("127.0.0.1:%1").arg(server->port());

    // The server is running here and turns the login down; after stop() below nothing answers at
    // all. Both have to come back as a result with ok false and a text.
    const RemoteSpotDatabase::ReadResult refused = RemoteSpotDatabase::ReadNewest(server->readerWithWrongPassword());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(name)) << refused.error.toStdString();
    EXPECT_FALSE(refused.error.contains(server->readerWithWrongPassword().password)) << "no password in a message";

    server->stop();
    const RemoteSpotDatabase::ReadResult down = RemoteSpotDatabase::ReadNewest(server->reader());
    EXPECT_FALSE(down.ok);
    EXPECT_TRUE(down.error.contains(name)) << down.error.toStdString();
    ASSERT_TRUE(server->start());
    // The failed reads must leave nothing behind that blocks this one. The row inserted before the
    // stop is still there after the restart.
    const RemoteSpotDatabase::ReadResult back = RemoteSpotDatabase::ReadNewest(server->reader());
    EXPECT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(back.rows.size(), 1);
}

TEST_F(RemoteSpotReaderTest, TheWorkerThreadDeliversOneReadAtATime)
{
    REQUIRE_SERVER(server);
    server->clear();
    insert(*server, plain());
    RemoteSpotLink link;
    // The spy has to exist before the read starts, otherwise the signal could come before anyone
    // listens.
    QSignalSpy done(&link, &RemoteSpotLink::readFinished);
    ASSERT_TRUE(link.read(server->reader()));
    EXPECT_TRUE(link.busy());
    EXPECT_FALSE(link.read(server->reader())) << "a tick during a read is skipped";
    // wait() runs an event loop, which a signal from another thread needs to be delivered here. It
    // gives up after 60 seconds.
    ASSERT_TRUE(done.wait(60000));
    EXPECT_FALSE(link.busy());
    // The result travels as the signal's first argument and is unpacked from a QVariant.
    const auto result = done.takeFirst().at(0).value<RemoteSpotDatabase::ReadResult>();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.rows.size(), 1);
}

TEST(RemoteSpotRowReader, ValuesOfAnyKindBecomeShortTextsOnOneLine)
{
    QVariantList values;
    // Five values for the first five columns: a null, a text that is too long, a line break, a
    // number and a tab. Break and tab each become a blank, so that a value stays on one line of
    // the grid.
    values << QVariant() << QString(300, QLatin1Char('a')) << QStringLiteral("K1\nABC") << 12 << QStringLiteral("x\ty");
    const RemoteSpotRow row = RemoteSpotRows::readRow(values);
    EXPECT_EQ(row.date, QString());
    // Longer texts are cut to this length, not refused.
    EXPECT_EQ(row.time.size(), RemoteSpotRows::MaxColumnLength);
    EXPECT_EQ(row.call1, QStringLiteral("K1 ABC"));
    EXPECT_EQ(row.call2, QStringLiteral("12"));
    EXPECT_EQ(row.county, QStringLiteral("x y"));
    EXPECT_EQ(row.spotId, QString()) << "missing columns are empty";
    EXPECT_EQ(RemoteSpotRows::spotNumber(QStringLiteral("30")), 30);
    // A text that gives no usable number yields -1. The last one has digits only but is larger
    // than a 32-bit integer can hold.
    for (const char* bad : {"", "-1", "abc", "99999999999"})
        EXPECT_EQ(RemoteSpotRows::spotNumber(QString::fromLatin1(bad)), -1) << bad;
}

} // namespace

} // namespace remote_spot_reader_test
