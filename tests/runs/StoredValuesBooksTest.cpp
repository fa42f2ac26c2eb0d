// SPDX-License-Identifier: GPL-3.0-or-later
// Values older logs and a KwikLog conversion keep in [QSO - Master] (modes as written such as
// "PSK31", Null or blank-padded bands and modes, blank operations, the books' first days): each
// book holds the same rows posted QSO by QSO, after an edit or a delete on the log screen, and made
// by Recalculate.
#include "RunsFixture.h"

#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/clsSettings.h"
#include "platform/Transaction.h"
#include "qso/LoggingState.h"
#include "runs/LogQsoEditor.h"

#include <optional>
#include <ostream>

namespace stored_values_books_test {

namespace {

// One stored row; nullptr stands for Null.
struct Row
{
    const char* date;
    const char* time;
    const char* band;
    const char* mode;
    const char* operationHis;
    const char* operationMine;
    qint64 callId;
    const char* call;
    qint64 county;
    qint64 myCounty;
};

// DeleteFirstMovedUnposted: the first QSO's county is written over in the log, its books left as
// posted (as an older program could leave them), and the QSO then deleted.
enum class Change { None, TimeOfFirst, DeleteFirst, BandOfLast, BandOfFirst, DateOfLast, DeleteFirstMovedUnposted };

struct Case
{
    const char* name;
    QStringList books;
    QList<Row> rows;
    Change change;
    // Rows some books must hold once posted (QSO IDs count from 1 in the order of the rows),
    // as the snapshot writes them.
    QMap<QString, QStringList> expected = {};
    // Rows some books must hold after the change.
    QMap<QString, QStringList> expectedAfter = {};
    // Change::DateOfLast: the day the last row's QSO moves to.
    const char* date = nullptr;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

using Ids = FixtureBuilder::Ids;
constexpr qint64 County = Ids::VaFairfax;
constexpr qint64 Mine = Ids::VaArlington;

QVariant stored(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

// A book row as the snapshot writes it.
QString bookRow(std::initializer_list<qint64> cells)
{
    QStringList texts;
    for (qint64 cell : cells)
        texts << QString::number(cell);
    return texts.join(QLatin1Char('|'));
}

} // namespace

class StoredValuesBooksTest : public RunsFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        RunsFixture::SetUp();
        session().setUserCall(QStringLiteral("K1ABC"));
        SqliteDatabase& common = session().commonDb();
        common.exec(QStringLiteral("INSERT OR IGNORE INTO [Award Names] ([Award ID], [Award Name]) VALUES (301, 'USA - No Star'), (302, 'USA - No Star II'), "
                                   "(2001, 'Ran All USA I'), (2002, 'Ran All USA II')"));
        // The user holds Master Platinum, so his transmitted counties count in the MD book.
        FixtureBuilder::addAward(common, Ids::AliceCallId, 53, QDate(2012, 1, 1), QStringLiteral("K1ABC"));
        LoadNthTimeWindows(session());
        // Fairfax is one of the counties named for a Native American nation.
        common.exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID]) VALUES (?)"), {County});
        const char* bands[] = {"20", "40", "15", "10", "80"};
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    }

    void listOnly(const QStringList& books)
    {
        db().exec(QStringLiteral("DELETE FROM [Book List]"));
        int sort = 1;
        for (const QString& name : books) {
            const BookCatalogue::Book* b = BookCatalogue::find(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            CreateBookTableOfShape(db(), b->table, b->shape);
            db().exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(b->table)));
            AddBookListRow(db(), b->name, sort++);
        }
        AwardBookState::of(session()).setUserBooks(nullptr);
    }

    QList<qint64> store(const QList<Row>& rows)
    {
        QList<qint64> ids;
        for (const Row& r : rows) {
            db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Frequency], [Mode], "
                                     "[Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                     "VALUES ((SELECT ifnull(max([QSO ID]), 0) + 1 FROM [QSO - Master]), ?, ?, ?, ?, ?, ?, '14.2500', ?, NULL, ?, '59', '59', ?, ?)"),
                      {QString::fromUtf8(r.call), r.callId, r.county, r.myCounty, QString::fromUtf8(r.date), QString::fromUtf8(r.time), stored(r.mode),
                       stored(r.band), stored(r.operationHis), stored(r.operationMine)});
            ids << db().scalar(QStringLiteral("SELECT max([QSO ID]) FROM [QSO - Master]")).toLongLong();
        }
        return ids;
    }

    // The QSO IDs in the order of day, time of day and QSO ID, the order the books take QSOs in
    // however the stored texts sort ("9:05:00" before "10:00:00", a date's time part ignored).
    QList<qint64> inDayAndTimeOrder()
    {
        QList<qint64> ids;
        SqliteStatement st = db().prepare(QStringLiteral("SELECT q.[QSO ID] FROM [QSO - Master] AS q ORDER BY ") + clsQSO::PostingOrderSql());
        while (st.step())
            ids << st.value(0).toLongLong();
        return ids;
    }

    // Each QSO posted in date order, as the entry screens post a stored QSO.
    void postInDateOrder()
    {
        for (qint64 id : inDayAndTimeOrder()) {
            clsQSO q;
            q.ReadStored(session(), id);
            clsBook::of(session()).PostAll(q, false);
        }
    }

    // The same QSOs posted as one run in one transaction, as an import posts them.
    void postAsRun()
    {
        Transaction tx(db());
        {
            clsBook& books = clsBook::of(session());
            const clsBook::PostingRun run(books);
            for (qint64 id : inDayAndTimeOrder()) {
                clsQSO q;
                q.ReadStored(session(), id);
                books.PostADIF(q);
            }
        }
        tx.commit();
    }

    void emptyBooks(const QStringList& books)
    {
        for (const QString& name : books)
            db().exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(BookCatalogue::find(name)->table)));
    }

    // The listed books' rows, each as its cells joined by "|", sorted.
    QMap<QString, QStringList> snapshot(const QStringList& books)
    {
        QMap<QString, QStringList> out;
        for (const QString& name : books) {
            const BookCatalogue::Book* b = BookCatalogue::find(name);
            SqliteStatement st = db().prepare(QStringLiteral("SELECT * FROM %1").arg(SchemaNames::QuoteTableName(b->table)));
            QStringList rows;
            while (st.step()) {
                QStringList cells;
                for (int i = 0; i < st.columnCount(); ++i)
                    cells << st.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
            rows.sort();
            out.insert(name, rows);
        }
        return out;
    }

    // Each book alike in the two, a difference named by its book.
    static void expectSame(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b, const char* what)
    {
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            EXPECT_EQ(it.value(), b.value(it.key())) << what << ", book \"" << it.key().toStdString() << "\"";
    }

    // A deleted QSO is in no book table the log has, listed or not (a book's posting can write
    // the table of a book the list leaves out).
    void expectNowhere(qint64 qsoId)
    {
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (!db().tableExists(b.table))
                continue;
            QStringList columns;
            if (b.kind == BookCatalogue::Kind::MultiSlot) {
                for (int n = 1; n <= b.slotCount; ++n)
                    columns << SchemaNames::QuoteColumnName(b.slotColumn(n));
            } else {
                columns << QStringLiteral("[QSO ID]");
            }
            for (const QString& column : columns) {
                EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE abs(%2) = ?").arg(SchemaNames::QuoteTableName(b.table), column), {qsoId}).toLongLong(), 0)
                    << "the deleted QSO is still in \"" << b.table.toStdString() << "\"";
            }
        }
    }

    QMap<QString, QStringList> recalculated(const QStringList& books)
    {
        BookRebuild rebuild(session());
        for (const QString& name : books)
            EXPECT_TRUE(rebuild.RecreateBook(name)) << name.toStdString();
        return snapshot(books);
    }

    // The books made by one Recalculate run over them all, which reads the log once for every book.
    QMap<QString, QStringList> recalculatedInRun(const QStringList& books)
    {
        QList<BookRebuild::RecalculationRow> rows;
        for (const QString& name : books)
            rows << BookRebuild::RecalculationRow::of(name, QStringLiteral("All"), QStringLiteral("All"));
        BookRebuild rebuild(session());
        EXPECT_EQ(rebuild.RecreateBookAll(rows), BookRebuild::Outcome::Rebuilt);
        return snapshot(books);
    }
};

