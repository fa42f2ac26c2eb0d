// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "books/AwardBookState.h"
#include "books/BookNeeds.h"

#include <QFile>
#include <QRegularExpression>

namespace book_rebuild_frame_test {

namespace {

// Presses Cancel on the panel when the run reaches the named book.
class CancellingPanel : public NullProgressReporter
{
public:
    // The caption is built once here and later compared whole, so a name that matches no book,
    // such as "no such book", gives a panel that only records captions and never cancels.
    explicit CancellingPanel(const QString& atBook)
        : m_caption(QStringLiteral("Creating ") + atBook + QStringLiteral(" Book"))
    {
    }
    void setThinkingCaption(const QString& text) override
    {
        // The caption is recorded before the cancel is requested, so the book at which the run was
        // stopped still appears in captions.
        NullProgressReporter::setThinkingCaption(text);
        captions << text;
        if (text == m_caption)
            requestCancel();
    }
    QStringList captions;

private:
    QString m_caption;
};

// Presses the window's Cancel when the run lists the named book.
class CancellingWindow : public BookRebuildLogList
{
public:
    // Compared with the bare line, without the "Creating ... Book" wording the panel sees, so both
    // classes can be given the same book name.
    explicit CancellingWindow(const QString& atBook)
        : m_book(atBook)
    {
    }
    void addLine(const QString& line) override
    {
        BookRebuildLogList::addLine(line);
        if (line == m_book)
            requestCancel();
    }

private:
    QString m_book;
};

// Counts the change notices and ignores removed needs, which lets a test compare the notices with
// the number of books really rebuilt.
class CountingNeeds : public BookNeeds
{
public:
    void RemoveBookNeed(const QString&, const QString&, qint64, const QString&) override {}
    void NeedsChanged(bool) override { ++changed; }
    int changed = 0;
};

// A Tools screen line: the name in 25 characters, the band in 10, the mode in 15.
BookRebuild::RecalculationRow row(const QString& book, bool selected = true, const QString& band = QStringLiteral("All"),
                                  const QString& mode = QStringLiteral("All"))
{
    // leftJustified pads but doesn't cut, so the band starts at column 25 and the mode at column
    // 35 only while the name fits in 25 characters. The leading space of " 20 Meters" counts: 10
    // characters plus 15 of padding.
    return {book.leftJustified(25) + band.leftJustified(10) + mode.leftJustified(15), selected};
}

class BookRebuildFrameTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({QStringLiteral(" 20 Meters"), QStringLiteral("USA - QRP"), QStringLiteral("Mobile To Mobile"), QStringLiteral("USA-PA - K"),
                  QStringLiteral("USA-PA"), QStringLiteral("SSB")});
        // This contact fits three books at once: 20 Meters, USA - QRP and Mobile To Mobile. The
        // next one is neither QRP nor mobile, so of those three it can only enter 20 Meters.
        qrpId = store({.his = Ids::VaFairfax, .band = "20", .operationHis = "M", .operationMine = "M", .qrp = true});
        store({.his = Ids::MdMontgomery, .band = "20", .mode = "SSB"});
    }

    // The three books with rows no rebuild would write, so a book left alone is seen.
    void fillWithStaleRows()
    {
        // Neither stored contact is in AkFirst, so finding that county with QSO 999 after a run
        // proves the old rows survived, and finding it gone proves the book was rewritten.
        for (const char* book : {" 20 Meters", "USA - QRP", "Mobile To Mobile"})
            fill(QLatin1String(book), {{Ids::AkFirst, 999}});
    }

    qint64 qrpId = 0;
};

// The window list of the default in-memory log.
#define LOGLINES static_cast<BookRebuildLogList&>(rebuild.log()).lines()

