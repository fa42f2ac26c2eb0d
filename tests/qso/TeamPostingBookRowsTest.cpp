// SPDX-License-Identifier: GPL-3.0-or-later
// The text a book row saved before a posting for the team mate is kept in: every value comes
// back with its storage class and its exact text, whatever characters it holds, and the text is
// a JSON document any reader takes.
#include "qso/TeamPostingBookRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using SavedRow = QsoBookPosting::SavedRow;

struct OddText
{
    const char* name;
    QString text;
};
inline void PrintTo(const OddText& c, std::ostream* os) { *os << c.name; }

const QString LoneHigh = QString(QChar(char16_t(0xD83D)));
const QString LoneLow = QString(QChar(char16_t(0xDE00)));
const QString Pair = QString::fromUtf16(u"\U0001F600");

class SavedRowTextTest : public ::testing::TestWithParam<OddText>
{
};

TEST_P(SavedRowTextTest, ReadsBackAsSavedAndAsJson)
{
    const QString odd = GetParam().text;
    const SavedRow row{QStringLiteral("Book - 20 Meters"),
                       {QStringLiteral("County ID"), odd, QStringLiteral("Note"), QStringLiteral("Real"), QStringLiteral("None")},
                       {QVariant(qint64(1204)), QVariant(odd), QVariant(QString()), QVariant(2.5), QVariant()}};
    const QString text = TeamPostingBookRows::rowText(row);

    // Any JSON reader finds the column names and each value with its class.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    const QJsonObject o = doc.object();
    ASSERT_EQ(o.size(), 2);
    const QJsonArray columns = o.value(QStringLiteral("columns")).toArray();
    const QJsonArray values = o.value(QStringLiteral("values")).toArray();
    ASSERT_EQ(columns.size(), 5);
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(columns.at(1).toString(), odd);
    EXPECT_EQ(values.at(0).toString(), QStringLiteral("i1204"));
    EXPECT_EQ(values.at(1).toString(), QStringLiteral("t") + odd);
    EXPECT_EQ(values.at(2).toString(), QStringLiteral("t"));
    EXPECT_EQ(values.at(3).toString(), QStringLiteral("r2.5"));
    EXPECT_EQ(values.at(4).toString(), QStringLiteral("n"));

    // The recovery's own reading gives the row back as it was.
    const TeamPostingBookRows::Saved saved =
        TeamPostingBookRows::read({{QString(), TeamPostingBookRows::keysText({1204}, {7})}, {row.table, text}});
    ASSERT_EQ(saved.rows.size(), 1);
    EXPECT_EQ(saved.rows.at(0).table, row.table);
    EXPECT_EQ(saved.rows.at(0).columns, row.columns);
    ASSERT_EQ(saved.rows.at(0).values.size(), 5);
    EXPECT_EQ(saved.rows.at(0).values.at(0).toLongLong(), 1204);
    EXPECT_EQ(saved.rows.at(0).values.at(1).toString(), odd);
    EXPECT_TRUE(saved.rows.at(0).values.at(2).toString().isEmpty());
    EXPECT_FALSE(saved.rows.at(0).values.at(2).isNull());
    EXPECT_EQ(saved.rows.at(0).values.at(3).toDouble(), 2.5);
    EXPECT_TRUE(saved.rows.at(0).values.at(4).isNull());
    // And the text it is saved in again is the same.
    EXPECT_EQ(TeamPostingBookRows::rowText(saved.rows.at(0)), text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SavedRowTextTest,
    ::testing::Values(OddText{"Plain", QStringLiteral("W1ABC")}, OddText{"Empty", QString()},
                      OddText{"Quote", QStringLiteral("O\"Brien \"")}, OddText{"Backslash", QStringLiteral("\\a\\\\b\\")},
                      OddText{"ControlCharacters", QStringLiteral("tab\tnew\nline\rbell") + QChar(7) + QChar(0x1F)},
                      OddText{"Nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
                      OddText{"Slashes", QStringLiteral("</script> / \\/")},
                      OddText{"Accents", QString::fromUtf8("Dona Ana, Saint-L\xC3\xA9onard, \xC3\x91")},
                      OddText{"SurrogatePair", QStringLiteral("smile ") + Pair},
                      OddText{"LoneHighSurrogate", QStringLiteral("a") + LoneHigh + QStringLiteral("b")},
                      OddText{"LoneLowSurrogate", LoneLow + QStringLiteral("b")},
                      OddText{"SwappedPair", LoneLow + LoneHigh},
                      OddText{"HighAtTheEnd", QStringLiteral("end") + LoneHigh},
                      OddText{"EscapesBesideAPair", QStringLiteral("\"") + Pair + QStringLiteral("\\") + LoneHigh + Pair}),
    [](const ::testing::TestParamInfo<OddText>& info) { return std::string(info.param.name); });

// A posting keeps its keys and every saved row in one row of the log; the rows come back in the
// order saved, each with its table, and the layout of one row a book row stays readable.
TEST(SavedRowsWithKeysTest, ComeBackInOrderWithTheirTables)
{
    const QString odd = QStringLiteral("O\"Brien \\ ") + Pair + LoneHigh;
    const QList<SavedRow> books{
        {QStringLiteral("Book - 20 Meters"), {QStringLiteral("County ID"), QStringLiteral("QSO ID")}, {QVariant(qint64(1204)), QVariant(qint64(77))}},
        {QStringLiteral("Book - YL/OM"), {QStringLiteral("County ID"), odd, QStringLiteral("None")}, {QVariant(qint64(1205)), QVariant(odd), QVariant()}},
        {QStringLiteral("Book - 20 Meters"), {QStringLiteral("County ID"), QStringLiteral("QSO ID")}, {QVariant(qint64(1205)), QVariant(qint64(78))}}};
    const QList<SavedRow> qsos{{QStringLiteral("QSO - Master"), {QStringLiteral("QSO ID"), QStringLiteral("Real")}, {QVariant(qint64(78)), QVariant(2.5)}}};
    const QString text = TeamPostingBookRows::keysAndRowsText({1204, 1205}, {7}, books, qsos);

    // Any JSON reader finds the keys and each row with its table.
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("counties")).toArray().size(), 2);
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(1).toObject().value(QStringLiteral("table")).toString(), QStringLiteral("Book - YL/OM"));
    EXPECT_EQ(rows.at(3).toObject().value(QStringLiteral("table")).toString(), QStringLiteral("QSO - Master"));

    // With a row of the other layout after it, as the recovery reads the rows of a token.
    const SavedRow apart{QStringLiteral("Book - 40 Meters"), {QStringLiteral("County ID")}, {QVariant(qint64(595))}};
    const TeamPostingBookRows::Saved saved = TeamPostingBookRows::read({{QString(), text}, {apart.table, TeamPostingBookRows::rowText(apart)}});
    EXPECT_TRUE(saved.found);
    EXPECT_EQ(saved.counties, (QList<qint64>{1204, 1205}));
    EXPECT_EQ(saved.stations, QList<qint64>{7});
    const QList<SavedRow> expected = books + qsos + QList<SavedRow>{apart};
    ASSERT_EQ(saved.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(saved.rows.at(i).table, expected.at(i).table) << i;
        EXPECT_EQ(saved.rows.at(i).columns, expected.at(i).columns) << i;
        EXPECT_EQ(TeamPostingBookRows::rowText(saved.rows.at(i)), TeamPostingBookRows::rowText(expected.at(i))) << i;
    }
    EXPECT_TRUE(saved.rows.at(1).values.at(2).isNull());
    EXPECT_EQ(saved.rows.at(1).values.at(1).toString(), odd);

    // Keys without rows read as before.
    const TeamPostingBookRows::Saved none = TeamPostingBookRows::read({{QString(), TeamPostingBookRows::keysAndRowsText({1204}, {}, {})}});
    EXPECT_TRUE(none.found);
    EXPECT_TRUE(none.rows.isEmpty());
}

