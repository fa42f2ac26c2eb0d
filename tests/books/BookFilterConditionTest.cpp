// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/BookFilterRules.h"
#include "books/clsFilter.h"
#include "books/screens/BookFilterCombos.h"
#include "core/clsSettings.h"

#include <QComboBox>
#include <QMap>
#include <QSet>
#include <iterator>

namespace book_filter_condition_test {

namespace {

// Checks that a book's band and mode filter picks the same QSOs in its two forms: the SQL text
// with bound values from BookFilterRules::Condition and the in-memory test
// BookFilterRules::Accepts. SetUp writes the rows to the log and keeps a "band/mode" label for
// each in m_rows; selected() runs a condition on the log and accepted() runs Accepts over the
// labels, so both answers can be compared with one expected set. The later tests cover the filter
// a book gets from stored settings or defaults, and the choices its combos offer. Those that read
// a loaded filter call LoadFilters first, after the settings they need are saved.
class BookFilterConditionTest : public AwardBooksTest
{
protected:
    // The base SetUp runs first because the inserts below need its log. The thirteen rows get the
    // IDs 1 to 13.
    void SetUp() override
    {
        AwardBooksTest::SetUp();
        // One QSO per band and mode pair that the cases tell apart.
        const char* rows[][2] = {{"70CM", "FM"},  {"40", "CW"},   {"40", "SSB"},   {"40", "AM"},  {"40", "FM"},
                                 {"40", "PSK"},   {"40", "PSK63"}, {"40", "RTTY"}, {"20", "MFSK"}, {" 30 ", "CW"},
                                 {"30", "RTTY"},  {"20", "ssb"},  {"40'", "CW"}};
        qint64 id = 1;
        for (const auto& r : rows) {
            // The band goes in exactly as listed, so " 30 " keeps its blanks in the database and
            // the SQL side has to cope with the padding.
            log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Band], [Mode], [Date]) VALUES (?, 'K1ABC', ?, ?, '2024-01-01')"),
                       {id, QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});
            // The label trims the band but not the mode: the padded row becomes "30/CW". The
            // labels must stay distinct, because the helpers collect them in a QSet, where two
            // equal ones would count once. The ID moves on here, after the insert above has used
            // it.
            m_rows.insert(id++, QString::fromLatin1(r[0]).trimmed() + QLatin1Char('/') + QString::fromLatin1(r[1]));
        }
    }

    // The "band/mode" of every fixture QSO the condition selects.
    QSet<QString> selected(const SqlCondition& c)
    {
        // The condition's text is placed between WHERE and a further test, so it must be empty or
        // end ready for another term, its own joining AND included. The bound values follow the
        // same order: those of the condition first, then the 0 that lets each fixture ID through.
        RecordSet rs = log().query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE ") + c.sql + QStringLiteral("[QSO ID] > ?"),
                                   c.values + QVariantList{0});
        QSet<QString> got;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            got.insert(m_rows.value(rs.number(QStringLiteral("QSO ID"))));
        return got;
    }

    // Works on the labels, not on the log. Accepts therefore sees the trimmed band "30" where the
    // SQL sees " 30 ", and a band or mode with a slash in it would be split in the wrong place.
    QSet<QString> accepted(const QString& band, const QString& mode)
    {
        QSet<QString> got;
        for (const QString& row : std::as_const(m_rows)) {
            const QStringList parts = row.split(QLatin1Char('/'));
            if (BookFilterRules::Accepts(band, mode, parts[0], parts[1]))
                got.insert(row);
        }
        return got;
    }

    // Maps the QSO ID to its label. It lets selected() turn query results into the same strings
    // that accepted() returns.
    QHash<qint64, QString> m_rows;
};

// The rows are read as Latin-1, so expected labels passed here should stay plain ASCII.
QSet<QString> set(std::initializer_list<const char*> rows)
{
    QSet<QString> s;
    for (const char* r : rows)
        s.insert(QString::fromLatin1(r));
    return s;
}