TEST_F(BookRebuildFrameTest, AnEmptyLogIsReportedAndChangesNothing)
{
    // Removes both contacts stored by SetUp; the book row filled next must then outlive the
    // refused run.
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    fill(QStringLiteral("USA - QRP"), {{Ids::AkFirst, 7}});
    t.prompt().expectTell(QStringLiteral("There are no contacts in QSO - Master"));

    EXPECT_EQ(rebuild.RecreateBookAll({row(QStringLiteral("USA - QRP"))}), BookRebuild::Outcome::EmptyLog);
    t.prompt().verify();
    EXPECT_EQ(entries(QStringLiteral("USA - QRP")), (Entries{{Ids::AkFirst, 7}}));
    // The cast is unchecked and holds only while rebuild still has its default log; no setLog call
    // is made on it in these tests.
    EXPECT_EQ(static_cast<BookRebuildLogList&>(rebuild.log()).runs(), 0);
    EXPECT_TRUE(rebuild.RecalculatedBooks().isEmpty());
}

TEST_F(BookRebuildFrameTest, SelectedBooksAreRebuiltInListOrderThenTheCombinedBookOnce)
{
    fillWithStaleRows();
    // No caption matches this name, so the panel serves purely as a recorder of the order of work.
    CancellingPanel panel(QStringLiteral("no such book"));
    rebuild.setUserControl(&panel);
    // The prefix books come out empty (no K, N, W or A call worked, and no QSO made mobile gives
    // my county to the K book of my own call): the combined book asks for them first.
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'F'"));
    t.prompt().expectTell(QStringLiteral("Recalculate these first."));

    const auto outcome = rebuild.RecreateBookAll({row(QStringLiteral(" 20 Meters"), false), row(QStringLiteral("USA-PA - K")),
                                                  row(QStringLiteral("USA - QRP")), row(QStringLiteral("USA-PA"))});

    EXPECT_EQ(outcome, BookRebuild::Outcome::Rebuilt);
    // The list opens with a newline and closes each name with one; the unselected 20 Meters row
    // leaves no trace in it.
    EXPECT_EQ(rebuild.RecalculatedBooks(), QStringLiteral("\nUSA-PA - K\nUSA - QRP\nUSA-PA\n"));
    // Three selected rows give four captions, because the combined book is announced twice, while
    // the window below must not list it a second time.
    EXPECT_EQ(panel.captions,
              (QStringList{QStringLiteral("Creating USA-PA - K Book"), QStringLiteral("Creating USA - QRP Book"), QStringLiteral("Creating USA-PA Book"),
                           QStringLiteral("Creating USA-PA Book")}));
    // The unselected book keeps its rows; the QRP book is the log's.
    EXPECT_EQ(entries(QStringLiteral(" 20 Meters")), (Entries{{Ids::AkFirst, 999}}));
    EXPECT_EQ(entries(QStringLiteral("USA - QRP")), (Entries{{Ids::VaFairfax, qrpId}}));

    const QStringList& lines = LOGLINES;
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Start Time: ")));
    EXPECT_EQ(lines.indexOf(QStringLiteral("USA-PA - K")) < lines.indexOf(QStringLiteral("USA - QRP")), true);
    // Equal first and last positions rule out a second entry. Whole lines are compared, so "USA-PA
    // - K" doesn't count as "USA-PA".
    EXPECT_EQ(lines.lastIndexOf(QStringLiteral("USA-PA")), lines.indexOf(QStringLiteral("USA-PA")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Records: 1")));
    // The combined book and the row naming it get no stop lines of their own.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Stop Time: "))).size(), 2);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Recalculate Duration: ")));
    EXPECT_EQ(static_cast<BookRebuildLogList&>(rebuild.log()).label(), QStringLiteral("The Following Books were Recalculated:"));
    EXPECT_EQ(static_cast<BookRebuildLogList&>(rebuild.log()).buttonCaption(), QStringLiteral("OK"));
    // The panel is local to this test while rebuild belongs to the fixture and lives longer, so
    // the pointer is cleared before the panel goes.
    rebuild.setUserControl(nullptr);
}

TEST_F(BookRebuildFrameTest, TheRowsFilterIsStoredAndApplied)
{
    rebuild.RecreateBookAll({row(QStringLiteral(" 20 Meters"), true, QStringLiteral("20"), QStringLiteral("SSB"))});
    // With both filters at "All" the same two contacts give this book three rows in the tests
    // below; the SSB filter leaves just the Montgomery contact.
    EXPECT_EQ(entries(QStringLiteral(" 20 Meters")).size(), 1);
    EXPECT_EQ(entries(QStringLiteral(" 20 Meters")).first().first, Ids::MdMontgomery);
    // The filter is looked up without the leading space that the row and the book name carry.
    EXPECT_EQ(books().filters().Item(QStringLiteral("20 Meters")).Mode(), QStringLiteral("SSB"));
}

TEST_F(BookRebuildFrameTest, AFailingBookKeepsItsRowsIsReportedByNameAndTheRunGoesOn)
{
    fillWithStaleRows();
    // The stale rows must be in place before this trigger exists, since it refuses every insert
    // into the book. Deletes still pass, so the old row is found afterwards only if a failed
    // rebuild doesn't leave the book emptied.
    log().exec(QStringLiteral("CREATE TRIGGER [Refuse QRP] BEFORE INSERT ON [Book - USA - QRP] BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    CountingNeeds needs;
    rebuild.setNeeds(&needs);
    t.prompt().expectTell(QStringLiteral("'USA - QRP' was not recalculated"));

    rebuild.RecreateBookAll({row(QStringLiteral(" 20 Meters")), row(QStringLiteral("USA - QRP")), row(QStringLiteral("Mobile To Mobile"))});

    t.prompt().verify();
    EXPECT_EQ(entries(QStringLiteral("USA - QRP")), (Entries{{Ids::AkFirst, 999}}));
    EXPECT_EQ(entries(QStringLiteral(" 20 Meters")).size(), 3); // with my own county
    EXPECT_EQ(entries(QStringLiteral("Mobile To Mobile")), (Entries{{Ids::VaFairfax, qrpId}}));
    EXPECT_EQ(rebuild.RecalculatedBooks(), QStringLiteral("\n20 Meters\nMobile To Mobile\n"));
    // Three books were selected and one failed, so the notices match the two that were rebuilt.
    EXPECT_EQ(needs.changed, 2);
}

TEST_F(BookRebuildFrameTest, CancelFromThePanelOrTheWindowKeepsTheBookAtHandAndStartsNoOther)
{
    // Each pass arms one of the two observers and gives the other a name that never matches, so
    // the cancel is known to come from a single source.
    for (const bool fromWindow : {false, true}) {
        SCOPED_TRACE(fromWindow ? "window" : "panel");
        // Needed in each pass, because the first one has already rewritten 20 Meters.
        fillWithStaleRows();
        CancellingPanel panel(fromWindow ? QStringLiteral("no such book") : QStringLiteral("USA - QRP"));
        CancellingWindow window(fromWindow ? QStringLiteral("USA - QRP") : QStringLiteral("no such book"));
        // A fresh object per pass starts with its own list of recalculated books. Being declared
        // after the panel and the window, it is destroyed before them and never holds a dangling
        // pointer.
        BookRebuild run(session());
        run.setUserControl(&panel);
        run.setLog(&window);
        t.prompt().expectTell(QStringLiteral("Recalculate Book(s)  - Canceled"));

        EXPECT_EQ(run.RecreateBookAll({row(QStringLiteral(" 20 Meters")), row(QStringLiteral("USA - QRP")), row(QStringLiteral("Mobile To Mobile")),
                                       row(QStringLiteral("USA-PA - K"))}),
                  BookRebuild::Outcome::Cancelled);
        t.prompt().verify();
        EXPECT_EQ(entries(QStringLiteral(" 20 Meters")).size(), 3); // with my own county
        // The book at hand keeps its old row, as does the one after it, while 20 Meters, finished
        // before the cancel, stays rebuilt.
        EXPECT_EQ(entries(QStringLiteral("USA - QRP")), (Entries{{Ids::AkFirst, 999}}));
        EXPECT_EQ(entries(QStringLiteral("Mobile To Mobile")), (Entries{{Ids::AkFirst, 999}}));
        EXPECT_EQ(run.RecalculatedBooks(), QStringLiteral("\n20 Meters\n"));
        // A prefix book was selected too, yet a cancelled run must not go on to the combined book.
        EXPECT_FALSE(panel.captions.contains(QStringLiteral("Creating USA-PA Book")));
    }
}

TEST_F(BookRebuildFrameTest, ABookWithoutARuleIsListedAndNotEmptied)
{
    // No rule writes "SSB": its rows stay as they are.
    log().exec(QStringLiteral("INSERT INTO [Book - SSB] ([County ID], [QSO ID]) VALUES (?, 5)"), {Ids::VaFairfax});
    // Called directly with the table name instead of a screen row, and that same text is what the
    // window lists.
    EXPECT_TRUE(rebuild.RecreateBook(QStringLiteral("Book - SSB")));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - SSB]")).toInt(), 1);
    EXPECT_TRUE(LOGLINES.contains(QStringLiteral("Book - SSB")));
}

TEST_F(BookRebuildFrameTest, WindowBoundsBecomeMoments)
{
    // The window's start decides which end of the day a bare date gets: 6 May 2001 equals it and
    // becomes midnight, while 2 January 2010 differs and becomes 23:59:59.
    books().awardWindow().setStart(QDate(2001, 5, 6));
    // SetUp stores only two contacts, so an ID this far past the first belongs to none, and the
    // cases expect the same result as for ID 0.
    const qint64 deleted = qrpId + 100;
    struct Case
    {
        qint64 qso;
        QDate date;
        QDateTime expected;
    } cases[] = {
        {0, QDate(2001, 5, 6), QDateTime(QDate(2001, 5, 6), QTime(0, 0, 0))},
        {0, QDate(2010, 1, 2), QDateTime(QDate(2010, 1, 2), QTime(23, 59, 59))},
        {deleted, QDate(2010, 1, 2), QDateTime(QDate(2010, 1, 2), QTime(23, 59, 59))},
        {deleted, QDate(2001, 5, 6), QDateTime(QDate(2001, 5, 6), QTime(0, 0, 0))},
        {qrpId, QDate(2010, 1, 2), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0))},
    };
    // In the last case the contact exists, so its own moment, noon on 1 March 2024, is expected
    // and the date passed in has no effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qso);
        EXPECT_EQ(rebuild.GetQSODateTime(c.qso, c.date), c.expected);
    }
}

