// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/BookNeeds.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "core/clsSettings.h"
#include "directory/DirectoryLoad.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"

#include <QSet>
#include <sqlite3.h>

namespace book_posting_test {

namespace {

// Writes down which needs the engine removes.
class RecordingNeeds : public BookNeeds
{
public:
    // Writes "book/call/county" without the blanks around the book, so " 40 Meters" is recorded as
    // "40 Meters/K1ABC/" and the county's ID. The last argument is ignored.
    void RemoveBookNeed(const QString& book, const QString& call, qint64 countyId, const QString&) override
    {
        removed << book.trimmed() + QLatin1Char('/') + call + QLatin1Char('/') + QString::number(countyId);
    }
    // Keeps the flag of each notice in a list, so a test can see how often the needs were told as
    // well as what they were told.
    void NeedsChanged(bool teamMateToo) override { changed << teamMateToo; }

    QStringList removed;
    QList<bool> changed;
};

// Posts QSOs into the book tables of a real log and checks the three things a posting leaves:
// table entries, lines for the dialog, and notices to the needs. store() saves a QSO and makes it
// current without posting it; the test then calls the engine. entries() reads a table, lines() and
// countLines() read the dialog's text, and needs holds the notices. A credit for his county is
// stored with the QSO's ID, self credit for my county with the same ID made negative.
class BookPostingTest : public AwardBooksTest
{
protected:
    // The filters must be loaded before anything is posted, because the engine asks them for each
    // book. The engine is given the address of this fixture's recorder.
    void SetUp() override
    {
        AwardBooksTest::SetUp();
        directory().own().setCurrentCall(QStringLiteral("K1ABC"));
        books().filter().LoadFilters(session());
        engine().setNeeds(&needs);
    }

    clsBook& engine() { return clsBook::of(session()); }
    clsQSO& current() { return LoggingState::of(session()).currentQSO(); }
    // The cast holds as long as the engine's saved QSO is a SavedQsoList; nothing checks it at run
    // time. The lines are returned by value, so a test can keep them across clearLines().
    QStringList lines() { return static_cast<SavedQsoList&>(engine().savedQso()).lines(); }

    // Stores a QSO with W2DEF (a big rig) made QRP on 40 m CW from my home county, fixed, and
    // makes it the current QSO.
    qint64 store(qint64 hisCounty, const QDate& date, const QString& myOperation = QStringLiteral("F"))
    {
        // This is the session's one current QSO, not a copy. Later calls overwrite it, and tests
        // change its fields after store() to post a variation.
        clsQSO& q = current();
        q.setLogCall(QStringLiteral("W2DEF"));
        q.setCallID(Ids::BobCallId);
        q.setCountyIDHis(hisCounty);
        // My county is in Iowa and the usual his county in Virginia, so an entry or a header shows
        // whose county it belongs to.
        q.setCountyIDMine(Ids::IaOBrien);
        q.setLogDate(date);
        q.setLogTime(QStringLiteral("1200"));
        q.setFrequency(QStringLiteral("7.040"));
        q.setMode(QStringLiteral("CW"));
        q.setSubMode(QString());
        q.setBand(QStringLiteral("40"));
        q.setRSTHis(QStringLiteral("599"));
        q.setRSTMine(QStringLiteral("599"));
        q.setOperationHis(QStringLiteral("F"));
        // "F" is the default and earns no self credit. Tests that need an entry for my county pass
        // "M".
        q.setOperationMine(myOperation);
        q.setQRP(QStringLiteral("Yes"));
        q.setBigRig(QStringLiteral("Yes"));
        // AddNew writes the row, and the ID returned below is the one it was given.
        q.AddNew(session());
        return q.QSOID();
    }

