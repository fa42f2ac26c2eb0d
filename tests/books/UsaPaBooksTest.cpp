// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "books/UsaPaBooks.h"

namespace usa_pa_books_test {

namespace {

class UsaPaBooksTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({QStringLiteral("USA-PA - A"), QStringLiteral("USA-PA - K"), QStringLiteral("USA-PA - N"), QStringLiteral("USA-PA - W"), QStringLiteral("USA-PA")});
    }
    qint64 storeCall(const char* call, const char* time = "12:00")
    {
        Qso q;
        q.call = call;
        q.time = time;
        return store(q);
    }
    // The combined book's four slots of the county, 0 for empty.
    QList<qint64> combined(qint64 county)
    {
        QList<qint64> got;
        for (int n = 1; n <= 4; ++n)
            got << log().scalar(QStringLiteral("SELECT [QSO ID - %1] FROM [Book - USA-PA] WHERE [County ID] = ?").arg(n), {county}).toLongLong();
        return got;
    }
    qint64 entry(const char* letter, qint64 county = Ids::VaFairfax)
    {
        return log().scalar(QStringLiteral("SELECT [QSO ID] FROM [Book - USA-PA - %1] WHERE [County ID] = ?").arg(QLatin1String(letter)), {county}).toLongLong();
    }
};

