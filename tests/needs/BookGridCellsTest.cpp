// SPDX-License-Identifier: GPL-3.0-or-later
// The QSO cells a book grid reads row by row, sharing what repeats, are those of one QSO read
// alone: whatever form its date and time are stored in, and however often a value comes back.
#include "needs/BookGridCells.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace book_grid_cells_test {

namespace {

struct Stored
{
    QVariant date, time, frequency, band;
};

// Dates and times as logs hold them: ISO and other separators, a time in the date, numbers,
// blanks, Null and texts that name no day or time.
const std::vector<Stored> Rows = {
    {QStringLiteral("2005-01-01"), QStringLiteral("09:05:00"), 14.2655, QStringLiteral(" 20 ")},
    {QStringLiteral("2005-01-01"), QStringLiteral("0905"), 14.2655, QStringLiteral("20")},
    {QStringLiteral("2005/01/02"), QStringLiteral("23:59:59"), QStringLiteral("7.188"), QStringLiteral("40")},
    {QStringLiteral("2005-01-02 12:30:00"), QStringLiteral("12:00:00"), 7.188, QStringLiteral("40")},
    {QStringLiteral("2005-01-02 12:30:00"), QVariant(), 7.188, QStringLiteral("40")},
    {QStringLiteral("2010-02-30"), QStringLiteral("10:00:00"), qint64(14), QVariant()},
    {QStringLiteral(" 2005-01-03 "), QStringLiteral("9:5"), 0.0, QStringLiteral("15")},
    {QString(), QStringLiteral("10:00:00"), QVariant(), QStringLiteral("15")},
    {QVariant(), QStringLiteral("10:00:00"), QVariant(), QStringLiteral("15")},
    {qint64(20050104), QStringLiteral("10:00:00"), 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05"), qint64(930), 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05"), 930.0, 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05"), QStringLiteral("1899-12-30 14:07:00"), 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05"), QStringLiteral("24:10:00"), 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05"), QStringLiteral("noon"), 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05"), QString(), 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05"), QVariant(), 21.3, QStringLiteral("15")},
    {QStringLiteral("2005-01-05T08:00"), QStringLiteral("08:00:00"), 21.3, QStringLiteral("15")},
};

std::vector<QString> cellsOf(const BookGridCells::Qso& q)
{
    return {q.found ? QStringLiteral("found") : QStringLiteral("gone"),
            q.call, q.date, q.time, q.frequency, q.band, q.mode, q.subMode, q.rstMine, q.rstHis, q.operMine, q.operHis, q.sortKey,
            q.county, q.isoDate, QString::number(q.callId)};
}

TEST(BookGridCells, ARowReadAmongManyHoldsTheCellsOfItsQsoReadAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SqliteDatabase db(folder.filePath(QStringLiteral("log.db")), SqliteDatabase::Mode::ReadWriteCreate);
    // No declared types: every value keeps the storage class it was written with.
    db.exec(QStringLiteral("CREATE TABLE [QSO - Master] ([QSO ID], [Call], [Date], [Time], [Frequency], [Band], [Mode], [Sub Mode], "
                           "[RST - Mine], [RST - His], [Operation - Mine], [Operation - His], [Call ID], [County])"));
    qint64 id = 0;
    // Each row twice, so that the second reading meets every value again.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Stored& row : Rows) {
            ++id;
            db.exec(QStringLiteral("INSERT INTO [QSO - Master] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, id % 3 ? QStringLiteral("K1ABC") : QStringLiteral("W9XYZ"), row.date, row.time, row.frequency, row.band,
                     QStringLiteral("SSB"), id % 2 ? QVariant() : QVariant(QStringLiteral("USB")), 59, QStringLiteral("57"), QStringLiteral("M"),
                     QString(), 1000 + id % 4, QStringLiteral("VA Fairfax")});
        }
    }
    // A row without its QSO.
    const QString sql = QStringLiteral("SELECT %1 FROM (SELECT 1) LEFT JOIN [QSO - Master] AS q ON 1 UNION ALL SELECT %2 ORDER BY 1")
                            .arg(BookGridCells::qsoSelect(QStringLiteral("q"), QStringLiteral("q.[County]")),
                                 QStringList(BookGridCells::QsoColumnCount, QStringLiteral("NULL")).join(QStringLiteral(", ")));
    for (const QString& format : {QStringLiteral("MM/dd/yy"), QStringLiteral("dd/MM/yy")}) {
        BookGridCells::QsoReader reader(format);
        SqliteStatement st = db.prepare(sql);
        int rows = 0;
        while (st.step()) {
            ++rows;
            EXPECT_EQ(cellsOf(reader.read(st, 0)), cellsOf(BookGridCells::readQso(st, 0, format)))
                << "row " << rows << " in " << format.toStdString();
        }
        EXPECT_EQ(rows, int(2 * Rows.size()) + 1);
    }
}

} // namespace

} // namespace book_grid_cells_test