    // Sorted by county, not by time of posting, so expected lists must follow the county IDs. It
    // suits the tables with a single [QSO ID] column; books with numbered slots are read in other
    // ways. Without a second argument it reads the user's log.
    QList<QPair<qint64, qint64>> entries(const QString& table, SqliteDatabase* in = nullptr)
    {
        RecordSet rs = (in ? *in : log()).query(QStringLiteral("SELECT [County ID], [QSO ID] FROM [%1] ORDER BY [County ID]").arg(table));
        QList<QPair<qint64, qint64>> got;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            got << qMakePair(rs.number(QStringLiteral("County ID")), rs.number(QStringLiteral("QSO ID")));
        return got;
    }
    // Blanks in the prefix matter: "     Posted:" finds credits for his county, while self credit
    // lines begin with "    * Posted:" and are not counted with them.
    int countLines(const QString& prefix)
    {
        int n = 0;
        for (const QString& l : lines())
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // Saving stores the filter and updates the loaded collection too, so the next posting uses it
    // without another LoadFilters.
    void setFilter(const QString& book, const QString& band, const QString& mode)
    {
        clsFilter& f = books().filter();
        f.setBook(book);
        f.setBand(band);
        f.setMode(mode);
        f.SaveFilterSettings(session());
    }

    // The tests clear its lists between two steps when they want to see the notices of the second
    // alone.
    RecordingNeeds needs;
};

// Two blanks before 40: the table name is "Book - " followed by the book's name, and that begins
// with a blank itself.
const QString Forty = QStringLiteral("Book -  40 Meters");

// Makes every new row of the table fail, as a full disk or a damaged table would.
void refuseWrites(SqliteDatabase& db, const QString& table)
{
    // The trigger stops inserts alone, so entries can still be deleted, which the repost and
    // delete tests need. An entry that exists already causes no insert and so no failure. The
    // table is part of the trigger's name, so a test can drop it by that name.
    db.exec(QStringLiteral("CREATE TRIGGER [Refuse %1] BEFORE INSERT ON [%1] BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table));
}

// A DX entity, a missing county and a city stand for numbers outside the range of counties. The
// QSO fits the three books otherwise, as the next test shows with a real county, so the county
// alone keeps them empty. No credit also means no "Posted" line and no need removed.
TEST_F(BookPostingTest, CountiesOutsideTheCountyRangeGetNoSingleSlotEntry)
{
    for (qint64 county : {qint64(Ids::DxCounty), qint64(Ids::NoCounty), qint64(Ids::CityWashington)}) {
        SCOPED_TRACE(county);
        store(county, QDate(2024, 3, 1));
        engine().PostAll(current(), true);
        for (const char* table : {"Book -  40 Meters", "Book - Big Rig", "Book - USA - QRP"})
            EXPECT_TRUE(entries(QLatin1String(table)).isEmpty()) << table;
    }
    EXPECT_EQ(countLines(QStringLiteral("     Posted:")), 0);
    EXPECT_TRUE(needs.removed.isEmpty());
}

TEST_F(BookPostingTest, OneCountyThreeBooksOneHeaderAndASecondPostingChangesNothing)
{
    // W2DEF is a 1x3 call: that book's filter keeps it to 20 m.
    setFilter(QStringLiteral("Call Combo - 1x3"), QStringLiteral("20"), QStringLiteral("All"));
    // The QSO is on 40 m, so the filter set above keeps the 1x3 book out of the counts below.
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), true);

    EXPECT_EQ(entries(Forty), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, id}}));
    EXPECT_EQ(entries(QStringLiteral("Book - Big Rig")).size(), 1);
    EXPECT_EQ(entries(QStringLiteral("Book - USA - QRP")).size(), 1);
    // A copy, so the checks below do not depend on what the engine's list holds later.
    const QStringList first = lines();
    // The lines are read by position next, so a shorter list has to stop the test here.
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(first[0], QStringLiteral("'*' Indicates 'Self Credit - Your County'"));
    EXPECT_EQ(first[1], QString());
    EXPECT_TRUE(first[2].startsWith(QStringLiteral("K1ABC QSO With W2DEF On "))) << first[2].toStdString();
    EXPECT_TRUE(first[2].endsWith(QStringLiteral(" At 12:00"))) << first[2].toStdString();
    // The header is written when the county changes, not for each book. The credits that follow
    // are all for his county and share the one header.
    EXPECT_EQ(countLines(QStringLiteral("His County: ")), 1);
    // The three books of the list, the three BINGO books (the F of W2DEF is Fairfax's initial and
    // W2DEF holds BINGO) and USA-PA - W for a W call.
    EXPECT_EQ(countLines(QStringLiteral("     Posted: W2DEF to Book - ")), 7);
    EXPECT_TRUE(first.contains(QStringLiteral("     Posted: W2DEF to Book -  40 Meters")));
    EXPECT_TRUE(first.contains(QStringLiteral("     Posted: W2DEF to Book - BINGO - Cinco - 1 Credit(s) - (Total: 1 Credits)")));
    EXPECT_TRUE(first.contains(QStringLiteral("     Posted: W2DEF to Book - USA-PA - W")));
    // 5 Mode removes its need too, with a line of its own.
    EXPECT_EQ(QSet<QString>(needs.removed.begin(), needs.removed.end()).size(), 8);
    EXPECT_TRUE(needs.removed.contains(QStringLiteral("40 Meters/K1ABC/%1").arg(Ids::VaFairfax)));

    // Posted again: the entries stay those of the first posting, nothing is credited or removed.
    engine().savedQso().clearLines();
    // Lines and notices of the first posting have to go, or the zeros below could not be seen. The
    // entries stay, as they are what the second posting must respect.
    needs.removed.clear();
    engine().PostAll(current(), true);
    EXPECT_EQ(entries(Forty), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, id}}));
    EXPECT_EQ(countLines(QStringLiteral("     Posted:")), 0);
    EXPECT_EQ(countLines(QStringLiteral("His County:")), 0);
    EXPECT_TRUE(needs.removed.isEmpty());
}