// The A arbitration: an A entry (or none), whether the other book holds the county, the
// offered call → the outcome and the rows of the A and K books.
TEST_F(UsaPaBooksTest, TheAArbitrationDecidesByThePrefixesOfBothCalls)
{
    enum Outcome { TakeA, ReplaceA, MoveAndReplace, Used, NotUsed };
    const struct
    {
        const char* aCall;  // nullptr: no A entry
        bool otherHolds;    // the book of the other prefix holds the county
        const char* call;
        Outcome outcome;
    } cases[] = {
        {nullptr, false, "VE3ABC", TakeA},
        {"VE3XYZ", false, "VE3ABC", NotUsed},
        {"K5ABC", true, "VE3ABC", NotUsed},
        {"K5ABC", false, "VE3ABC", MoveAndReplace},
        {"AA1AA", false, "AB2BB", NotUsed},
        {"K5ABC", true, "AB2BB", ReplaceA},
        {"K5ABC", false, "AB2BB", MoveAndReplace},
        {"VE3XYZ", false, "AB2BB", ReplaceA},
        {"K5XBC", true, "K6ABC", NotUsed},
        {"K5XBC", false, "K5XBC", Used},
        {"N5XBC", false, "K6XBC", MoveAndReplace},
        {"K5XBC", false, "K6XBC", NotUsed},
        {"AA1AA", false, "K6XBC", NotUsed},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        for (const char* l : {"A", "K", "N", "W"})
            log().exec(QStringLiteral("DELETE FROM [Book - USA-PA - %1]").arg(QLatin1String(l)));
        log().exec(QStringLiteral("DELETE FROM [Book - USA-PA]"));
        qint64 aId = 0;
        if (c.aCall) {
            aId = storeCall(c.aCall, "11:00");
            log().exec(QStringLiteral("INSERT INTO [Book - USA-PA - A] ([County ID], [QSO ID]) VALUES (?, ?)"), {Ids::VaFairfax, aId});
        }
        const QString aPrefix = c.aCall ? QString(QLatin1Char(c.aCall[0])) : QString();
        const QString callPrefix(QLatin1Char(c.call[0]));
        const QString other = QStringLiteral("AKNW").contains(callPrefix) ? (QStringLiteral("AKNW").contains(aPrefix) ? aPrefix : callPrefix) : aPrefix;
        qint64 otherId = 0;
        if (c.otherHolds) {
            otherId = storeCall("W9OLD", "10:00");
            log().exec(QStringLiteral("INSERT INTO [Book - USA-PA - %1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(other), {Ids::VaFairfax, otherId});
        }
        const qint64 id = storeCall(c.call);
        QStringList lines;
        bool wrote = false;
        const bool used = UsaPaBooks::UsedInA(log(), {id, QLatin1String(c.call), Ids::VaFairfax, Ids::VaFairfax}, callPrefix,
                                              [&](const QString& l) { lines << l; }, &wrote);
        EXPECT_EQ(used, c.outcome != NotUsed);
        EXPECT_EQ(wrote, c.outcome == TakeA || c.outcome == ReplaceA || c.outcome == MoveAndReplace);
        const qint64 expectedA = (c.outcome == TakeA || c.outcome == ReplaceA || c.outcome == MoveAndReplace) ? id : aId;
        EXPECT_EQ(entry("A"), expectedA);
        if (c.outcome == MoveAndReplace) {
            EXPECT_EQ(entry(aPrefix.toLatin1().constData()), aId);
            EXPECT_TRUE(lines.contains(QStringLiteral("     Moved: ") + QLatin1String(c.aCall) + QStringLiteral(" To Book - USA-PA - ") + aPrefix));
        } else {
            EXPECT_FALSE(lines.join(QLatin1Char('|')).contains(QStringLiteral("Moved:")));
        }
    }
}

// The prefix letters in either case and within blanks, whether given as text or as the letter
// StandardLetter() makes of it: the same outcome, the books asked by their upper-case letter.
TEST(UsaPaDecideTest, PrefixesCountInEitherCaseAndWithinBlanks)
{
    using UsaPaBooks::Outcome;
    const struct
    {
        const char* aCall; // nullptr: no A entry
        const char* call;
        const char* prefix;
        const char* held; // the letters whose book holds the county
        Outcome outcome;
        const char* asked; // the letter the books were asked by, empty for none
    } cases[] = {
        {nullptr, "ve3abc", "v", "", Outcome::TakeA, ""},
        {" k5abc", "ve3abc", "v", "", Outcome::MoveAndReplace, "K"},
        {" k5abc", "ve3abc", "v", "K", Outcome::NotUsed, "K"},
        {"k5abc", "ab2bb", " a ", "", Outcome::MoveAndReplace, "K"},
        {"k5abc", "ab2bb", "a", "K", Outcome::ReplaceA, "K"},
        {"aa1aa", "ab2bb", "A", "", Outcome::NotUsed, ""},
        {"K5XBC", " k5xbc ", "k", "", Outcome::Used, "K"},
        {"n5xbc", "k6xbc", "\tk", "", Outcome::MoveAndReplace, "N"},
        {"K5XBC", "k6xbc", "K", "", Outcome::NotUsed, "K"},
        {"n5abc", "kk6ab", "kk", "", Outcome::MoveAndReplace, "N"},
        {"  ", "w1aw", "w", "", Outcome::NotUsed, ""},
        {"ve3xyz", "", "", "", Outcome::NotUsed, ""},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        const std::optional<QString> aCall = c.aCall ? std::optional<QString>(QString::fromLatin1(c.aCall)) : std::nullopt;
        const QString held = QLatin1String(c.held);
        QStringList askedByText;
        const Outcome byText = UsaPaBooks::Decide(aCall, QLatin1String(c.call), QString::fromLatin1(c.prefix), [&](const QString& letter) {
            askedByText << letter;
            return held.contains(letter);
        });
        QStringList askedByLetter;
        const Outcome byLetter = UsaPaBooks::Decide(aCall, QLatin1String(c.call), UsaPaBooks::StandardLetter(QString::fromLatin1(c.prefix)), [&](char16_t letter) {
            askedByLetter << QString(QChar(letter));
            return held.contains(QChar(letter));
        });
        EXPECT_EQ(byText, c.outcome);
        EXPECT_EQ(byLetter, c.outcome);
        const QStringList asked = *c.asked ? QStringList{QLatin1String(c.asked)} : QStringList();
        EXPECT_EQ(askedByText, asked);
        EXPECT_EQ(askedByLetter, asked);
    }
}

TEST_F(UsaPaBooksTest, ACallWithAnXHeldInKMovesToAOutOfKAndItsSlot)
{
    // A VE call goes to A only.
    Qso ve;
    ve.call = "VE3ABC";
    ve.his = Ids::VaArlington;
    const qint64 veId = post(ve);
    EXPECT_EQ(entry("A", Ids::VaArlington), veId);
    for (const char* l : {"K", "N", "W"})
        EXPECT_EQ(entry(l, Ids::VaArlington), 0) << l;

    // A K call with an X that the K book holds, in a county without an A entry, is taken by A.
    const qint64 kx = storeCall("KX5AB");
    log().exec(QStringLiteral("INSERT INTO [Book - USA-PA - K] ([County ID], [QSO ID]) VALUES (?, ?)"), {Ids::VaFairfax, kx});
    log().exec(QStringLiteral("INSERT INTO [Book - USA-PA] ([County ID], [QSO ID - 2]) VALUES (?, ?)"), {Ids::VaFairfax, kx});
    engine().PostAll(current(), false);
    EXPECT_EQ(entry("A"), kx);
    EXPECT_EQ(entry("K"), 0);
    EXPECT_EQ(combined(Ids::VaFairfax), (QList<qint64>{kx, 0, 0, 0}));
}

TEST_F(UsaPaBooksTest, ARebuildTakesAnACallThenAnotherLetterThenAnXCall)
{
    const qint64 x = storeCall("KX5AB", "09:00");
    const qint64 ve = storeCall("VE3AB", "10:00");
    const qint64 a = storeCall("AA1AA", "11:00");
    Qso other;
    other.his = Ids::VaArlington;
    other.call = "KX5AB";
    other.time = "09:00";
    const qint64 x2 = store(other);
    other.call = "VE3AB";
    other.time = "10:00";
    const qint64 ve2 = store(other);
    Qso third;
    third.his = Ids::IaOsceola;
    third.call = "KX5AB";
    const qint64 x3 = store(third);
    (void)x;
    (void)x2;
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("USA-PA - A")));
    EXPECT_EQ(entry("A"), a);
    EXPECT_EQ(entry("A", Ids::VaArlington), ve2);
    EXPECT_EQ(entry("A", Ids::IaOsceola), x3);
    EXPECT_EQ(combined(Ids::VaFairfax)[0], a);
    (void)ve;
}

