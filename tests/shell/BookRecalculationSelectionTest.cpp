// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/RebuildFixture.h"
#include "core/clsSettings.h"
#include "shell/BookRecalculationSelection.h"

#include <QSet>

namespace book_recalculation_selection_test {

namespace {

using Selection = BookRecalculationSelection;
// 30 characters; the first 25 end in a blank.
const QString LongerName = QStringLiteral("Counties Along The River Trail");

// Puts a book list of the test's choosing in front of one BookRecalculationSelection. Tests fill
// the list with listBooks(), change stored filters or awards, and compare the row texts with what
// the settings hold afterwards, because building the rows also writes filters back.
class BookRecalculationSelectionTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        // The base fixture's books would add rows of their own, and the tests compare the whole
        // list.
        log().exec(QStringLiteral("DELETE FROM [Book List]"));
    }
    // Book list rows without tables: the list is all the selection reads.
    void listBooks(const QStringList& names, int tracking = 1)
    {
        for (const QString& name : names)
            AddBookListRow(log(), name, 1);
        // There is no WHERE, so the tracking value goes to the entire list, including rows from an
        // earlier call.
        log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = ?"), {tracking});
        // The rows went in by plain SQL, so the user's books held by books() are dropped and the
        // filters loaded again to match the new list.
        books().setUserBooks(nullptr);
        books().filter().LoadFilters(session());
    }
    QString storedFilter(const QString& book, clsSettings::FilterKind kind)
    {
        // "(none)" equals no band or mode the tests expect, so a filter that was never stored
        // cannot pass for "All".
        return session().userSettings().BookFilter(QStringLiteral("K1ABC"), book, kind, QStringLiteral("(none)"));
    }
    // Keys the rows by the name NameOf() reads back, without the leading blank: " 20 Meters" is
    // found as "20 Meters". Two rows with one name would collapse into a single entry. The checks
    // are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    QMap<QString, QString> rowsByName()
    {
        QMap<QString, QString> rows;
        for (const Selection::Row& row : selection.PopulateAwardsListBox()) {
            EXPECT_EQ(row.text.size(), 50) << row.text.toStdString();
            EXPECT_FALSE(row.selected);
            rows.insert(Selection::NameOf(row.text), row.text);
        }
        return rows;
    }

    // Constructed with the fixture, before SetUp() runs. Book list, awards and signed-in user
    // change later, so the answers have to come from the session at the time of the call.
    Selection selection{session()};
};

TEST_F(BookRecalculationSelectionTest, EveryRowIsFiftyCharactersWithTheBooksFilterAndStoresIt)
{
    listBooks({QStringLiteral(" 20 Meters"), QStringLiteral("USA - SSB III"), QStringLiteral("USA - CW II"), QStringLiteral("Xmitted Counties - MG"),
               QStringLiteral("5 Star"), QStringLiteral("USA - QRP"), QStringLiteral("Net Control Time"), QStringLiteral("County Challenge"),
               QStringLiteral("20 Meters CW"), LongerName});
    // Filters stored earlier: the rows take them, but where the book's name rules.
    clsSettings& settings = session().userSettings();
    using Kind = clsSettings::FilterKind;
    // Nothing in the name USA - QRP fixes a band or mode, so both stored values are expected in
    // its row.
    settings.SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("USA - QRP"), Kind::Band, QStringLiteral("40"));
    settings.SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("USA - QRP"), Kind::Mode, QStringLiteral("Phone (All)"));
    // From here the stored value contradicts the name and must lose: SSB III shows SSB despite the
    // stored CW, 20 Meters CW shows CW despite SSB, and the Xmitted book shows All despite the
    // stored 20.
    settings.SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("USA - SSB III"), Kind::Mode, QStringLiteral("CW"));
    settings.SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("20 Meters CW"), Kind::Mode, QStringLiteral("SSB"));
    settings.SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("Xmitted Counties - MG"), Kind::Band, QStringLiteral("20"));
    // listBooks() loaded the filters before these were saved, so they have to be loaded once more.
    books().filter().LoadFilters(session());

    const QMap<QString, QString> rows = rowsByName();
    const struct
    {
        const char* name;
        const char* band;
        const char* mode;
    } expected[] = {
        {"20 Meters", "20", "All"},
        {"USA - SSB III", "All", "SSB"},
        {"USA - CW II", "All", "CW"},
        {"Xmitted Counties - MG", "All", "All"},
        {"5 Star", "All", "All"},
        {"USA - QRP", "40", "Phone (All)"},
        {"20 Meters CW", "20", "CW"},
        {"Counties Along The River", "All", "All"}, // cut to 25 characters, the blank dropped
    };
    // Ten books were listed and eight rows are expected: Net Control Time and County Challenge are
    // left out of the list.
    EXPECT_EQ(rows.size(), int(std::size(expected)));
    for (const auto& e : expected) {
        const QString name = QLatin1String(e.name);
        SCOPED_TRACE(e.name);
        // Indexing a constant QMap with a missing key yields an empty text, so without this stop a
        // missing row would show up as a wrong band and mode.
        ASSERT_TRUE(rows.contains(name));
        EXPECT_EQ(Selection::BandOf(rows[name]), QLatin1String(e.band));
        EXPECT_EQ(Selection::ModeOf(rows[name]), QLatin1String(e.mode));
        // What the row shows is the book's filter from now on.
        EXPECT_EQ(storedFilter(name, Kind::Band), QLatin1String(e.band));
        EXPECT_EQ(storedFilter(name, Kind::Mode), QLatin1String(e.mode));
    }
    // The row text keeps the leading blank of the book's name; NameOf() is what drops it.
    EXPECT_TRUE(rows[QStringLiteral("20 Meters")].startsWith(QStringLiteral(" 20 Meters ")));
    EXPECT_EQ(rows[QStringLiteral("Counties Along The River")].left(25), LongerName.left(25));
}

