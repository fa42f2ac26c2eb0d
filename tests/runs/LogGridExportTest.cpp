// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "qso/colQSO.h"
#include "runs/LogGridRows.h"
#include "support/SmallLogTest.h"
#include "transfer/QsoGridSource.h"
#include "transfer/clsWriteTextFile.h"

#include <QFile>
#include <QList>
#include <QVariantList>
#include <gtest/gtest.h>

namespace log_grid_export_test {

namespace {

// The cells of another grid copied as they stand: a grid that is not over a QSO list, so the
// text export reads it a cell at a time.
class CopiedGrid : public QsoGridSource
{
public:
    explicit CopiedGrid(const QsoGridSource& from)
    {
        for (int r = 0; r < from.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < ColumnCount; ++c)
                row << from.cell(r, c);
            m_rows << row;
        }
    }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant cell(int row, int column) const override { return m_rows.at(row).at(column); }

private:
    QList<QVariantList> m_rows;
};

struct Row
{
    qint64 qsoId;
    QDate date;
    const char* time;
    const char* call;
    const char* firstName; // null for a station without one
    const char* hisState;
    const char* hisCounty;
    const char* myState;
    const char* myCounty;
    const char* band;
    const char* frequency;
    const char* mode;
    const char* hisRst;
    const char* myRst;
    const char* hisOperation;
    const char* myOperation;
};

QVariant textOrNull(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

// Rows that repeat texts (a call, a county, a day) where the file must still show each row's
// own: a county name in two states, a name with an accent, a county with a line break, DX and
// XX, 70 cm, a frequency that is no number, a mode with blanks around it, no date at all.
colQSO oddRows()
{
    const QList<Row> rows = {
        {1, QDate(2024, 6, 15), "12:00", "K1AB", "Al", "IA", "Washington", "VA", "Fairfax", "20", "14.336", "CW", "599", "579", "M", "F"},
        {2, QDate(2024, 6, 15), "12:05", "K1AB", "Al", "VA", "Washington", "IA", "Washington", "40", "7.2", " SSB ", "59", "59", "F",
         "M"},
        {3, QDate(2024, 6, 16), "00:01", "VP9XYZ", nullptr, "DX", "DX", "xx", "Unknown", "70", "432.1", "FT8", "", "", "", ""},
        {4, QDate(2024, 6, 16), "23:59", "W2DEF", "José", "IA", "Washington", "IA", "Northumberland Island", "160", "about 1.8", "CW",
         "599", "599", "P", "U"},
        {5, QDate(), "09:00", "N3GHI", "Bo", "VA", "Line\nBreak", "VA", "Fairfax", "20", "14.336", "CW", "57", "58", "M", "F"},
        {6, QDate(2019, 3, 7), "12:00", "K1AB", "Al", "IA", "Washington", "VA", "Fairfax", "20", "14.336", "CW", "599", "579", "M", "F"},
    };
    colQSO list;
    for (const Row& r : rows) {
        QsoListFields f;
        f.qsoId = r.qsoId;
        f.callId = r.qsoId + 100;
        f.countyIdHis = r.qsoId + 200;
        f.countyIdMine = r.qsoId + 300;
        f.date = r.date.isValid() ? QVariant(r.date.toString(Qt::ISODate)) : QVariant();
        f.time = QString::fromUtf8(r.time);
        f.call = QString::fromUtf8(r.call);
        f.firstName = textOrNull(r.firstName);
        f.stateHis = QString::fromUtf8(r.hisState);
        f.countyHis = QString::fromUtf8(r.hisCounty);
        f.stateMine = QString::fromUtf8(r.myState);
        f.countyMine = QString::fromUtf8(r.myCounty);
        f.band = QString::fromUtf8(r.band);
        f.frequency = QString::fromUtf8(r.frequency);
        f.mode = QString::fromUtf8(r.mode);
        f.rstHis = QString::fromUtf8(r.hisRst);
        f.rstMine = QString::fromUtf8(r.myRst);
        f.operationHis = QString::fromUtf8(r.hisOperation);
        f.operationMine = QString::fromUtf8(r.myOperation);
        list.Add(f);
    }
    return list;
}

class LogGridExport : public SmallLogTest
{
protected:
    NullProgressReporter progress;

    QByteArray exported(const QsoGridSource& grid)
    {
        clsWriteTextFile writer(session(), progress);
        writer.setLogGrid(&grid);
        const ExportResult result = writer.WriteFile(QStringLiteral("Full Log"));
        EXPECT_TRUE(result.completed) << result.error.toStdString();
        QFile file(result.path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The record lines, after the underline.
    static QList<QByteArray> recordLines(const QByteArray& file)
    {
        const QByteArray underline = QByteArray(125, '_') + "\r\n";
        return file.mid(file.indexOf(underline) + underline.size()).split('\n');
    }
};

TEST_F(LogGridExport, TheLogGridsFileEqualsTheFileOfItsCellsReadOneByOne)
{
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    LogGridRows grid;
    grid.load(oddRows(), session().commonValues().shortDateFormat);
    // Shown in an order of their own, not the list's.
    grid.sortByHeader(LogGridRows::Call);
    ASSERT_EQ(grid.rowCount(), 7);

    const QByteArray fromList = exported(grid);
    const QByteArray fromCells = exported(CopiedGrid(grid));
    EXPECT_EQ(fromList, fromCells);

    // What the odd rows look like, on their own so a failure says which.
    const QList<QByteArray> lines = recordLines(fromList);
    const auto lineOf = [&](const char* start) {
        for (const QByteArray& line : lines) {
            if (line.startsWith(start))
                return line;
        }
        return QByteArray("<no line>");
    };
    EXPECT_TRUE(lineOf("15/06/24  12:05  K1AB").contains("F   VA Washington        IA Washington         M    7.2000   SSB       40     59   59"));
    EXPECT_TRUE(lineOf("15/06/24  12:00  K1AB").startsWith("15/06/24  12:00  K1AB   Al            M   IA Washington        VA Fairfax"));
    EXPECT_TRUE(lineOf("07/03/19  12:00  K1AB").contains("M   IA Washington        VA Fairfax"));
    EXPECT_TRUE(lineOf("16/06/24  23:59  W2DEF").contains("W2DEF  Jos\xC3\xA9          P   IA Washington        IA Northumberland Island  U    about 1.8 CW"));
    EXPECT_TRUE(lineOf("16/06/24  00:01  VP9XYZ").contains(QByteArray(20, ' ') + ' ' + QByteArray(20, ' ') + "       432.1000 FT8       70 CM"));
    // The line break inside a county ends its line as every line ends.
    EXPECT_TRUE(fromList.contains("VA Line\r\nBreak"));
    EXPECT_TRUE(fromList.contains("\r\n  09:00  N3GHI  Bo"));
}

} // namespace

} // namespace log_grid_export_test
