// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicantFixture.h"
#include "BookReportFixture.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace book_text_export_test {

namespace {

// Checks the text file that exporting a book writes, down to its columns, line ends and name. The
// fixture signs in an applicant and sets the endorsements, exportBook runs the export and expects
// the closing message, and fileLines reads the file back and checks its line ends on the way. One
// test compares a whole file with a stored golden copy, while others look at single rules such as
// wrapping, counts and file names. The last tests cover exports that end in a message without a
// text file.
const QString Closing = QStringLiteral("has been created in your data folder");

// A signed-in applicant and the screen's endorsements, and helpers that read the written file.
class BookTextExport : public BookReportTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the applicant and the context set below need what
        // it prepares.
        BookReportTest::SetUp();
        SetApplicant(session());
        // These values are printed in the file, so the golden file and the checks of the
        // endorsement lines depend on them.
        context.plaque = QStringLiteral("No");
        context.endorsementOne = QStringLiteral("All One Band, Mixed Modes");
        context.endorsementTwo = QStringLiteral("All Mobile");
        context.bandText = QStringLiteral("20");
        context.modeText = QStringLiteral("N/A");
    }

    // Adds a county of its own to the shared list.
    void addCounty(int id, const QString& state, const QString& name)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                                  {id, state, name});
    }

    void exportBook(const QString& book)
    {
        // Registered before the run, as the message appears during it. Tests in which no file
        // should result call run() directly, because this expectation would not fit them.
        t.prompt().expectTell(Closing);
        run(book, QStringLiteral("Export"));
    }

    QByteArray fileBytes(const QString& name)
    {
        QFile file(t.filePath(name));
        // A file that cannot be opened gives an empty array; fileLines then fails its check of the
        // final line end and reports the file's name.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file's lines, each of which must end in CR LF.
    QStringList fileLines(const QString& name)
    {
        const QString text = QString::fromUtf8(fileBytes(name));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << name.toStdString();
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting text that ends in CR LF leaves an empty piece at the end: "a\r\nb\r\n" gives
        // "a", "b" and "". That piece is not a line of the file.
        lines.removeLast();
        // The pairs are gone after the split, so a CR or LF that is still there stood alone in the
        // file.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) << line.toStdString();
        return lines;
    }

    // Columns count from 1, and a text that is not in the line gives 0. The first occurrence is
    // taken, so the text looked for must not appear earlier in the line.
    static int columnOf(const QString& line, const QString& text) { return int(line.indexOf(text)) + 1; }

    // The five counties of two states in " 20 Meters".
    void twoStateBandBook()
    {
        addCounty(2830, QStringLiteral("VA"), QStringLiteral("Loudoun"));
        // The contacts mix bands with and without a leading blank, several modes, and mobile and
        // portable operation. By date QSO 3 is the earliest, 2021-04-20, and QSO 5 the latest,
        // 2022-01-02; the export has to print these two as its first and last dates.
        addQso(Qso{1, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::IaOBrien, Ids::IaOsceola, QStringLiteral("2021-05-01")});
        addQso(Qso{2, Ids::CarolCallId, QStringLiteral("N3GHI"), Ids::IaOsceola, Ids::IaOBrien, QStringLiteral("2021-05-03"),
                   QStringLiteral(" 20"), QStringLiteral("CW"), QStringLiteral("M")});
        addQso(Qso{3, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::VaArlington, Ids::IaOBrien, QStringLiteral("2021-04-20"),
                   QStringLiteral(" 20"), QStringLiteral("SSB"), QStringLiteral("P")});
        addQso(Qso{4, Ids::DaveCallId, QStringLiteral("KD4XYZ"), Ids::VaFairfax, Ids::IaOBrien, QStringLiteral("2021-06-10"),
                   QStringLiteral("20"), QStringLiteral("PSK31")});
        addQso(Qso{5, Ids::CarolCallId, QStringLiteral("N3GHI"), 2830, Ids::IaOBrien, QStringLiteral("2022-01-02")});
        // The first element spells out std::pair so that the type of the list can be deduced; the
        // others are plain braces and take the same type.
        for (const auto& [county, qso] : {std::pair{Ids::IaOBrien, 1}, {Ids::IaOsceola, 2}, {Ids::VaArlington, 3}, {Ids::VaFairfax, 4}, {2830, 5}})
            credit(QStringLiteral("Book -  20 Meters"), county, qso);
    }

    static QString golden(const QString& name)
    {
        // From the checkout, wherever the test runs.
        QFile file(QStringLiteral(VURIDA_SOURCE_DIR "/tests/reports/golden/") + name);
        // A missing golden file yields a text with its path, so the comparison fails with a
        // message that says what to look for.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing golden file ") + file.fileName() + QLatin1Char('>');
    }
};

} // namespace