// The two dates are neighbours: on 15 February 2017 the mobile QSO gives his county alone, on the
// 16th my county as well.
TEST_F(BookPostingTest, SelfCreditStartsTheDayAfterTheCutOver)
{
    struct Case
    {
        QDate date;
        bool selfCredit;
    } cases[] = {{QDate(2017, 2, 15), false}, {QDate(2017, 2, 16), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // Makes room for the second date. With Fairfax still in the table, the new QSO would find
        // the county taken and get no entry.
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(Forty));
        engine().savedQso().clearLines();
        const qint64 id = store(Ids::VaFairfax, c.date, QStringLiteral("M"));
        engine().PostAll(current(), true);

        // My county comes first because entries() sorts by county ID. Its QSO ID is negative, the
        // mark of self credit. Before the cut-over that pair is taken out of the expected list.
        QList<QPair<qint64, qint64>> expected{{Ids::IaOBrien, -id}, {Ids::VaFairfax, id}};
        if (!c.selfCredit)
            expected.removeFirst();
        EXPECT_EQ(entries(Forty), expected);
        // The negative ID asks for the self credit, the positive one below for his county.
        // IsQSOInBook takes the book's name with or without the leading blank, whereas
        // IsCountyInBook is given the table's full name here.
        EXPECT_EQ(engine().IsQSOInBook(-id, QStringLiteral("40 Meters")), c.selfCredit);
        EXPECT_EQ(engine().IsCountyInBook(Ids::IaOBrien, QStringLiteral("Book -  40 Meters")), c.selfCredit);
        EXPECT_TRUE(engine().IsQSOInBook(id, QStringLiteral(" 40 Meters")));
        const QStringList l = lines();
        // Looks for a "My County" header that is followed at once by a self credit line. The
        // header alone would prove nothing, since the mobile books use it for lines that are no
        // self credit. The test i + 1 < l.size() keeps the look ahead inside the list.
        qsizetype my = -1;
        for (qsizetype i = 0; i < l.size() && my < 0; ++i)
            my = l[i].startsWith(QStringLiteral("My County: ")) && i + 1 < l.size() && l[i + 1].startsWith(QStringLiteral("    * Posted: ")) ? i : -1;
        EXPECT_EQ(my >= 0, c.selfCredit) << l.join(QLatin1Char('|')).toStdString();
        if (c.selfCredit)
            EXPECT_EQ(l[my], QStringLiteral("My County: O'Brien IA"));
        if (c.selfCredit) {
            // Guards the access to the next line.
            ASSERT_LT(my + 1, l.size());
            EXPECT_EQ(l[my + 1], QStringLiteral("    * Posted: W2DEF to Book -  40 Meters"));
        }
    }
}

// The posted context names what the QSO being posted credited, not what the QSOs imported
// before it did.
TEST_F(BookPostingTest, EachImportedQsoStartsThePostedContextAfresh)
{
    // A mobile QSO, which goes into books for both counties. The first import therefore has
    // something to name and the second, of the same QSO, has not.
    store(Ids::VaFairfax, QDate(2024, 3, 1), QStringLiteral("M"));
    engine().PostADIF(current());
    EXPECT_TRUE(engine().PostedContext().contains(QStringLiteral("Posted:Book -  40 Meters\n"))) << engine().PostedContext().toStdString();
    // Posted again, the QSO credits nothing more: its counties are in the books already.
    engine().PostADIF(current());
    EXPECT_EQ(engine().PostedContext(), QString());
}

// The same county ID is shown under two names, depending on the QSO's date: Shannon until 30 April
// 2015, Oglala Lakota from 1 May 2015. The name is chosen for display, and the row in the log
// keeps its county.
TEST_F(BookPostingTest, ARenamedCountyShowsItsOldNameBeforeTheChange)
{
    struct Case
    {
        QDate date;
        const char* header;
    } cases[] = {{QDate(2015, 4, 30), "His County: Shannon"}, {QDate(2015, 5, 1), "His County: Oglala Lakota"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        engine().savedQso().clearLines();
        // The county would still be taken from the round before, and without a new credit there
        // would be no header to read.
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(Forty));
        store(Ids::SdOglalaLakota, c.date);
        engine().PostAll(current(), true);
        EXPECT_EQ(countLines(QLatin1String(c.header)), 1) << lines().join(QLatin1Char('|')).toStdString();
    }
    // The stored QSO keeps the county it was logged in.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [County ID] = ?"), {Ids::SdOglalaLakota}).toInt(), 2);
}

// Two tests decide on a credit: the filter the user set and the rule of the book itself. Three
// QSOs that differ in mode are tried against three books to show that both have to agree.
TEST_F(BookPostingTest, TheFilterTestsTheQsosOwnModeByTheGroupRules)
{
    // A phone book takes no CW contact, whatever the screen showed; a CW book does.
    setFilter(QStringLiteral("USA - QRP"), QStringLiteral("All"), QStringLiteral("Phone (All)"));
    setFilter(QStringLiteral("Big Rig"), QStringLiteral("All"), QStringLiteral("CW"));
    setFilter(QStringLiteral("USA - Digital"), QStringLiteral("All"), QStringLiteral("Data (All)"));
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), false);
    EXPECT_TRUE(entries(QStringLiteral("Book - USA - QRP")).isEmpty());
    EXPECT_EQ(entries(QStringLiteral("Book - Big Rig")).size(), 1);
    // A CW QSO passes the Data group's filter but not the book's own rule.
    EXPECT_TRUE(entries(QStringLiteral("Book - USA - Digital")).isEmpty());

    // The current QSO is changed in memory and given another ID, so it counts as a further
    // contact. Nothing is stored for it; the engine posts from the object it receives.
    current().setMode(QStringLiteral("SSB"));
    current().setQSOID(id + 1000);
    engine().PostAll(current(), false);
    EXPECT_EQ(entries(QStringLiteral("Book - USA - QRP")).size(), 1);

    current().setMode(QStringLiteral("RTTY"));
    // With another county the entry in the digital book can come from this QSO alone, and the ID
    // in the expected pair confirms it.
    current().setCountyIDHis(Ids::VaArlington);
    current().setQSOID(id + 2000);
    engine().PostAll(current(), false);
    EXPECT_EQ(entries(QStringLiteral("Book - USA - Digital")), (QList<QPair<qint64, qint64>>{{Ids::VaArlington, id + 2000}}));
}

