// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFixture.h"

#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "transfer/clsWriteTextFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace text_export_test {

namespace {

// The line breaks here are bare \n, while the golden test wants each \n in the file preceded by
// \r, so the export has to turn them into CR LF.
const QString kDescription = QStringLiteral("View By Call: K1AB\nBand: All\nMode: All");

// Answers yes each time it is asked, so an export given this reporter is told to stop at its first
// check.
class CancelPressed : public NullProgressReporter
{
public:
    bool cancelRequested() const override { return true; }
};

// Three rows: a four-letter call from Texas to Maryland without a name; a DX station worked
// from an unknown county; a county and a name longer than their fields.
class TextExportTest : public ExportTest
{
protected:
    TableGridSource grid;

    // The base fixture goes first because the next line already uses its session. The date format
    // set here is what turns 7 March 2019 into the 03/07/19 the golden test looks for.
    void SetUp() override
    {
        ExportTest::SetUp();
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        addRow(QDate(2019, 3, 7), "09:05", "K1AB", "MD", "Montgomery", "TX", "Harris", "599", "579", "160", "1.8120", "CW", "M", "F", nullptr);
        addRow(QDate(2019, 3, 8), "14:00", "VP9XYZ", "DX", "DX", "XX", "Unknown", "59", "57", " 20", "14.2500", "SSB", "F", "U", "Ann");
        addRow(QDate(2019, 3, 9), "23:59", "KD4XYZ", "VA", "Northumberland Island", "IA", "O'Brien", "59", "59", "40", "7.2000", "PSK31",
               "P", "M", "Maximiliano José");
    }

    // A null firstName is stored as an invalid QVariant, not as an empty string, which gives the
    // first row its missing name. Only myCounty and firstName are decoded as UTF-8, so a letter
    // past ASCII, as in José, belongs in one of those two.
    void addRow(const QDate& date, const char* time, const char* call, const char* hisState, const char* hisCounty, const char* myState,
                const char* myCounty, const char* hisRst, const char* myRst, const char* band, const char* frequency, const char* mode,
                const char* hisOperation, const char* myOperation, const char* firstName)
    {
        QVariantList& r = grid.addRow();
        r[TableGridSource::Date] = date;
        r[TableGridSource::Time] = QLatin1String(time);
        r[TableGridSource::Call] = QLatin1String(call);
        r[TableGridSource::HisState] = QLatin1String(hisState);
        r[TableGridSource::HisCounty] = QLatin1String(hisCounty);
        r[TableGridSource::MyState] = QLatin1String(myState);
        r[TableGridSource::MyCounty] = QString::fromUtf8(myCounty);
        r[TableGridSource::HisRST] = QLatin1String(hisRst);
        r[TableGridSource::MyRST] = QLatin1String(myRst);
        r[TableGridSource::Band] = QLatin1String(band);
        r[TableGridSource::Freq] = QLatin1String(frequency);
        r[TableGridSource::Mode] = QLatin1String(mode);
        r[TableGridSource::OprHis] = QLatin1String(hisOperation);
        r[TableGridSource::OprMine] = QLatin1String(myOperation);
        // Padded with zeros to six digits: 7 would become 000007.
        r[TableGridSource::QSOID] = QStringLiteral("%1").arg(grid.rowCount() - 1, 6, 10, QLatin1Char('0'));
        r[TableGridSource::FirstName] = firstName ? QVariant(QString::fromUtf8(firstName)) : QVariant();
    }

    QString path() { return session().dataFolder() + QStringLiteral("/Text File - K1ABC.txt"); }

    // Each call builds its own writer, so successive exports in a test share only the session and
    // the file on disk. The reporter passed in decides whether the export runs through or is
    // cancelled.
    ExportResult write(const QsoGridSource& rows, ProgressReporter& reporter)
    {
        clsWriteTextFile writer(session(), reporter);
        writer.setLogGrid(&rows);
        return writer.WriteFile(kDescription);
    }