TEST_F(BookRebuildFrameTest, TestModeTimesEveryBookInAFileOfTheCall)
{
    session().setTestMode(true);
    t.prompt().expectTell(QStringLiteral("Recalculate these first."));
    rebuild.RecreateBookAll({row(QStringLiteral(" 20 Meters")), row(QStringLiteral("USA - QRP")), row(QStringLiteral("USA-PA"))});
    QFile file(t.filePath(QStringLiteral("Recalculate Book Time File - K1ABC.txt")));
    // Text mode turns any carriage return and newline pair into a plain newline, so the pattern
    // ending in $ below also matches on Windows.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Recalc Start Time : ")));
    EXPECT_EQ(lines.filter(QStringLiteral("Book: ")), (QStringList{QStringLiteral("Book: 20 Meters Start "), QStringLiteral("Book: USA - QRP Start "),
                                                                QStringLiteral("Book: USA-PA Start ")}));
    EXPECT_EQ(lines.filter(QStringLiteral("    Stop Time : ")).size(), 4);
    // Digits must be grouped in threes: "1,234,567" matches and "1234" doesn't.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^    MDB Length: \\d{1,3}(,\\d{3})*$"))).size(), 2);
    EXPECT_TRUE(lines.filter(QStringLiteral("Recalc Duration : ")).size() == 1);
}

} // namespace

} // namespace book_rebuild_frame_test
