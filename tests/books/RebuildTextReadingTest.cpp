// SPDX-License-Identifier: GPL-3.0-or-later
// The log a Recalculate run reads keeps each QSO's call, band and mode as stored, texts that
// differ only in their length or in a late byte included, one copy for each distinct text.
#include "RebuildFixture.h"

#include "books/BookRebuildQsos.h"

#include <QHash>
#include <iterator>
#include <vector>

namespace rebuild_text_reading_test {

namespace {

// Texts alike in their first bytes: a NUL byte is a byte like any other.
const QByteArray Texts[] = {
    QByteArray(""),
    QByteArray("\0", 1),
    QByteArray("\0\0", 2),
    QByteArray("CW"),
    QByteArray("CW\0", 3),
    QByteArray("CW\0\0\0\0\0\0", 8),
    QByteArray("K1ABC/M"),
    QByteArray("K1ABC/MM"),
    QByteArray("K1ABC/MN"),
    QByteArray("K1ABC/MMX"),
    QByteArray("K1ABC/MMY"),
    QByteArray("K1ABCDEFGHIJKLMNOP"),
    QByteArray("K1ABCDEFGHIJKLMNOQ"),
    QByteArray("\xc3\xa9"),
};

class RebuildTextReadingTest : public RebuildTest
{
};

TEST_F(RebuildTextReadingTest, EveryTextIsReadAsStoredAndSharedWhenEqual)
{
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    // Each text as a call, a band and a mode, twice over, the texts turned about in each column
    // so no row's texts are the row before's.
    const int count = int(std::size(Texts));
    QHash<qint64, int> textOf; // QSO ID -> its call's place in Texts
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < count; ++i) {
            const qint64 id = store({});
            const QString call = QString::fromUtf8(Texts[i]);
            const QString band = QString::fromUtf8(Texts[(i + 5) % count]);
            const QString mode = QString::fromUtf8(Texts[(count - 1 - i)]);
            log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Call] = ?, [Call ID] = NULL, [Band] = ?, [Mode] = ? WHERE [QSO ID] = ?"),
                       {call, band, mode, id});
            textOf.insert(id, i);
        }
    }
    // Stored as given, the NUL bytes kept.
    ASSERT_EQ(log().scalar(QStringLiteral("SELECT length(CAST([Call] AS BLOB)) FROM [QSO - Master] WHERE [Call] = CAST(X'4357000000000000' AS TEXT)")).toInt(), 8);

    BookRebuildQsos run(log());
    const BookRebuild::SelectedQsos all = run.all();
    ASSERT_EQ(all.size(), 2 * count);
    QHash<QByteArray, const QString*> shared;
    auto expectRead = [&](const QString& read, const QByteArray& stored, const char* column) {
        EXPECT_EQ(read.toUtf8(), stored) << column << " read as \"" << read.toStdString() << "\" for \"" << stored.toStdString() << "\"";
        const QString* copy = &read;
        auto it = shared.constFind(stored);
        if (it == shared.constEnd())
            shared.insert(stored, copy);
        else
            EXPECT_EQ(*it, copy) << column << " \"" << stored.toStdString() << "\" is not read once";
    };
    for (qsizetype n = 0; n < all.size(); ++n) {
        const BookRebuild::LoggedQso& q = all[n];
        ASSERT_TRUE(textOf.contains(q.qsoId));
        const int i = textOf.value(q.qsoId);
        expectRead(q.call(), Texts[i], "Call");
        expectRead(q.band(), Texts[(i + 5) % count], "Band");
        expectRead(q.mode(), Texts[count - 1 - i], "Mode");
    }
}

// One station's QSOs under every text in turn, and two stations sharing texts: each row's call is
// read as stored however the texts that station logged before it read.
TEST_F(RebuildTextReadingTest, AStationsCallsAreReadAsStoredWhateverItLoggedBefore)
{
    log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    const int count = int(std::size(Texts));
    QHash<qint64, int> textOf; // QSO ID -> its call's place in Texts
    // Each text after every other one (and after itself), under Call ID 7, then under 8 in the
    // other order.
    for (const qint64 callId : {qint64(7), qint64(8)}) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < count; ++j) {
                for (const int k : {i, j}) {
                    const int t = callId == 7 ? k : count - 1 - k;
                    const qint64 id = store({});
                    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Call] = ?, [Call ID] = ? WHERE [QSO ID] = ?"),
                               {QString::fromUtf8(Texts[t]), callId, id});
                    textOf.insert(id, t);
                }
            }
        }
    }

    BookRebuildQsos run(log());
    const BookRebuild::SelectedQsos all = run.all();
    ASSERT_EQ(all.size(), textOf.size());
    QHash<QByteArray, const QString*> shared;
    for (qsizetype n = 0; n < all.size(); ++n) {
        const BookRebuild::LoggedQso& q = all[n];
        ASSERT_TRUE(textOf.contains(q.qsoId));
        const QByteArray& stored = Texts[textOf.value(q.qsoId)];
        EXPECT_EQ(q.call().toUtf8(), stored) << "QSO " << q.qsoId << " read as \"" << q.call().toStdString() << "\" for \"" << stored.toStdString() << "\"";
        const auto it = shared.constFind(stored);
        if (it == shared.constEnd())
            shared.insert(stored, &q.call());
        else
            EXPECT_EQ(*it, &q.call()) << "\"" << stored.toStdString() << "\" is not read once";
    }
}

// The same texts looked up in a pool of their own, each given once more after all of them.
TEST_F(RebuildTextReadingTest, APoolGivesEachDistinctTextOneCopy)
{
    BookRebuildQsos::TextPool pool;
    std::vector<const QString*> first;
    for (const QByteArray& t : Texts) {
        first.push_back(pool.text(QString::fromUtf8(t)));
        EXPECT_EQ(first.back()->toUtf8(), t);
    }
    for (size_t i = 0; i < std::size(Texts); ++i) {
        EXPECT_EQ(pool.text(QString::fromUtf8(Texts[i])), first[i]) << Texts[i].toStdString();
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(first[i], first[j]) << "\"" << Texts[i].toStdString() << "\" and \"" << Texts[j].toStdString() << "\"";
    }
}

} // namespace

} // namespace rebuild_text_reading_test