    // A file that ends with CR LF gives an empty last string, which the golden test counts on. A
    // lone \n would stay inside its line.
    QStringList lines(const QByteArray& file) { return QString::fromUtf8(file).split(QStringLiteral("\r\n")); }
};

TEST_F(TextExportTest, ThreeRowsGiveTheGoldenFile)
{
    const ExportResult r = write(grid, progress);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(r.path, path());
    const QByteArray file = fileBytes(path());
    EXPECT_EQ(file, goldenFile(QStringLiteral(VURIDA_SOURCE_DIR "/tests/transfer/golden/text-export.txt")));

    // What the golden file is made of, checked on its own so a failure says what is wrong.
    EXPECT_EQ(file.count('\n'), file.count("\r\n")) << "every line ends with CR LF";
    const QStringList l = lines(file);
    // indexOf looks for a whole line of 125 underscores and gives -1 when there is none, so the
    // assertion below also guards the indexes counted back from it.
    const qsizetype underline = l.indexOf(QString(125, QLatin1Char('_')));
    ASSERT_GT(underline, 2);
    EXPECT_EQ(l[underline - 2].size(), 123);
    EXPECT_EQ(l[underline - 1].size(), 124);
    // The three rows are taken from the list itself, so what this settles is the count: three
    // lines after the underline, then the empty string left by the final CR LF.
    EXPECT_EQ(l.mid(underline + 1), (QStringList{l[underline + 1], l[underline + 2], l[underline + 3], QString()}));
    const QString k1ab = l[underline + 1];
    // Date and time take 8 + 2 and 5 + 2 characters, so the call starts at position 17.
    EXPECT_TRUE(k1ab.startsWith(QStringLiteral("03/07/19  09:05  K1AB   ")));
    EXPECT_EQ(k1ab.size(), 125);
    // The DX station's state and county are blank, mine (XX) too.
    EXPECT_EQ(l[underline + 2].mid(42, 20 + 1 + 20), QString(41, QLatin1Char(' ')));
    // A county longer than its field is written whole and pushes the line on.
    EXPECT_TRUE(l[underline + 3].contains(QStringLiteral("VA Northumberland Island IA O'Brien")));
    EXPECT_TRUE(l.contains(QStringLiteral("Address: 12 Main St Sheldon, IA 51201")));
}

TEST_F(TextExportTest, AUserInDxGetsTheForeignAddressLine)
{
    session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [State] = 'DX', [Address DX] = 'Bermuda' WHERE [Call ID] = ?"),
                              {Ids::AliceCallId});
    // The UPDATE goes straight to the database, so the hunters are read again after it and before
    // the export. The expected address then drops the state and ends with the DX text.
    CountyHunters::GetAll(session());
    ASSERT_TRUE(write(grid, progress).completed);
    EXPECT_TRUE(lines(fileBytes(path())).contains(QStringLiteral("Address: 12 Main St Sheldon, 51201 Bermuda")));
}

TEST_F(TextExportTest, ASecondExportReplacesTheFileAndACancelledOneKeepsIt)
{
    ASSERT_TRUE(write(grid, progress).completed);
    TableGridSource single;
    QVariantList& row = single.addRow();
    // Row 2 is the VP9XYZ row, so the second file shares no contact with K1AB.
    for (int c = 0; c < TableGridSource::ColumnCount; ++c)
        row[c] = grid.cell(2, c);
    ASSERT_TRUE(write(single, progress).completed);
    const QByteArray second = fileBytes(path());
    EXPECT_TRUE(second.contains("VP9XYZ"));
    // The space matters: the description also holds K1AB, but at the end of its line, so only a
    // row's padded call would match.
    EXPECT_FALSE(second.contains("K1AB "));

    CancelPressed cancel;
    // Both prompts are announced before the export runs: the question is answered Yes, then the
    // cancellation is told.
    t.prompt().expectAsk(QStringLiteral("terminate"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("cancelled"));
    const ExportResult r = write(grid, cancel);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(fileBytes(path()), second);
    // The wildcard would also catch a partly written file left beside the old one under a similar
    // name.
    EXPECT_EQ(QDir(session().dataFolder()).entryList({QStringLiteral("Text File*")}, QDir::Files),
              QStringList{QStringLiteral("Text File - K1ABC.txt")});
}

} // namespace

} // namespace text_export_test