// Books that could take the QSO stay empty when another one fails: a posting is stored as a whole
// or not at all. The needs are told after the entries are stored, so a failed posting removes
// none.
TEST_F(BookPostingTest, AFailingBookLeavesNothingOfTheQsoAndIsReported)
{
    refuseWrites(log(), QStringLiteral("Book - USA - QRP"));
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));
    // The message must name the step that failed. It is announced beforehand because it appears
    // during PostAll, and verify() then confirms that it came.
    t.prompt().expectTell(QStringLiteral("PostAll"));
    engine().PostAll(current(), false);
    t.prompt().verify();
    EXPECT_TRUE(entries(Forty).isEmpty());
    EXPECT_TRUE(entries(QStringLiteral("Book - Big Rig")).isEmpty());
    // The needs stay as the books are.
    EXPECT_TRUE(needs.removed.isEmpty());

    // The engine posts the next QSO as usual.
    log().exec(QStringLiteral("DROP TRIGGER [Refuse Book - USA - QRP]"));
    // The same QSO is posted again. Had the failed run left an entry or an open transaction
    // behind, these credits could not be made in the normal way.
    engine().PostAll(current(), false);
    EXPECT_EQ(entries(Forty).size(), 1);
    EXPECT_EQ(entries(QStringLiteral("Book - USA - QRP")).size(), 1);
}

// A missing table is treated differently from a failing one: that book is passed over and the
// others keep their credits. The user is told once, although two QSOs are posted.
TEST_F(BookPostingTest, ABookWithoutItsTableIsSkippedAndToldOnceWhileTheOthersArePosted)
{
    log().exec(QStringLiteral("DROP TABLE [Book - USA - QRP]"));
    // One announcement for both postings. The second one is to pass without a message.
    t.prompt().expectTell(QStringLiteral("[Book - USA - QRP]"));
    const qint64 first = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), true);
    const qint64 second = store(Ids::VaArlington, QDate(2024, 3, 2));
    engine().PostAll(current(), false);
    t.prompt().verify();

    // Arlington stands first because of its county ID, although it was posted second.
    EXPECT_EQ(entries(Forty), (QList<QPair<qint64, qint64>>{{Ids::VaArlington, second}, {Ids::VaFairfax, first}}));
    EXPECT_EQ(entries(QStringLiteral("Book - Big Rig")).size(), 2);
    // One line from two postings, because the second ran without the dialog.
    EXPECT_EQ(countLines(QStringLiteral("     Posted: W2DEF to Book -  40 Meters")), 1);
    EXPECT_EQ(countLines(QStringLiteral("     Posted: W2DEF to Book - USA - QRP")), 0);
    // Removal treats the missing table as empty.
    engine().DeleteEntry(first, Ids::VaFairfax, nullptr);
    EXPECT_EQ(entries(Forty), (QList<QPair<qint64, qint64>>{{Ids::VaArlington, second}}));
}

// A repost takes the QSO's entries out and posts it again. If the second part fails, the first
// must be undone too, or the QSO would lose credits it had. All three tables are checked, since
// the failing book is just one of them.
TEST_F(BookPostingTest, AFailedRepostKeepsEveryCreditTheQsoHadAndIsToldOnce)
{
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), false);
    const QStringList credited{Forty, QStringLiteral("Book - Big Rig"), QStringLiteral("Book - USA - QRP")};
    for (const QString& table : credited)
        ASSERT_EQ(entries(table).size(), 1) << table.toStdString();
    // The first posting removed needs of its own. Without this the check for no notices would fail
    // on those.
    needs.removed.clear();

    refuseWrites(log(), QStringLiteral("Book - USA - QRP"));
    t.prompt().expectTell(QStringLiteral("Repost"));
    // The null pointer stands for no team mate log, and the county is the one the QSO was credited
    // with.
    engine().Repost(current(), nullptr, Ids::VaFairfax);
    t.prompt().verify();
    for (const QString& table : credited)
        EXPECT_EQ(entries(table), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, id}})) << table.toStdString();
    // Nothing changed, so the needs are told nothing.
    EXPECT_TRUE(needs.removed.isEmpty());
    EXPECT_TRUE(needs.changed.isEmpty());

    // A repost that is stored tells the needs once.
    log().exec(QStringLiteral("DROP TRIGGER [Refuse Book - USA - QRP]"));
    engine().Repost(current(), nullptr, Ids::VaFairfax);
    // One notice, with false for the team mate. The failed try above added none, which is why the
    // list can be compared as it is.
    EXPECT_EQ(needs.changed, QList<bool>{false});
    EXPECT_EQ(entries(QStringLiteral("Book - USA - QRP")), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, id}}));
}