TEST_F(BookFilterConditionTest, TheConditionAndThePostingTestSelectTheSameQsos)
{
    // The expected sets show how wide a filter is. "70 CM" finds the band stored as "70CM", and
    // "SSB" finds "ssb". The mode PSK31 takes PSK and PSK63 as well, while RTTY takes just itself.
    // With band 40, "Digital (All)" gives PSK, PSK63 and RTTY; the MFSK row is left out because it
    // is on 20.
    struct Case
    {
        const char* band;
        const char* mode;
        QSet<QString> expected;
    } cases[] = {
        {"70 CM", "All", set({"70CM/FM"})},
        {"40", "Digital (All)", set({"40/PSK", "40/PSK63", "40/RTTY"})},
        {"All", "Phone (All)", set({"70CM/FM", "40/SSB", "40/AM", "40/FM", "20/ssb"})},
        {"All", "PSK31", set({"40/PSK", "40/PSK63"})},
        {"40", "CW", set({"40/CW"})},
        {"30", "30M (All)", set({"30/CW", "30/RTTY"})},
        {"All", "MFSK", set({"20/MFSK"})},
        {"All", "RTTY", set({"40/RTTY", "30/RTTY"})},
        {"20", "SSB", set({"20/ssb"})},
        // An apostrophe is a band like any other: it matches only itself.
        {"40'", "All", set({"40'/CW"})},
        {"40' OR 1=1 --", "All", set({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.band) + " / " + c.mode);
        // The band reaches the query as a bound value or as text that cannot end the string early:
        // with "40' OR 1=1 --" the result is empty, where a pasted band would have selected the
        // whole log.
        const SqlCondition cond = BookFilterRules::Condition(QString::fromLatin1(c.band), QString::fromLatin1(c.mode));
        // Each form is held against the expected set, not against the other, so a mistake made in
        // both the same way still fails.
        EXPECT_EQ(selected(cond), c.expected);
        EXPECT_EQ(accepted(QString::fromLatin1(c.band), QString::fromLatin1(c.mode)), c.expected);
    }
    // With no limit on band or mode there is no text at all, which keeps "WHERE [QSO ID] > ?"
    // valid in selected().
    EXPECT_TRUE(BookFilterRules::Condition(QStringLiteral("All"), QStringLiteral("All")).sql.isEmpty());
    // The "Data (All)" group lets the phone and CW rows through too. Comparing sizes is enough
    // because the thirteen labels differ.
    EXPECT_EQ(selected(BookFilterRules::Condition(QStringLiteral("All"), QStringLiteral("Data (All)"))).size(), m_rows.size());
}

// Puts twelve irregular rows in the log and asks both forms about each row under each of the
// thirteen filters, 156 comparisons in total. The first check is agreement; the counts at the end
// then fix what the agreed answer is, so that two forms that refuse everything would not pass.
TEST_F(BookFilterConditionTest, TheConditionAndThePostingTestAgreeOnOddlyStoredBandsAndModes)
{
    // Rows as other programs and older versions left them: spaced bands, padded, lower-case and
    // missing modes, a missing band.
    const QVariant null;
    // A null QVariant stands for a missing value and an empty QString for a blank one. Both occur
    // with band 40, since SQL treats NULL and '' differently in comparisons while the in-memory
    // test gets strings.
    const QVariantList rows[] = {{QStringLiteral("70 CM"), QStringLiteral("FM")}, {QStringLiteral("70cm"), QStringLiteral("FM")},
                                 {QStringLiteral("40"), null},                    {QStringLiteral("40"), QString()},
                                 {QStringLiteral("40"), QStringLiteral(" CW ")},  {QStringLiteral(" 40"), QStringLiteral("rtty")},
                                 {null, QStringLiteral("SSB")},                   {QStringLiteral("20"), QStringLiteral(" psk31")},
                                 // Letters outside ASCII: a long s folds to "s" and a Kelvin sign to "k" in Unicode, and
                                 // an accented capital to its small letter; the database matches none of them.
                                 {QStringLiteral("20"), QStringLiteral("\u017F\u017Fb")},    {QStringLiteral("20"), QStringLiteral("P\u017F\u212A31")},
                                 {QStringLiteral("20"), QStringLiteral("m\u00FCsik")},        {QStringLiteral("\u00C5"), QStringLiteral("CW")}};
    // The last two filters hold letters outside ASCII as plain char text, which is why they are
    // decoded with fromUtf8 below; fromLatin1 would turn each such letter into two characters.
    const char* filters[][2] = {{"70 CM", "All"}, {"70CM", "Phone (All)"}, {"40", "Digital (All)"}, {"All", "Data (All)"}, {"40", "CW"},
                                {"All", "CW"},    {"All", "PSK31"},        {"All", "Phone (All)"},   {"20", "All"},        {"40", "RTTY"},
                                {"All", "SSB"},   {"All", "MÜSIK"},        {"å", "All"}};
    // Starts beyond the IDs 1 to 13 of SetUp. The loop below finds row i as ID 100 + i, so this
    // start and the order of the inserts must stay in step with it.
    qint64 id = 100;
    for (const QVariantList& r : rows)
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Band], [Mode], [Date]) VALUES (?, 'K1ABC', ?, ?, '2024-01-01')"),
                   {id++, r[0], r[1]});

    QMap<QString, int> passed;
    for (const auto& f : filters) {
        const QString band = QString::fromUtf8(f[0]);
        const QString mode = QString::fromUtf8(f[1]);
        const SqlCondition cond = BookFilterRules::Condition(band, mode);
        for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
            SCOPED_TRACE(QStringLiteral("%1/%2 on %3/%4").arg(band, mode, rows[i][0].toString(), rows[i][1].toString()).toStdString());
            // Narrowing the condition to one ID makes the count 1 or 0, a yes or no for this row
            // that can be compared directly with Accepts.
            const bool bySql = log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE ") + cond.sql + QStringLiteral("[QSO ID] = ?"),
                                            cond.values + QVariantList{100 + i})
                                   .toInt()
                               == 1;
            // toString() turns a null value into an empty string, so Accepts cannot tell a missing
            // mode from a blank one. The SQL side must reach the same answer for NULL and for ''.
            EXPECT_EQ(BookFilterRules::Accepts(band, mode, rows[i][0].toString(), rows[i][1].toString()), bySql);
            // Counts just the twelve odd rows, as the query names their IDs; the rows from SetUp
            // do not add to it. The keys read below must spell the filter as the table does,
            // because value() returns 0 for an unknown key.
            passed[band + QLatin1Char('/') + mode] += bySql ? 1 : 0;
        }
    }
    // Both ways of writing the 70 cm band are one band; a mode without spaces is the same mode;
    // a QSO without a mode is no digital contact.
    EXPECT_EQ(passed.value(QStringLiteral("70 CM/All")), 2);
    // "70 CM" and "70cm" both hold FM, which belongs to the phone group.
    EXPECT_EQ(passed.value(QStringLiteral("70CM/Phone (All)")), 2);
    // The one match is " 40" with "rtty". The two rows on 40 without a mode and the CW row are
    // refused.
    EXPECT_EQ(passed.value(QStringLiteral("40/Digital (All)")), 1);
    // Found although the mode is stored as " CW " with blanks on both sides.
    EXPECT_EQ(passed.value(QStringLiteral("40/CW")), 1);
    // " psk31" counts; the row spelled with a long s and a Kelvin sign does not, though Unicode
    // case folding would make them equal.
    EXPECT_EQ(passed.value(QStringLiteral("All/PSK31")), 1);
    EXPECT_EQ(passed.value(QStringLiteral("40/RTTY")), 1);
    // The match is the row without a band: a band filter of "All" accepts a missing band. The long
    // s spelling on 20 stays out.
    EXPECT_EQ(passed.value(QStringLiteral("All/SSB")), 1);
    // The stored mode has a small u umlaut and the filter a capital one. Case is ignored for ASCII
    // letters alone, so they differ.
    EXPECT_EQ(passed.value(QStringLiteral("All/M\u00DCSIK")), 0);
    EXPECT_EQ(passed.value(QStringLiteral("\u00E5/All")), 0);
}

