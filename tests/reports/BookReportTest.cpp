// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookReportFixture.h"
#include "books/clsFilter.h"
#include "support/TestParamName.h"

#include <gtest/gtest.h>

namespace book_report_test {

namespace {

// Checks the printed book report from stored contacts to finished page. A test adds contacts,
// enters them as credits in a book's table, prints the book by name and then reads two results:
// the rows left in the temporary log and the design handed to the presenter. Parameterised suites
// cover how a chosen name finds its table, how place and mode are worded, and which contacts the
// band and mode filter lets through. Expected messages are registered before the report runs, and
// changes to the shared database are also made first, because the report reads them while
// printing.
struct DispatchCase
{
    // The name as a user might pick it. Letter case and a leading blank may differ from the
    // table's own name: "20 meters" and " 20 Meters" both have to reach "Book -  20 Meters", which
    // has two blanks after the dash.
    const char* asChosen;
    const char* table; // the table whose credit shows; nullptr: the not-available notice
};

class BookReportDispatch : public BookReportTest, public ::testing::WithParamInterface<DispatchCase>
{
};

} // namespace

TEST_P(BookReportDispatch, NameChoosesTheKindAndItsTable)
{
    const DispatchCase c = GetParam();
    // A name without a report needs no contact or credit. The notice must be expected before the
    // run, and the presenter's count of 0 shows that no preview followed it.
    if (!c.table) {
        t.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
        run(QLatin1String(c.asChosen));
        EXPECT_EQ(presenter.count, 0);
        return;
    }
    addQso(Qso{1});
    // The credit goes into the one table named by the case, so a row in the log proves that the
    // chosen name led there. The last argument is the ID of the QSO added just above.
    credit(QLatin1String(c.table), Ids::SdOglalaLakota, 1);
    run(QLatin1String(c.asChosen));
    // An assertion that ends the test here, because presenter.shown is dereferenced further down
    // and holds a design only once something has been shown.
    ASSERT_EQ(presenter.count, 1);
    const auto rows = tempLog();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Call")).toString(), QStringLiteral("W2DEF"));
    EXPECT_EQ(presenter.rows.rowCount(), 1);
    // The preview window is titled with the report's heading ("Book: ...").
    const QString heading = presenter.shown->control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption;
    EXPECT_TRUE(heading.startsWith(QStringLiteral("Book: "))) << heading.toStdString();
    EXPECT_EQ(presenter.shown->title, heading);
}

INSTANTIATE_TEST_SUITE_P(BookReport, BookReportDispatch,
                         ::testing::Values(DispatchCase{"1.25 Meters", "Book - 125 Meters"}, DispatchCase{"20 meters", "Book -  20 Meters"},
                                           DispatchCase{" 20 Meters", "Book -  20 Meters"}, DispatchCase{"USA-PA - A", "Book - USA-PA - A"},
                                           DispatchCase{"usa - ca", "Book - USA - CA"}, DispatchCase{"Nonsense Book", nullptr},
                                           DispatchCase{"Ran All USA I", nullptr}),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             // googletest takes only letters, digits and underscores in a
                             // parameter name and wants each to be unique, so a book name with
                             // blanks and dots goes through TestParamName first. The suffix marks
                             // the cases that end in the notice.
                             return TestParamName(QLatin1String(info.param.asChosen)) + (info.param.table ? "" : "_notice");
                         });

TEST_F(BookReportTest, AnEmptyBookSaysSoUnderItsShownNameAndShowsNothing)
{
    // No credit is entered, so the book is empty. The message has to carry the name as shown,
    // "1.25 Meters", although the table behind it is spelled "125 Meters".
    t.prompt().expectTell(QStringLiteral("No completed counties for 1.25 Meters!"));
    run(QStringLiteral("1.25 Meters"));
    EXPECT_EQ(presenter.count, 0);
}

