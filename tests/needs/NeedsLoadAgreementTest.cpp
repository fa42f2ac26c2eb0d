// SPDX-License-Identifier: GPL-3.0-or-later
// The needs a load keeps are the rows of each book's needs statement, in its order, with the
// statement's texts: the load reads each book's table once against the county list instead of
// joining them, so every odd row a table can hold is checked against the statement here.
#include "NeedsFixture.h"
#include "needs/NeedKinds.h"
#include "needs/NeedQueries.h"
#include "platform/RecordSet.h"

namespace needs_load_agreement_test {

namespace {

class NeedsLoadAgreementTest : public NeedsTest
{
protected:
    void SetUp() override
    {
        NeedsTest::SetUp();
        // A county whose state [States] does not hold (5 Mode keeps it, the others leave it out).
        common().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (3990, 'ZZ', 'Nowhere')"));
        // Counties that name their state otherwise than [States] does: in lower case (the same
        // state), not at all, and a state [States] holds without a county count.
        common().exec(QStringLiteral("INSERT INTO [States] ([State ID], [State]) VALUES ('QQ', 'Uncounted')"));
        common().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (3991, 'va', 'Lower Case'),"
                                     " (3992, NULL, 'Stateless'), (3993, 'qq', 'Uncounted')"));
        const char* calls[] = {"W2DEF", "N3GHI", "KD4XYZ"};
        const char* modes[] = {"CW", "SSB", "RTTY"};
        for (int n = 0; n < 20; ++n)
            addQso(101 + n, QLatin1String(calls[n % 3]), QLatin1String(modes[n % 3]));
        // The row the user's log keeps under QSO ID 0, which a slot of text is compared with.
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Mode]) VALUES (0, 'K0ZERO', 'FM')"));
        // QSOs found at the row number of their ID, and one whose row number is another's ID;
        // modes that differ only in case.
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] (rowid, [QSO ID], [Call], [Mode]) VALUES (5000, 5000, 'K5ROW', 'FT8'),"
                                  " (5001, 5002, 'K6ODD', 'cw'), (6000, 5001, 'K7FAR', 'Cw')"));

        credit(QStringLiteral(" 20 Meters"), {Ids::AkFirst, Ids::IaOBrien, Ids::VaFairfax});
        insert(QStringLiteral(" 20 Meters"), QStringLiteral("[County ID], [QSO ID]"), {QStringLiteral("'abc', 5")});

        insert(QStringLiteral("YL/OM"), QStringLiteral("[County ID], [QSO ID - 1], [QSO ID - 2]"),
               {QStringLiteral("595, NULL, 102"), QStringLiteral("596, 101, NULL"), QStringLiteral("306, ' ', NULL")});

        insert(QStringLiteral("5 Star"), slotColumns(QStringLiteral("QSO ID - "), 5),
               {QStringLiteral("595, 101, 102, 103, 104, 105"), QStringLiteral("596, 101, NULL, 103, 104, 105"),
                QStringLiteral("306, '  ', 102, 103, 104, 105"), QStringLiteral("1180, 101, 102, 103, 104, NULL")});

        // BINGO - Cinco has no index: a county may stand on two rows, and the first that leaves
        // a slot empty is the one read.
        insert(QStringLiteral("BINGO - Cinco"), slotColumns(QStringLiteral("QSO ID - "), 5),
               {QStringLiteral("595, 101, 102, 103, 104, 105"), QStringLiteral("595, NULL, 102, 103, NULL, 105"),
                QStringLiteral("596, 101, NULL, NULL, NULL, NULL"), QStringLiteral("596, 101, 102, NULL, NULL, NULL"),
                QStringLiteral("1180, 101, 102, 103, 104, 105")});

        insert(QStringLiteral("5 Mode"), slotColumns(QStringLiteral("QSO ID - Mode "), 5),
               {QStringLiteral("595, 101, -102, NULL, NULL, NULL"), QStringLiteral("596, 101, 102, 103, 104, 105"),
                QStringLiteral("306, 999999, 'x', 103, 104, NULL"), QStringLiteral("3990, 104, NULL, NULL, NULL, NULL"),
                QStringLiteral("1180, 103, 101, NULL, NULL, NULL"),
                // Rows of counties the county list does not hold.
                QStringLiteral("4100, NULL, NULL, NULL, NULL, NULL"), QStringLiteral("-7, 101, NULL, NULL, NULL, NULL"),
                QStringLiteral("597, 5001, 5000, -5002, 101, NULL")});

        insert(QStringLiteral("Star XX"), slotColumns(QStringLiteral("QSO ID - Star "), 20),
               {QStringLiteral("595, 101, -102, 103") + nulls(17), QStringLiteral("596, 101, NULL, 103") + nulls(17),
                QStringLiteral("306, 999999, 'x', 104") + nulls(17), QStringLiteral("1180, '101', 102") + nulls(18),
                QStringLiteral("1181, 103, 101") + nulls(18), QStringLiteral("4100") + nulls(20), QStringLiteral("-7, 101") + nulls(19),
                QStringLiteral("598, 5002, 5001, 5000, 102") + nulls(16)});
        insert(QStringLiteral("5 Star"), slotColumns(QStringLiteral("QSO ID - "), 5), {QStringLiteral("4100, NULL, NULL, NULL, NULL, NULL")});
    }

    void insert(const QString& book, const QString& columns, const QStringList& rows)
    {
        const QString table = SchemaNames::QuoteTableName(BookCatalogue::find(book)->table);
        for (const QString& values : rows)
            log().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, values));
    }
    static QString slotColumns(const QString& prefix, int count)
    {
        QString columns = QStringLiteral("[County ID]");
        for (int n = 1; n <= count; ++n)
            columns += QStringLiteral(", [%1%2]").arg(prefix).arg(n);
        return columns;
    }
    static QString nulls(int count) { return QStringLiteral(", NULL").repeated(count); }

    // What the book's statement gives, a county once, then the placeholder when it gave none.
    QStringList fromStatement(const QString& book)
    {
        const NeedKinds::Kind kind = *NeedKinds::of(book);
        RecordSet rows = log().query(NeedQueries::statement(kind, kind.book->table));
        QStringList lines;
        QSet<qint64> seen;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const qint64 id = rows.value(QStringLiteral("County ID")).toLongLong();
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const NeedQueries::Texts texts = NeedQueries::textsOf(kind, rows, {});
            lines << line(id, rows.text(QStringLiteral("County")), rows.text(QStringLiteral("State ID")),
                          rows.value(QStringLiteral("County Count")).toString(), texts.misc, texts.modes, texts.calls);
        }
        if (!seen.contains(0))
            lines << line(0, QStringLiteral("None"), QStringLiteral("DX"), QString(), {}, {}, {});
        return lines;
    }
    QStringList loaded(const QString& book)
    {
        QStringList lines;
        for (const auto& need : mine(book))
            lines << line(need.CountyID, need.County, need.State, need.CountyCount, need.MiscText, need.Modes5Mode, need.CallsStarXX);
        return lines;
    }
    static QString line(qint64 id, const QString& county, const QString& state, const QString& count, const QString& misc,
                        const QString& modes, const QString& calls)
    {
        return QStringList{QString::number(id), county, state, count, misc, modes, calls}.join(QLatin1Char('|'));
    }

    const QStringList m_books{QStringLiteral(" 20 Meters"), QStringLiteral("YL/OM"),  QStringLiteral("5 Star"),
                              QStringLiteral("BINGO - Cinco"), QStringLiteral("5 Mode"), QStringLiteral("Star XX")};
};