TEST_F(BookRecalculationSelectionTest, MasterGoldIsListedOnlyForAUserWithAStarToday)
{
    listBooks({QStringLiteral("Master Gold"), QStringLiteral("YL")});
    // Alice holds award 1001, a star, since 2010.
    EXPECT_TRUE(rowsByName().contains(QStringLiteral("Master Gold")));
    // Dave holds no star at this point, so the same book list now gives a shorter result.
    signInAs(Ids::DaveCallId);
    EXPECT_FALSE(rowsByName().contains(QStringLiteral("Master Gold")));
    // A star dated after today does not count yet.
    award(Ids::DaveCallId, 1002, session().clock().todayLocal().addDays(2));
    EXPECT_FALSE(rowsByName().contains(QStringLiteral("Master Gold")));
    // Together with the award two days ahead this sets the border: an award dated today already
    // counts. The dates come from the session's clock, so the test does not age.
    award(Ids::DaveCallId, 1003, session().clock().todayLocal());
    EXPECT_TRUE(rowsByName().contains(QStringLiteral("Master Gold")));
}

TEST_F(BookRecalculationSelectionTest, AClickRewritesTheRowFromTheStoredFilter)
{
    listBooks({QStringLiteral("20 Meters CW"), QStringLiteral("Xmitted Counties"), QStringLiteral("YL")});
    session().userSettings().SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("YL"), clsSettings::FilterKind::Band, QStringLiteral("40"));
    books().filter().LoadFilters(session());
    // Set on the loaded filter directly, whereas the YL band went through the settings and a
    // reload. Both ways must reach RowOnClick().
    clsFilter::LogOwnerFilters(session()).find(QStringLiteral("20 Meters CW"))->setMode(QStringLiteral("Phone (All)"));
    clsFilter::LogOwnerFilters(session()).find(QStringLiteral("Xmitted Counties"))->setBand(QStringLiteral("40"));
    // The cases run in this order over the same filters. Ticked, 20 Meters CW shows the mode of
    // its name; unticked, it shows Phone (All) again, so the tick must not have overwritten the
    // loaded filter. Its band stays 20 both times, and the Xmitted book ignores the 40 either way.
    const struct
    {
        const char* name;
        bool ticked;
        const char* band;
        const char* mode;
    } cases[] = {
        {"20 Meters CW", true, "20", "CW"},        {"20 Meters CW", false, "20", "Phone (All)"},
        {"Xmitted Counties", true, "All", "All"}, {"Xmitted Counties", false, "All", "All"},
        {"YL", true, "40", "All"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.ticked ? " ticked" : " unticked"));
        const QString row = selection.RowOnClick(QLatin1String(c.name), c.ticked);
        EXPECT_EQ(row.size(), 50);
        EXPECT_EQ(Selection::NameOf(row), QLatin1String(c.name));
        EXPECT_EQ(Selection::BandOf(row), QLatin1String(c.band));
        EXPECT_EQ(Selection::ModeOf(row), QLatin1String(c.mode));
    }

    // A choice in the combos is stored; a blank combo keeps what was there.
    const QString row = selection.StoreRowFilter(QStringLiteral("YL"), QStringLiteral("15"), QStringLiteral(" "));
    EXPECT_EQ(Selection::BandOf(row), QStringLiteral("15"));
    EXPECT_EQ(Selection::ModeOf(row), QStringLiteral("All"));
    EXPECT_EQ(storedFilter(QStringLiteral("YL"), clsSettings::FilterKind::Band), QStringLiteral("15"));
}