namespace {

struct RowCase
{
    // Becomes part of the test's name unchanged, so it may hold letters, digits and underscores
    // only and must not repeat.
    const char* name;
    // The book without the "Book - " prefix: the test adds the prefix to find the table and passes
    // the bare name to the report.
    const char* book;
    // "F", "P", "M" or empty in the cases below. "F" leads to the station's city, "P" and "M" to a
    // fixed word, and an empty value to "N/A".
    const char* hisOperation;
    const char* homeCounty; // of the worked station (Bob); nullptr leaves his own
    // When false, the city is set to SQL NULL before printing, which a fixed station at home shows
    // as "Unknown".
    bool hasCity;
    const char* mode;
    const char* city; // expected [City]
    const char* expectedMode;
};

class BookReportRows : public BookReportTest, public ::testing::WithParamInterface<RowCase>
{
};

} // namespace

TEST_P(BookReportRows, WhereaboutsAndModeFollowTheRowRules)
{
    const RowCase c = GetParam();
    SqliteDatabase& common = session().commonDb();
    // Both updates touch Bob's record alone and have to come before the run, since the wording of
    // the city depends on his home county and city as stored at that moment.
    if (c.homeCounty)
        common.exec(QStringLiteral("UPDATE [County Hunters] SET [Home County] = ? WHERE [Call ID] = ?"), {QLatin1String(c.homeCounty), Ids::BobCallId});
    if (!c.hasCity)
        common.exec(QStringLiteral("UPDATE [County Hunters] SET [City] = NULL WHERE [Call ID] = ?"), {Ids::BobCallId});
    Qso q{1};
    q.hisOperation = QLatin1String(c.hisOperation);
    q.mode = QLatin1String(c.mode);
    addQso(q);
    credit(QStringLiteral("Book - ") + QLatin1String(c.book), Ids::SdOglalaLakota, 1);
    run(QLatin1String(c.book));
    const auto rows = tempLog();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("City")).toString(), QLatin1String(c.city));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Mode")).toString(), QLatin1String(c.expectedMode));
}