// Lines are shown for a posting that was stored. The second half checks that the failed run did
// not use up the headers: if the engine still believed it had written "His County", the next
// posting would leave that out.
TEST_F(BookPostingTest, AFailedPostingShowsNoLinesAndTheNextOneItsHeaders)
{
    refuseWrites(log(), QStringLiteral("Book - USA - QRP"));
    // With "M" the QSO earns self credit, so both kinds of header and both kinds of credit line
    // occur.
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1), QStringLiteral("M"));
    t.prompt().expectTell(QStringLiteral("PostAll"));
    engine().PostAll(current(), true);
    t.prompt().verify();
    EXPECT_TRUE(lines().isEmpty()) << lines().join(QLatin1Char('|')).toStdString();

    log().exec(QStringLiteral("DROP TRIGGER [Refuse Book - USA - QRP]"));
    engine().PostAll(current(), true);
    const QStringList shown = lines();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("'*' Indicates 'Self Credit - Your County'"));
    // 40 m and the 1x3 book each credit his county and give self credit, and USA-PA - K (the
    // book of my own call's prefix) my county before W2DEF's W book his: the headers alternate.
    EXPECT_EQ(countLines(QStringLiteral("His County: Fairfax VA")), 3) << shown.join(QLatin1Char('|')).toStdString();
    // A fourth heads my county's lines of the mobile books (5 Mode, Xmitted Counties) at the end.
    EXPECT_EQ(countLines(QStringLiteral("My County: O'Brien IA")), 4) << shown.join(QLatin1Char('|')).toStdString();
    // The list ends with the part for the mobile books, which comes after the ordinary credits.
    EXPECT_EQ(shown.last(), QStringLiteral("     Xmitted Counties"));
    // With the three BINGO books that take W2DEF in Fairfax, USA-PA - W and Xmitted Counties - MG.
    EXPECT_EQ(countLines(QStringLiteral("     Posted: W2DEF to Book - ")), 9);
    // Self credit comes from three books: 40 Meters, Call Combo - 1x3 and USA-PA - K. No filter is
    // set in this test, so the 1x3 book takes part, unlike in the test that keeps it to 20 m.
    EXPECT_EQ(countLines(QStringLiteral("    * Posted: W2DEF to Book - ")), 3);
}

// PostAll with false and PostADIF both post without showing anything. The lines they could have
// written must not turn up in a later dialog, nor may they make that dialog leave out a header.
TEST_F(BookPostingTest, RunsWithoutTheDialogLeaveNoLinesBehind)
{
    // A mobile QSO after the cut-over earns self credit; an import posts every book by name.
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1), QStringLiteral("M"));
    engine().PostAll(current(), false);
    ASSERT_EQ(entries(Forty).size(), 2);
    const qint64 next = store(Ids::VaArlington, QDate(2024, 3, 2), QStringLiteral("M"));
    engine().PostADIF(current());
    // Three entries, not four: my county was credited by the first QSO already, so the second adds
    // Arlington and nothing else.
    ASSERT_EQ(entries(Forty).size(), 3);
    EXPECT_TRUE(lines().isEmpty()) << lines().size();

    // A later posting with the dialog still shows its own headers.
    log().exec(QStringLiteral("DELETE FROM [%1]").arg(Forty));
    // Just the 40 m table was emptied, so this posting has credits to give there and not in the
    // other books. That is why a single "My County" header is expected.
    engine().PostAll(current(), true);
    EXPECT_EQ(countLines(QStringLiteral("My County: O'Brien IA")), 1) << lines().join(QLatin1Char('|')).toStdString();
}

// Two QSOs with the same county: the first holds the credit and the second waits behind it.
// Deleting the first hands the county to the second. When that cannot be written, the QSO's row
// and its entries must all be there again, or the log and the books would disagree.
TEST_F(BookPostingTest, ADeleteWhoseRepostFailsKeepsTheQsoAndItsCredits)
{
    const qint64 gone = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), false);
    const qint64 later = store(Ids::VaFairfax, QDate(2024, 3, 5));
    engine().PostAll(current(), false);
    // The later QSO was posted but not entered, because a book holds one entry for a county and
    // the earlier one had it.
    ASSERT_EQ(entries(Forty), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, gone}}));

    // The later QSO cannot take the county over: the delete is undone as a whole.
    refuseWrites(log(), QStringLiteral("Book - Big Rig"));
    // The error reaches the caller here, where PostAll shows a message instead. A caller of Delete
    // has to be ready for an exception.
    EXPECT_THROW(clsQSO().Delete(session(), QString::number(gone), Ids::VaFairfax, nullptr), std::exception);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [QSO ID] = ?"), {gone}).toInt(), 1);
    EXPECT_EQ(entries(Forty), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, gone}}));
    EXPECT_EQ(entries(QStringLiteral("Book - Big Rig")), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, gone}}));

    log().exec(QStringLiteral("DROP TRIGGER [Refuse Book - Big Rig]"));
    // The same delete without the obstacle: both books now name the later QSO.
    clsQSO().Delete(session(), QString::number(gone), Ids::VaFairfax, nullptr);
    EXPECT_EQ(entries(Forty), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, later}}));
    EXPECT_EQ(entries(QStringLiteral("Book - Big Rig")), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, later}}));
}

