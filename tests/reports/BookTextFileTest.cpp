// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/BookTextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace book_text_file_test {

namespace {

// Where a text starts on its line: its 1-based column.
int columnOf(const QString& line, const QString& text) { return int(line.indexOf(text)) + 1; }

// A text length and the column expected for it; the listed cases fit 35 - length / 2, with a half
// rounded to the even neighbour.
struct CentreCase
{
    int length;
    int column;
};

class CentredColumn : public ::testing::TestWithParam<CentreCase>
{
};

} // namespace

// Length 5 gives 32.5 and goes down to 32, while length 7 gives 31.5 and goes up to 32. Plain
// rounding up or down would miss one of the two.
TEST_P(CentredColumn, HalvesGoToTheEvenColumn)
{
    const CentreCase c = GetParam();
    EXPECT_EQ(BookTextFile::CentredColumn(c.length), c.column);
    BookTextFile file;
    file.centred(QString(c.length, QLatin1Char('x')));
    const QString line = file.text().section(QStringLiteral("\r\n"), 0, 0);
    // Long texts get a computed column below 1, such as -2 for length 75, but a line has no such
    // column, so the text starts at column 1.
    EXPECT_EQ(columnOf(line, QStringLiteral("x")), qMax(1, c.column));
}

INSTANTIATE_TEST_SUITE_P(BookTextFile, CentredColumn,
                         ::testing::Values(CentreCase{3, 34}, CentreCase{5, 32}, CentreCase{4, 33}, CentreCase{1, 34}, CentreCase{7, 32},
                                           CentreCase{34, 18}, CentreCase{70, 0}, CentreCase{75, -2}),
                         [](const ::testing::TestParamInfo<CentreCase>& info) { return "Length" + std::to_string(info.param.length); });

TEST(BookTextFile, AMoveToAColumnAlreadyReachedContinuesOnANewLineAtThatColumn)
{
    BookTextFile file;
    file.put(QString(20, QLatin1Char('a'))).tab(21).put(QStringLiteral("B")); // just fits
    file.endLine();
    // After 21 characters the next free column is 22, past 21, so the tab breaks the line and pads
    // 20 spaces before D. The next tab goes from column 22 to 25 with three spaces.
    file.put(QString(21, QLatin1Char('c'))).tab(21).put(QStringLiteral("D")).tab(25).line(QStringLiteral("E"));
    file.tab(0).line(QStringLiteral("F")); // below 1 counts as 1
    const QStringList lines = file.text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // four lines and what follows the last line end
    EXPECT_EQ(lines.at(0), QString(20, QLatin1Char('a')) + QStringLiteral("B"));
    EXPECT_EQ(lines.at(1), QString(21, QLatin1Char('c')));
    EXPECT_EQ(lines.at(2), QString(20, QLatin1Char(' ')) + QStringLiteral("D   E"));
    EXPECT_EQ(lines.at(3), QStringLiteral("F"));
    EXPECT_TRUE(lines.at(4).isEmpty());
}

TEST(BookTextFile, RulesAndEmptyLines)
{
    BookTextFile file;
    // Each rule ends its own line, and line() without text adds just a line end, hence the two
    // line ends in a row.
    file.underline();
    file.line();
    file.dashLine();
    EXPECT_EQ(file.text(), QString(79, QLatin1Char('_')) + QStringLiteral("\r\n\r\n") + QString(69, QLatin1Char('-')) + QStringLiteral("\r\n"));
}

TEST(BookTextFile, ColumnsCountCharactersAndTheFileIsUtf8WithCrLf)
{
    QTemporaryDir dir;
    BookTextFile file;
    // "Doña Ana" is 8 characters but 9 bytes in UTF-8. Twelve spaces reach column 21; padding by
    // bytes would give eleven.
    file.put(QStringLiteral("Doña Ana")).tab(21).line(QStringLiteral("K5Ñ"));
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QFile::remove(path);
    // Replaces what is there.
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new text, so a save that did not truncate would leave
        // some z's behind the last line end.
        old.write(QByteArray(500, 'z'));
    }
    ASSERT_TRUE(file.save(path));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    EXPECT_EQ(bytes, (QStringLiteral("Doña Ana") + QString(12, QLatin1Char(' ')) + QStringLiteral("K5Ñ\r\n")).toUtf8());
}

TEST(BookTextFile, AFailedSaveSaysWhyAndLeavesNoFile)
{
    QTemporaryDir dir;
    BookTextFile file;
    file.line(QStringLiteral("x"));
    QString error;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/out.txt"));
    EXPECT_FALSE(file.save(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace book_text_file_test
