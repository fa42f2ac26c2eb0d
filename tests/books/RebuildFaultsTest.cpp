// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "books/AwardBookState.h"
#include "core/clsSettings.h"

namespace rebuild_faults_test {

namespace {

// A Tools screen line: the name in 25 characters, the band in 10, the mode in 15.
BookRebuild::RecalculationRow row(const QString& book, const QString& band, const QString& mode)
{
    return {book.leftJustified(25) + band.leftJustified(10) + mode.leftJustified(15), true};
}

// Presses Cancel on the panel when the run reaches the named book.
class CancelAtBook : public NullProgressReporter
{
public:
    explicit CancelAtBook(const QString& book)
        : m_caption(QStringLiteral("Creating ") + book + QStringLiteral(" Book"))
    {
    }
    void setThinkingCaption(const QString& text) override
    {
        NullProgressReporter::setThinkingCaption(text);
        if (text == m_caption)
            requestCancel();
    }

private:
    QString m_caption;
};

class RebuildFaultsTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({QStringLiteral(" 20 Meters"), QStringLiteral("USA - QRP")});
        store({.his = Ids::VaFairfax, .band = "20", .qrp = true});
        store({.his = Ids::MdMontgomery, .band = "20", .mode = "SSB", .qrp = true});
    }

    QString stored(const QString& book, clsSettings::FilterKind kind)
    {
        return session().userSettings().BookFilter(QStringLiteral("K1ABC"), book, kind, QStringLiteral("(none)"));
    }
};

} // namespace

// A Cancel left on the shared panel by an earlier task does not stop the next run, and the
// panel is told when the run ends, cancelled or not.
TEST_F(RebuildFaultsTest, ARunClearsAnEarlierCancelAndEndsThePanel)
{
    NullProgressReporter panel;
    panel.requestCancel();
    rebuild.setUserControl(&panel);

    EXPECT_EQ(rebuild.RecreateBookAll({row(QStringLiteral(" 20 Meters"), QStringLiteral("All"), QStringLiteral("All"))}),
              BookRebuild::Outcome::Rebuilt);

    EXPECT_EQ(rebuild.RecalculatedBooks(), QStringLiteral("\n20 Meters\n"));
    EXPECT_FALSE(panel.running());
    EXPECT_EQ(panel.finishedCount(), 1);

    CancelAtBook cancelling(QStringLiteral("USA - QRP"));
    rebuild.setUserControl(&cancelling);
    t.prompt().expectTell(QStringLiteral("Recalculate Book(s)  - Canceled"));
    EXPECT_EQ(rebuild.RecreateBookAll({row(QStringLiteral("USA - QRP"), QStringLiteral("All"), QStringLiteral("All"))}),
              BookRebuild::Outcome::Cancelled);
    EXPECT_FALSE(cancelling.running());
    EXPECT_EQ(cancelling.finishedCount(), 1);
}

// Blank band or mode columns mean every band or mode, never an empty filter.
TEST_F(RebuildFaultsTest, BlankFilterColumnsMeanAll)
{
    rebuild.RecreateBookAll({row(QStringLiteral("USA - QRP"), QString(), QString())});

    EXPECT_EQ(entries(QStringLiteral("USA - QRP")).size(), 2);
    EXPECT_EQ(books().filters().Item(QStringLiteral("USA - QRP")).Band(), QStringLiteral("All"));
    EXPECT_EQ(books().filters().Item(QStringLiteral("USA - QRP")).Mode(), QStringLiteral("All"));
}

// A book that is not rebuilt keeps its rows and the filter they were made with.
TEST_F(RebuildFaultsTest, ACancelledOrFailedBookKeepsItsFilter)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "failed");
        const QString before = books().filters().Item(QStringLiteral("USA - QRP")).Mode();
        const QString storedBefore = stored(QStringLiteral("USA - QRP"), clsSettings::FilterKind::Mode);
        fill(QStringLiteral("USA - QRP"), {{Ids::AkFirst, 999}});
        CancelAtBook panel(cancel ? QStringLiteral("USA - QRP") : QStringLiteral("no such book"));
        rebuild.setUserControl(&panel);
        if (cancel) {
            t.prompt().expectTell(QStringLiteral("Recalculate Book(s)  - Canceled"));
        } else {
            log().exec(QStringLiteral("CREATE TRIGGER [Refuse QRP] BEFORE INSERT ON [Book - USA - QRP] BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
            t.prompt().expectTell(QStringLiteral("'USA - QRP' was not recalculated"));
        }

        rebuild.RecreateBookAll({row(QStringLiteral("USA - QRP"), QStringLiteral("20"), QStringLiteral("SSB"))});

        t.prompt().verify();
        EXPECT_EQ(entries(QStringLiteral("USA - QRP")), (Entries{{Ids::AkFirst, 999}}));
        EXPECT_EQ(books().filters().Item(QStringLiteral("USA - QRP")).Mode(), before);
        EXPECT_EQ(stored(QStringLiteral("USA - QRP"), clsSettings::FilterKind::Mode), storedBefore);
    }
}

// A book the log's filters do not hold (as in a log made from another program's files) is
// rebuilt with the filter its settings give it without writing them, one durable write per book
// of a run over every book; a filter that reads back otherwise is written.
TEST_F(RebuildFaultsTest, ABookOutsideTheListWritesItsFilterOnlyWhenItChanges)
{
    struct Case
    {
        const char* book;
        const char* band;
        const char* mode;
        const char* storedBand;
        const char* storedMode;
    };
    const Case cases[] = {
        {"40 Meters", "All", "All", "(none)", "(none)"},
        {"30 Meters", "All", "All", "(none)", "(none)"},
        {"5 Star", "All", "All", "(none)", "(none)"},
        {"USA - CW", "All", "All", "(none)", "(none)"},
        {"USA - Digital", "All", "All", "All", "All"},
        {"USA - SSB III", "40", "All", "40", "All"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        const BookCatalogue::Book* b = BookCatalogue::find(QLatin1String(c.book));
        ASSERT_NE(b, nullptr);
        CreateBookTableOfShape(log(), b->table, b->shape);
        books().filters().Remove(QLatin1String(c.book));

        EXPECT_EQ(rebuild.RecreateBookAll({row(QLatin1String(c.book), QLatin1String(c.band), QLatin1String(c.mode))}),
                  BookRebuild::Outcome::Rebuilt);

        EXPECT_EQ(stored(QLatin1String(c.book), clsSettings::FilterKind::Band), QLatin1String(c.storedBand));
        EXPECT_EQ(stored(QLatin1String(c.book), clsSettings::FilterKind::Mode), QLatin1String(c.storedMode));
        // The log's filters hold the row's filter, as they did when it was always written.
        EXPECT_EQ(books().filters().Item(QLatin1String(c.book)).Band(), QLatin1String(c.band));
        EXPECT_EQ(books().filters().Item(QLatin1String(c.book)).Mode(), QLatin1String(c.mode));
    }
}

} // namespace rebuild_faults_test