// The contact is credited to Oglala Lakota. With Bob's home set to Pennington he was fixed away
// from home, so his city gets an asterisk; "oglala lakota" counts as home despite its lower case.
// The mobile case has no city and still gives "Mobile", so the missing city does not matter there.
// In Mobile To Mobile my own county takes the place of that word. PSK31 and mfsk16 lose their
// digits and come out in capitals.
INSTANTIATE_TEST_SUITE_P(
    BookReport, BookReportRows,
    ::testing::Values(RowCase{"FixedAwayFromHome", "USA - CA", "F", "Pennington", true, "SSB", "*Rapid City, SD", "SSB"},
                      RowCase{"FixedAtHome", "USA - CA", "F", "oglala lakota", true, "CW", "Rapid City, SD", "CW"},
                      RowCase{"FixedAtHomeWithoutCity", "USA - CA", "F", "Oglala Lakota", false, "SSB", "Unknown", "SSB"},
                      RowCase{"Portable", "USA - CA", "P", nullptr, true, "SSB", "Portable", "SSB"},
                      RowCase{"Mobile", "USA - CA", "M", nullptr, false, "SSB", "Mobile", "SSB"},
                      RowCase{"NoOperation", "USA - CA", "", nullptr, true, "SSB", "N/A", "SSB"},
                      RowCase{"MobileToMobileShowsMyCounty", "Mobile To Mobile", "M", nullptr, true, "SSB", "O'Brien, IA", "SSB"},
                      RowCase{"Psk31", "YL", "M", nullptr, true, "PSK31", "Mobile", "PSK"},
                      RowCase{"Mfsk16", "YL", "M", nullptr, true, "mfsk16", "Mobile", "MFSK"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(BookReportTest, RowsHoldIsoDatesTrimmedBandsAndTheCardOfTheQso)
{
    addQso(Qso{1, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::SdOglalaLakota, Ids::IaOBrien, QStringLiteral("2021-05-01")});
    // The empty variant leaves my own county unset for this contact, which the report must show as
    // "Unknown" for both my state and my county.
    addQso(Qso{2, Ids::CarolCallId, QStringLiteral("N3GHI"), Ids::VaFairfax, QVariant(), QStringLiteral("2020-02-03")});
    addQso(Qso{3, Ids::BobCallId, QStringLiteral("W2DEF"), Ids::IaOsceola, Ids::IaOBrien, QStringLiteral("2022-12-31")});
    // Credits are entered for South Dakota, Virginia and then Iowa, so the order found in the log
    // comes from the report's sorting and not from the order of entry.
    credit(QStringLiteral("Book - USA - CA"), Ids::SdOglalaLakota, 1);
    credit(QStringLiteral("Book - USA - CA"), Ids::VaFairfax, 2);
    // A self credit for my own county names the QSO by its negative ID.
    credit(QStringLiteral("Book - USA - CA"), Ids::IaOBrien, -3);
    // QSO 1 stands on two cards: the one that came back is the one shown.
    card(7, 1, QStringLiteral("2021-05-10"), QVariant());
    card(12, 1, QStringLiteral("2021-05-20"), QStringLiteral("2021-06-01"));
    // Sent but without a return date: this row must read "13 S" with the date sent, and its
    // returned flag must be 0.
    card(13, 2, QStringLiteral("2020-03-01"), QVariant());

    // Built here instead of through run(), because the first and last dates are asked of the
    // report object after printing.
    clsReport report(session(), presenter);
    report.PrintBook(context, QStringLiteral("USA - CA"), QStringLiteral("Print"));
    const auto rows = tempLog();
    ASSERT_EQ(rows.size(), 3);
    // Query order: by state ID, then county.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County")).toString(), QStringLiteral("O'Brien"));
    // The self credit takes its call and date from QSO 3, but its county is O'Brien, my side of
    // that contact, and not Osceola, where the other station was.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Call")).toString(), QStringLiteral("W2DEF"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Date")).toString(), QStringLiteral("2022-12-31"));
    // QSO 3 has no card, so the column is empty and not filled by the card of another contact.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Confirmed")).toString(), QString());
    EXPECT_EQ(rows.at(1).value(QStringLiteral("State")).toString(), QStringLiteral("South Dakota"));
    // Card 12 is chosen over card 7 for the same QSO. The text is the card number, "R" for
    // returned and the return date, 2021-06-01, in month, day and two-digit year.
    EXPECT_EQ(rows.at(1).value(QStringLiteral("Confirmed")).toString(), QStringLiteral("12 R 06/01/21"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("MRC Returned")).toInt(), 1);
    // Stored bands may carry a leading blank, as in " 20"; the row holds the band without it.
    EXPECT_EQ(rows.at(1).value(QStringLiteral("Band")).toString(), QStringLiteral("20"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("Time")).toString(), QStringLiteral("13:45"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("Frequency")).toString(), QStringLiteral("14.200"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("County Count")).toInt(), 66);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("County Count X")).toInt(), 1);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("My County")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rows.at(2).value(QStringLiteral("Confirmed")).toString(), QStringLiteral("13 S 03/01/20"));
    EXPECT_EQ(rows.at(2).value(QStringLiteral("MRC Returned")).toInt(), 0);
    EXPECT_EQ(rows.at(2).value(QStringLiteral("My State")).toString(), QStringLiteral("Unknown"));
    EXPECT_EQ(rows.at(2).value(QStringLiteral("My County")).toString(), QStringLiteral("Unknown"));
    // The range goes by date and not by print order: the row printed first has the latest contact,
    // and the earliest one, of 2020-02-03, is printed last.
    EXPECT_EQ(report.startDate(), QDate(2020, 2, 3));
    EXPECT_EQ(report.dateOfLastQSO(), QDate(2022, 12, 31));
}

