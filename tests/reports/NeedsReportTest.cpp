// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookReportFixture.h"
#include "books/clsFilter.h"
#include "platform/RecordSet.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace needs_report_test {

namespace {

// Part of the message that names a written file. Tests that care about the file name expect a
// longer text instead.
const QString Created = QStringLiteral("Created In");
// The modes given to PrintNeeds(). They also decide how [Temp - Needs] is packed: up to seven
// counties to a row for Print, up to four for ToFile and one for Chat.
const QString Print = QStringLiteral("Print");
const QString ToFile = QStringLiteral("Write To File");
const QString Chat = QStringLiteral("Write To File MIRC Format");

// The small log: nine counties in six states, every book empty; Iowa can be given five more
// counties so that it needs seven.
class NeedsReport : public BookReportTest
{
protected:
    void SetUp() override
    {
        BookReportTest::SetUp();
        clsFilter().LoadFilters(session());
    }

    // The values are bound, not spliced into the SQL, so a name with an apostrophe needs no
    // doubling.
    void addCounty(int id, const QString& state, const QString& name)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                                  {id, state, name});
    }

    // Iowa: O'Brien, Osceola and these five.
    void sevenIowaCounties()
    {
        int id = 597;
        for (const char* name : {"Adair", "Benton", "Clay", "Dallas", "Emmet"})
            addCounty(id++, QStringLiteral("IA"), QLatin1String(name));
    }

    // Uses a new clsReport for each run, so no report object carries anything over to the next.
    // Results are read from the presenter and from [Temp - Needs], both of which outlive the call.
    // An expected message must be registered before calling this.
    void needs(const QString& book, const QString& mode = QStringLiteral("Print"))
    {
        clsReport report(session(), presenter);
        report.PrintNeeds(context, book, mode);
    }

    // One packed row. count is the number of counties in this row, while countyCount is the size
    // of the whole state: an Iowa row can have a count of 2 and a countyCount of 99.
    struct NeedsRow
    {
        QString stateId;
        QString state;
        QStringList entries;
        qint64 count;
        qint64 countyCount;
    };
    QList<NeedsRow> tempNeeds()
    {
        QList<NeedsRow> rows;
        // Ordering by rowid returns the rows in the order the report wrote them, so tests can
        // check the order of states without sorting.
        RecordSet rs = db().query(QStringLiteral("SELECT * FROM [Temp - Needs] ORDER BY rowid"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            NeedsRow row{rs.text(QStringLiteral("State ID")), rs.text(QStringLiteral("State")), {}, rs.number(QStringLiteral("Count")),
                         rs.number(QStringLiteral("County Count"))};
            // Unused columns of a partly filled row are dropped, so the size of entries can be
            // compared with the stored count.
            for (int i = 1; i <= 7; ++i) {
                const QString entry = rs.text(QStringLiteral("County %1").arg(i));
                if (!entry.isEmpty())
                    row.entries << entry;
            }
            rows << row;
        }
        return rows;
    }
    // Joins the entries of all rows into one list. Their form follows the mode of the last run:
    // "O'Brien" for Print and ToFile, "O'Brien, IA" for Chat.
    QStringList allEntries()
    {
        QStringList all;
        for (const NeedsRow& row : tempNeeds())
            all << row.entries;
        return all;
    }
    QString heading() const
    {
        // Gives an empty string when nothing was shown. Once a report was shown, its design must
        // have the rptHeaderBook control, as the result is dereferenced without a check.
        return presenter.shown ? presenter.shown->control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption : QString();
    }
    QStringList fileLines(const QString& name)
    {
        QFile file(t.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Report files end their lines with CR LF. A file that ends with a line break yields an
        // empty last element, which keeps that break visible in the golden comparison. A file that
        // can't be opened gives an empty list.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
    static QString golden(const QString& name)
    {
        // From the checkout, wherever the test runs.
        QFile file(QStringLiteral(VURIDA_SOURCE_DIR "/tests/reports/golden/") + name);
        // A golden file that can't be read yields a text with its path, so the comparison fails
        // and says which file was looked for.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing golden file ") + file.fileName() + QLatin1Char('>');
    }
};

// One way a chosen name can go. When table is nullptr the heading isn't read and may be nullptr
// too; mode is passed on only in that branch, since the printed cases use the default of needs().
struct RouteCase
{
    const char* asChosen;
    const char* mode;
    const char* table;   // the book's table; nullptr: the not-available notice
    const char* heading; // the printed heading's start
};

class NeedsRouting : public NeedsReport, public ::testing::WithParamInterface<RouteCase>
{
};

} // namespace

// Covers both outcomes. A kind that isn't built tells the user, shows nothing and leaves [Temp -
// Needs] as it was. A kind that is built must read exactly the table named in the case, which a
// single credit placed there proves.
TEST_P(NeedsRouting, NameChoosesTheKindAndItsTable)
{
    const RouteCase c = GetParam();
    // A row left by an earlier run: a kind that is not built must not touch it.
    db().exec(QStringLiteral("INSERT INTO [Temp - Needs] ([State ID], [State], [County 1], [Count]) VALUES ('ZZ', 'Earlier', 'Left', 1)"));
    if (!c.table) {
        t.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
        needs(QLatin1String(c.asChosen), QLatin1String(c.mode));
        EXPECT_EQ(presenter.count, 0);
        ASSERT_EQ(tempNeeds().size(), 1);
        EXPECT_EQ(tempNeeds().at(0).stateId, QStringLiteral("ZZ"));
        return;
    }
    // Whatever its other columns, a county with a row in the book is not needed.
    const QString table = QLatin1String(c.table);
    // The YL/OM book has two QSO columns where the others have one, so both the column list and
    // the values change: "[QSO ID - 1], [QSO ID - 2]" with "1, 2" in place of "[QSO ID]" with "1".
    const QString qso = table.endsWith(QStringLiteral("YL/OM")) ? QStringLiteral("[QSO ID - 1], [QSO ID - 2]") : QStringLiteral("[QSO ID]");
    db().exec(QStringLiteral("INSERT INTO [%1] ([County ID], %2) VALUES (?, %3)")
                  .arg(table, qso, table.endsWith(QStringLiteral("YL/OM")) ? QStringLiteral("1, 2") : QStringLiteral("1")),
              {Ids::SdOglalaLakota});
    needs(QLatin1String(c.asChosen));
    ASSERT_EQ(presenter.count, 1);
    const QStringList entries = allEntries();
    // Nine counties less the credited one. The count also shows that the earlier 'ZZ' row was
    // cleared, since its entry would make it nine again.
    EXPECT_EQ(entries.size(), 8);
    EXPECT_FALSE(entries.contains(QStringLiteral("Oglala Lakota")));
    EXPECT_TRUE(heading().startsWith(QLatin1String(c.heading))) << heading().toStdString();
    // The preview window is titled with the report's heading.
    EXPECT_EQ(presenter.shown->title, heading());
}

INSTANTIATE_TEST_SUITE_P(
    NeedsReport, NeedsRouting,
    ::testing::Values(RouteCase{"1.25 Meters", "Print", "Book - 125 Meters", "Needs: 1.25 Meters"},
                      RouteCase{" 20 Meters", "Print", "Book -  20 Meters", "Needs:  20 Meters"},
                      RouteCase{"USA-PA - K", "Print", "Book - USA-PA - K", "Needs: USA-PA - K"},
                      RouteCase{"YL/OM", "Print", "Book - YL/OM", "Needs: YL/OM"},
                      RouteCase{"5 Band", "Write To File", nullptr, nullptr}, RouteCase{"USA-PA", "Write To File", nullptr, nullptr},
                      RouteCase{"5 Star", "Write To File MIRC Format", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<RouteCase>& info) {
        // The names must be unique and may hold only letters, digits and underscores, which is a
        // googletest rule; book names have spaces, dots and slashes, so both parts go through
        // TestParamName().
        return TestParamName(QLatin1String(info.param.asChosen)) + "_" + TestParamName(QLatin1String(info.param.mode));
    });

TEST_F(NeedsReport, TheOneTwentyFiveBookSaysItsListedNameWhenNothingIsNeeded)
{
    // No county of the small log has the state "DX", so nothing is needed. The message must use
    // the name as chosen, 1.25 Meters, although the book's table is called "Book - 125 Meters".
    context.states = QStringLiteral("DX");
    t.prompt().expectTell(QStringLiteral("No needed counties for 1.25 Meters!"));
    needs(QStringLiteral("1.25 Meters"));
    EXPECT_EQ(presenter.count, 0);
}

TEST_F(NeedsReport, PackingFollowsTheOutput)
{
    sevenIowaCounties();
    context.states = QStringLiteral("IA");
    struct Case
    {
        QString mode;
        QList<int> counts;
    };
    // Seven counties fill one row of seven, rows of four and three, or seven rows of one. Print
    // shows a report; the two file modes announce their file instead, so only they register a
    // message.
    for (const Case& c : {Case{Print, {7}}, Case{ToFile, {4, 3}}, Case{Chat, {1, 1, 1, 1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.mode.toStdString());
        if (c.mode != Print)
            t.prompt().expectTell(Created);
        needs(QStringLiteral(" 20 Meters"), c.mode);
        const auto rows = tempNeeds();
        QList<int> counts;
        for (const NeedsRow& row : rows) {
            counts << int(row.count);
            EXPECT_EQ(row.count, row.entries.size());
            EXPECT_EQ(row.stateId, QStringLiteral("IA"));
        }
        EXPECT_EQ(counts, c.counts);
        // The two spellings cover the plain and the Chat form, of which a run produces one. The
        // sum is 1 when the county is listed once, and 0 if its apostrophe were stored doubled.
        EXPECT_EQ(allEntries().count(QStringLiteral("O'Brien")) + allEntries().count(QStringLiteral("O'Brien, IA")), 1);
        // In the Chat form each entry carries its state ID, and the row's state name is a single
        // space. Adair comes first although O'Brien was stored earlier, so counties are listed by
        // name.
        if (c.mode == Chat) {
            EXPECT_EQ(rows.first().entries.first(), QStringLiteral("Adair, IA"));
            EXPECT_EQ(rows.first().state, QStringLiteral(" "));
        } else {
            EXPECT_EQ(rows.first().countyCount, 99);
            EXPECT_EQ(rows.first().state, QStringLiteral("Iowa"));
        }
    }
    // The shown report dates from the Print case, while the table holds the rows of the Chat case,
    // which ran last. The check for "O'Brien, IA" therefore depends on the order of the cases.
    ASSERT_TRUE(presenter.shown.has_value());
    // O'Brien is stored, and printed, with one apostrophe.
    EXPECT_TRUE(allEntries().contains(QStringLiteral("O'Brien, IA")));
}

TEST_F(NeedsReport, StatesNeverShareARowAndOneNeedCountsOne)
{
    needs(QStringLiteral(" 20 Meters"));
    const auto rows = tempNeeds();
    QStringList states;
    for (const NeedsRow& row : rows)
        states << row.stateId;
    // Nine counties would fit into two rows of seven. Six rows, one for each state, show that a
    // change of state starts a new row even when columns are free.
    EXPECT_EQ(states, (QStringList{QStringLiteral("AK"), QStringLiteral("FL"), QStringLiteral("IA"), QStringLiteral("MD"), QStringLiteral("SD"),
                                   QStringLiteral("VA")}));
    EXPECT_EQ(rows.at(0).count, 1);
    EXPECT_EQ(rows.at(0).entries, QStringList{QStringLiteral("First")});
    EXPECT_EQ(rows.at(2).entries, (QStringList{QStringLiteral("O'Brien"), QStringLiteral("Osceola")}));
}

TEST_F(NeedsReport, StateChoice)
{
    struct Case
    {
        const char* state;
        int needed; // 0: the no-needs message
    };
    // State IDs and "All" match in any case. An unknown ID, an empty choice and the text with
    // quotes match no state, so each of them leads to the no-needs message; the quoted text must
    // be compared as a plain value, as otherwise it would select all nine.
    for (const Case& c : {Case{"ALL", 9}, Case{"All", 9}, Case{"va", 2}, Case{"DX", 0}, Case{"XX", 0}, Case{"IA' OR 'A'='A", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.state);
        context.states = QLatin1String(c.state);
        // The presenter is shared by all cases, so its counter has to start at zero for each of
        // them.
        presenter.count = 0;
        // The two spaces before 20 are intended: one belongs to the message and one starts the
        // book's name.
        if (c.needed == 0)
            t.prompt().expectTell(QStringLiteral("No needed counties for  20 Meters!"));
        needs(QStringLiteral(" 20 Meters"));
        EXPECT_EQ(presenter.count, c.needed ? 1 : 0);
        if (c.needed)
            EXPECT_EQ(allEntries().size(), c.needed);
    }
}

TEST_F(NeedsReport, ASelfCreditedCountyIsNotNeeded)
{
    // The credit holds the county's own ID, negated, where a QSO ID would stand. No QSO is added,
    // yet the county must count as credited, which leaves eight of nine.
    credit(QStringLiteral("Book -  20 Meters"), Ids::IaOBrien, -Ids::IaOBrien);
    needs(QStringLiteral(" 20 Meters"));
    EXPECT_FALSE(allEntries().contains(QStringLiteral("O'Brien")));
    EXPECT_EQ(allEntries().size(), 8);
}

TEST_F(NeedsReport, CountyListBooksCountAgainstTheirList)
{
    // The fixture may already have this county, and it is inserted only if it doesn't.
    if (session().commonDb().scalar(QStringLiteral("SELECT 1 FROM [List of Counties] WHERE [County ID] = ?"), {Ids::NoCounty}).isNull())
        addCounty(Ids::NoCounty, QStringLiteral("XX"), QStringLiteral("Unknown"));
    // Only the counties on this list can be needed for the book. Of the three, O'Brien is credited
    // by QSO 1 and the "XX" county is dropped, so Oglala Lakota is the one left.
    session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID]) VALUES (?), (?), (?)"),
                              {Ids::IaOBrien, Ids::SdOglalaLakota, Ids::NoCounty});
    // Gives South Dakota a separate count for this list. The row must report this 3, not the
    // state's ordinary [County Count].
    session().commonDb().exec(QStringLiteral("UPDATE [States] SET [County Count - Native American] = 3 WHERE [State ID] = 'SD'"));
    addQso(Qso{1, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::IaOBrien});
    credit(QStringLiteral("Book - Native American Counties"), Ids::IaOBrien, 1);
    needs(QStringLiteral("Native American Counties"));
    const auto rows = tempNeeds();
    ASSERT_EQ(rows.size(), 1); // Iowa is credited, the "XX" county dropped
    EXPECT_EQ(rows.at(0).stateId, QStringLiteral("SD"));
    EXPECT_EQ(rows.at(0).entries, QStringList{QStringLiteral("Oglala Lakota")});
    EXPECT_EQ(rows.at(0).countyCount, 3);
}

TEST_F(NeedsReport, TransmittedCountiesHonourTheScreensFilter)
{
    // Transmitted from O'Brien on 40 m CW, from Osceola on 20 m SSB.
    addQso(Qso{1, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::SdOglalaLakota, Ids::IaOBrien, QStringLiteral("2021-05-01"), QStringLiteral(" 40"),
               QStringLiteral("CW")});
    addQso(Qso{2, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::SdOglalaLakota, Ids::IaOsceola, QStringLiteral("2021-05-02"), QStringLiteral(" 20"),
               QStringLiteral("SSB")});
    credit(QStringLiteral("Book - Xmitted Counties"), Ids::IaOBrien, 1);
    credit(QStringLiteral("Book - Xmitted Counties"), Ids::IaOsceola, 2);
    struct Case
    {
        const char* band;
        const char* mode;
        bool obrienNeeded;
        bool osceolaNeeded;
        const char* heading;
    };
    // With 20 and CW neither QSO passes: the first fails on the band, the second on the mode, so
    // both counties stay needed. With 40 and All only the first passes and O'Brien drops out. With
    // All twice both are credited, and the heading names no filter.
    for (const Case& c : {Case{"20", "CW", true, true, "Needs: Xmitted Counties (20, CW)"},
                          Case{"40", "All", false, true, "Needs: Xmitted Counties (40)"},
                          Case{"All", "All", false, false, "Needs: Xmitted Counties"}}) {
        SCOPED_TRACE(c.heading);
        context.filterBandText = QLatin1String(c.band);
        context.filterModeText = QLatin1String(c.mode);
        needs(QStringLiteral("Xmitted Counties"));
        // Checked before the second run below, which writes a file and refills [Temp - Needs] with
        // entries in the Chat form.
        EXPECT_EQ(heading(), QLatin1String(c.heading));
        EXPECT_EQ(allEntries().contains(QStringLiteral("O'Brien")), c.obrienNeeded);
        EXPECT_EQ(allEntries().contains(QStringLiteral("Osceola")), c.osceolaNeeded);
        // The file lists the same counties.
        t.prompt().expectTell(Created);
        needs(QStringLiteral("Xmitted Counties"), Chat);
        EXPECT_EQ(allEntries().contains(QStringLiteral("O'Brien, IA")), c.obrienNeeded);
    }
    // The RAS list runs the same query.
    context.filterBandText = QStringLiteral("20");
    context.filterModeText = QStringLiteral("CW");
    // The filter is 20 and CW again, which neither QSO meets, so O'Brien must be listed here too
    // and the heading must carry both filter texts.
    needs(QStringLiteral("Xmitted Counties - RAS"));
    EXPECT_TRUE(allEntries().contains(QStringLiteral("O'Brien")));
    EXPECT_EQ(heading(), QStringLiteral("Needs: Xmitted Counties - RAS (20, CW)"));
}

// Alabama's ID (AL) sorts after Alaska's (AK), its name before: the transmitted-county needs
// list states by name, as every other needs list does.
TEST_F(NeedsReport, TransmittedCountyNeedsListStatesByName)
{
    if (session().commonDb().scalar(QStringLiteral("SELECT 1 FROM [States] WHERE [State ID] = 'AL'")).isNull())
        session().commonDb().exec(QStringLiteral("INSERT INTO [States] ([State ID], [State], [County Count]) VALUES ('AL', 'Alabama', 67)"));
    addCounty(20, QStringLiteral("AL"), QStringLiteral("Autauga"));
    // With no limit on band or mode and no credits in either book, both runs need the same
    // counties and must give the same seven states.
    context.filterBandText = QStringLiteral("All");
    context.filterModeText = QStringLiteral("All");
    // The transmitted-county list and an ordinary book take their needs differently, so both are
    // checked against one expected order. Sorting by ID would put Alaska before Alabama.
    for (const QString& book : {QStringLiteral("Xmitted Counties"), QStringLiteral(" 20 Meters")}) {
        SCOPED_TRACE(book.toStdString());
        needs(book);
        QStringList states;
        for (const NeedsRow& row : tempNeeds())
            states << row.state;
        EXPECT_EQ(states, (QStringList{QStringLiteral("Alabama"), QStringLiteral("Alaska"), QStringLiteral("Florida"), QStringLiteral("Iowa"),
                                       QStringLiteral("Maryland"), QStringLiteral("South Dakota"), QStringLiteral("Virginia")}));
    }
}

TEST_F(NeedsReport, AMissingBookTableGivesTheBookErrorAndNothingElse)
{
    db().exec(QStringLiteral("DROP TABLE [Book - Big Rig]"));
    // The missing table must end in this message. The report must neither be shown as if no county
    // were needed nor give the no-needs message.
    t.prompt().expectTell(QStringLiteral("There is an error in the Book"));
    needs(QStringLiteral("Big Rig"));
    EXPECT_EQ(presenter.count, 0);
}

TEST_F(NeedsReport, CancelOnTheFirstRecordShowsNothing)
{
    // A separate context is needed because needs() uses the fixture's own, whose progress doesn't
    // cancel. The progress object is declared first, as the context is built from it.
    CancellingProgress cancelling(1);
    FixedReportContext cancelContext(cancelling);
    t.prompt().expectAsk(QStringLiteral("User canceled needs report: ' 20 Meters'"), Prompt::Ok);
    clsReport report(session(), presenter);
    report.PrintNeeds(cancelContext, QStringLiteral(" 20 Meters"), Print);
    EXPECT_EQ(presenter.count, 0);
    // Allows one row or none, so the test doesn't fix whether the cancel is noticed before or
    // after the first row is stored.
    EXPECT_LE(tempNeeds().size(), 1);
}

TEST_F(NeedsReport, NeedsFileMatchesItsGoldenFile)
{
    // The space that starts the book's name is gone from the file name: there is just one space
    // before "20".
    t.prompt().expectTell(QStringLiteral("K1ABC - Needs - 20 Meters.txt\n\n Created In \n\n"));
    needs(QStringLiteral(" 20 Meters"), ToFile);
    const QString name = QStringLiteral("K1ABC - Needs - 20 Meters.txt");
    const QStringList lines = fileLines(name);
    ASSERT_FALSE(lines.isEmpty());
    // The lines were split at CR LF and are joined with a bare LF, so the golden files are kept
    // with LF endings.
    EXPECT_EQ(lines.join(QLatin1Char('\n')), golden(name));
    EXPECT_EQ(lines.at(0).trimmed(), QStringLiteral("K1ABC 20 Meters Needs"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Needs: 9")));
    // One such line for each of the six states. Their counts add up to the total of 9 checked
    // above.
    EXPECT_EQ(lines.filter(QStringLiteral(" Needed Count = ")).size(), 6);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed() == QLatin1String("IA Needed Count = 2"); }));

    // The Chat file has a suffix of its own, so it doesn't overwrite the plain file of the same
    // book. The mode's text says MIRC, but the file name says ZELOR.
    const QString chat = QStringLiteral("K1ABC - Needs - 20 Meters - ZELOR Format.txt");
    t.prompt().expectTell(chat);
    needs(QStringLiteral(" 20 Meters"), Chat);
    EXPECT_EQ(fileLines(chat).join(QLatin1Char('\n')), golden(chat));
}

TEST_F(NeedsReport, FiveStarNeedsFileFromItsRows)
{
    // Fills the table by hand so the file writer can be tested without a five-star book. The last
    // column is what the total adds up: 4 + 3 + 5 = 12. The doubled apostrophe is SQL quoting and
    // is stored as one.
    db().exec(QStringLiteral("INSERT INTO [Temp - 5 Star] ([County Count], [State], [State ID], [County], [Call Star 1], [Date Star 1], "
                             "[Call Star 2], [Date Star 2], [5 Star Count]) VALUES "
                             "(99, 'Iowa', 'IA', 'O''Brien', 'W2DEF', '2021-05-01', NULL, NULL, 4), "
                             "(99, 'Iowa', 'IA', 'Osceola', 'N3GHI', '2021-06-02', 'W2DEF', '2022-01-03', 3), "
                             "(95, 'Virginia', 'VA', 'Fairfax', NULL, NULL, NULL, NULL, 5)"));
    clsReport report(session(), presenter);
    // Write5StarNeedsFile() takes the book name for its file from this earlier call on the same
    // object, so the two calls can't be swapped or given to different reports.
    report.PrintNeeds(context, QStringLiteral("Nonsense"), ToFile); // no kind: sets the book and mode only
    t.prompt().expectTell(QStringLiteral("K1ABC - Needs - Nonsense.txt"));
    EXPECT_TRUE(report.Write5StarNeedsFile());
    const QString name = QStringLiteral("K1ABC - Needs - 5 Star.txt");
    // The file was named after the book "Nonsense". Renaming it lets one name serve for both the
    // written file and its golden copy.
    QFile::rename(t.filePath(QStringLiteral("K1ABC - Needs - Nonsense.txt")), t.filePath(name));
    const QStringList lines = fileLines(name);
    EXPECT_EQ(lines.join(QLatin1Char('\n')), golden(name));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Needs: 12")));
}

// Needs no session or database, because NeedsTextFileName() is static and works on its three
// arguments alone.
TEST(NeedsTextFileName, ColonsAndSlashes)
{
    struct Case
    {
        const char* book;
        const char* suffix;
        const char* file;
    };
    // A slash becomes a hyphen and a colon a space, and spaces at the ends of the book name are
    // trimmed. "Book: One" therefore keeps two spaces inside, while "Ends:" loses the one its
    // colon left. "../x" becomes "..-x", which no longer holds a path separator. A suffix, if
    // given, follows after " - ".
    for (const Case& c : {Case{" 20 Meters", "", "K1ABC - Needs - 20 Meters.txt"},
                          Case{"20 Meters", "ZELOR Format", "K1ABC - Needs - 20 Meters - ZELOR Format.txt"},
                          Case{"YL/OM", "", "K1ABC - Needs - YL-OM.txt"},
                          Case{"Book: One", "", "K1ABC - Needs - Book  One.txt"},
                          Case{"Ends:", "", "K1ABC - Needs - Ends.txt"},
                          Case{"../x", "", "K1ABC - Needs - ..-x.txt"}}) {
        EXPECT_EQ(clsReport::NeedsTextFileName(QStringLiteral("K1ABC"), QLatin1String(c.book), QLatin1String(c.suffix)), QLatin1String(c.file));
    }
}

} // namespace needs_report_test
