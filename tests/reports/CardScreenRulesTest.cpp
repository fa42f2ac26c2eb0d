// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/SqliteDatabase.h"
#include "reports/cards/CardScreenRules.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace card_screen_rules_test {

using namespace CardScreenRules;

namespace {

const QDate None = clsMRC::NoDate();

CardListRow qso(const QString& call, qint64 number, const QDate& sent = None, const QDate& returned = None, qint64 qsoId = 1)
{
    CardListRow row;
    row.qsoId = qsoId;
    row.call = call;
    row.number = number;
    row.dateSent = sent;
    row.dateReturned = returned;
    return row;
}

QStringList trimmed(QStringList cells)
{
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

QList<QStringList> trimmed(const QList<QStringList>& rows)
{
    QList<QStringList> out;
    for (const QStringList& row : rows)
        out << trimmed(row);
    return out;
}

} // namespace

TEST(CardScreenRulesTest, BookRowsPutTheMostQsosFirstBreakTiesByCallAndRunTheCountDown)
{
    const QDate sent(2021, 2, 1);
    // In the store's call order; W2DEF and w2def are one call.
    const QList<CardListRow> qsos = {qso("AA1A", 0), qso("AA1A", 7, sent), qso("K9ZZ", 0), qso("K9ZZ", 0), qso("N0X", 3, sent),
                                     qso("W2DEF", 0),  qso("w2def", 4, sent), qso("W2DEF", 4, sent)};
    const QList<QStringList> rows = BookRows(qsos);
    EXPECT_EQ(trimmed(rows), (QList<QStringList>{{"W2DEF", "3", "2", "3"}, {"AA1A", "2", "1", "5"}, {"K9ZZ", "2", "0", "7"}, {"N0X", "1", "1", "8"}}));
    // The counts are padded on the right as the grid has always shown them.
    EXPECT_EQ(rows[0][1], QStringLiteral("3   "));
    EXPECT_EQ(rows[0][2], QStringLiteral("2  "));
    EXPECT_EQ(rows[0][3], QStringLiteral("3    "));
}

TEST(CardScreenRulesTest, CardNumberRowsStartARowPerCardAndCallAndListTheHighestNumberFirst)
{
    const QDate sent(2021, 2, 1);
    const QDate back(2021, 3, 1);
    const QList<CardListRow> qsos = {qso("W2DEF", 1, sent, back), qso("W2DEF", 1, sent, back), qso("W2DEF", 2),
                                     qso("K9ZZ", 2),              qso("W2DEF", 3, sent),       qso("N0X", 100001, sent)};
    const QList<QStringList> rows = CardNumberRows(qsos);
    EXPECT_EQ(trimmed(rows), (QList<QStringList>{{"100001", "N0X", "1", "Sent"},
                                                 {"3", "W2DEF", "1", "Sent"},
                                                 {"2", "K9ZZ", "1", "Not Sent"},
                                                 {"2", "W2DEF", "1", "Not Sent"},
                                                 {"1", "W2DEF", "2", "Returned"}}));
    EXPECT_EQ(rows[1][0], QStringLiteral("3     "));
    EXPECT_TRUE(CardNumberRows({}).isEmpty());
}

TEST(CardScreenRulesTest, StateRowsTellCardedWorkedAndUnworkedCountiesApart)
{
    const QDate sent(2021, 2, 1);
    const QDate back(2021, 3, 1);
    auto county = [](const QString& name, qint64 id, CardListRow row) {
        row.county = name;
        row.countyId = id;
        return row;
    };
    const QList<CardListRow> counties = {
        county("Anderson", 2201, qso("W2DEF", 12, sent, back)), county("Andrews", 2202, qso("W2DEF", 13, sent)),
        county("Angelina", 2203, qso("W2DEF", 14)),              county("Aransas", 2204, qso("W2DEF", 0)),
        county("Archer", 2205, qso("", 0, None, None, 0)),      county("Armstrong", 2206, qso("K1ABC", 0, None, None, -2206)),
    };
    const QList<QStringList> rows = StateRows(counties);
    EXPECT_EQ(rows, (QList<QStringList>{{"Anderson", "    12", "Confirmed", "2201"},
                                        {"Andrews", "    13", "Sent", "2202"},
                                        {"Angelina", "    14", "", "2203"},
                                        {"Aransas", "Need MRC", "Worked", "2204"},
                                        {"Archer", "", "Not Worked", "2205"},
                                        // A self credit is worked too.
                                        {"Armstrong", "Need MRC", "Worked", "2206"}}));
}

TEST(CardScreenRulesTest, AQsoRowLeavesTheDatesACardLacksBlankAndKeepsSortableDates)
{
    CardListRow row = qso("W2DEF", 100002, QDate(2021, 12, 3), None, 4711);
    row.state = QStringLiteral("TX");
    row.county = QStringLiteral("Anderson");
    row.logDate = QDate(2021, 11, 30);
    EXPECT_EQ(QsoRow(row, QStringLiteral("DD/MM/YY")),
              (QStringList{"W2DEF", "30/11/21", "TX", "Anderson", "100002", "03/12/21", "", "2021/11/30", "2021/12/03", "", "4711"}));
    row.number = 0;
    row.dateSent = None;
    EXPECT_EQ(QsoRow(row, QStringLiteral("MM/DD/YY")),
              (QStringList{"W2DEF", "11/30/21", "TX", "Anderson", "", "", "", "2021/11/30", "", "", "4711"}));
}

TEST(CardScreenRulesTest, FreeNumbersAreTheFiveLowestOfEachKind)
{
    struct Case
    {
        QSet<qint64> used;
        QList<qint64> free;
    };
    const Case cases[] = {
        {{}, {1, 2, 3, 4, 5, 100001, 100002, 100003, 100004, 100005}},
        {{1, 2, 3, 5}, {4, 6, 7, 8, 9, 100001, 100002, 100003, 100004, 100005}},
        {{2, 100001, 100003}, {1, 3, 4, 5, 6, 100002, 100004, 100005, 100006, 100007}},
        // The last MRC numbers: fewer than five are left.
        {[] {
             QSet<qint64> s;
             for (qint64 n = 1; n <= 99998; ++n)
                 s.insert(n);
             return s;
         }(),
         {99999, 100000, 100001, 100002, 100003, 100004, 100005}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeNumbers(c.used), c.free);
}

TEST(CardScreenRulesTest, ATypedCardNumberIsAWholeNumberFromOne)
{
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"4", 4}, {" 100003 ", 100003}, {"100000", 100000}, {"0", std::nullopt}, {"-3", std::nullopt},
        {"x", std::nullopt}, {"4.5", std::nullopt}, {"", std::nullopt}, {"1e3", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(CardNumberOf(QLatin1String(text)), number) << text;
    EXPECT_EQ(NotACardNumber(QStringLiteral("x")), QStringLiteral("'x' is not a card number"));
}

TEST(CardScreenRulesTest, SavedDatesFillInTheSentDateAndRefuseAReturnBeforeTheSending)
{
    TestSession t; // today 06/15/24 UTC, month first
    struct Case
    {
        const char* sent;
        const char* returned;
        QDate savedSent;
        QDate savedReturned;
        const char* refusal;
    };
    const Case cases[] = {
        {"", "", None, None, ""},
        {"03/01/24", "", QDate(2024, 3, 1), None, ""},
        {"", "03/10/24", QDate(2024, 3, 3), QDate(2024, 3, 10), ""},
        {"03/10/24", "03/10/24", QDate(2024, 3, 10), QDate(2024, 3, 10), ""},
        {"03/10/24", "03/09/24", QDate(2024, 3, 10), QDate(2024, 3, 9),
         "The MRC 'Retuned Date' : 03/09/24\r\n Is less than the MRC 'Sent Date' : 03/10/24"},
        {"13/45", "", None, None, "Invalid Sent Date: 13/45"},
        {"03/10/24", "06/16/24", QDate(2024, 3, 10), None, "Invalid Returned Date: 06/16/24"},
    };
    for (const Case& c : cases) {
        const CardDates dates = DatesToSave(t.session(), QLatin1String(c.sent), QLatin1String(c.returned));
        EXPECT_EQ(dates.refusal, QLatin1String(c.refusal)) << c.sent << " " << c.returned;
        if (dates.refusal.isEmpty() || QLatin1String(c.refusal).startsWith(QLatin1String("The MRC"))) {
            EXPECT_EQ(dates.sent, c.savedSent) << c.sent << " " << c.returned;
            EXPECT_EQ(dates.returned, c.savedReturned) << c.sent << " " << c.returned;
        }
    }
}

TEST(CardScreenRulesTest, MarginsComeFromThePreferredSizeAndOnlyNumbersFromZeroToElevenAreTaken)
{
    struct Size
    {
        const char* size;
        const char* bottom;
        const char* paper;
    };
    for (const Size& s : {Size{"MRC3x5", "8.5", "3x5"}, Size{"MRC4x6", "7.5", "4x6"}}) {
        const Margins m = DefaultMargins(QLatin1String(s.size));
        EXPECT_EQ((QStringList{MarginText(m.top), MarginText(m.left), MarginText(m.bottom)}), (QStringList{"0.2", "0.2", s.bottom}));
        EXPECT_TRUE(PaperSizeComment(QLatin1String(s.size)).endsWith(QStringLiteral("Paper Size %1 Index card").arg(QLatin1String(s.paper))));
    }

    TestSession t;
    clsSettings& prefs = t.session().userSettings();
    prefs.setPreferenceMRCSize(QStringLiteral("MRC3x5"));
    StoreMargins(prefs, {0.3f, 0.25f, 8.0f});
    EXPECT_FLOAT_EQ(prefs.PreferenceMRCTopMargin3x5(), 0.3f);
    EXPECT_FLOAT_EQ(prefs.PreferenceMRCLeftMargin3x5(), 0.25f);
    EXPECT_FLOAT_EQ(prefs.PreferenceMRCBottomMargin3x5(), 8.0f);
    EXPECT_EQ(MarginText(SavedMargins(prefs).top), QStringLiteral("0.3"));
    prefs.setPreferenceMRCSize(QStringLiteral("MRC4x6"));
    EXPECT_NE(MarginText(SavedMargins(prefs).top), QStringLiteral("0.3"));

    struct Case
    {
        const char* top;
        const char* left;
        const char* bottom;
        const char* refusedBox; // empty: taken
    };
    const Case cases[] = {
        {"0.2", "0.2", "7.5", ""},    {"0", " 1 ", "11", ""},       {"abc", "0.2", "7.5", "Top Margin"}, {"0.2", "", "7.5", "Left Margin"},
        {"0.2", "0.2", "11.5", "Bottom Margin"}, {"-0.1", "0.2", "7.5", "Top Margin"}, {"0.2", "0,3", "7.5", "Left Margin"},
    };
    for (const Case& c : cases) {
        const MarginCheck check = ReadMargins(QLatin1String(c.top), QLatin1String(c.left), QLatin1String(c.bottom));
        if (*c.refusedBox == 0) {
            ASSERT_TRUE(check.margins.has_value()) << c.top << c.left << c.bottom;
            EXPECT_TRUE(check.refusal.isEmpty());
        } else {
            EXPECT_FALSE(check.margins.has_value()) << c.refusedBox;
            EXPECT_TRUE(check.refusal.startsWith(QLatin1String(c.refusedBox))) << check.refusal.toStdString();
        }
    }
}

TEST(CardScreenRulesTest, OrphanStatusRowsGoAndCardsWithAQsoStay)
{
    TestSession t;
    FixtureBuilder fixtures(t);
    fixtures.installFull();
    fixtures.signIn(QStringLiteral("K1ABC"));
    SqliteDatabase& db = t.session().logDb();
    db.exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [Sent Via]) VALUES (1, 'MRC'), (2, 'MRC'), (3, 'MRC'), (4, 'QSL')"));
    // Card 1 has a QSO; card 2 a row without one beside a row with one; card 3 only a row
    // without a QSO; card 4 no row at all.
    db.exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (1, 10), (2, NULL), (2, 11), (3, NULL)"));
    DeleteOrphanMRCStatus(t.session());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat([MRC ID]) FROM (SELECT [MRC ID] FROM [MRC - Status] ORDER BY 1)")).toString(),
              QStringLiteral("1,2"));
    EXPECT_EQ(UsedNumbers(t.session()), (QSet<qint64>{1, 2, 3}));
}

} // namespace card_screen_rules_test