TEST_F(BookReportTest, CancelAfterTwoRowsKeepsThemAndShowsNothing)
{
    // Asks for cancellation after two rows, while four credits are waiting, so the report is
    // interrupted in the middle of its loop.
    CancellingProgress cancelling(2);
    FixedReportContext cancelContext(cancelling);
    const int counties[] = {Ids::AkFirst, Ids::FlMiamiDade, Ids::IaOBrien, Ids::IaOsceola};
    for (int id = 1; id <= 4; ++id) {
        // The QSO ID doubles as the position in the county list, counted from 1, which gives four
        // credits in four different counties.
        addQso(Qso{id});
        credit(QStringLiteral("Book - YL"), counties[id - 1], id);
    }
    t.prompt().expectAsk(QStringLiteral("User canceled report: 'YL'"), Prompt::Ok);
    clsReport report(session(), presenter);
    report.PrintBook(cancelContext, QStringLiteral("YL"), QStringLiteral("Print"));
    EXPECT_EQ(tempLog().size(), 2);
    EXPECT_EQ(presenter.count, 0);
    // The progress display must be ended on the cancelled path too. Its maximum remains 4, the
    // number of rows the book would have had, and not the two that were written.
    EXPECT_FALSE(cancelling.running());
    EXPECT_EQ(cancelling.progressMax(), 4);
}

TEST_F(BookReportTest, ABookWithoutItsTableIsAnErrorInTheBookAndLosesNothing)
{
    addQso(Qso{1});
    credit(QStringLiteral("Book - YL"), Ids::SdOglalaLakota, 1);
    run(QStringLiteral("YL"));
    // The first run puts one row in the log and raises the presenter's count to 1; the checks
    // after the second run build on both.
    ASSERT_EQ(tempLog().size(), 1);
    // With the table gone, the query of the second run fails. That must end in a message and leave
    // the log alone, so the report may not clear the old rows before it knows that the book can be
    // read.
    db().exec(QStringLiteral("DROP TABLE [Book - YL]"));
    t.prompt().expectTell(QStringLiteral("There is an error in the Book: 'YL'\r\nPlease Recalculate"));
    run(QStringLiteral("YL"));
    EXPECT_EQ(presenter.count, 1);
    EXPECT_EQ(tempLog().size(), 1); // the last report's rows stay
}

namespace {

struct FilterCase
{
    const char* name;
    const char* band;
    const char* mode;
    // IDs of the contacts that get through, in ascending order, because the query sorts by ID and
    // the lists are compared element by element.
    QList<int> passing;
};

class BandModeFilter : public BookReportTest, public ::testing::WithParamInterface<FilterCase>
{
};

} // namespace

TEST_P(BandModeFilter, PassesTheQsosOfTheBandAndModeOnly)
{
    const FilterCase c = GetParam();
    // A contact's ID is its position here, counted from 1. The band is stored both with and
    // without a leading blank, so the filter has to ignore that blank: "20" with "Phone (All)"
    // must find 1, 2 and 3, although only the second is stored as "20".
    const struct
    {
        const char* band;
        const char* mode;
    } qsos[] = {{" 20", "AM"}, {"20", "FM"}, {" 20", "SSB"}, {" 20", "CW"}, {" 40", "SSB"}, {" 20", "RTTY"}};
    // The bound repeats the number of entries above and has to change with them.
    for (int i = 0; i < 6; ++i) {
        Qso q{i + 1};
        q.band = QLatin1String(qsos[i].band);
        q.mode = QLatin1String(qsos[i].mode);
        addQso(q);
    }
    context.filterBandText = QLatin1String(c.band);
    context.filterModeText = QLatin1String(c.mode);
    clsReport report(session(), presenter);
    // The book name has no report behind it. PrintBook is called so that the report takes over the
    // filter texts from the context, and whatever message it gives is of no interest here.
    t.prompt().allowAnyTell();
    report.PrintBook(context, QStringLiteral("Nonsense"), QStringLiteral("Print"));
    const SqlCondition condition = report.SQLBandModeFilter();
    // The caller closes the condition with its own last one.
    RecordSet rs = db().query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE (") + condition.sql +
                                  QStringLiteral("[County ID] > 0) ORDER BY [QSO ID]"),
                              condition.values);
    QList<int> ids;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ids << int(rs.number(QStringLiteral("QSO ID")));
    EXPECT_EQ(ids, c.passing);
}