TEST_P(StoredValuesBooksTest, PostingEditsAndRecalculateGiveTheSameBooks)
{
    const Case& c = GetParam();
    db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    listOnly(c.books);
    const QList<qint64> ids = store(c.rows);

    postInDateOrder();
    const auto posted = snapshot(c.books);
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
        EXPECT_EQ(posted.value(it.key()), it.value()) << "posted, book \"" << it.key().toStdString() << "\"";
    expectSame(posted, recalculated(c.books), "posting against Recalculate");
    expectSame(posted, recalculatedInRun(c.books), "posting against Recalculate of every book in one run");
    emptyBooks(c.books);
    postAsRun();
    expectSame(posted, snapshot(c.books), "posting against a posting run");

    if (c.change == Change::None)
        return;
    LogQsoEditor editor(session());
    if (c.change == Change::TimeOfFirst) {
        LogQsoEdit edit;
        edit.time = QStringLiteral("09:07");
        ASSERT_TRUE(editor.ChangeQSOs({ids.first()}, edit).ok());
    } else if (c.change == Change::BandOfLast) {
        LogQsoEdit edit;
        edit.band = QStringLiteral("20");
        edit.frequency = QStringLiteral("14.2500");
        ASSERT_TRUE(editor.ChangeQSOs({ids.last()}, edit).ok());
    } else if (c.change == Change::DateOfLast) {
        LogQsoEdit edit;
        edit.date = QDate::fromString(QLatin1String(c.date), Qt::ISODate);
        ASSERT_TRUE(editor.ChangeQSOs({ids.last()}, edit).ok());
    } else if (c.change == Change::BandOfFirst) {
        LogQsoEdit edit;
        edit.band = QStringLiteral("40");
        edit.frequency = QStringLiteral("7.2000");
        ASSERT_TRUE(editor.ChangeQSOs({ids.first()}, edit).ok());
    } else {
        if (c.change == Change::DeleteFirstMovedUnposted)
            db().exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = ? WHERE [QSO ID] = ?"), {Ids::MdMontgomery, ids.first()});
        ASSERT_TRUE(editor.DeleteQSOs({ids.first()}).ok());
        expectNowhere(ids.first());
    }
    const auto edited = snapshot(c.books);
    for (auto it = c.expectedAfter.cbegin(); it != c.expectedAfter.cend(); ++it)
        EXPECT_EQ(edited.value(it.key()), it.value()) << "after the change, book \"" << it.key().toStdString() << "\"";
    expectSame(edited, recalculated(c.books), "the change against Recalculate");
    expectSame(edited, recalculatedInRun(c.books), "the change against Recalculate of every book in one run");
    // A band change here earns what posting did not, or gives up what it did.
    if (c.change == Change::BandOfLast || c.change == Change::BandOfFirst)
        EXPECT_NE(edited, posted);
}