TEST_F(BookTextExport, TwoStateBandBookMatchesItsGoldenFile)
{
    twoStateBandBook();
    exportBook(QStringLiteral(" 20 Meters"));
    // The book's leading blank does not add a second blank to the file name, but it is kept in the
    // title, which reads "Book:  20 Meters".
    const QString name = QStringLiteral("K1ABC - 20 Meters.txt");
    ASSERT_TRUE(QFile::exists(t.filePath(name)));
    const QStringList lines = fileLines(name);
    // The lines are joined with LF, the line end the golden text is compared in; that the export
    // itself uses CR LF was checked by fileLines.
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), golden(name));

    // The parts the golden file is made of, checked on their own.
    EXPECT_EQ(lines.at(0), QString(BookTextFile::CentredColumn(16) - 1, QLatin1Char(' ')) + QStringLiteral("Book:  20 Meters"));
    EXPECT_EQ(lines.at(1).trimmed(), QStringLiteral("K1ABC 06/15/24"));
    EXPECT_TRUE(lines.contains(QString(23, QLatin1Char(' ')) + QStringLiteral("Iowa County Count = 99")));
    // The last state is closed with a different wording: "Virginia Count", where Iowa before it
    // has "Iowa County Count". The next check makes sure that the longer form does not appear for
    // Virginia.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed() == QLatin1String("Virginia Count = 95"); }));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains(QLatin1String("Virginia County Count")); }));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total  20 Meters Count = 5")));
    // Osceola's contact is the mobile one in CW, so this row fills the operation column as well.
    const QString row = *std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QLatin1String("Osceola")); });
    // The county name takes columns 1 to 20, whatever its length, and the call starts in column
    // 21.
    EXPECT_EQ(columnOf(row, QStringLiteral("N3GHI")), 21);
    EXPECT_EQ(columnOf(row, QStringLiteral("05/03/21")), 37);
    EXPECT_EQ(columnOf(row, QStringLiteral("20")), 48);
    EXPECT_EQ(columnOf(row, QStringLiteral("CW")), 53);
    EXPECT_EQ(columnOf(row, QStringLiteral("M")), 63);
    // Applicant, endorsements and the two dates stand behind labels of different lengths, yet each
    // value must start in column 35. The search goes by the end of the line because the label
    // comes first.
    for (const char* value : {"Alice Adams", "12 Elm Street", "7125550123", "All One Band, Mixed Modes", "All Mobile", "04/20/21", "01/02/22"}) {
        const auto at = std::find_if(lines.begin(), lines.end(), [value](const QString& l) { return l.endsWith(QLatin1String(value)); });
        ASSERT_NE(at, lines.end()) << value;
        EXPECT_EQ(columnOf(*at, QLatin1String(value)), 35) << value;
    }
}