// "Digital (All)" and "data (all)" both come down to the RTTY contact, number 6, so the mode group
// is matched without regard to case. The two texts with apostrophes are compared as plain values;
// no contact has such a band or mode, and the expected list is empty.
INSTANTIATE_TEST_SUITE_P(BookReport, BandModeFilter,
                         ::testing::Values(FilterCase{"PhoneOn20", "20", "Phone (All)", {1, 2, 3}},
                                           FilterCase{"AllAll", "All", "All", {1, 2, 3, 4, 5, 6}},
                                           FilterCase{"CwOn20", "20", "CW", {4}},
                                           FilterCase{"DigitalAnyBand", "All Bands", "Digital (All)", {6}},
                                           FilterCase{"DataOn20", "20", "data (all)", {6}},
                                           FilterCase{"ApostropheBand", "20' OR '1'='1", "All", {}},
                                           FilterCase{"ApostropheMode", "All", "SSB') OR ('1'='1", {}}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(BookReportTest, AllBandsAndAllModesAddNoCondition)
{
    EXPECT_TRUE(clsReport::SQLBandModeFilter(QStringLiteral("All"), QStringLiteral("All")).sql.isEmpty());
    const SqlCondition both = clsReport::SQLBandModeFilter(QStringLiteral("20"), QStringLiteral("CW"));
    // The trailing " AND " is part of the contract: callers append a condition of their own
    // directly behind it.
    EXPECT_TRUE(both.sql.endsWith(QStringLiteral(" AND ")));
    // Band first, then mode; the order has to match the placeholders in the SQL text.
    EXPECT_EQ(both.values, (QVariantList{QStringLiteral("20"), QStringLiteral("CW")}));
}

TEST_F(BookReportTest, NamedCountiesCarryTheOriginOfEachCountyName)
{
    SqliteDatabase& common = session().commonDb();
    common.exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID], [Etymology]) VALUES (?, ?)"),
                {Ids::SdOglalaLakota, QStringLiteral("The Oglala band of the Lakota people")});
    // This book takes its county count from a column of its own. The USA - CA test expects 66 for
    // the same state, so a 9 in the row shows that the right column was read.
    common.exec(QStringLiteral("UPDATE [States] SET [County Count - Native American] = 9 WHERE [State ID] = 'SD'"));
    addQso(Qso{1});
    credit(QStringLiteral("Book - Native American Counties"), Ids::SdOglalaLakota, 1);
    run(QStringLiteral("Native American Counties"));
    const auto rows = tempLog();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Etymology")).toString(), QStringLiteral("The Oglala band of the Lakota people"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County Count")).toInt(), 9);
    ASSERT_TRUE(presenter.shown.has_value());
    const Report::Control* etymology = presenter.shown->control(QStringLiteral("Section1"), QStringLiteral("txtEtymology"));
    EXPECT_TRUE(etymology->visible);
    // Making the field visible is not enough: it also needs its place below the row and a section
    // tall enough to hold it.
    EXPECT_EQ(etymology->top, 200);
    EXPECT_EQ(presenter.shown->section(QStringLiteral("Section1"))->height, 500);
}

TEST_F(BookReportTest, ANamedCountyCreditedToMeStillPrintsUnderItsCountyAndState)
{
    // My own county, credited without a QSO of its own (a negative ID names none in this book).
    credit(QStringLiteral("Book - US Presidents Counties"), Ids::IaOBrien, -5);
    run(QStringLiteral("US Presidents Counties"));
    const auto rows = tempLog();
    ASSERT_EQ(rows.size(), 1);
    // With no contact to draw on, county and state have to come from the credited county ID
    // itself.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("State")).toString(), QStringLiteral("Iowa"));
    // Checks for null and not for an empty text: the row is kept even though its contact is
    // missing, and the contact's columns stay unset.
    EXPECT_TRUE(rows.at(0).value(QStringLiteral("Call")).isNull());
    EXPECT_TRUE(rows.at(0).value(QStringLiteral("Date")).isNull());
}