// Bob (W2DEF) holds BINGO and 5 Star, Carol (N3GHI) is a YL with stars, Dave (KD4XYZ) holds nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValuesBooksTest,
    ::testing::Values(
        // Modes as the KwikLog conversion keeps them: "PSK31" and "PSK63" are two modes and no
        // Data mode of the list, a Null mode is none.
        Case{"KwikLogModesAfterAnEdit",
             {QStringLiteral("USA - Digital"), QStringLiteral("5 Mode")},
             {{"2020-05-01", "10:00:00", "20", "PSK31", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "11:00:00", "20", "PSK63", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "12:00:00", "20", nullptr, "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::TimeOfFirst},
        Case{"KwikLogModesAfterADelete",
             {QStringLiteral("USA - Digital"), QStringLiteral("5 Mode")},
             {{"2020-05-01", "08:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "PSK31", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "11:00:00", "20", "PSK63", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "12:00:00", "20", nullptr, "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirst},
        // A Data mode with blanks around it is the Data mode.
        // The held CW slot goes: the first QSO of a mode the full row had turned down takes a
        // slot, not the next CW QSO.
        Case{"FiveModeFreedSlotGoesToAModeTurnedDown",
             {QStringLiteral("5 Mode")},
             {{"2020-05-03", "10:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "10:00:00", "20", "FM", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-04", "10:00:00", "20", "RTTY", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-05", "10:00:00", "20", "PSK31", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-06", "10:00:00", "20", "FT8", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-07", "10:00:00", "20", "cw ", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-08", "10:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirst},
        // The freed slots of a full row go to the first QSOs of modes it does not hold, however
        // far on: "ss" and "s" are held by SSB's slot and turned down, a date with a time part is
        // its day, and the AM QSO a year on takes the last slot before a later CW QSO can.
        Case{"FiveModeFreedSlotsTakenMonthsOn",
             {QStringLiteral("5 Mode")},
             {{"2020-05-02", "10:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-03", "10:00:00", "20", "FM", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-04", "10:00:00", "20", "RTTY", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-05", "10:00:00", "20", "PSK31", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-06", "10:00:00", "20", "ss", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-09 23:00:00", "10:00:00", "20", "s", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2021-06-01 00:00:00", "08:00:00", "20", "AM", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2022-01-01", "10:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirst,
             {{QStringLiteral("5 Mode"), {bookRow({County, 2, 1, 3, 4, 5})}}},
             {{QStringLiteral("5 Mode"), {bookRow({County, 2, 3, 4, 5, 8})}}}},
        // My county's row is not full: the CW slot freed goes to the next mobile CW QSO, years on
        // and past a fixed one; a date of no day ("2020-13-01") comes before every day, so its FM
        // QSO keeps the first slot though its text sorts after the deleted QSO's day.
        Case{"FiveModeMyFreedSlotTakenYearsOn",
             {QStringLiteral("5 Mode")},
             {{"2020-05-02", "10:00:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-13-01", "10:00:00", "20", "FM", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdPrinceGeorges, Mine},
              {"2023-07-01", "10:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2024-07-01", "10:00:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirst},
        // The deleted QSO holds his county's CW slot but none of my county's, where an earlier QSO
        // holds CW: my county's row stands as it is.
        Case{"FiveModeDeletedQsoTurnedDownInMyCounty",
             {QStringLiteral("5 Mode")},
             {{"2020-05-02", "10:00:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine},
              {"2020-05-01", "10:00:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-03", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-04", "10:00:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine}},
             Change::DeleteFirst},
        // The deleted QSO's entries stand in a county it no longer names: each book holding one
        // there gives it up, though the QSO's county and mine reach it no more.
        Case{"EntriesOfAQsoMovedUnpostedGoWithIt",
             {QStringLiteral("5 Mode"), QStringLiteral("5 Band"), QStringLiteral("20 Meters")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "10:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirstMovedUnposted},
        // My county's slots: a QSO reaches them while either side is mobile (a portable or fixed
        // one does not), so the CW slot freed goes to the first mobile CW QSO, past fixed ones.
        Case{"FiveModeMyFreedSlotGoesToTheFirstMobileQso",
             {QStringLiteral("5 Mode")},
             {{"2020-05-02", "10:00:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-03", "10:00:00", "20", "CW", "F", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine},
              {"2020-05-03", "11:00:00", "20", "CW", "P", "P", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine},
              {"2020-05-04", "10:00:00", "20", "cw", "F", "m", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine},
              {"2020-05-05", "10:00:00", "20", "FM", " M", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdPrinceGeorges, Mine},
              {"2020-05-06", "10:00:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdPrinceGeorges, Mine}},
             Change::DeleteFirst},
        Case{"PaddedDataMode",
             {QStringLiteral("USA - Digital")},
             {{"2020-05-01", "10:00:00", "20", " PSK ", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::None},
        // USA - No Star counts its first day, and a station's operation M or P only.
        Case{"NoStarFirstDay",
             {QStringLiteral("USA - No Star")},
             {{"2010-01-01", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::None},
        Case{"NoStarBlankOrNullOperation",
             {QStringLiteral("USA - No Star")},
             {{"2011-03-01", "10:00:00", "20", "SSB", "", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2011-03-02", "10:00:00", "20", "SSB", nullptr, "F", Ids::DaveCallId, "KD4XYZ", Ids::VaArlington, Mine},
              {"2011-03-03", "10:00:00", "20", "SSB", " p", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine}},
             Change::None},
        // YL/OM pairs a YL and an OM of one county, day, band and mode: Null modes are one mode,
        // letters fold in ASCII alone (a long s is no s).
        Case{"YlomNullMode",
             {QStringLiteral("YL/OM")},
             {{"2020-05-01", "10:00:00", "20", nullptr, "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:05:00", "20", nullptr, "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::None},
        Case{"YlomPaddedBandAndLongS",
             {QStringLiteral("YL/OM")},
             {{"2020-05-01", "10:00:00", " 20", "ssb", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:05:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "10:00:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", Ids::VaArlington, Mine},
              {"2020-05-02", "10:05:00", "20", "\xC5\xBF\xC5\xBF" "b", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::VaArlington, Mine}},
             Change::None},
        // The last County ID of the range pairs as any county does.
        Case{"YlomAtTheLastCountyId",
             {QStringLiteral("YL/OM")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", 4000, Mine},
              {"2020-05-01", "10:05:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", 4000, Mine}},
             Change::None,
             {{QStringLiteral("YL/OM"), {bookRow({4000, 1, 2})}}}},
        // A loose time ("9:5") that every rule reads as 09:05: the band change makes the last QSO
        // the YL's OM five minutes on.
        Case{"YlomLooseTimeAfterABandChange",
             {QStringLiteral("YL/OM")},
             {{"2020-05-01", "9:5", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:30:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "09:10:00", "40", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfLast},
        // Times stored in other shapes than "HH:MM:SS" are minutes for the pair rule all the same:
        // "905" and " 9:12" pair (7 minutes), "2350" and "23:59:59" pair (9 minutes); "9:05 a" and
        // "0000009:15" are no time of day and "0930" is 9:30, so the band change pairs Dave at
        // 09:34 with it.
        Case{"YlomTimeShapesAfterABandChange",
             {QStringLiteral("YL/OM")},
             {{"2020-05-01", "905", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", " 9:12", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "2350", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", Ids::VaArlington, Mine},
              {"2020-05-02", "23:59:59", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::VaArlington, Mine},
              {"2020-05-03", "9:05 a", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", Ids::MdMontgomery, Mine},
              {"2020-05-03", "0000009:15", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", Ids::MdMontgomery, Mine},
              {"2020-05-03", "0930", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", Ids::MdMontgomery, Mine},
              {"2020-05-03", "09:34", "40", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine}},
             Change::BandOfLast},
        // A band change moves the credits of the books of both bands and the preference-band
        // slots of 5 Band: the earliest QSO, on 40 m, goes to 20 m, and takes the 20 m credits
        // from the QSO that held them, while the 40 m ones pass to the later 40 m QSO.
        Case{"FiveBandSlotsMoveAfterABandChange",
             {QStringLiteral("5 Band"), QStringLiteral("20 Meters"), QStringLiteral("40 Meters"), QStringLiteral("80 Meters")},
             {{"2020-05-03", "10:00:00", "20", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-04", "10:00:00", "40", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-05", "10:00:00", "80", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "40", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfLast},
        // The county's YL/OM pair is of a later day; the band change makes a pair of an earlier
        // day, which the county keeps instead.
        Case{"YlomEarlierDayPairAfterABandChange",
             {QStringLiteral("YL/OM"), QStringLiteral("5 Band"), QStringLiteral("20 Meters"), QStringLiteral("40 Meters")},
             {{"2020-05-02", "10:00:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-02", "10:05:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:05:00", "40", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfLast,
             {{QStringLiteral("YL/OM"), {bookRow({County, 1, 2})}}}},
        // ... and where the changed QSO of the earlier day pairs with none, the later day's pair
        // stays the county's.
        Case{"YlomLaterDayPairStaysAfterABandChange",
             {QStringLiteral("YL/OM"), QStringLiteral("5 Band"), QStringLiteral("20 Meters"), QStringLiteral("40 Meters")},
             {{"2020-05-02", "10:00:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-02", "10:05:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:30:00", "40", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfLast,
             {{QStringLiteral("YL/OM"), {bookRow({County, 1, 2})}}}},
        // A day's QSOs are those whose stored date begins with it ("2020-05-01 00:00:00",
        // "2020-05-01T10:05:00"); "2020/05/01" is no day and pairs with none: the band change
        // pairs the first QSO with the last.
        Case{"YlomDatesWithATimePartAfterABandChange",
             {QStringLiteral("YL/OM")},
             {{"2020-05-01 00:00:00", "10:00:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020/05/01", "10:02:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-04-30", "10:03:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01T10:05:00", "10:05:00", "40", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfLast,
             {},
             {{QStringLiteral("YL/OM"), {bookRow({County, 1, 4})}}}},
        // The band change gives up the 40 m credits of the day's first QSO: they pass to the
        // next 40 m QSO of the county, later the same day (its date stored without a time, a text
        // that sorts before the changed QSO's), not to the one of the day after.
        Case{"BandCreditsPassOnTheSameDayAfterABandChange",
             {QStringLiteral("5 Band"), QStringLiteral("40 Meters")},
             {{"2020-05-01", "10:00:00", "40", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "08:00:00", "40", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01 09:00:00", "09:00:00", "40", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfLast},
        // Transmitted counties: a Null band is one band, so a county keeps three stations on it.
        Case{"XmittedNullBand",
             {QStringLiteral("Xmitted Counties"), QStringLiteral("Xmitted Counties - MD")},
             {{"2020-05-01", "10:00:00", nullptr, "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:01:00", nullptr, "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
              {"2020-05-01", "10:02:00", nullptr, "SSB", "F", "M", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:03:00", nullptr, "SSB", "F", "M", 0, "K9ZZZ", County, Mine},
              {"2020-05-01", "10:04:00", " 20", "ssb", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:05:00", "20 ", "SSB ", "F", "M", Ids::DaveCallId, " kd4xyz", County, Mine}},
             Change::TimeOfFirst},
        // A one-digit hour is a time of day: "9:05:00" comes before "10:00:00" though its text
        // sorts after it, for the day's first transmitted county and the first of a county.
        Case{"XmittedOneDigitHour",
             {QStringLiteral("Xmitted Counties"), QStringLiteral("Xmitted Counties - MG"), QStringLiteral("Xmitted Counties - MD")},
             {{"2020-04-30", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "9:05:00", "20", "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine}},
             Change::TimeOfFirst},
        // A QSO whose time cannot be read counts from the start of its day, also for the QSOs
        // posted again after an edit of an earlier one.
        Case{"XmittedUnreadableTime",
             {QStringLiteral("Xmitted Counties"), QStringLiteral("Xmitted Counties - MG")},
             {{"2020-04-30", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "00:00:00", "20", "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
              {"2020-05-02", "noon", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-03", "", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::TimeOfFirst},
        // Times as other loggers write them ("0905", "0908") are hours and minutes: the YL/OM
        // pair of 20 m at 09:05 comes before the pair of 40 m at 10:00 and is the county's.
        Case{"YlomFourDigitTimes",
             {QStringLiteral("YL/OM")},
             {{"2020-05-01", "10:00:00", "40", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:05:00", "40", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "0905", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "0908", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirst,
             {{QStringLiteral("YL/OM"), {bookRow({County, 3, 4})}}}},
        // A DX QSO made mobile from no county of mine enters no transmitted county.
        Case{"XmittedDxWithoutMyCounty",
             {QStringLiteral("Xmitted Counties")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", 9999, 0},
              {"2020-05-01", "10:05:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", 0, 4001}},
             Change::None}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The books that take a county's first QSO, or its QSOs in the order they were made: the stored
// dates and times of older logs sort one way as texts and another as days and times of day.
const QStringList FirstQsoBooks{QStringLiteral("5 Band"), QStringLiteral("5 Mode"), QStringLiteral("YL/OM"), QStringLiteral("Native American Counties"),
                                QStringLiteral("20 Meters"), QStringLiteral("Mobile To Mobile"), QStringLiteral("USA-PA - K"), QStringLiteral("USA - No Star")};

INSTANTIATE_TEST_SUITE_P(
    Times, StoredValuesBooksTest,
    ::testing::Values(
        // "9:05:00" comes before "10:00:00" on one day, though it sorts after it as text; the
        // YL/OM pair of 20 m is made first, at 10:00.
        Case{"OneDigitHourBeforeTen",
             FirstQsoBooks,
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "9:05:00", "20", "CW", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "9:58:00", "20", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:00:00", "40", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-01", "10:03:00", "40", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::TimeOfFirst},
        Case{"OneDigitHourAfterADelete",
             FirstQsoBooks,
             {{"2020-05-01", "8:00:00", "20", "RTTY", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "9:05:00", "20", "CW", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirst},
        // A time no day reads counts from the start of its day, after the QSOs before it in the log.
        Case{"EmptyAndNullTimes",
             FirstQsoBooks,
             {{"2020-05-01", "00:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "", "20", "CW", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", nullptr, "20", "RTTY", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::TimeOfFirst},
        Case{"LooseTimes",
             FirstQsoBooks,
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "9:5", "20", "CW", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "0905", "20", "RTTY", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::DeleteFirst},
        // "0905" is 09:05, the day's first QSO, not noon.
        Case{"FourDigitTime",
             FirstQsoBooks,
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "0905", "20", "CW", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "1130", "20", "RTTY", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::TimeOfFirst,
             {{QStringLiteral("Mobile To Mobile"), {bookRow({County, 2})}}}},
        // A date with a time part or blanks after it is its day: the time column orders the day.
        Case{"DatesWithATimePart",
             FirstQsoBooks,
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01 12:00:00", "08:00:00", "20", "CW", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01T00:00:00", "09:00:00", "20", "RTTY", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01 ", "09:30:00", "20", "FM", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::TimeOfFirst}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every book of the catalogue.
QStringList everyBook()
{
    QStringList names;
    for (const BookCatalogue::Book& b : BookCatalogue::all())
        names << b.name;
    return names;
}

// A date stored with other separators than "YYYY-MM-DD" ("2010/01/02", "2010.01.02") stands for
// no day: its QSO is in no award's window and comes before every day, posted on its own or in a
// run, after an edit or a delete of it or of a QSO before it, and in Recalculate.
const QList<Row> OtherSeparators{
    {"2010/01/02", "09:00:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine},
    {"2010.01.02", "09:05:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
    {"2010-01-01", "10:00:00", "40", "CW", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
    {"2010-01-03", "10:00:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", Ids::MdMontgomery, Mine},
    {"2010-01-03", "10:04:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine},
    {"2010/01/04", "10:00:00", "20", "SSB", "M", "M", Ids::BobCallId, "W2DEF", Ids::VaArlington, Ids::MdMontgomery}};

INSTANTIATE_TEST_SUITE_P(
    Dates, StoredValuesBooksTest,
    ::testing::Values(Case{"OtherSeparatorsAfterAnEdit", everyBook(), OtherSeparators, Change::TimeOfFirst},
                      Case{"OtherSeparatorsAfterADelete", everyBook(), OtherSeparators, Change::DeleteFirst},
                      Case{"OtherSeparatorsAfterADeleteBeforeThem",
                           everyBook(),
                           {{"2009-12-31", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
                            {"2010.01.02", "09:05:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
                            {"2010/01/03", "09:05:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine},
                            {"2010-01-04", "09:05:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine}},
                           Change::DeleteFirst},
                      // Two QSOs made from my county on one band and mode, their dates written
                      // alike and standing for no day: posting finds no entry of their day for
                      // either and enters both, and so does Recalculate.
                      Case{"TheSameDateWithoutADayTwiceFromMyCounty",
                           {QStringLiteral("Xmitted Counties"), QStringLiteral("Xmitted Counties - MG")},
                           {{"2010/01/02", "09:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
                            {"2010/01/02", "09:05:00", "20", "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
                            {"2010-01-02", "10:00:00", "20", "SSB", "F", "M", Ids::CarolCallId, "N3GHI", County, Mine}},
                           Change::DeleteFirst,
                           {{QStringLiteral("Xmitted Counties"), {bookRow({Mine, 1}), bookRow({Mine, 2}), bookRow({Mine, 3})}}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Ran All USA counts the counties I ran mobile, whatever county the station I worked was in:
// his county unknown (9999) or DX (0) still credits mine.
INSTANTIATE_TEST_SUITE_P(
    RanAllUsa, StoredValuesBooksTest,
    ::testing::Values(Case{"RanAllUsaWithHisCountyUnknown",
                           {QStringLiteral("Ran All USA I"), QStringLiteral("Xmitted Counties")},
                           {{"2020-05-01", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", Ids::NoCounty, Mine},
                            {"2020-05-01", "10:05:00", "20", "SSB", "F", "M", 0, "K9ZZZ", Ids::NoCounty, Mine},
                            {"2020-05-02", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", Ids::DxCounty, Ids::MdMontgomery}},
                           Change::DeleteFirst,
                           {{QStringLiteral("Ran All USA I"), {bookRow({Ids::MdMontgomery, 3}), bookRow({Mine, 1})}}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The transmitted-county books keep my county's rows band by band (and mode, and day): the
// day's first 40 m QSO moved to 20 m earns that band's row and hands its 40 m row to the next
// one, while the rows of the other bands and of my other county stand as posting made them.
INSTANTIATE_TEST_SUITE_P(
    Transmitted, StoredValuesBooksTest,
    ::testing::Values(Case{"TransmittedBandsAfterABandChange",
                           {QStringLiteral("Xmitted Counties"), QStringLiteral("Xmitted Counties - MG"), QStringLiteral("Xmitted Counties - MP"),
                            QStringLiteral("Xmitted Counties - MD"), QStringLiteral("Xmitted Counties - DD"), QStringLiteral("20 Meters"),
                            QStringLiteral("40 Meters")},
                           {{"2020-05-01", "10:00:00", "40", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
                            {"2020-05-01", "10:05:00", "15", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine},
                            {"2020-05-01", "10:10:00", "20", "CW", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
                            {"2020-05-01", "11:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Ids::MdMontgomery},
                            {"2020-05-01", "09:50:00", "40", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine}},
                           Change::BandOfLast}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A QSO that leaves a band gives up its entries there to the next QSO of the county that the
// book takes, however the later QSOs wrote their band: blanks around it, the 70 cm band in any
// of its spellings, Null; a QSO from the county while I was not mobile earns nothing there and
// does not end the search; the transmitted counties' rows of the bands it leaves and enters
// pass on within their day.
INSTANTIATE_TEST_SUITE_P(
    BandChanges, StoredValuesBooksTest,
    ::testing::Values(
        Case{"BandBookPassesToAPaddedBand",
             {QStringLiteral("20 Meters"), QStringLiteral("40 Meters")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "10:00:00", "40", "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
              {"2020-05-03", "10:00:00", nullptr, "SSB", "F", "M", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-03", "12:00:00", "20", "SSB", "F", "F", Ids::BobCallId, "W2DEF", Ids::MdMontgomery, County},
              {"2020-05-04", "10:00:00", "15", "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
              {"2020-05-05", "10:00:00", " 20", "SSB", "F", "F", Ids::DaveCallId, "KD4XYZ", County, Ids::MdPrinceGeorges},
              {"2020-05-06", "10:00:00", "20 ", "CW", "F", "F", Ids::CarolCallId, "N3GHI", County, Ids::MdPrinceGeorges}},
             Change::BandOfFirst},
        Case{"SeventyCentimetreBookPassesToAnotherSpelling",
             {QStringLiteral(" 70 CM"), QStringLiteral("40 Meters")},
             {{"2020-05-01", "10:00:00", "70CM", "FM", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "10:00:00", "2", "FM", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
              {"2020-05-03", "10:00:00", "70cm", "FM", "F", "M", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-04", "10:00:00", " 70 CM", "FM", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfFirst},
        Case{"TransmittedRowsPassToAPaddedBand",
             {QStringLiteral("Xmitted Counties"), QStringLiteral("Xmitted Counties - MD"), QStringLiteral("Xmitted Counties - DD")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-01", "10:05:00", " 20 ", "SSB", "F", "M", Ids::BobCallId, "W2DEF", Ids::MdMontgomery, Mine},
              {"2020-05-01", "10:10:00", "40", "SSB", "F", "M", Ids::CarolCallId, "N3GHI", Ids::VaArlington, Mine},
              {"2020-05-01", "10:15:00", "20", "CW", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::BandOfFirst}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The USA-PA books take part in one another's A arbitration: a call with an X goes to the A book
// whichever prefix book it was offered to, and an A entry can move to the book of its prefix.
INSTANTIATE_TEST_SUITE_P(
    UsaPa, StoredValuesBooksTest,
    ::testing::Values(
        // The K book alone listed: the X call's QSO goes to the A book; once it is deleted the
        // next X call takes its place there, not in K.
        Case{"UsaPaKAloneAfterADelete",
             {QStringLiteral("USA-PA - K")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "10:00:00", "20", "SSB", "M", "F", 0, "KX9ZZ", County, Mine},
              {"2020-05-03", "10:00:00", "20", "SSB", "M", "F", 0, "K9ZZZ", County, Mine}},
             Change::DeleteFirst},
        // An A call before the X call: the K book alone listed never offers it to the A book.
        Case{"UsaPaKAloneBesideAnACall",
             {QStringLiteral("USA-PA - K")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "F", 0, "AA1AA", County, Mine},
              {"2020-05-02", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine}},
             Change::TimeOfFirst},
        Case{"UsaPaAllAfterADelete",
             {QStringLiteral("USA-PA - A"), QStringLiteral("USA-PA - K"), QStringLiteral("USA-PA - N"), QStringLiteral("USA-PA - W"),
              QStringLiteral("USA-PA")},
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "F", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-02", "10:00:00", "20", "SSB", "M", "F", 0, "KX9ZZ", County, Mine},
              {"2020-05-03", "10:00:00", "20", "SSB", "M", "F", 0, "AA1AA", County, Mine},
              {"2020-05-04", "10:00:00", "20", "SSB", "M", "F", 0, "K9ZZZ", County, Mine}},
             Change::DeleteFirst}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The USA-PA books, the A arbitration among them, and the transmitted counties' books, whose later
// QSOs can move or replace an earlier entry.
const QStringList MovingEntryBooks{QStringLiteral("USA-PA - A"),
                                   QStringLiteral("USA-PA - K"),
                                   QStringLiteral("USA-PA - N"),
                                   QStringLiteral("USA-PA - W"),
                                   QStringLiteral("USA-PA"),
                                   QStringLiteral("Xmitted Counties"),
                                   QStringLiteral("Xmitted Counties - MG"),
                                   QStringLiteral("Xmitted Counties - MP"),
                                   QStringLiteral("Xmitted Counties - MD")};

// A QSO whose date moves comes to the books in its new place: before or after the QSOs of its
// county that hold entries, across the first day of self credit, a station's star or an award of
// the user; what was posted before the earlier of its two days stands, and the rest is as posting
// the log in its new order gives it.
INSTANTIATE_TEST_SUITE_P(
    DateChanges, StoredValuesBooksTest,
    ::testing::Values(
        // The X call that held nothing comes first: it takes the A book, and the K book goes to
        // the X call it had moved there before, not to the plain K call.
        Case{"UsaPaQsoMovedBeforeTheEntries",
             MovingEntryBooks,
             {{"2020-05-02", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-03", "10:00:00", "20", "SSB", "M", "F", 0, "K9ZZZ", County, Mine},
              {"2020-05-04", "10:00:00", "20", "SSB", "M", "M", 0, "AA1AA", County, Mine},
              {"2020-05-06", "10:00:00", "40", "SSB", "M", "F", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2020-05-08", "10:00:00", "20", "SSB", "M", "M", 0, "KX9ZZ", County, Mine}},
             Change::DateOfLast,
             {},
             {},
             "2020-05-01"},
        // Moved after the QSOs holding entries, before others that hold none.
        Case{"UsaPaQsoMovedBetweenTheEntriesAndTheLaterQsos",
             MovingEntryBooks,
             {{"2020-05-01", "10:00:00", "20", "SSB", "M", "M", 0, "AA1AA", County, Mine},
              {"2020-05-02", "10:00:00", "20", "SSB", "M", "M", 0, "K9ZZZ", County, Mine},
              {"2020-05-06", "10:00:00", "20", "SSB", "M", "M", 0, "KX9ZZ", County, Mine},
              {"2020-05-07", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2020-05-09", "10:00:00", "20", "SSB", "M", "M", 0, "N9ZZZ", County, Mine}},
             Change::DateOfLast,
             {},
             {},
             "2020-05-03"},
        // My county counts in the book of my own call's prefix from the first day of self credit
        // on: a mobile QSO moved past that day earns it.
        Case{"UsaPaSelfCreditOnceMovedPastItsFirstDay",
             MovingEntryBooks,
             {{"2017-02-10", "10:00:00", "20", "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
              {"2017-02-12", "10:00:00", "20", "SSB", "F", "M", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2017-02-14", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine}},
             Change::DateOfLast,
             {},
             {},
             "2017-02-17"},
        // ... and moved back before it, gives it up to the next mobile QSO from my county.
        Case{"UsaPaSelfCreditPassesOnWhenMovedBeforeItsFirstDay",
             MovingEntryBooks,
             {{"2017-02-10", "10:00:00", "20", "SSB", "F", "M", Ids::BobCallId, "W2DEF", County, Mine},
              {"2017-03-01", "10:00:00", "20", "SSB", "F", "M", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2017-02-20", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", Ids::MdMontgomery, Mine}},
             Change::DateOfLast,
             {},
             {},
             "2017-02-14"},
        // N3GHI holds her second star from July 2011, the user his first award from June 2010:
        // her QSO moved back before both, and her first QSO moved on past both.
        Case{"EveryBookAfterAQsoMovedBackAcrossAStarAndAnAward",
             everyBook(),
             {{"2010-07-01", "10:00:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2011-08-01", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2011-09-01", "10:00:00", "20", "CW", "M", "F", Ids::BobCallId, "W2DEF", County, Mine},
              {"2011-10-01", "10:00:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine}},
             Change::DateOfLast,
             {},
             {},
             "2010-05-01"},
        Case{"EveryBookAfterAQsoMovedOnAcrossAStarAndAnAward",
             everyBook(),
             {{"2010-07-01", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
              {"2011-08-01", "10:00:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine},
              {"2011-09-01", "10:00:00", "20", "CW", "M", "F", Ids::BobCallId, "W2DEF", County, Mine},
              {"2010-05-01", "10:00:00", "20", "SSB", "M", "M", Ids::CarolCallId, "N3GHI", County, Mine}},
             Change::DateOfLast,
             {},
             {},
             "2011-08-15"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// QSOs of one day and time are taken by QSO ID, wherever the table keeps them: here in the
// reverse order, one of them at a row number far beyond the others (a log whose rows were
// copied from elsewhere); another county's QSO of the day before comes before them all.
TEST_F(StoredValuesBooksTest, OneMomentIsTakenByQsoIdWhereverTheTableKeepsIt)
{
    db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    listOnly(FirstQsoBooks);
    struct Stored
    {
        qint64 rowid;
        qint64 qsoId;
        qint64 county;
        const char* date;
        const char* mode;
    };
    const Stored rows[] = {{3, 30, County, "2020-05-01", "SSB"},
                           {5000000000, 20, County, "2020-05-01", "CW"},
                           {7, 10, County, "2020-05-01", "RTTY"},
                           {9, 40, Ids::MdMontgomery, "2020-05-01", "FM"},
                           {4, 50, Ids::MdMontgomery, "2020-04-30", "SSB"}};
    for (const Stored& r : rows) {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] (rowid, [QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Frequency], "
                                 "[Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                 "VALUES (?, ?, 'KD4XYZ', ?, ?, ?, ?, '10:00:00', '14.2500', ?, '20', '59', '59', 'M', 'F')"),
                  {r.rowid, r.qsoId, Ids::DaveCallId, r.county, Mine, QString::fromLatin1(r.date), QString::fromLatin1(r.mode)});
    }
    postInDateOrder();
    const auto posted = snapshot(FirstQsoBooks);
    EXPECT_EQ(posted.value(QStringLiteral("20 Meters")), (QStringList{QStringLiteral("%1|50").arg(Ids::MdMontgomery), QStringLiteral("%1|10").arg(County)}));
    expectSame(posted, recalculated(FirstQsoBooks), "posting against Recalculate");
    expectSame(posted, recalculatedInRun(FirstQsoBooks), "posting against Recalculate of every book in one run");
}

// A book the user keeps to one band takes a DX or no-county QSO from my county all the same, as
// posting gives it; a band change that moves the book's rows of my county keeps those QSOs there.
TEST_F(StoredValuesBooksTest, AFilteredBookKeepsTheDxQsosOfMyCountyAfterABandChange)
{
    const QStringList books{QStringLiteral("Xmitted Counties"), QStringLiteral("Master Gold")};
    db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    listOnly(books);
    for (const QString& book : books)
        session().userSettings().SaveBookFilter(session().currentCall(), book, clsSettings::FilterKind::Band, QStringLiteral("20"));
    AwardBookState::of(session()).filter().LoadFilters(session());
    const QList<qint64> ids = store({{"2020-05-01", "10:00:00", "20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
                                     {"2020-05-01", "10:05:00", "40", "SSB", "F", "M", Ids::BobCallId, "W2DEF", Ids::DxCounty, Mine},
                                     {"2020-05-01", "10:10:00", "40", "SSB", "F", "M", Ids::CarolCallId, "N3GHI", Ids::NoCounty, Mine},
                                     {"2020-05-01", "10:15:00", " 20", "SSB", "F", "M", Ids::DaveCallId, "KD4XYZ", County, Mine}});
    postInDateOrder();
    const auto posted = snapshot(books);
    EXPECT_TRUE(posted.value(QStringLiteral("Xmitted Counties")).contains(bookRow({Mine, ids.at(1)})));
    expectSame(posted, recalculated(books), "posting against Recalculate");
    emptyBooks(books);
    postAsRun();
    expectSame(posted, snapshot(books), "posting against a posting run");

    LogQsoEdit edit;
    edit.band = QStringLiteral("40");
    edit.frequency = QStringLiteral("7.2000");
    ASSERT_TRUE(LogQsoEditor(session()).ChangeQSOs({ids.first()}, edit).ok());
    const auto edited = snapshot(books);
    EXPECT_NE(edited, posted);
    expectSame(edited, recalculated(books), "the change against Recalculate");
    emptyBooks(books);
    postInDateOrder();
    expectSame(edited, snapshot(books), "the change against posting the changed log");
}

// A QSO whose station has no county of the books (DX, unknown, or a county ID below every county)
// made while I was mobile in my county, beside an ordinary QSO of the book's band and mode: a
// book kept to a band or a mode holds the same rows whether posted QSO by QSO, by an import's
// posting run or by Recalculate.
TEST_F(StoredValuesBooksTest, BooksKeptToABandOrModeTakeNoCountyQsosAlikeOnEveryPath)
{
    using Kind = clsSettings::FilterKind;
    struct NoCountyCase
    {
        const char* name;
        qint64 hisCounty;
        Kind kind;
        const char* filter;
    };
    const NoCountyCase cases[] = {
        {"DX, band 20", Ids::DxCounty, Kind::Band, "20"},
        {"no county, band 20", Ids::NoCounty, Kind::Band, "20"},
        {"county -1, band 20", -1, Kind::Band, "20"},
        {"DX, mode SSB", Ids::DxCounty, Kind::Mode, "SSB"},
        {"no county, phone", Ids::NoCounty, Kind::Mode, "Phone (All)"},
        {"county -1, mode SSB", -1, Kind::Mode, "SSB"},
    };
    const QStringList books{QStringLiteral("Xmitted Counties"), QStringLiteral("Master Gold"), QStringLiteral("Xmitted Counties - MD"),
                            QStringLiteral("Xmitted Counties - DD")};
    for (const NoCountyCase& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        listOnly(books);
        for (const QString& book : books) {
            for (Kind kind : {Kind::Band, Kind::Mode})
                session().userSettings().SaveBookFilter(session().currentCall(), book, kind, kind == c.kind ? QString::fromLatin1(c.filter) : QStringLiteral("All"));
        }
        AwardBookState::of(session()).filter().LoadFilters(session());
        store({{"2020-05-01", "10:00:00", "20", "SSB", "M", "M", Ids::DaveCallId, "KD4XYZ", County, Mine},
               {"2020-05-01", "10:05:00", "40", "CW", "M", "M", Ids::BobCallId, "W2DEF", c.hisCounty, Mine},
               {"2020-05-02", "10:05:00", "40", "CW", "F", "M", Ids::CarolCallId, "N3GHI", c.hisCounty, Ids::MdMontgomery}});
        postInDateOrder();
        const auto posted = snapshot(books);
        expectSame(posted, recalculated(books), "posting against Recalculate");
        emptyBooks(books);
        postAsRun();
        expectSame(posted, snapshot(books), "posting against a posting run");
    }
}

} // namespace stored_values_books_test