TEST_F(UsaPaBooksTest, AnXCallTheABookLetGoLeavesTheKBookToTheFirstPlainKCall)
{
    // KX5AB takes A first; K6ABC is the K book's; AA1AA then replaces KX5AB in A, and KX5AB
    // does not come back to K, which holds the county already. Recalculate gives the same.
    const qint64 x = post({.call = "KX5AB", .time = "09:00"});
    const qint64 k = post({.call = "K6ABC", .time = "10:00"});
    const qint64 a = post({.call = "AA1AA", .time = "11:00"});
    (void)x;
    EXPECT_EQ(entry("A"), a);
    EXPECT_EQ(entry("K"), k);
    EXPECT_EQ(combined(Ids::VaFairfax), (QList<qint64>{a, k, 0, 0}));
    for (const char* book : {"USA-PA - A", "USA-PA - K", "USA-PA"}) {
        SCOPED_TRACE(book);
        ASSERT_TRUE(rebuild.RecreateBook(QLatin1String(book)));
        EXPECT_EQ(entry("A"), a);
        EXPECT_EQ(entry("K"), k);
        EXPECT_EQ(combined(Ids::VaFairfax), (QList<qint64>{a, k, 0, 0}));
    }
}

TEST_F(UsaPaBooksTest, MyCountyCountsInTheBookOfMyOwnCallUnlessAWorkedCallCameFirst)
{
    // K1ABC: my counties go to the K book, whatever call I worked, mobile or portable after
    // 15 February 2017; the first QSO that earns a county keeps it.
    const qint64 early = post({.call = "K7ABC", .his = Ids::IaOBrien, .mine = Ids::IaOBrien, .date = QDate(2016, 1, 1), .operationMine = "M"});
    const qint64 mine = post({.his = Ids::VaFairfax, .mine = Ids::IaOsceola, .date = QDate(2020, 3, 1), .operationMine = "P"});
    post({.call = "K6ABC", .his = Ids::IaOsceola, .mine = Ids::IaOsceola, .date = QDate(2020, 3, 2), .operationMine = "M"});
    post({.his = Ids::VaFairfax, .mine = Ids::IaOBrien, .date = QDate(2020, 3, 3), .operationMine = "M"});
    auto check = [&] {
        EXPECT_EQ(entry("K", Ids::IaOsceola), -mine);
        EXPECT_EQ(entry("K", Ids::IaOBrien), early);
        EXPECT_EQ(entry("W"), mine);
        EXPECT_EQ(combined(Ids::IaOsceola), (QList<qint64>{0, -mine, 0, 0}));
        for (const char* l : {"A", "N", "W"})
            EXPECT_EQ(entry(l, Ids::IaOsceola), 0) << l;
    };
    check();
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("USA-PA - K")));
    check();
}

