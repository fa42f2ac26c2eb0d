// SPDX-License-Identifier: GPL-3.0-or-later
// The needs of a book are kept as rows into one list of texts: what goes in comes back whole,
// in loading order, through removals and texts changed after a credit, whatever the County ID.
#include "needs/colBookNeeds.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace book_needs_collection_test {

namespace {

clsBookNeed need(qint32 id, const QString& county, const QString& state, const QString& misc = QString())
{
    clsBookNeed n;
    n.CountyID = id;
    n.County = county;
    n.State = state;
    n.CountyCount = QStringLiteral("99");
    n.BookName = QStringLiteral(" 20 Meters");
    n.NeedType = QStringLiteral("Band");
    n.MiscText = misc;
    return n;
}

QString line(const clsBookNeed& n)
{
    return QStringList{QString::number(n.CountyID), n.County, n.State, n.CountyCount, n.BookName, n.NeedType, n.MiscText,
                       n.Modes5Mode, n.CallsStarXX}
        .join(QLatin1Char('|'));
}

QStringList lines(const colBookNeeds& needs)
{
    QStringList all;
    for (const clsBookNeed& n : needs)
        all << line(n);
    return all;
}

TEST(BookNeedsCollection, KeepsEveryRecordWholeInLoadingOrderWhateverItsCountyId)
{
    // County IDs as logs hold them: the usual ones, the highest of the county list, a negative
    // one and ones far beyond any county list.
    const QList<qint64> ids{595, 9999, 1, -7, 70000, 5000000000LL, 306};
    colBookNeeds needs;
    QStringList expected;
    for (qint64 id : ids) {
        const clsBookNeed n = need(qint32(id), QStringLiteral("County %1").arg(id), id % 2 ? QStringLiteral("IA") : QStringLiteral("VA"),
                                   id == 306 ? QStringLiteral(" (40 15)") : QString());
        needs.Add(n, id);
        expected << line(n);
    }
    clsBookNeed none = need(0, QStringLiteral("None"), QStringLiteral("DX"));
    none.CountyCount = QString();
    needs.Add(none, qint64(0));
    expected << line(none);
    EXPECT_EQ(lines(needs), expected);
    EXPECT_EQ(needs.Count(), ids.size() + 1);
    EXPECT_EQ(needs.neededCount(), ids.size());
    for (qint64 id : ids) {
        EXPECT_TRUE(needs.contains(id)) << id;
        EXPECT_TRUE(needs.contains(QString::number(id))) << id;
        EXPECT_EQ(needs.Item(QString::number(id)).County, QStringLiteral("County %1").arg(id));
    }
    // A Null text stays Null and an empty one empty, as statements bind them.
    EXPECT_TRUE(needs.Item(595).MiscText.isNull());
    EXPECT_TRUE(needs.Item(qint64(0)).CountyCount.isNull());

    // Counties not filed, and keys that name no county, find the placeholder.
    for (const QString& key : {QStringLiteral("12"), QStringLiteral("0595"), QStringLiteral(" 595"), QStringLiteral("abc"), QString()}) {
        EXPECT_FALSE(needs.contains(key)) << key.toStdString();
        EXPECT_EQ(needs.Item(key).County, QStringLiteral("None")) << key.toStdString();
    }

    // Taking records out keeps the others in their order and each still found by its key.
    needs.Remove(qint64(9999));
    needs.Remove(QString::number(5000000000LL));
    needs.Remove(QStringLiteral("12")); // not filed: nothing happens
    expected.removeAt(ids.indexOf(5000000000LL));
    expected.removeAt(ids.indexOf(9999));
    EXPECT_EQ(lines(needs), expected);
    for (qint64 id : {qint64(595), qint64(1), qint64(-7), qint64(70000), qint64(306)})
        EXPECT_EQ(needs.Item(id).CountyID, id) << id;
    EXPECT_EQ(needs.Item(9999).CountyID, 0);

    // A county taken out can be filed again, at the end.
    const clsBookNeed back = need(9999, QStringLiteral("Back"), QStringLiteral("VA"));
    needs.Add(back, qint64(9999));
    expected << line(back);
    EXPECT_EQ(lines(needs), expected);
}

TEST(BookNeedsCollection, RefusesACountyTwiceAndChangesOnlyTheTextsOfTheCountyCredited)
{
    colBookNeeds needs;
    needs.Add(need(595, QStringLiteral("O'Brien"), QStringLiteral("IA"), QStringLiteral(" (20 40)")), qint64(595));
    needs.Add(need(306, QStringLiteral("Fairfax"), QStringLiteral("VA"), QStringLiteral(" (20 40)")), QStringLiteral("306"));
    needs.Add(need(0, QStringLiteral("Unkeyed"), QStringLiteral("ia")), QString());
    EXPECT_THROW(needs.Add(need(595, QStringLiteral("Again"), QStringLiteral("IA")), qint64(595)), std::invalid_argument);
    EXPECT_THROW(needs.Add(need(7, QStringLiteral("Odd"), QStringLiteral("IA")), QStringLiteral("007")), std::invalid_argument);
    EXPECT_EQ(needs.Count(), 3);
    EXPECT_EQ(needs.Item(595).County, QStringLiteral("O'Brien"));
    // A record filed under no key is listed but never found.
    EXPECT_FALSE(needs.contains(qint64(0)));
    EXPECT_EQ(needs.Item(qint64(0)).County, QString());

    EXPECT_TRUE(needs.setTexts(595, QStringLiteral(" (20)"), QStringLiteral("CW, SSB"), QStringLiteral("K1ABC")));
    EXPECT_FALSE(needs.setTexts(1180, QStringLiteral(" (40)"), QString(), QString()));
    const clsBookNeed changed = needs.Item(595);
    EXPECT_EQ(changed.MiscText, QStringLiteral(" (20)"));
    EXPECT_EQ(changed.Modes5Mode, QStringLiteral("CW, SSB"));
    EXPECT_EQ(changed.CallsStarXX, QStringLiteral("K1ABC"));
    EXPECT_EQ(needs.Item(306).MiscText, QStringLiteral(" (20 40)"));
    EXPECT_TRUE(needs.Item(306).Modes5Mode.isNull());

    // The state counts every record listed, without regard to case.
    EXPECT_EQ(needs.countOfState(QStringLiteral("IA")), 2);
    EXPECT_EQ(needs.countOfState(QStringLiteral("va")), 1);
    EXPECT_EQ(needs.countOfState(QStringLiteral("TX")), 0);
}

TEST(BookNeedsCollection, RecordsNamingSharedTextsComeBackWholeBesideRecordsOfTheirOwn)
{
    const QString book = QStringLiteral("Star XX");
    const QString type = QStringLiteral("Call");
    const QString none;
    auto shared = std::make_shared<std::vector<QString>>(
        std::vector<QString>{QStringLiteral("O'Brien"), QStringLiteral("IA"), QStringLiteral("99"), QString(), QStringLiteral(""), QStringLiteral("ia")});
    colBookNeeds needs;
    needs.shareTexts(shared);
    needs.Add(595, colBookNeeds::SharedFields{0, 1, 2, book, type, QStringLiteral(" (18 Stars)"), none, QStringLiteral("K1ABC, W2DEF")});
    // A Null and an empty shared text stay so.
    needs.Add(596, colBookNeeds::SharedFields{4, 5, 3, book, type, none, none, none});
    needs.Add(need(306, QStringLiteral("Fairfax"), QStringLiteral("VA")), qint64(306));
    EXPECT_THROW(needs.Add(597, colBookNeeds::SharedFields{6, 1, 2, book, type, none, none, none}), std::out_of_range);
    EXPECT_THROW(needs.Add(595, colBookNeeds::SharedFields{0, 1, 2, book, type, none, none, none}), std::invalid_argument);
    // Records of one shared list are never read against another.
    EXPECT_THROW(needs.shareTexts(std::make_shared<std::vector<QString>>(*shared)), std::logic_error);
    needs.shareTexts(shared);

    // The collection keeps the list: a copy reads it when the load's own hold is gone.
    shared.reset();
    const colBookNeeds copy = needs;
    needs = colBookNeeds();
    EXPECT_EQ(lines(copy), (QStringList{QStringLiteral("595|O'Brien|IA|99|Star XX|Call| (18 Stars)||K1ABC, W2DEF"),
                                        QStringLiteral("596||ia||Star XX|Call|||"), line(need(306, QStringLiteral("Fairfax"), QStringLiteral("VA")))}));
    EXPECT_TRUE(copy.Item(596).CountyCount.isNull());
    EXPECT_FALSE(copy.Item(596).County.isNull());
    EXPECT_TRUE(copy.Item(596).County.isEmpty());
    EXPECT_EQ(copy.countOfState(QStringLiteral("IA")), 2);
    EXPECT_EQ(copy.countOfState(QStringLiteral("va")), 1);

    colBookNeeds changed = copy;
    EXPECT_TRUE(changed.setTexts(595, QStringLiteral(" (17 Stars)"), none, QStringLiteral("K1ABC, W2DEF, N3GHI")));
    changed.Remove(qint64(596));
    EXPECT_EQ(lines(changed), (QStringList{QStringLiteral("595|O'Brien|IA|99|Star XX|Call| (17 Stars)||K1ABC, W2DEF, N3GHI"),
                                           line(need(306, QStringLiteral("Fairfax"), QStringLiteral("VA")))}));
    EXPECT_EQ(copy.Item(595).MiscText, QStringLiteral(" (18 Stars)"));
}

} // namespace

} // namespace book_needs_collection_test