TEST_F(BookReportTest, YlOmListsACountyOnlyWithBothQsosAndJoinsTheCalls)
{
    addQso(Qso{1});
    addQso(Qso{2, Ids::CarolCallId, QStringLiteral("N3GHI"), Ids::SdOglalaLakota});
    addQso(Qso{3, Ids::CarolCallId, QStringLiteral("N3GHI"), Ids::VaFairfax});
    // Written directly because a row of this book names two contacts. Fairfax has its second one
    // missing and must be left out, so one row remains of the two.
    db().exec(QStringLiteral("INSERT INTO [Book - YL/OM] ([County ID], [QSO ID - 1], [QSO ID - 2]) VALUES (?, 1, 2), (?, 3, NULL)"),
              {Ids::SdOglalaLakota, Ids::VaFairfax});
    run(QStringLiteral("YL/OM"));
    const auto rows = tempLog();
    ASSERT_EQ(rows.size(), 1);
    // The calls are joined in the order of the two QSO columns, while the city below is that of
    // Bob, the station of the first.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Call")).toString(), QStringLiteral("W2DEF / N3GHI"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("City")).toString(), QStringLiteral("Rapid City, SD"));
}

TEST_F(BookReportTest, CaptionsFollowTheBook)
{
    session().userSettings(); // filters read the settings of the current call
    clsFilter().LoadFilters(session());
    addQso(Qso{1});
    credit(QStringLiteral("Book - USA - CA"), Ids::SdOglalaLakota, 1);
    credit(QStringLiteral("Book - 125 Meters"), Ids::SdOglalaLakota, 1);
    context.plaque = QStringLiteral("Yes");
    context.bandText = QStringLiteral("All");

    run(QStringLiteral("USA - CA"));
    ASSERT_TRUE(presenter.shown.has_value());
    // Copied, because the second run further down puts another design in presenter.shown.
    Report::Design ca = *presenter.shown;
    EXPECT_EQ(ca.control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption, QStringLiteral("Book: USA - CA (All Bands, All Modes)"));
    EXPECT_EQ(ca.control(QStringLiteral("Header"), QStringLiteral("rptHeaderCall"))->caption, QStringLiteral("K1ABC"));
    EXPECT_EQ(ca.control(QStringLiteral("PageHeader"), QStringLiteral("lblCity"))->caption, QStringLiteral("His City"));
    // USA - CA uses the card and city fields, so they must be visible here; the second book,
    // printed from the same context, must have them hidden again.
    for (const auto& [section, control] : {std::pair{"PageHeader", "lblMRCStatus"}, {"Section1", "txtMRCInfo"}, {"Section7", "Function3"},
                                           {"Footer", "Label5"}, {"Section1", "txtCity"}})
        EXPECT_TRUE(ca.control(QLatin1String(section), QLatin1String(control))->visible) << control;
    EXPECT_EQ(ca.control(QStringLiteral("Footer"), QStringLiteral("rptFooterPlaque"))->caption, QStringLiteral("Yes"));
    EXPECT_EQ(ca.control(QStringLiteral("Footer"), QStringLiteral("rptFooterStartDate"))->caption, QStringLiteral("05/01/21"));
    EXPECT_FALSE(ca.offersExportFormat(QStringLiteral("key_def_HTML")));
    EXPECT_TRUE(ca.offersExportFormat(QStringLiteral("key_def_Text")));

    run(QStringLiteral("1.25 Meters"));
    const Report::Design band = *presenter.shown;
    // The context still says "All" for the band, but this book is for one band, so the heading
    // names that band instead of "All Bands".
    EXPECT_EQ(band.control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption,
              QStringLiteral("Book: 1.25 Meters (1.25 Meters, All Modes)"));
    for (const auto& [section, control] : {std::pair{"PageHeader", "lblMRCStatus"}, {"Section1", "txtMRCInfo"}, {"Section7", "Function3"},
                                           {"Footer", "Label5"}, {"Section1", "txtCity"}, {"Section1", "txtEtymology"}})
        EXPECT_FALSE(band.control(QLatin1String(section), QLatin1String(control))->visible) << control;
}

} // namespace book_report_test
