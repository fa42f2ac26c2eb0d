// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ColumnPool.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <vector>

namespace column_pool_test {

namespace {

// What the rule saw for a value, and how often it was asked.
struct Seen
{
    QVariant value;
    int asked = 0;
};

class ColumnPoolTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SqliteDatabase db{dir.filePath(QStringLiteral("pool.mdb")), SqliteDatabase::Mode::ReadWriteCreate};

    // A one-column table (no declared type, so each value keeps the type it was stored with)
    // holding the values in order.
    void store(const QVariantList& values)
    {
        db.execScript(QStringLiteral("CREATE TABLE t (v)"));
        Transaction tx(db);
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)"));
        for (const QVariant& v : values)
            insert.execute({v});
        tx.commit();
    }

    // Each row's pooled value, with every value the rule was asked for once, in the order
    // first met.
    std::vector<const Seen*> readAll(ColumnPool<Seen>& pool, std::vector<QVariant>& asked)
    {
        std::vector<const Seen*> rows;
        SqliteStatement s = db.prepare(QStringLiteral("SELECT v FROM t ORDER BY rowid"));
        while (s.step()) {
            rows.push_back(&pool.get(s, 0, [&](const QVariant& v) {
                asked.push_back(v);
                return Seen{v, 1};
            }));
        }
        return rows;
    }
};

TEST_F(ColumnPoolTest, AsksTheRuleOncePerDistinctStoredValueAndTellsTheStoredTypesApart)
{
    struct Case
    {
        QVariant stored;
        QVariant expected; // what the rule is handed; invalid for a Null
    };
    const Case cases[] = {
        {QVariant(), QVariant()},
        {qint64(59), qint64(59)},
        {QStringLiteral("59"), QStringLiteral("59")}, // a text is not the number it reads as
        {14.336, 14.336},
        {0.0, 0.0},
        {-0.0, 0.0}, // 0 and -0 compare equal: one value
        {QString(""), QString("")},
        {QStringLiteral("W2DEF"), QStringLiteral("W2DEF")},
        {QStringLiteral("W2DEF "), QStringLiteral("W2DEF ")},
        {QStringLiteral("N3GHI/MOBILE-LONG"), QStringLiteral("N3GHI/MOBILE-LONG")}, // longer than 8 bytes
        {QStringLiteral("KD4XYZ/M"), QStringLiteral("KD4XYZ/M")}, // 8 bytes, and two that begin with them
        {QStringLiteral("KD4XYZ/MM"), QStringLiteral("KD4XYZ/MM")},
        {QStringLiteral("KD4XYZ/MP"), QStringLiteral("KD4XYZ/MP")},
        {QStringLiteral("KD4XYZ"), QStringLiteral("KD4XYZ")},
        {QStringLiteral("Fr\u00e9d\u00e9ric"), QStringLiteral("Fr\u00e9d\u00e9ric")},
        {qint64(-1), qint64(-1)},
        {qint64(1) << 40, qint64(1) << 40},
    };
    QVariantList values;
    // Every value twice, in runs and apart: the second and later rows reuse the first's value.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            values << c.stored;
            if (pass == 0)
                values << c.stored;
        }
    }
    store(values);
    ColumnPool<Seen> pool;
    std::vector<QVariant> asked;
    const std::vector<const Seen*> rows = readAll(pool, asked);

    const size_t distinct = std::size(cases) - 1; // -0 is 0
    ASSERT_EQ(asked.size(), distinct);
    ASSERT_EQ(rows.size(), size_t(values.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const QVariant& stored = values[qsizetype(i)];
        const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) {
            return k.stored.typeId() == stored.typeId() && k.stored == stored;
        });
        ASSERT_NE(c, std::end(cases));
        EXPECT_EQ(rows[i]->value.isValid(), c->expected.isValid()) << i;
        EXPECT_EQ(rows[i]->value, c->expected) << i;
        EXPECT_EQ(rows[i]->value.typeId(), c->expected.typeId()) << i;
        EXPECT_EQ(rows[i]->asked, 1);
    }
    // A number and the text of it are two values.
    EXPECT_NE(rows[2], rows[4]);
}

TEST_F(ColumnPoolTest, KeepsEveryValueInItsPlaceAsThePoolGrows)
{
    // Enough distinct values of each kind to grow the pool's table many times over.
    constexpr int Distinct = 5000;
    QVariantList values;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < Distinct; ++i)
            values << QVariant(qint64(i)) << QVariant(QStringLiteral("K%1").arg(i)) << QVariant(14.0 + i / 10000.0);
    }
    store(values);
    ColumnPool<Seen> pool;
    std::vector<QVariant> asked;
    const std::vector<const Seen*> rows = readAll(pool, asked);
    ASSERT_EQ(asked.size(), size_t(3 * Distinct));
    ASSERT_EQ(rows.size(), size_t(values.size()));
    const size_t half = rows.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        // The value handed out for a row of the first round is where it was, unchanged, and is
        // the one the same stored value gives in the second round.
        EXPECT_EQ(rows[i], rows[half + i]) << i;
        EXPECT_EQ(rows[i]->value, values[qsizetype(i)]) << i;
    }
}

} // namespace

} // namespace column_pool_test