TEST_F(UsaPaBooksTest, FourEmptyPrefixBooksKeepTheCombinedBook)
{
    log().exec(QStringLiteral("INSERT INTO [Book - USA-PA] ([County ID], [QSO ID - 1]) VALUES (?, ?)"), {Ids::VaFairfax, 77});
    t.prompt().expectTell(QStringLiteral("Recalculate these first."));
    rebuild.RecreateBook(QStringLiteral("USA-PA"));
    t.prompt().verify();
    EXPECT_EQ(combined(Ids::VaFairfax), (QList<qint64>{77, 0, 0, 0}));

    // With prefix entries, the combined book mirrors them.
    log().exec(QStringLiteral("INSERT INTO [Book - USA-PA - K] ([County ID], [QSO ID]) VALUES (?, ?)"), {Ids::VaArlington, 5});
    log().exec(QStringLiteral("INSERT INTO [Book - USA-PA - W] ([County ID], [QSO ID]) VALUES (?, ?)"), {Ids::VaArlington, 6});
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("USA-PA")));
    EXPECT_EQ(combined(Ids::VaArlington), (QList<qint64>{0, 5, 0, 6}));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - USA-PA]")).toInt(), 1);
}

// The K book alone listed: posting offers no QSO to the A book, whose table holds only what the K
// book's arbitration wrote. Recalculate of K does the same and makes that table again, an A call
// an earlier list left there gone, so the K book's later postings read what posting K alone gives.
TEST_F(UsaPaBooksTest, TheKBookAloneListedMakesTheABookAsItsPostingLeavesIt)
{
    const qint64 a = storeCall("AA1AA", "09:00");
    const qint64 x = storeCall("KX5AB", "10:00");
    const qint64 k = storeCall("K6ABC", "11:00");
    log().exec(QStringLiteral("INSERT INTO [Book - USA-PA - A] ([County ID], [QSO ID]) VALUES (?, ?)"), {Ids::VaFairfax, a});
    log().exec(QStringLiteral("DELETE FROM [Book List]"));
    useBooks({QStringLiteral("USA-PA - K")});
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("USA-PA - K")));
    EXPECT_EQ(entry("A"), x);
    EXPECT_EQ(entry("K"), k);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - USA-PA - A]")).toInt(), 1);
    EXPECT_EQ(combined(Ids::VaFairfax), (QList<qint64>{x, k, 0, 0}));
}

// Cancel pressed as the run reaches the combined book: the prefix books the run made stay, and
// the combined book follows each of them, a stale row of theirs gone.
TEST_F(UsaPaBooksTest, ARunCancelledBeforeTheCombinedBookLeavesItFollowingThePrefixBooks)
{
    class CancelAtCombined : public NullProgressReporter
    {
    public:
        void setThinkingCaption(const QString& text) override
        {
            NullProgressReporter::setThinkingCaption(text);
            if (text == QLatin1String("Creating USA-PA Book"))
                requestCancel();
        }
    };
    const qint64 k = storeCall("K6ABC", "10:00");
    Qso w;
    w.call = "W1ABC";
    w.his = Ids::VaArlington;
    const qint64 wId = store(w);
    log().exec(QStringLiteral("INSERT INTO [Book - USA-PA] ([County ID], [QSO ID - 2]) VALUES (?, 77)"), {Ids::IaOsceola});
    CancelAtCombined panel;
    rebuild.setUserControl(&panel);
    t.prompt().expectTell(QStringLiteral("Recalculate Book(s)  - Canceled"));
    QList<BookRebuild::RecalculationRow> rows;
    for (const char* book : {"USA-PA - A", "USA-PA - K", "USA-PA - N", "USA-PA - W", "USA-PA"})
        rows << BookRebuild::RecalculationRow::of(QLatin1String(book), QStringLiteral("All"), QStringLiteral("All"));
    EXPECT_EQ(rebuild.RecreateBookAll(rows), BookRebuild::Outcome::Cancelled);
    t.prompt().verify();
    EXPECT_EQ(entry("K"), k);
    EXPECT_EQ(entry("W", Ids::VaArlington), wId);
    EXPECT_EQ(combined(Ids::VaFairfax), (QList<qint64>{0, k, 0, 0}));
    EXPECT_EQ(combined(Ids::VaArlington), (QList<qint64>{0, 0, 0, wId}));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - USA-PA]")).toInt(), 2);
}

} // namespace

} // namespace usa_pa_books_test