TEST_F(BookRecalculationSelectionTest, EachBookCallsForItsFilterControlsAndGrids)
{
    using C = Selection::Controls;
    // Compares member by member, since what matters is that the four switches agree; the book's
    // name is printed on failure because a plain true or false would not tell which case it was.
    const auto same = [](const C& a, const C& b) {
        return a.band == b.band && a.mode == b.mode && a.firstGrid == b.firstGrid && a.lastGrid == b.lastGrid;
    };
    // The values stand for band, mode, first grid and last grid, in that order.
    const C modeOnly{false, true, false, false}, nothing{}, filters{true, true, false, false}, all{true, true, true, true},
        bandAndGrids{true, false, true, true};
    // Several entries are near misses that mark where a rule ends: USA - SSB IX has a band and
    // grids but USA - CW XI has nothing, and 20th Time has everything but 21st Time nothing. Some
    // names keep their leading blank, as the book list stores them, and must be recognised with
    // it.
    const struct
    {
        const char* name;
        C controls;
    } cases[] = {
        {" 20 Meters", modeOnly},        {"70 CM", modeOnly},           {"1.25 Meters", modeOnly},
        {"5 Band", nothing},             {"Star XX", nothing},          {"Xmitted Counties", nothing},
        {"Big Rig", filters},            {"Call Combo - 2x3", filters}, {"YL/OM", filters},
        {"(Wkd 2 Stars) - Gemini", filters}, {"USA-PA - W", filters},   {"Native American Counties", filters},
        {"BINGO", all},                  {"BINGO X", all},              {"Master Platinum", all},
        {"USA - CA", all},               {" 2nd Time", all},            {"20th Time", all},
        {"Ran All USA II", all},         {"USA - No Star II", all},     {"USA - CW", bandAndGrids},
        {"USA - SSB IX", bandAndGrids},  {"USA - CW XI", nothing},      {"21st Time", nothing},
        {"SSB", nothing},                {"County Challenge", nothing},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(same(Selection::ControlsFor(QLatin1String(c.name)), c.controls)) << c.name;
}

TEST_F(BookRecalculationSelectionTest, CurrentMeansTheAwardIsNotHeldAndTrackedReadsTheBookList)
{
    listBooks({QStringLiteral(" 20 Meters"), QStringLiteral("YL"), LongerName});
    log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0 WHERE [Book Name] = 'YL'"));
    awardName(50, QStringLiteral("Master Gold"));
    award(Ids::AliceCallId, 50, QDate(2015, 1, 1));
    // Names are compared without regard to case, as "usa - ca" shows. Of the two Xmitted books, MG
    // is not current for Alice while MD is.
    const struct
    {
        const char* name;
        bool current;
    } current[] = {
        {"USA - CA", false},              {"usa - ca", false},       {"2nd Time", true},
        {"Master Gold", false},           {"Xmitted Counties - MG", false}, {"Xmitted Counties - MD", true},
        {"BINGO", true},
    };
    for (const auto& c : current)
        EXPECT_EQ(selection.IsBookCurrent(QLatin1String(c.name)), c.current) << c.name;
    // Held by someone else only: still current.
    signInAs(Ids::DaveCallId);
    EXPECT_TRUE(selection.IsBookCurrent(QStringLiteral("USA - CA")));

    // The list holds " 20 Meters" with a leading blank, yet the trimmed name from a row has to
    // find it.
    EXPECT_TRUE(selection.IsBookTracked(QStringLiteral("20 Meters")));
    EXPECT_FALSE(selection.IsBookTracked(QStringLiteral("YL")));
    // The row's name is cut to 25 characters and loses its final blank, while the list holds all
    // 30, so the match cannot demand equal names.
    EXPECT_TRUE(selection.IsBookTracked(Selection::NameOf(LongerName)));
    // A book missing from the list counts as not tracked.
    EXPECT_FALSE(selection.IsBookTracked(QStringLiteral("Big Rig")));
}

// Lays four QSOs around the award day: one before it, two on it and one ten minutes into the next
// day. The later QSO of the award day is stored before the earlier one, so the order of storing
// cannot pass for the order of time.
class QsoGridTest : public BookRecalculationSelectionTest
{
protected:
    void SetUp() override
    {
        BookRecalculationSelectionTest::SetUp();
        // Alice's USA - CA award is dated 2010-06-01: the book's window ends that day.
        early = store({.date = QDate(2009, 12, 31), .time = "23:00"});
        onDayLate = store({.his = Ids::MdMontgomery, .date = QDate(2010, 6, 1), .time = "18:30"});
        onDayEarly = store({.date = QDate(2010, 6, 1), .time = "08:15"});
        after = store({.date = QDate(2010, 6, 2), .time = "00:10"});
    }
    // Answers 0 while no QSO has been chosen for that end of the window.
    qint64 stored(clsSettings::WindowEnd end) { return session().userSettings().BookWindowQSO(QStringLiteral("USA - CA"), end); }

    qint64 early = 0, onDayLate = 0, onDayEarly = 0, after = 0;
};

TEST_F(QsoGridTest, TheLastGridHoldsTheAwardDaysQsosAndMarksTheBottomOneWhenNoneIsStored)
{
    ASSERT_EQ(stored(clsSettings::WindowEnd::Last), 0);
    // Asking for the grid also writes: with nothing stored, the bottom row becomes the window's
    // last QSO, as the check of the stored value below confirms.
    const Selection::QsoGrid grid = selection.LastQsoGrid(QStringLiteral("USA - CA"));
    ASSERT_TRUE(grid.shown);
    ASSERT_EQ(grid.rows.size(), 2);
    EXPECT_EQ(grid.rows[0].qsoId, onDayEarly);
    EXPECT_EQ(grid.rows[1].qsoId, onDayLate);
    EXPECT_EQ(grid.rows[1].date, QStringLiteral("06/01/10"));
    EXPECT_EQ(grid.rows[1].time, QStringLiteral("18:30"));
    EXPECT_EQ(grid.rows[1].county, QStringLiteral("MD Montgomery"));
    EXPECT_EQ(grid.rows[1].call, QStringLiteral("W2DEF"));
    // The mark is a row index counted from 0, here the second of two rows.
    EXPECT_EQ(grid.marked, 1);
    EXPECT_EQ(stored(clsSettings::WindowEnd::Last), onDayLate);
    EXPECT_EQ(grid.tipTitle, QStringLiteral("QSOs on USA - CA Award Date"));
    EXPECT_TRUE(grid.tipText.startsWith(QStringLiteral("Click on the Last QSO for: USA - CA\n")));

    // A chosen QSO stays chosen, also when chosen again.
    for (int i = 0; i < 2; ++i) {
        // The second round shows that choosing the same QSO again does not clear it, and that a
        // stored choice is not replaced by the bottom row when the grid is read.
        selection.ChooseQso(QStringLiteral("USA - CA"), clsSettings::WindowEnd::Last, onDayEarly);
        EXPECT_EQ(selection.LastQsoGrid(QStringLiteral("USA - CA")).marked, 0);
        EXPECT_EQ(stored(clsSettings::WindowEnd::Last), onDayEarly);
    }
}

TEST_F(QsoGridTest, TheFirstGridRunsFromTheWindowsStartInDateOrder)
{
    // USA - CA opens at the start of the log: every QSO, in date and time order.
    Selection::QsoGrid grid = selection.FirstQsoGrid(QStringLiteral("USA - CA"));
    ASSERT_TRUE(grid.shown);
    QList<qint64> ids;
    for (const Selection::QsoRow& row : grid.rows)
        ids << row.qsoId;
    EXPECT_EQ(ids, (QList<qint64>{early, onDayEarly, onDayLate, after}));
    // -1 means no row is marked. Unlike the last grid, this one does not pick a QSO by itself.
    EXPECT_EQ(grid.marked, -1);
    EXPECT_EQ(stored(clsSettings::WindowEnd::First), 0); // nothing is chosen for the user

    // The next book of the series opens with USA - CA's award day.
    grid = selection.FirstQsoGrid(QStringLiteral("2nd Time"));
    ASSERT_FALSE(grid.rows.isEmpty());
    EXPECT_EQ(grid.rows.first().qsoId, onDayEarly);

    selection.ChooseQso(QStringLiteral("USA - CA"), clsSettings::WindowEnd::First, onDayLate);
    // In the order early, onDayEarly, onDayLate, after, the chosen QSO has index 2.
    EXPECT_EQ(selection.FirstQsoGrid(QStringLiteral("USA - CA")).marked, 2);

    // Dates follow the user's short date format.
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    EXPECT_EQ(selection.FirstQsoGrid(QStringLiteral("USA - CA")).rows.first().date, QStringLiteral("31/12/09"));
}

// Both grids take a day's QSOs by their time of day, however the stored texts sort: the last
// grid's bottom row, the QSO Recalculate ends the book with, is the award day's last QSO.
TEST_F(QsoGridTest, TheGridsOrderADayByTimeOfDay)
{
    // Times as older logs and other loggers keep them.
    auto storeAt = [&](const QDate& date, const char* time) {
        // The QSO is stored normally and its time then overwritten by SQL, so that the column
        // holds exactly the given text.
        const qint64 id = store({.date = date});
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = ? WHERE [QSO ID] = ?"), {QLatin1String(time), id});
        return id;
    };
    // Sorted as text, "9:40:00" would come after both "18:30" and "2005" and end the book. Read as
    // a time it falls between 08:15 and 18:30, and "2005", which is 20:05, is the day's last QSO.
    const qint64 onDayNineForty = storeAt(QDate(2010, 6, 1), "9:40:00");
    const qint64 onDayEightFive = storeAt(QDate(2010, 6, 1), "2005");
    const qint64 earlyNine = storeAt(QDate(2009, 12, 31), "0900");
    auto idsOf = [](const Selection::QsoGrid& grid) {
        QList<qint64> ids;
        for (const Selection::QsoRow& row : grid.rows)
            ids << row.qsoId;
        return ids;
    };
    const Selection::QsoGrid last = selection.LastQsoGrid(QStringLiteral("USA - CA"));
    EXPECT_EQ(idsOf(last), (QList<qint64>{onDayEarly, onDayNineForty, onDayLate, onDayEightFive}));
    EXPECT_EQ(stored(clsSettings::WindowEnd::Last), onDayEightFive);
    EXPECT_EQ(idsOf(selection.FirstQsoGrid(QStringLiteral("USA - CA"))),
              (QList<qint64>{earlyNine, early, onDayEarly, onDayNineForty, onDayLate, onDayEightFive, after}));
}

TEST_F(QsoGridTest, TheFirstGridHoldsAtMostThreeHundredQsos)
{
    // With the four QSOs of the fixture this makes 314 in the window, more than the grid may hold.
    for (int i = 0; i < 310; ++i)
        store({.date = QDate(2011, 1, 1).addDays(i)});
    EXPECT_EQ(selection.FirstQsoGrid(QStringLiteral("USA - CA")).rows.size(), 300);
}

TEST_F(QsoGridTest, MobileDiamondFromItsFirstDayHasNoFirstGrid)
{
    // Holding Master Platinum (53) opens Mobile Diamond: on its first day when held before.
    awardName(53, QStringLiteral("Master Platinum"));
    award(Ids::AliceCallId, 53, QDate(2009, 1, 1));
    EXPECT_FALSE(selection.FirstQsoGrid(QStringLiteral("Mobile Diamond")).shown);
    // The award goes before it is given again, so that the later date is the one that counts.
    common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Award ID] = 53"));
    award(Ids::AliceCallId, 53, QDate(2011, 1, 1));
    const qint64 later = store({.date = QDate(2011, 2, 1)});
    const Selection::QsoGrid grid = selection.FirstQsoGrid(QStringLiteral("Mobile Diamond"));
    ASSERT_TRUE(grid.shown);
    // The fixture's four QSOs all lie before the 2011 award date and fall outside the window,
    // which leaves the one just stored.
    ASSERT_EQ(grid.rows.size(), 1);
    EXPECT_EQ(grid.rows.first().qsoId, later);
}

} // namespace

} // namespace book_recalculation_selection_test
