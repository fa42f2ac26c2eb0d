// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoggingFixture.h"
#include "qso/clsMode.h"
#include "qso/clsSubModes.h"
#include "qso/colModes.h"
#include "qso/colSubModes.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace mode_lists_test {

namespace {

class ModeListsTest : public LoggingFixture
{
};

TEST_F(ModeListsTest, ModesComeByNameWithInvalidLast)
{
    clsMode loader;
    loader.LoadModes(session());
    // A reference into the loader, which must outlive it.
    const colModes& modes = loader.colModes();

    const int rows = db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]")).toInt();
    // With an empty table the comparisons below would prove nothing.
    ASSERT_GT(rows, 0);
    // One more than the table's rows, for the "Invalid" entry that the loader adds itself.
    ASSERT_EQ(modes.Count(), rows + 1);
    const clsMode last = modes.Item(modes.Count() - 1);
    EXPECT_EQ(last.Mode(), QStringLiteral("Invalid"));
    EXPECT_EQ(last.ModeID(), 0);

    // Starts as a null string, which sorts before every name. The comparison is strict, so two
    // names differing only in case would fail as well as a wrong order.
    QString previous;
    for (const clsMode& mode : modes) {
        EXPECT_EQ(mode.ModeType(), mode.Mode());
        if (mode.Mode() != QLatin1String("Invalid")) {
            EXPECT_LT(previous.compare(mode.Mode(), Qt::CaseInsensitive), 0) << mode.Mode().toStdString();
            previous = mode.Mode();
        }
    }

    const qint64 ssbId = db().scalar(QStringLiteral("SELECT [Mode ID] FROM [Modes] WHERE [Mode] = 'SSB'")).toLongLong();
    EXPECT_EQ(modes.Item(QStringLiteral("ssb")).ModeID(), ssbId);
    EXPECT_EQ(modes.Item(QStringLiteral("ssb")).Mode(), QStringLiteral("SSB"));
    // A name not in the list, an empty one and "Invalid" itself all give the entry with ID 0, so
    // callers get a mode back instead of an exception.
    for (const QString& missing : {QStringLiteral("Olivia"), QString(), QStringLiteral("Invalid")}) {
        EXPECT_EQ(modes.Item(missing).Mode(), QStringLiteral("Invalid"));
        EXPECT_EQ(modes.Item(missing).ModeID(), 0);
    }
    // A position past the end also answers "Invalid", whereas the list of sub modes throws.
    EXPECT_EQ(modes.Item(9999).Mode(), QStringLiteral("Invalid"));

    // The fillers see the same entries.
    const QList<ModeListItem> items = modes.listItems();
    ASSERT_EQ(items.size(), modes.Count());
    EXPECT_EQ(items.last().name, QStringLiteral("Invalid"));
}

TEST_F(ModeListsTest, ReloadingReplacesTheListAndANameStoredTwiceIsListedOnceAndNamed)
{
    clsMode loader;
    // LoadModes returns the names it had to leave out; an empty list means that every row was
    // taken.
    EXPECT_TRUE(loader.LoadModes(session()).isEmpty());
    const int before = loader.colModes().Count();

    db().exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) VALUES (40, 'Olivia', 'Data')"));
    // Loaded again with the same loader: the count grows by the one new row, so the earlier
    // entries were replaced and not added to.
    EXPECT_TRUE(loader.LoadModes(session()).isEmpty());
    EXPECT_EQ(loader.colModes().Count(), before + 1);
    EXPECT_EQ(loader.colModes().Item(QStringLiteral("OLIVIA")).ModeID(), 40);

    // A second row of a name, and a row that takes the name of the list's own last entry.
    db().exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) VALUES (39, 'olivia', 'Data'), (41, 'Invalid', 'Data')"));
    // Row 39 is read as the first of its name and kept; row 40 is left out and reported in its own
    // spelling, "Olivia". Row 41 is left out because "Invalid" belongs to the closing entry.
    EXPECT_EQ(loader.LoadModes(session()), (QStringList{QStringLiteral("Invalid"), QStringLiteral("Olivia")}));
    EXPECT_EQ(loader.colModes().Count(), before + 1);
    EXPECT_EQ(loader.colModes().Item(QStringLiteral("OLIVIA")).ModeID(), 39) << "the lowest Mode ID is kept";
    EXPECT_EQ(loader.colModes().Item(QStringLiteral("SSB")).Mode(), QStringLiteral("SSB"));
    // The last entry still has ID 0, so row 41 has not taken its place.
    EXPECT_EQ(loader.colModes().Item(loader.colModes().Count() - 1).ModeID(), 0);
}