TEST_F(BookTextExport, ACountyNameThatReachesTheCallColumnPushesTheRestToTheNextLine)
{
    // Columns 1 to 20 belong to the county. A name of 20 letters just fits, with the call directly
    // behind it; one of 21 would run into column 21 and has to stand alone.
    struct Case
    {
        int length;
        bool wraps;
    };
    // One number serves as both county ID and QSO ID, which keeps the three cases apart.
    int id = 2900;
    for (const Case c : {Case{20, false}, Case{21, true}, Case{26, true}}) {
        const QString county = QString(c.length, QLatin1Char('W'));
        addCounty(id, QStringLiteral("VA"), county);
        addQso(Qso{id, Ids::BobCallId, QStringLiteral("W2DEF"), id});
        credit(QStringLiteral("Book - YL"), id, id);
        ++id;
    }
    exportBook(QStringLiteral("YL"));
    const QStringList lines = fileLines(QStringLiteral("K1ABC - YL.txt"));
    for (const Case c : {Case{20, false}, Case{21, true}, Case{26, true}}) {
        const QString county = QString(c.length, QLatin1Char('W'));
        // A county that fits is followed by the call on its own line; one that does not stands alone.
        const QString expected = c.wraps ? county : county + QStringLiteral("W2DEF");
        // A wrapped name is matched as the whole line, since 21 letters W are also the beginning
        // of the line with 26. A name that fits is matched together with its call.
        const auto row = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return c.wraps ? l == county : l.startsWith(expected); });
        ASSERT_NE(row, lines.end()) << c.length;
        if (c.wraps) {
            ASSERT_NE(row + 1, lines.end());
            const QString next = *(row + 1);
            // The continuation line leaves the county's place blank, so call and date keep the
            // columns they have in an ordinary row.
            EXPECT_EQ(columnOf(next, QStringLiteral("W2DEF")), 21) << c.length;
            EXPECT_EQ(columnOf(next, QStringLiteral("05/01/21")), 37) << c.length;
        } else {
            EXPECT_EQ(columnOf(*row, QStringLiteral("W2DEF")), 21) << c.length;
        }
    }
}

namespace {

struct NameCase
{
    const char* book;
    // The table that receives the credit; its name also decides below how the credit is written.
    const char* table;
    const char* fileName;
    // The export takes the band's name without its dot, "125 Meters", in file name, title and
    // total line, whereas the printed heading keeps "1.25 Meters".
    const char* title;
    const char* total;
};

class BookTextNames : public BookTextExport, public ::testing::WithParamInterface<NameCase>
{
};

} // namespace

TEST_P(BookTextNames, NameTitleAndTotalsFollowTheBook)
{
    const NameCase c = GetParam();
    addQso(Qso{1});
    // The second contact matters to YL/OM, whose rows name two QSOs; the other books are credited
    // with the first.
    addQso(Qso{2, Ids::CarolCallId, QStringLiteral("N3GHI")});
    if (QLatin1String(c.table) == QLatin1String("Book - YL/OM"))
        db().exec(QStringLiteral("INSERT INTO [Book - YL/OM] ([County ID], [QSO ID - 1], [QSO ID - 2]) VALUES (?, 1, 2)"), {Ids::SdOglalaLakota});
    else
        credit(QLatin1String(c.table), Ids::SdOglalaLakota, 1);
    exportBook(QLatin1String(c.book));
    const QStringList lines = fileLines(QLatin1String(c.fileName));
    ASSERT_GE(lines.size(), 2);
    // Trimmed because the title is centred with leading blanks.
    EXPECT_EQ(lines.at(0).trimmed(), QLatin1String(c.title));
    EXPECT_TRUE(lines.contains(QLatin1String(c.total))) << c.total;
    // The closing message is the last one shown and has to name the file as it was really written,
    // after characters have been replaced.
    EXPECT_TRUE(t.prompt().shown().last().text.contains(QLatin1String(c.fileName)));
}

