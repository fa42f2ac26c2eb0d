// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/screens/frmSavedQSO.h"
#include "core/clsSettings.h"
#include "logging/FixedEntryRules.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "support/FixedScreenDriver.h"
#include "support/SmallLogTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fixed_home_station_screen_test {

// My station on the fixed-station screen while my operation is F: filled in from the home
// county of the user's directory entry (K1ABC, O'Brien IA) and locked, or, where that home is
// not known, open to choose after one message naming what to set.
class FixedHomeStationScreenTest : public SmallLogTest, protected FixedScreenDriver
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
    }

    void setHome(const QVariant& state, const QVariant& county)
    {
        db().exec(QStringLiteral("UPDATE [County Hunters] SET [State] = ?, [Home County] = ? WHERE [Call ID] = ?"),
                  {state, county, Ids::AliceCallId});
    }

    void open()
    {
        LoadForScreen(session());
        frmLogEntryFixed::Services services;
        services.showSavedQso = [](frmSavedQSO&) {};
        openScreen(session(), std::move(services));
    }

    QComboBox* combo(const char* name) { return f<QComboBox>(name); }
    bool postShown() { return f<QPushButton>("cmdButtons_10")->isVisible(); }

    void enterContact()
    {
        choose("cmbHisState", QStringLiteral("SD"));
        choose("cmbHisCounty", QStringLiteral("Oglala Lakota"));
        auto* entry = f<QLineEdit>("txtCalls");
        entry->setFocus();
        settle();
        QTest::keyClicks(entry, QStringLiteral("W2DEF"));
        f<QWidget>("txtMyRST")->setFocus();
        settle();
    }
};

TEST_F(FixedHomeStationScreenTest, AHomeOnACountyLineFillsMyCountyAndCountyLine)
{
    setHome(QStringLiteral("IA"), QStringLiteral("O'Brien/Osceola"));
    open();
    EXPECT_EQ(combo("cmbMyOperation")->currentText(), QStringLiteral("F"));
    EXPECT_EQ(combo("cmbMyState")->currentText(), QStringLiteral("IA"));
    EXPECT_EQ(combo("cmbMyCounty")->currentData().toLongLong(), Ids::IaOBrien);
    EXPECT_EQ(combo("cmbMyCountyLine")->currentData().toLongLong(), Ids::IaOsceola);
    for (const char* name : {"cmbMyState", "cmbMyCounty", "cmbMyCountyLine"})
        EXPECT_FALSE(combo(name)->isEnabled()) << name;
}

struct UnknownHomeCase
{
    const char* name;
    const char* state;  // nullptr: none
    const char* county; // nullptr: none
    const char* told;
};

class FixedUnknownHome : public FixedHomeStationScreenTest, public ::testing::WithParamInterface<UnknownHomeCase>
{
};

// One message naming what to set; my station stays open, so a fixed-station contact can still be
// posted as F from the county chosen.
TEST_P(FixedUnknownHome, TellsOnceWhatToSetAndLeavesMyStationOpen)
{
    const UnknownHomeCase& c = GetParam();
    setHome(c.state ? QVariant(QLatin1String(c.state)) : QVariant(), c.county ? QVariant(QLatin1String(c.county)) : QVariant());
    t.prompt().expectTell(QLatin1String(c.told));
    open();
    t.prompt().verify();
    ASSERT_FALSE(t.prompt().shown().isEmpty());
    EXPECT_TRUE(t.prompt().shown().last().text.contains(QLatin1String("Until then, choose My State and County on this screen.")));
    EXPECT_EQ(combo("cmbMyOperation")->currentText(), QStringLiteral("F"));
    for (const char* name : {"cmbMyState", "cmbMyCounty", "cmbMyCountyLine"})
        EXPECT_TRUE(combo(name)->isEnabled()) << name;

    choose("cmbMyState", QStringLiteral("IA"));
    choose("cmbMyCounty", QStringLiteral("O'Brien"));
    enterContact();
    ASSERT_TRUE(postShown());
    // Another operation and back to F: the user was told already, and the choice stays.
    choose("cmbMyOperation", QStringLiteral("M"), "txtMyRST");
    choose("cmbMyOperation", QStringLiteral("F"), "txtMyRST");
    EXPECT_EQ(combo("cmbMyCounty")->currentData().toLongLong(), Ids::IaOBrien);
    ASSERT_TRUE(postShown());
    f<QPushButton>("cmdButtons_10")->click();
    settle();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Operation - Mine] || ' ' || [County ID - Mine] FROM [QSO - Master]")).toString(),
              QStringLiteral("F %1").arg(Ids::IaOBrien));
    t.prompt().verify();
}

INSTANTIATE_TEST_SUITE_P(
    Homes, FixedUnknownHome,
    ::testing::Values(UnknownHomeCase{"NoHomeCounty", "IA", nullptr, "Your Home County is not set, so My State and County cannot be filled in"},
                      UnknownHomeCase{"Neither", nullptr, nullptr, "Set the State and Home County of K1ABC in the county hunter directory"},
                      UnknownHomeCase{"NoState", nullptr, "O'Brien", "Your State is not set"},
                      UnknownHomeCase{"NotACountyOfTheState", "IA", "Fairfax", "Your Home County 'Fairfax' is not a county of IA"}),
    [](const ::testing::TestParamInfo<UnknownHomeCase>& info) { return std::string(info.param.name); });

// With the other home county turned on, the message names the settings rather than the directory.
TEST_F(FixedHomeStationScreenTest, AnOtherHomeCountyTurnedOnButEmptyNamesTheSettings)
{
    clsSettings& prefs = session().userSettings();
    prefs.setOtherHomeCountyOn(QStringLiteral("1"));
    prefs.setOtherHomeCountyState(QStringLiteral("IA"));
    prefs.setOtherHomeCounty(QString());
    const FixedEntryRules::HomeStation home = FixedEntryRules::HomeStationFor(session());
    EXPECT_EQ(home.state, QStringLiteral("IA"));
    const QString told = FixedEntryRules::HomeNotSetMessage(session(), home);
    EXPECT_TRUE(told.startsWith(QLatin1String("Your Home County is not set"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("Set the Home County of your other home county in the settings"))) << told.toStdString();
}

} // namespace fixed_home_station_screen_test