// Band and mode are saved one at a time and LoadFilters then brings them into the collection,
// before the SQL is asked for. The other two books have nothing saved here and show that the
// defaults lead to a condition as well.
TEST_F(BookFilterConditionTest, GetBookFilterSqlReadsTheUsersFilterOfTheBook)
{
    using Kind = clsSettings::FilterKind;
    session().userSettings().SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("USA - CA"), Kind::Band, QStringLiteral("40"));
    session().userSettings().SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("USA - CA"), Kind::Mode, QStringLiteral("Phone (All)"));
    books().filter().LoadFilters(session());

    // Band 40 and the phone group together leave SSB, AM and FM; the CW and digital rows on 40
    // fall to the mode, and 70CM/FM to the band.
    EXPECT_EQ(selected(clsFilter::GetBookFilterSQL(session(), QStringLiteral("USA - CA"))), set({"40/SSB", "40/AM", "40/FM"}));
    EXPECT_EQ(selected(clsFilter::GetBookFilterSQL(session(), QStringLiteral(" 70 CM"))), set({"70CM/FM"}));
    // The default "30M (All)" takes CW and RTTY, the two modes logged on 30, one of them under the
    // padded band.
    EXPECT_EQ(selected(clsFilter::GetBookFilterSQL(session(), QStringLiteral(" 30 Meters"))), set({"30/CW", "30/RTTY"}));
    // An unknown book must raise an error. An empty condition would mean no filter and select the
    // whole log.
    EXPECT_THROW(clsFilter::GetBookFilterSQL(session(), QStringLiteral("No Such Book")), std::out_of_range);
}