INSTANTIATE_TEST_SUITE_P(BookTextExport, BookTextNames,
                         ::testing::Values(NameCase{"YL/OM", "Book - YL/OM", "K1ABC - YL-OM.txt", "Book: YL/OM", "Total YL/OM Count = 1"},
                                           NameCase{"1.25 Meters", "Book - 125 Meters", "K1ABC - 125 Meters.txt", "Book: 125 Meters",
                                                    "Total 125 Meters Count = 1"},
                                           NameCase{"USA-PA - A", "Book - USA-PA - A", "K1ABC - USA-PA - A.txt", "Book: USA-PA - A",
                                                    "Total USA-PA - A Count = 1"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return TestParamName(QLatin1String(info.param.book)); });

TEST(BookTextFileName, CharactersThatWouldLeaveTheFolderBecomeDashes)
{
    struct Case
    {
        QString call;
        QString shown;
        QString expected;
    };
    // Slashes, backslashes, tabs and line feeds each turn into a dash, in the call as well as in
    // the book name. Dots stay: "..\\..\\x" becomes "..-..-x", which no longer contains a path
    // separator.
    const Case cases[] = {
        {QStringLiteral("K1ABC"), QStringLiteral(" 20 Meters"), QStringLiteral("K1ABC - 20 Meters.txt")},
        {QStringLiteral("K1ABC"), QStringLiteral("YL/OM"), QStringLiteral("K1ABC - YL-OM.txt")},
        {QStringLiteral("K1ABC/M"), QStringLiteral("..\\..\\x"), QStringLiteral("K1ABC-M - ..-..-x.txt")},
        {QStringLiteral("K1ABC"), QStringLiteral("a\tb\nc"), QStringLiteral("K1ABC - a-b-c.txt")},
        {QStringLiteral("K1ABC"), QStringLiteral("Xmitted Counties - RAS - VA"), QStringLiteral("K1ABC - Xmitted Counties - RAS - VA.txt")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsReport::BookTextFileName(c.call, c.shown), c.expected) << c.shown.toStdString();
}

TEST_F(BookTextExport, EtymologyWrapsWithinSixtySevenCharactersThenTheDashLine)
{
    // 150 characters of words of 9 letters and a blank each.
    QString origin;
    // Fifteen words of ten characters, blank included, make 150. Trimming takes off the last blank
    // and the added "x" brings the length back to 150, so the text ends in a letter.
    for (int i = 0; i < 15; ++i)
        origin += QStringLiteral("abcdefgh%1 ").arg(i % 10);
    origin = origin.trimmed() + QStringLiteral("x");
    ASSERT_EQ(origin.size(), 150);
    // The stored text gets blanks around it that must not reach the file: the wrapped lines are
    // later compared with the bare text.
    session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID], [Etymology]) VALUES (?, ?)"),
                              {Ids::SdOglalaLakota, QStringLiteral("  ") + origin + QStringLiteral(" ")});
    session().commonDb().exec(QStringLiteral("UPDATE [States] SET [County Count - Native American] = 9 WHERE [State ID] = 'SD'"));
    addQso(Qso{1});
    credit(QStringLiteral("Book - Native American Counties"), Ids::SdOglalaLakota, 1);
    exportBook(QStringLiteral("Native American Counties"));

    const QStringList lines = fileLines(QStringLiteral("K1ABC - Native American Counties.txt"));
    // The row is built from its columns: 13 letters and 7 blanks put the call in column 21, 5 more
    // and 11 blanks the date in 37, then 8 and 3 blanks the band in 48 and the mode in 53.
    const qsizetype row = lines.indexOf(QStringLiteral("Oglala Lakota") + QString(7, QLatin1Char(' ')) + QStringLiteral("W2DEF") +
                                        QString(11, QLatin1Char(' ')) + QStringLiteral("05/01/21") + QString(3, QLatin1Char(' ')) +
                                        QStringLiteral("20   SSB"));
    ASSERT_GE(row, 0);
    QStringList wrapped;
    qsizetype i = row + 1;
    // Collects what stands between the row and the dash line. The bound keeps the loop inside the
    // list if that line is missing, and the assertion after it reports this.
    for (; i < lines.size() && !lines.at(i).startsWith(QLatin1Char('-')); ++i)
        wrapped << lines.at(i);
    ASSERT_LT(i, lines.size());
    EXPECT_EQ(lines.at(i), QString(69, QLatin1Char('-')));
    // Six words make 60 characters and a seventh would exceed 67, so the 150 characters fall into
    // lines of 60, 60 and 30.
    ASSERT_EQ(wrapped.size(), 3);
    EXPECT_EQ(wrapped.join(QString()), origin);
    for (qsizetype w = 0; w < wrapped.size(); ++w) {
        EXPECT_LE(wrapped.at(w).size(), 67);
        // A line that is continued keeps the blank at which it was broken; this is why joining the
        // pieces without a separator gives back the original text.
        EXPECT_EQ(wrapped.at(w).endsWith(QLatin1Char(' ')), w + 1 < wrapped.size()) << wrapped.at(w).toStdString();
    }
    EXPECT_EQ(wrapped.at(0).size(), 60); // six whole words; the seventh would pass 67
}

