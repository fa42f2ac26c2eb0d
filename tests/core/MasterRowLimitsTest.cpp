// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MasterRowLimits.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFile>
#include <gtest/gtest.h>

namespace master_row_limits_test {

namespace {

// Holds the row limit of each listed reference table to ten times the data rows of its shipped CSV
// file, counted from the source tree. The count starts at minus one to leave out the header line,
// and blank lines add nothing. Modes is measured differently: its rows are counted in a freshly
// installed shared database.
qint64 csvRows(const char* file)
{
    QFile f(QStringLiteral(VURIDA_SOURCE_DIR "/data/") + QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    qint64 rows = -1; // the header
    while (!f.atEnd())
        rows += f.readLine().trimmed().isEmpty() ? 0 : 1;
    return rows;
}

// The limits follow the reference data: a table may hold ten times the rows the program ships.
TEST(MasterRowLimits, AreTenTimesTheShippedRows)
{
    const struct {
        const char* table;
        const char* file;
    } shipped[] = {
        {"Award Names", "award-names.csv"},
        {"Bands", "bands.csv"},
        {"County Lines", "county-lines.csv"},
        {"Independent Cities", "independent-cities.csv"},
        {"Independent Cities - Counties", "independent-cities-counties.csv"},
        {"List of Counties", "list-of-counties.csv"},
        {"Modes - Sub", "modes-sub.csv"},
        {"States", "states.csv"},
    };
    for (const auto& s : shipped) {
        SCOPED_TRACE(s.table);
        EXPECT_EQ(MasterRowLimits::limitOf(QLatin1String(s.table)), 10 * csvRows(s.file));
    }
    // The table name is matched without regard to case or outer blanks. The figure is fixed here:
    // 57 award names times ten, so adding an award to the CSV means changing this line too.
    EXPECT_EQ(MasterRowLimits::limitOf(QStringLiteral(" award NAMES ")), 570);
    EXPECT_EQ(MasterRowLimits::limitOf(QStringLiteral("County Hunters")), MasterRowLimits::DirectoryLimit);

    // The modes come from the installation builder itself.
    TestSession t;
    FixtureBuilder(t).installSmall();
    const qint64 modes = SqliteDatabase(t.session().commonPath(), SqliteDatabase::Mode::ReadOnly)
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]"))
                             .toLongLong();
    // An empty table would let the comparison below pass with 0.
    EXPECT_GT(modes, 0);
    EXPECT_GE(MasterRowLimits::limitOf(QStringLiteral("Modes")), 10 * modes);
}

} // namespace

} // namespace master_row_limits_test
