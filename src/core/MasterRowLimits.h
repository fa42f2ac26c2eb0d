// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SqliteDatabase;

// How many rows the program takes of each table of the master. The master arrives over plain
// HTTP, so a table of millions of rows (by fault or by design) must not be copied into the
// user's databases at every sign-in or update: each table the program ships data for may hold
// ten times that many rows, and a table the club's master alone fills (the directory and its
// lists) DirectoryLimit rows. A table over its limit is refused whole.
namespace MasterRowLimits {

constexpr qint64 DirectoryLimit = 500000;

// The rows shipped in the reference data (data/*.csv) of the tables that have them, and the
// modes the installation builder seeds.
struct Shipped
{
    const char* table;
    qint64 rows;
};
inline constexpr Shipped ShippedTables[] = {
    {"Award Names", 57},
    {"Bands", 15},
    {"County Lines", 17274},
    {"Independent Cities", 40},
    {"Independent Cities - Counties", 71},
    {"List of Counties", 3077},
    {"Modes", 16},
    {"Modes - Sub", 4},
    {"States", 52},
};

// The most rows of the master's table the program takes (the name compared without regard to case).
qint64 limitOf(const QString& table);

// The number of the table's rows, counted no further than one past its limit.
qint64 boundedCount(SqliteDatabase& master, const QString& table);

// The message for a table found over its limit.
QString refusedText(const QString& table);

} // namespace MasterRowLimits