TEST_F(BookTextExport, UsaCaCountsReturnedCardsAndWritesNoCompletedLineForItsLastState)
{
    // Two counties in each of two states, so that one state is followed by another and one is the
    // last in the file.
    for (const auto& [qso, county] : {std::pair{1, Ids::IaOBrien}, {2, Ids::IaOsceola}, {3, Ids::VaArlington}, {4, Ids::VaFairfax}}) {
        addQso(Qso{qso, Ids::BobCallId, QStringLiteral("W2DEF"), county});
        credit(QStringLiteral("Book - USA - CA"), county, qso);
    }
    card(7, 1, QStringLiteral("2021-05-10"), QStringLiteral("2021-05-20")); // back: "R"
    card(8, 2, QStringLiteral("2021-05-10"), QVariant());                 // sent only
    card(9, 3, QStringLiteral("2021-05-10"), QStringLiteral("2021-06-01"));
    exportBook(QStringLiteral("USA - CA"));

    const QStringList lines = fileLines(QStringLiteral("K1ABC - USA - CA.txt"));
    // Compares whole lines without their indentation, so a count of 1 cannot be mistaken for the
    // start of 10.
    const auto has = [&lines](const QString& text) {
        return std::any_of(lines.begin(), lines.end(), [&text](const QString& l) { return l.trimmed() == text; });
    };
    EXPECT_TRUE(has(QStringLiteral("Iowa Worked Count = 2")));
    // Of Iowa's two contacts QSO 1 has its card back, while the card of QSO 2 was merely sent and
    // does not count.
    EXPECT_TRUE(has(QStringLiteral("Iowa Completed Count = 1")));
    EXPECT_TRUE(has(QStringLiteral("Virginia Worked Count = 2")));
    // QSO 3 in Virginia has its card back too, but no completed line is written for the last
    // state. The card still enters the total below, which is 2 from cards 7 and 9.
    EXPECT_FALSE(has(QStringLiteral("Virginia Completed Count = 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total USA - CA Count = 4")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Confirmed Count = 2")));
    // The blank at the end belongs to the line; the comparison is exact and would fail without it.
    EXPECT_TRUE(lines.contains(QStringLiteral("An '*' in front of His City indicates that he was fixed ")));
    const auto row = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QLatin1String("O'Brien")); });
    ASSERT_NE(row, lines.end());
    // This book has its own columns: the call starts in 18, which makes room for the city in 25
    // and the card in 64.
    EXPECT_EQ(columnOf(*row, QStringLiteral("W2DEF")), 18);
    EXPECT_EQ(columnOf(*row, QStringLiteral("*Rapid City, SD")), 25);
    EXPECT_EQ(columnOf(*row, QStringLiteral("7 R 05/20/21")), 64);
}

TEST_F(BookTextExport, AFileThatCannotBeWrittenIsNamedAndNoClosingMessageFollows)
{
    addQso(Qso{1});
    credit(QStringLiteral("Book - YL"), Ids::SdOglalaLakota, 1);
    // A folder stands where the file would go.
    ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("K1ABC - YL.txt")));
    t.prompt().expectTell(QStringLiteral("'K1ABC - YL.txt'\ncould not be written"));
    // Calls run() and not exportBook(), because the closing message must not be expected here; the
    // loop below goes through the messages shown to make sure of it.
    run(QStringLiteral("YL"), QStringLiteral("Export"));
    for (const auto& shown : t.prompt().shown())
        EXPECT_FALSE(shown.text.contains(Closing));
}

TEST_F(BookTextExport, NetControlTimeSaysItHasNoTextFile)
{
    // The expected text comes from the report's own function, so the wording is kept in one place.
    t.prompt().expectTell(clsReport::NoTextFileMessage(QStringLiteral("Net Control Time")));
    run(QStringLiteral("Net Control Time"), QStringLiteral("Export"));
    EXPECT_TRUE(QDir(t.folder()).entryList({QStringLiteral("*.txt")}).isEmpty());
}

TEST_F(BookTextExport, AnEmptyBookWritesNoFile)
{
    t.prompt().expectTell(QStringLiteral("No completed counties for YL!"));
    run(QStringLiteral("YL"), QStringLiteral("Export"));
    // Looks at the folder and not just at the message: even a file with nothing but a heading
    // would be wrong for an empty book.
    EXPECT_TRUE(QDir(t.folder()).entryList({QStringLiteral("*.txt")}).isEmpty());
}

} // namespace book_text_export_test