TEST_F(ModeListsTest, SubModesComeByModeAndSortCodeWithoutEmptyOnes)
{
    // PSK63 is inserted before PSK31 but has the higher sort code, so insertion order cannot pass
    // for the right one. The row with a NULL sub mode would come first within mode 11 by its sort
    // code 0; it must be skipped, which leaves four of the five rows.
    db().exec(QStringLiteral("INSERT INTO [Modes - Sub] ([Mode ID], [Sub Mode], [Sort Code]) VALUES "
                             "(11, 'PSK63', 2), (11, 'PSK31', 1), (9, 'JT65', 1), (11, NULL, 0), (12, 'ASCI', 1)"));
    clsSubModes loader;
    loader.LoadSubModes(session());
    const colSubModes& subModes = loader.colSubModes();

    QStringList seen;
    for (const clsSubModes& s : subModes)
        seen << QStringLiteral("%1 %2").arg(s.ModeID()).arg(s.SubMode());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("9 JT65"), QStringLiteral("11 PSK31"), QStringLiteral("11 PSK63"),
                                 QStringLiteral("12 ASCI")}));
    EXPECT_EQ(subModes.Count(), 4);
    // Positions run from 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(subModes.Item(4), std::out_of_range);
    EXPECT_THROW(subModes.Item(QStringLiteral("PSK31")), std::out_of_range); // loaded without keys
}

TEST(ModeCollections, KeysIgnoreCaseAndStayUnique)
{
    colModes modes;
    modes.Add(13, QStringLiteral("SSB"), QStringLiteral("Phone"), QStringLiteral("SSB"));
    modes.Add(3, QStringLiteral("CW"), QStringLiteral("CW"), QStringLiteral("CW"));
    // An entry with an empty key is accepted; it can be reached by position only.
    modes.Add(99, QStringLiteral("Extra"), QStringLiteral("Data"), QString());
    // The key "ssb" equals "SSB" when case is ignored, so the entry is refused and the count stays
    // at 3.
    EXPECT_THROW(modes.Add(14, QStringLiteral("ssb"), QStringLiteral("Phone"), QStringLiteral("ssb")), std::invalid_argument);
    EXPECT_EQ(modes.Count(), 3);

    // Without an "Invalid" entry a miss still answers "Invalid".
    EXPECT_EQ(modes.Item(QStringLiteral("AM")).Mode(), QStringLiteral("Invalid"));
    // Later entries move up: CW goes from position 1 to 0 and Extra from 2 to 1, which is why
    // Remove(1) below takes the entry without a key.
    modes.Remove(QStringLiteral("ssb"));
    EXPECT_EQ(modes.Item(0).Mode(), QStringLiteral("CW"));
    // Unlike a look-up, removing a missing key throws.
    EXPECT_THROW(modes.Remove(QStringLiteral("SSB")), std::out_of_range);
    modes.Remove(1);
    EXPECT_EQ(modes.Count(), 1);

    colSubModes subModes;
    subModes.Add(11, QStringLiteral("PSK31"), QStringLiteral("psk31"));
    EXPECT_THROW(subModes.Add(11, QStringLiteral("PSK31"), QStringLiteral("PSK31")), std::invalid_argument);
    EXPECT_EQ(subModes.Item(QStringLiteral("PSK31")).SubMode(), QStringLiteral("PSK31"));
}

} // namespace

} // namespace mode_lists_test