// The stored name "40 Meters" and the listed name " 40 Meters" are the same book, so the saved
// band 20 does reach it and is overruled by 40. The remaining cases show which names count as band
// books.
TEST_F(BookFilterConditionTest, ANewCallsDefaultsAndTheBandBooksOwnBand)
{
    using Kind = clsSettings::FilterKind;
    // Stored under the book name as the list writes it: the band is the book's whatever is stored.
    session().userSettings().SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("40 Meters"), Kind::Band, QStringLiteral("20"));
    books().filter().LoadFilters(session());
    const colFilters& f = books().filters();
    struct Case
    {
        // The names keep the blanks they have in the list, such as two before "6 Meters". "1.25
        // Meters" gives the band "1.25", "70 CM" keeps its unit, and "5 Band" starts with a number
        // but is no band book, so it gets "All".
        const char* book;
        const char* band;
        const char* mode;
    } cases[] = {
        {" 40 Meters", "40", "All"},     {"  6 Meters", "6", "All"},   {"160 Meters", "160", "All"},
        {" 70 CM", "70 CM", "All"},      {"1.25 Meters", "1.25", "All"}, {" 30 Meters", "30", "30M (All)"},
        {"USA - Digital", "All", "Data (All)"}, {"USA - CA", "All", "All"},  {"5 Band", "All", "All"},
        {"YL/OM", "All", "All"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        EXPECT_EQ(f.Item(QString::fromLatin1(c.book)).Band(), QString::fromLatin1(c.band));
        EXPECT_EQ(f.Item(QString::fromLatin1(c.book)).Mode(), QString::fromLatin1(c.mode));
    }
}

// Checks the filled widgets first and the underlying choices after them. The same band combo is
// filled three times, so the old entries and selection must give way to those of the new book.
TEST_F(BookFilterConditionTest, TheCombosListWhatEachBookMayUse)
{
    books().filter().LoadFilters(session());
    QComboBox band;
    QComboBox mode;

    PopualateBandCombo(session(), band, QStringLiteral("USA - CW"));
    QStringList bands;
    for (int i = 0; i < band.count(); ++i)
        bands << band.itemText(i);
    // The order is part of the check: "All", then from 70 CM down to 160. Band 60 is not among the
    // entries.
    EXPECT_EQ(bands, (QStringList{QStringLiteral("All"), QStringLiteral("70 CM"), QStringLiteral("1.25"), QStringLiteral("2"),
                                  QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("17"),
                                  QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("80"), QStringLiteral("160")}));
    EXPECT_EQ(band.currentText(), QStringLiteral("All"));

    PopulateModeCombo(session(), mode, QStringLiteral("USA - CW"));
    QStringList modes;
    for (int i = 0; i < mode.count(); ++i)
        modes << mode.itemText(i);
    EXPECT_EQ(modes, (QStringList{QStringLiteral("All"), QStringLiteral("Digital (All)"), QStringLiteral("Phone (All)"), QStringLiteral("CW")}));

    // A band book selects its own band. The next call, for a book without one, must bring the
    // selection back to "All" and not leave 40 standing.
    PopualateBandCombo(session(), band, QStringLiteral(" 40 Meters"));
    EXPECT_EQ(band.currentText(), QStringLiteral("40"));
    PopualateBandCombo(session(), band, QStringLiteral("Xmitted Counties - MG"));
    EXPECT_EQ(band.currentText(), QStringLiteral("All"));

    // ModeChoices returns the entries and the current value separately. The current value "Data
    // (All)" comes from the book's filter and is not one of the listed entries, so code that uses
    // it cannot assume it will find it there.
    const auto digital = BookFilterRules::ModeChoices(session(), QStringLiteral("USA - Digital"));
    EXPECT_EQ(digital.items, (QStringList{QStringLiteral("All"), QStringLiteral("Data"), QStringLiteral("FT4"), QStringLiteral("FT8"),
                                          QStringLiteral("MFSK"), QStringLiteral("PSK"), QStringLiteral("RTTY")}));
    EXPECT_EQ(digital.current, QStringLiteral("Data (All)"));
    EXPECT_FALSE(BookFilterRules::BandChoices(session(), QStringLiteral("USA - Digital")).items.contains(QStringLiteral("60")));
    // On 60 m SSB is the single choice, without even "All".
    EXPECT_EQ(BookFilterRules::ModeChoices(session(), QStringLiteral(" 60 Meters")).items, QStringList{QStringLiteral("SSB")});
    // The group "30M (All)" takes the first place, where the other books checked here have "All".
    EXPECT_EQ(BookFilterRules::ModeChoices(session(), QStringLiteral(" 30 Meters")).items.first(), QStringLiteral("30M (All)"));
}

} // namespace

} // namespace book_filter_condition_test