// Collects the forms in which a QSO can stand in a book: as his county, as self credit with a
// negative ID, under my county in a mobile book, and in one of two slots. DeleteEntry must find
// them all, whatever county it is given, and leave Special alone.
TEST_F(BookPostingTest, RemovalTakesBothSignsFromEveryBookButSpecial)
{
    // The test makes this table itself, as it needs one to show that its entry survives.
    CreateBookTable(log(), QStringLiteral("Book - Special"));
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1), QStringLiteral("M"));
    engine().PostAll(current(), false);
    ASSERT_EQ(entries(Forty).size(), 2);
    log().exec(QStringLiteral("INSERT INTO [Book - Special] ([County ID], [QSO ID]) VALUES (?, ?)"), {Ids::VaFairfax, id});
    log().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - MG] ([County ID], [QSO ID]) VALUES (?, ?)"), {Ids::IaOBrien, id});
    // The first slot holds another QSO, 7, and the second this one with a negative sign. The check
    // below expects the row to be gone: a pair that loses one half does not stay.
    log().exec(QStringLiteral("INSERT INTO [Book - YL/OM] ([County ID], [QSO ID - 1], [QSO ID - 2]) VALUES (?, 7, ?)"), {Ids::VaArlington, -id});
    log().exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID]) VALUES (?)"), {id});
    // A second problem row, for the next ID, shows that the neighbours of the deleted QSO are left
    // alone as well.
    log().exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID]) VALUES (?)"), {id + 1});

    engine().DeleteEntry(id, Ids::VaFairfax, nullptr);

    for (const char* table : {"Book -  40 Meters", "Book - Big Rig", "Book - USA - QRP", "Book - Xmitted Counties - MG", "Book - YL/OM"})
        EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table))).toInt(), 0) << table;
    EXPECT_EQ(entries(QStringLiteral("Book - Special")).size(), 1);
    // Leaving the books (as a repost after an edit does) is no fix of the QSO's problems.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems] WHERE [QSO ID] = ?"), {id}).toInt(), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems] WHERE [QSO ID] = ?"), {id + 1}).toInt(), 1);
    // One notice for the whole removal, not one for each table.
    EXPECT_EQ(needs.changed, QList<bool>{false});
}

// Takes QSO 12 out of books with several slots. In 5 Star, BINGO and 5 Mode the slots behind it
// move up: 11, 12, 13, 14, 15 becomes 11, 13, 14, 15 and an empty slot. In 5 Band they stay where
// they are, so 11, 12, 13 keeps a gap in the middle. A negative 12 is removed like a positive one,
// and a row left without any QSO is deleted.
TEST_F(BookPostingTest, SlotsAreClearedAndClosedUpByTheBooksRule)
{
    struct Case
    {
        const char* table;
        // The slot columns are this text and a number from 1 on. 5 Mode needs its own, as its
        // columns are called "QSO ID - Mode 1" and so forth.
        const char* prefix;
        QVariantList before;
        QVariantList after; // empty: the row is gone
    } cases[] = {
        {"Book - 5 Star", "QSO ID - ", {11, 12, 13, 14, 15}, {11, 13, 14, 15, QVariant()}},
        {"Book - 5 Star", "QSO ID - ", {11, -12, 13, QVariant(), QVariant()}, {11, 13, QVariant(), QVariant(), QVariant()}},
        {"Book - 5 Star", "QSO ID - ", {12, QVariant(), QVariant(), QVariant(), QVariant()}, {}},
        {"Book - 5 Band", "QSO ID - ", {11, 12, 13, QVariant(), 15}, {11, QVariant(), 13, QVariant(), 15}},
        {"Book - BINGO - Cinco", "QSO ID - ", {-12, 13, QVariant(), QVariant(), QVariant()}, {13, QVariant(), QVariant(), QVariant(), QVariant()}},
        {"Book - 5 Mode", "QSO ID - Mode ", {12, 13, QVariant(), QVariant(), QVariant()}, {13, QVariant(), QVariant(), QVariant(), QVariant()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        QStringList columns;
        QStringList marks;
        // Builds the column list and as many question marks, so the same loop serves any number of
        // slots.
        for (int n = 1; n <= c.before.size(); ++n) {
            columns << QStringLiteral("[%1%2]").arg(QLatin1String(c.prefix)).arg(n);
            marks << QStringLiteral("?");
        }
        log().exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(c.table)));
        // The county is put in front of the slot values, to match the order of the columns in the
        // statement.
        log().exec(QStringLiteral("INSERT INTO [%1] ([County ID], %2) VALUES (?, %3)").arg(QLatin1String(c.table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   QVariantList{Ids::VaFairfax} + c.before);

        engine().DeleteEntry(12, Ids::VaFairfax, nullptr);

        RecordSet rs = log().query(QStringLiteral("SELECT %1 FROM [%2]").arg(columns.join(QLatin1Char(',')), QLatin1String(c.table)));
        // An empty list means that the row must not exist. The case ends here, because there is no
        // row to read the slots from.
        if (c.after.isEmpty()) {
            EXPECT_EQ(rs.recordCount(), 0);
            continue;
        }
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        // Both sides are brought to one form, a null or a 64-bit number. Otherwise the int in the
        // table of cases and the type the database returns could differ although the value is the
        // same.
        for (int n = 0; n < c.after.size(); ++n)
            EXPECT_EQ(rs.value(n).isNull() ? QVariant() : QVariant(rs.value(n).toLongLong()),
                      c.after[n].isNull() ? QVariant() : QVariant(c.after[n].toLongLong()))
                << "slot " << n + 1;
    }
}

// Slots 1, 3 and 5 are filled with 1, 3 and -5. After compacting they stand in slots 1, 2 and 3,
// in the same order and with the sign kept, and slot 4 is NULL. The last argument is the number of
// slots the book has.
TEST_F(BookPostingTest, CompactingMovesTheFilledSlotsToTheFront)
{
    log().exec(QStringLiteral("INSERT INTO [Book - 5 Star] ([County ID], [QSO ID - 1], [QSO ID - 3], [QSO ID - 5]) VALUES (?, 1, 3, -5)"), {Ids::VaFairfax});
    engine().CompactBookQSOIDs(QStringLiteral("Book - 5 Star"), Ids::VaFairfax, 5);
    RecordSet rs = log().query(QStringLiteral("SELECT [QSO ID - 1], [QSO ID - 2], [QSO ID - 3], [QSO ID - 4] FROM [Book - 5 Star]"));
    rs.moveFirst();
    EXPECT_EQ(rs.value(0).toInt(), 1);
    EXPECT_EQ(rs.value(1).toInt(), 3);
    EXPECT_EQ(rs.value(2).toInt(), -5);
    EXPECT_TRUE(rs.value(3).isNull());
}

// Deletes through clsQSO and not through the engine, to show that the entries go along with the
// row. No other QSO has the county here, so the books end up empty.
TEST_F(BookPostingTest, DeletingAQsoThroughTheStoreTakesItOutOfTheBooks)
{
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), false);
    ASSERT_EQ(entries(Forty).size(), 1);
    clsQSO().Delete(session(), QString::number(id), Ids::VaFairfax, nullptr);
    EXPECT_TRUE(entries(Forty).isEmpty());
    EXPECT_TRUE(entries(QStringLiteral("Book - Big Rig")).isEmpty());
}

