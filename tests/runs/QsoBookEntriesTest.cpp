// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunsFixture.h"

#include "runs/QsoBookEntries.h"

namespace qso_book_entries_test {

// A QSO that fills several slots of a county's row (one per star or award of the station) and
// is posted back into fewer of them frees slots a later QSO of the county may take: that is an
// entry given up, though it stays in the same row.
TEST_F(RunsFixture, FewerSlotsOfTheSameRowAreAnEntryGivenUp)
{
    const struct
    {
        const char* table;
        int before; // slots the QSO fills, from the first
        int after;
        bool givesUp;
    } cases[] = {
        {"Book - 5 Star", 3, 1, true},
        {"Book - 5 Star", 2, 2, false},
        {"Book - 5 Star", 1, 2, false},
        {"Book - BINGO - Cinco", 5, 4, true},
    };
    const qint64 qsoId = 4242;
    const qint64 county = Ids::VaFairfax;
    for (const auto& c : cases) {
        const QString table = QLatin1String(c.table);
        SCOPED_TRACE(c.table + std::to_string(c.before) + "->" + std::to_string(c.after));
        auto fill = [&](int count) {
            db().exec(QStringLiteral("DELETE FROM [%1]").arg(table));
            QStringList columns{QStringLiteral("[County ID]")};
            QStringList marks{QStringLiteral("?")};
            QVariantList values{county};
            for (int k = 1; k <= count; ++k) {
                columns << QStringLiteral("[QSO ID - %1]").arg(k);
                marks << QStringLiteral("?");
                values << qsoId;
            }
            db().exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), values);
        };
        QsoBookEntries entries(db());
        fill(c.before);
        const QSet<QString> before = entries.held(qsoId);
        fill(c.after);
        const QSet<QString> after = entries.held(qsoId);
        EXPECT_EQ(QsoBookEntries::givesUp(before, after), c.givesUp);
        db().exec(QStringLiteral("DELETE FROM [%1]").arg(table));
    }
}

} // namespace qso_book_entries_test