// A posting that saved only the book rows it changed keeps them as they were and as it left
// them, each with its table, beside the QSOs' rows; it names no counties or stations.
TEST(SavedRowsWithKeysTest, ChangedRowsComeBackBeforeAndAfterWithTheirTables)
{
    const QString odd = QStringLiteral("O\"Brien \\ ") + Pair + LoneHigh;
    const QList<SavedRow> before{
        {QStringLiteral("Book - 20 Meters"), {QStringLiteral("County ID"), QStringLiteral("QSO ID")}, {QVariant(qint64(1204)), QVariant(qint64(77))}}};
    const QList<SavedRow> after{
        {QStringLiteral("Book - 20 Meters"), {QStringLiteral("County ID"), QStringLiteral("QSO ID")}, {QVariant(qint64(1204)), QVariant(qint64(78))}},
        {QStringLiteral("Book - YL/OM"), {QStringLiteral("County ID"), odd, QStringLiteral("None")}, {QVariant(qint64(1205)), QVariant(odd), QVariant()}}};
    const QList<SavedRow> qsos{{QStringLiteral("QSO - Master"), {QStringLiteral("QSO ID"), QStringLiteral("Real")}, {QVariant(qint64(78)), QVariant(2.5)}}};
    const QString text = TeamPostingBookRows::changesText(before, after, qsos);

    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_TRUE(o.value(QStringLiteral("counties")).toArray().isEmpty());
    EXPECT_TRUE(o.value(QStringLiteral("stations")).toArray().isEmpty());

    const TeamPostingBookRows::Saved saved = TeamPostingBookRows::read({{QString(), text}});
    EXPECT_TRUE(saved.found);
    EXPECT_TRUE(saved.changes);
    EXPECT_TRUE(saved.counties.isEmpty());
    EXPECT_TRUE(saved.stations.isEmpty());
    const auto same = [](const QList<SavedRow>& got, const QList<SavedRow>& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(got.at(i).table, expected.at(i).table) << i;
            EXPECT_EQ(got.at(i).columns, expected.at(i).columns) << i;
            EXPECT_EQ(TeamPostingBookRows::rowText(got.at(i)), TeamPostingBookRows::rowText(expected.at(i))) << i;
        }
    };
    same(saved.rows, qsos);
    same(saved.before, before);
    same(saved.after, after);
    EXPECT_TRUE(saved.after.at(1).values.at(2).isNull());

    // Nothing changed is still a record of changes.
    const TeamPostingBookRows::Saved none = TeamPostingBookRows::read({{QString(), TeamPostingBookRows::changesText({}, {}, {})}});
    EXPECT_TRUE(none.changes);
    EXPECT_TRUE(none.before.isEmpty() && none.after.isEmpty() && none.rows.isEmpty());
    // A record of the whole rows of counties is none.
    EXPECT_FALSE(TeamPostingBookRows::read({{QString(), TeamPostingBookRows::keysAndRowsText({1204}, {}, before)}}).changes);
}

TEST(SavedRowsWithKeysTest, ARowWithoutItsTableIsDamaged)
{
    for (const char* rows : {R"([{"columns":["County ID"],"values":["i1"]}])", R"([{"table":"","columns":[],"values":[]}])", R"(["Book - 20 Meters"])"}) {
        for (const char* list : {"rows", "before", "after"}) {
            const QString text = QStringLiteral(R"({"counties":["1"],"stations":[],"%1":%2})").arg(QLatin1String(list), QString::fromUtf8(rows));
            EXPECT_THROW(TeamPostingBookRows::read({{QString(), text}}), std::runtime_error) << list << " " << rows;
        }
    }
}

} // namespace