// The band of the current QSO is changed after it was posted. Repost has to clear the old book and
// fill the new one, so a QSO moved from 40 to 20 is credited in the 20 m table and no longer in
// the 40 m one.
TEST_F(BookPostingTest, RepostMovesTheCreditsToTheEditedQso)
{
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), false);
    ASSERT_EQ(entries(Forty).size(), 1);
    current().setBand(QStringLiteral("20"));
    engine().Repost(current(), nullptr, Ids::VaFairfax);
    EXPECT_TRUE(entries(Forty).isEmpty());
    EXPECT_EQ(entries(QStringLiteral("Book -  20 Meters")), (QList<QPair<qint64, qint64>>{{Ids::VaFairfax, id}}));
}

// An imported QSO meets the book's filter as a QSO logged on a screen does (a rebuild applies it
// too), with or without the import's run memory.
TEST_F(BookPostingTest, AdifPostingTakesTheFiltersAsPostingOnAScreenDoes)
{
    // The QSO is on 40 m CW, so this filter refuses it on both counts. The three postings that
    // follow must leave the book empty.
    setFilter(QStringLiteral("Big Rig"), QStringLiteral("20"), QStringLiteral("SSB"));
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));
    engine().PostAll(current(), false);
    EXPECT_TRUE(entries(QStringLiteral("Book - Big Rig")).isEmpty());
    engine().PostADIF(current());
    EXPECT_TRUE(entries(QStringLiteral("Book - Big Rig")).isEmpty());
    {
        // The run lasts as long as this object, so the braces end it before the filter is changed
        // below.
        const clsBook::PostingRun run(engine());
        engine().PostADIF(current());
    }
    EXPECT_TRUE(entries(QStringLiteral("Book - Big Rig")).isEmpty());
    // With the filter opened, the same QSO is taken. This proves that the filter kept it out
    // before, and that the earlier postings did not mark it as done.
    setFilter(QStringLiteral("Big Rig"), QStringLiteral("All"), QStringLiteral("All"));
    engine().PostADIF(current());
    EXPECT_EQ(entries(QStringLiteral("Book - Big Rig")).size(), 1);
}