TEST_F(NeedsLoadAgreementTest, EachBookLoadedAloneHoldsTheRowsOfItsStatement)
{
    for (const QString& book : m_books) {
        SCOPED_TRACE(book.toStdString());
        engine().LoadBookNeeds(book, QLatin1String(Me), true);
        EXPECT_EQ(loaded(book), fromStatement(book));
    }
}

TEST_F(NeedsLoadAgreementTest, ALoadOfEveryBookHoldsTheRowsOfTheirStatementsAndReadsTheLogAnewEachTime)
{
    QList<QPair<QString, int>> tracked;
    for (const QString& book : m_books)
        tracked << qMakePair(book.trimmed(), 1);
    trackOnly(tracked);
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    ASSERT_TRUE(engine().failedBooks().isEmpty()) << engine().failedBooks().join(QLatin1Char('\n')).toStdString();
    for (const QString& book : m_books) {
        SCOPED_TRACE(book.toStdString());
        EXPECT_EQ(loaded(book), fromStatement(book));
    }

    // What the last load read is not kept: a changed call, county and book row show at the next.
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Call] = 'AA1NEW', [Mode] = 'AM' WHERE [QSO ID] = 101"));
    common().exec(QStringLiteral("UPDATE [List of Counties] SET [County] = 'Renamed' WHERE [County ID] = ?"), {Ids::IaOsceola});
    log().exec(QStringLiteral("DELETE FROM [Book - 5 Star] WHERE [County ID] = 306"));
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    for (const QString& book : m_books) {
        SCOPED_TRACE(book.toStdString());
        EXPECT_EQ(loaded(book), fromStatement(book));
    }
    EXPECT_TRUE(loaded(QStringLiteral("Star XX")).join(QLatin1Char('\n')).contains(QLatin1String("AA1NEW")));
    EXPECT_TRUE(loaded(QStringLiteral("5 Star")).join(QLatin1Char('\n')).contains(QLatin1String("Renamed")));
}

} // namespace

} // namespace needs_load_agreement_test