// The book needs a contact who is a YL and was mobile. The engine can learn the first from the
// directory in memory or from the database, and both ways must agree. The other cases take away
// one condition each: N3GHI fixed, and W2DEF mobile.
TEST_F(BookPostingTest, TheYlBookTakesAMobileYlFromTheDirectoryInMemoryOrTheDatabase)
{
    struct Case
    {
        const char* call;
        qint64 callId;
        const char* hisOperation;
        bool inMemory;
        bool credited;
    } cases[] = {
        {"N3GHI", Ids::CarolCallId, "M", false, true},
        {"N3GHI", Ids::CarolCallId, "M", true, true},
        {"N3GHI", Ids::CarolCallId, "F", true, false},
        {"W2DEF", Ids::BobCallId, "M", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.hisOperation + (c.inMemory ? " memory" : " database"));
        log().exec(QStringLiteral("DELETE FROM [Book - YL]"));
        // Emptied in each round, so a directory loaded by an earlier case does not answer for one
        // that is meant to go to the database.
        directory().directory().clear();
        if (c.inMemory)
            CountyHunters::GetAll(session());
        // store() writes a fixed QSO with W2DEF. The call, its ID and the operation are replaced
        // on the current QSO before it is posted.
        store(Ids::VaFairfax, QDate(2024, 3, 1));
        current().setLogCall(QLatin1String(c.call));
        current().setCallID(c.callId);
        current().setOperationHis(QLatin1String(c.hisOperation));
        engine().PostAll(current(), false);
        EXPECT_EQ(entries(QStringLiteral("Book - YL")).size(), c.credited ? 1 : 0);
    }
}

// The credits go to the team mate's log and under his call, while the session ends up with the
// user's call and ID, both after success and after a failure.
TEST_F(BookPostingTest, PostingForTheTeamMateWritesHisLogAndGivesTheCallBack)
{
    giveTeamMate(QStringLiteral("W2DEF"), Ids::BobCallId);
    SqliteDatabase& his = session().logDb(QStringLiteral("W2DEF"));
    const qint64 id = store(Ids::VaFairfax, QDate(2024, 3, 1));

    engine().PostAllForTeamMate(current(), false);
    // His 40 m table has the entry and the user's has none: the posting worked on the one log
    // alone.
    EXPECT_EQ(entries(Forty, &his).size(), 1);
    EXPECT_TRUE(entries(Forty).isEmpty());
    // The need is removed for W2DEF, so the engine passes his call and not that of the signed-in
    // user.
    EXPECT_TRUE(needs.removed.contains(QStringLiteral("40 Meters/W2DEF/%1").arg(Ids::VaFairfax)));
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);

    // A failure in his log: nothing of the QSO stays there, and the call is the user's again.
    his.exec(QStringLiteral("DELETE FROM [%1]").arg(Forty));
    // His county must be missing from this table again. With the entry of the first posting still
    // there, nothing would be inserted, the trigger would not fire and there would be no failure
    // to observe.
    his.exec(QStringLiteral("DELETE FROM [Book - USA - QRP]"));
    refuseWrites(his, QStringLiteral("Book - USA - QRP"));
    t.prompt().expectTell(QStringLiteral("PostAll"));
    engine().PostAllForTeamMate(current(), false);
    t.prompt().verify();
    EXPECT_TRUE(entries(Forty, &his).isEmpty());
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);
}

// A QSO posted like the one before it parses none of the posting's statements again: they stay
// prepared from one QSO to the next.
TEST_F(BookPostingTest, AQsoPostedLikeTheOneBeforeParsesNoStatementAgain)
{
    // Collects the text of the statements that were parsed anew. It is handed to SQLite as the
    // context pointer, so it must outlive the tracing.
    struct Parsed
    {
        QStringList texts;
    } parsed;
    // No captures are possible here, as SQLite takes a plain function pointer. For this kind of
    // event the third argument is the prepared statement about to run.
    auto onStatement = [](unsigned, void* context, void* statement, void*) -> int {
        auto* st = static_cast<sqlite3_stmt*>(statement);
        // A statement that has never run was parsed for this run; a savepoint's name is new for
        // every transaction, so it is always parsed.
        const QString text = QString::fromUtf8(sqlite3_sql(st));
        // The run counter tells a new statement from a kept one: it is 0 when the statement has
        // not run before. Passing 0 as the last argument reads the counter without resetting it,
        // so the check does not disturb what it measures.
        if (sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0) == 0 && !text.startsWith(QLatin1String("SAVEPOINT "))
            && !text.startsWith(QLatin1String("RELEASE SAVEPOINT ")))
            static_cast<Parsed*>(context)->texts << text;
        return 0;
    };
    // Three different counties, so the third posting does write entries. A county already credited
    // would skip the inserts and their statements would not be tested.
    const qint64 counties[] = {Ids::VaArlington, Ids::VaFairfax, Ids::MdMontgomery};
    for (int n = 0; n < 3; ++n) {
        store(counties[n], QDate(2024, 3, 1 + n));
        // The first two rounds run untraced and leave the statements prepared. Tracing starts
        // after store(), so saving the third QSO does not count, just its posting.
        if (n == 2)
            sqlite3_trace_v2(log().handle(), SQLITE_TRACE_STMT, onStatement, &parsed);
        engine().PostAll(current(), true);
        // Switches tracing off before entries() runs statements of its own, which would otherwise
        // be collected too. In the first two rounds there is nothing to switch off.
        sqlite3_trace_v2(log().handle(), 0, nullptr, nullptr);
    }
    // Confirms that each round was credited. A posting that did nothing would parse nothing, and
    // the last check would pass for the wrong reason.
    EXPECT_EQ(entries(Forty).size(), 3);
    EXPECT_TRUE(parsed.texts.isEmpty()) << parsed.texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace

} // namespace book_posting_test
