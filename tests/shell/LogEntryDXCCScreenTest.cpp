// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/DxccListFixture.h"
#include "spots/DxSpotsPageFixture.h"

#include "core/SchemaUpgrade.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "logging/clsDXCC.h"
#include "logging/screens/frmLogEntryDXCC.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "shell/screens/frmMain.h"
#include "spots/SpotSites.h"
#include "spots/clsCluster.h"
#include "support/EntryScreenDriver.h"
#include "support/FixtureBuilder.h"
#include "support/LocalHttpServer.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace log_entry_dxcc_screen_test {

namespace {

using Response = LocalHttpServer::Response;

// The DXCC entry screen on the small data set: signed in as the maintainer (BRENVIK), whose log
// holds the DXCC tables with the look-up list, or as K1ABC, whose log does not.
class LogEntryDXCCScreenTest : public SmallLogTest, protected EntryScreenDriver<frmLogEntryDXCC>
{
protected:
    // The fixed clock supplies the values the tests expect, such as 15:07:42 and 12/12/26 on the
    // screen and 2026-12-12 in a stored contact. The date format is set here so that those texts
    // do not depend on the machine's locale.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 42), Qt::UTC));
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        LoadForScreen(session());
    }
    // Signs in, creates the DXCC tables and stores the standard list, which gives the 14 entities
    // the tests count on. It has to run before addDxccQso(), which writes into those tables, and
    // before open(), so that the screen finds them while loading. The parse result is dereferenced
    // unchecked, so the fixture's list must parse.
    void signInAsMaintainer()
    {
        FixtureBuilder(t).signIn(QStringLiteral("BRENVIK"));
        CreateDXCCTables(session());
        clsDXCC list(session());
        list.StoreList(*clsDXCC::ParseList(DxccListFixture::standard()));
    }
    // The real-time setting is written before the screen is built, so the screen starts in the
    // wanted mode. Without services passed in, it gets an empty set.
    void open(bool realTime = false, frmLogEntryDXCC::Services services = {})
    {
        session().userSettings().setRCMFixedOn(realTime ? QStringLiteral("1") : QStringLiteral("0"));
        openScreen(session(), std::move(services), frmMain::DefaultSize);
    }
    // Keys go into the field without clearing it, so a test that wants a fresh call clears the
    // field first. Settling after the focus change lets the screen finish its entry handling
    // before the first key arrives.
    void typeCall(const QString& text)
    {
        auto* calls = f<QLineEdit>("txtCalls");
        calls->setFocus();
        settle();
        QTest::keyClicks(calls, text);
        settle();
    }
    // Writes a contact straight into the table, past the screen. Its fixed date and time,
    // 2026-03-01 and 14:05:00, are what the contact grid later shows as 03/01/26 and 14:05.
    void addDxccQso(qint64 qsoId, const QString& call, int countryId)
    {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master - DXCC] ([QSO ID], [Call], [Entity ID], [Date], [Time], [Mode], [Band], "
                                 "[Frequency], [RST - Mine], [RST - His]) VALUES (?, ?, ?, '2026-03-01', '14:05:00', 'SSB', '20', '14.200', "
                                 "'59', '57')"),
                  {qsoId, call, countryId});
    }
    QStringList possible()
    {
        QStringList texts;
        auto* list = f<QListWidget>("lstPossibleCountries");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Asks for the widget's own hidden flag, not isVisible(), so the answer does not change when a
    // parent frame is hidden.
    bool shown(const char* name) { return !f<QWidget>(name)->isHidden(); }
    QString count(const char* name) { return f<QLabel>(name)->text(); }
    void setClusterServer(const QString& address)
    {
        SpotSites::setAddress(session().settings(), SpotSites::DxSpotsKey, address);
    }
    // Builds the look-up behind the View Cluster button: it logs on with the HTTP client handed in
    // and returns the rows, or nullopt when the logon fails. The lambda captures the fixture, so
    // the services must not outlive the test.
    frmLogEntryDXCC::Services clusterServices()
    {
        frmLogEntryDXCC::Services services;
        services.viewCluster = [this](HttpClient& http) -> std::optional<QList<DxSpotRow>> {
            clsCluster cluster(session(), http);
            if (!cluster.Logon())
                return std::nullopt;
            return cluster.rows();
        };
        return services;
    }

    // Takes the place of both the DX spots page and the host of the DXCC list. A test sets the
    // response for a path and points the matching setting at this server, so its requests stay on
    // the local machine.
    LocalHttpServer server;
};

TEST_F(LogEntryDXCCScreenTest, AnotherCallSeesAnEmptyListAndUnfilledCounts)
{
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Log Entry - DXCC"));
    EXPECT_EQ(f<QLabel>("lblScreenName")->text(), QStringLiteral("Log Entry - DXCC"));
    EXPECT_EQ(f<QComboBox>("cmbCountries")->count(), 0);
    // Nothing fills the counts for this log, so the labels keep their initial caption. A 0 here
    // would mean that a count had been made.
    for (const char* name : {"txtDXCCTotalCount", "txtDXCCNeedCount", "txtDXCCConfirmedCount", "txtDXCCNotReturnedCount", "txtDXCCNotSentCount"})
        EXPECT_EQ(count(name), QStringLiteral("Total Count")) << name;
    typeCall(QStringLiteral("KH"));
    EXPECT_TRUE(possible().isEmpty());
    EXPECT_EQ(f<QGroupBox>("fraMine")->title(), QStringLiteral(" Station: K1ABC"));
}

TEST_F(LogEntryDXCCScreenTest, TheMaintainerLooksACallUpAndSeesTheNote)
{
    signInAsMaintainer();
    open();
    EXPECT_EQ(count("txtDXCCTotalCount"), QStringLiteral("14"));
    // No contact is logged yet, so the needed count equals the total of 14 and the confirmed count
    // is 0.
    EXPECT_EQ(count("txtDXCCNeedCount"), QStringLiteral("14"));
    EXPECT_EQ(count("txtDXCCConfirmedCount"), QStringLiteral("0"));
    EXPECT_EQ(f<QComboBox>("cmbCountries")->count(), 14);

    // The comma becomes a slash and the letters become capitals while typing, so "k1,ab" reads
    // "K1/AB".
    typeCall(QStringLiteral("k1,ab"));
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("K1/AB"));

    f<QLineEdit>("txtCalls")->clear();
    typeCall(QStringLiteral("KH"));
    EXPECT_EQ(possible(), (QStringList{QStringLiteral("KH6 Hawaii"), QStringLiteral("KH0 Mariana Is.")}));
    auto* list = f<QListWidget>("lstPossibleCountries");
    list->setCurrentRow(0);
    // Making a row current in code does not emit itemClicked, so the signal is sent by hand. The
    // row is set first to leave the list as a real click would.
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(f<QLineEdit>("txtSelectedCountry")->text(), QStringLiteral("Hawaii"));
    EXPECT_EQ(w->selectedCountryId(), 6110);
    EXPECT_FALSE(shown("lbxNote"));

    f<QLineEdit>("txtCalls")->clear();
    typeCall(QStringLiteral("V"));
    f<QLineEdit>("txtCalls")->clear();
    typeCall(QStringLiteral("VK"));
    ASSERT_EQ(possible(), QStringList{QStringLiteral("VK0(9) Heard I.")});
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    EXPECT_TRUE(shown("lbxNote"));
    EXPECT_EQ(f<QLabel>("lbxNote")->text(), QStringLiteral("Counts only for the island's own stations."));
    // A change of the call empties the chosen entity.
    typeCall(QStringLiteral("0"));
    EXPECT_TRUE(f<QLineEdit>("txtSelectedCountry")->text().isEmpty());
}

TEST_F(LogEntryDXCCScreenTest, TheOwnCallCannotBeLeft)
{
    signInAsMaintainer();
    open();
    typeCall(QStringLiteral("BRENVIK"));
    // The expectation is set before the focus moves, because the message comes up while the call
    // field is being left.
    t.prompt().expectTell(QStringLiteral("Invalid Call - cannot log your own call"));
    f<QLineEdit>("txtMyRST")->setFocus();
    settle();
    t.prompt().verify();
    EXPECT_EQ(QApplication::focusWidget(), f<QLineEdit>("txtCalls"));
}

TEST_F(LogEntryDXCCScreenTest, EscapeRestoresBandModeAndFrequencyAndKeepsThePossibleCountries)
{
    signInAsMaintainer();
    open();
    // The opening values are remembered instead of being written out, since they are what Escape
    // has to bring back.
    const QString band = f<QComboBox>("cmbBand")->currentText();
    const QString mode = f<QComboBox>("cmbMode")->currentText();
    const QString frequency = f<QLineEdit>("txtFrequency")->text();
    typeCall(QStringLiteral("KH"));
    ASSERT_EQ(possible().size(), 2);
    // F3 sets the band to 30 and F8 sets the mode to CW. The asserts after them make sure the
    // entry was really changed before Escape is tried.
    QTest::keyClick(f<QLineEdit>("txtCalls"), Qt::Key_F3);
    QTest::keyClick(f<QLineEdit>("txtCalls"), Qt::Key_F8);
    settle();
    ASSERT_EQ(f<QComboBox>("cmbBand")->currentText(), QStringLiteral("30"));
    ASSERT_EQ(f<QComboBox>("cmbMode")->currentText(), QStringLiteral("CW"));
    QTest::keyClick(f<QLineEdit>("txtCalls"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty());
    EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), band);
    EXPECT_EQ(f<QComboBox>("cmbMode")->currentText(), mode);
    EXPECT_EQ(f<QLineEdit>("txtFrequency")->text(), frequency);
    // The report follows the restored mode: two digits for SSB, three otherwise. Left at the CW
    // value, it would not match an SSB entry.
    EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), mode == QLatin1String("SSB") ? QStringLiteral("59") : QStringLiteral("599"));
    EXPECT_EQ(possible().size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), f<QLineEdit>("txtCalls"));
}

TEST_F(LogEntryDXCCScreenTest, RealTimeModeFollowsTheUtcClock)
{
    signInAsMaintainer();
    open(true);
    EXPECT_EQ(f<QLineEdit>("txtTime")->text(), QStringLiteral("15:07:42"));
    EXPECT_EQ(f<QLineEdit>("txtDate")->text(), QStringLiteral("12/12/26"));
    EXPECT_FALSE(f<QLineEdit>("txtTime")->isEnabled());
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Real Time Fixed Logging"));
    // The clock moves over midnight UTC, so a handler that refreshed the time but not the date
    // would fail here.
    t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 5), Qt::UTC));
    ASSERT_TRUE(f<QTimer>("tmrRealTimeClock")->isActive());
    // The handler is called directly to avoid waiting for the timer. The assert before it shows
    // that the timer would have fired by itself.
    w->tmrRealTimeClock_Timer();
    EXPECT_EQ(f<QLineEdit>("txtTime")->text(), QStringLiteral("00:00:05"));
    EXPECT_EQ(f<QLineEdit>("txtDate")->text(), QStringLiteral("12/13/26"));

    f<QCheckBox>("ckbRealTimeClock")->click();
    settle();
    EXPECT_TRUE(f<QLineEdit>("txtTime")->text().isEmpty());
    EXPECT_TRUE(f<QLineEdit>("txtTime")->isEnabled());
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Post Fixed Logging"));
}

TEST_F(LogEntryDXCCScreenTest, PostToLogShowsOnlyWithEveryFieldValidAndStoresOneContact)
{
    signInAsMaintainer();
    open(true);
    // Runs the completeness check by hand and reports whether Post To Log came up, so each step
    // below sees the result for the fields as they stand.
    auto post = [this] {
        w->CheckForData();
        return shown("cmdButtons_10");
    };
    EXPECT_FALSE(post());
    typeCall(QStringLiteral("F5ABC"));
    EXPECT_FALSE(post()) << "no entity chosen";
    // Choosing from the combo box also fills the selected entity, the last value missing from this
    // entry.
    choose("cmbCountries", QStringLiteral("France"));
    EXPECT_EQ(f<QLineEdit>("txtSelectedCountry")->text(), QStringLiteral("France"));
    EXPECT_TRUE(post());
    f<QLineEdit>("txtFrequency")->setText(QStringLiteral("14.2x"));
    EXPECT_FALSE(post()) << "a frequency that is no number";
    f<QLineEdit>("txtFrequency")->setText(QStringLiteral("14.025"));
    f<QLineEdit>("txtHisRST")->clear();
    EXPECT_FALSE(post()) << "no His RST";
    // My RST is copied over so that the report suits the current mode, whichever that is.
    f<QLineEdit>("txtHisRST")->setText(f<QLineEdit>("txtMyRST")->text());
    ASSERT_TRUE(post());

    f<QPushButton>("cmdButtons_10")->click();
    settle();
    RecordSet stored = db().query(QStringLiteral("SELECT [Call], [Entity ID], [Date], [Time], [Frequency] FROM [QSO - Master - DXCC]"));
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.text(QStringLiteral("Call")), QStringLiteral("F5ABC"));
    EXPECT_EQ(stored.number(QStringLiteral("Entity ID")), 6227);
    // The table holds the date in ISO form, while the screen shows the same day as 12/12/26.
    EXPECT_EQ(stored.text(QStringLiteral("Date")), QStringLiteral("2026-12-12"));
    // Hours and minutes are compared alone, so the check does not depend on how seconds are
    // stored.
    EXPECT_EQ(stored.text(QStringLiteral("Time")).left(5), QStringLiteral("15:07"));
    // One of the 14 entities is now worked, which leaves 13 needed.
    EXPECT_EQ(count("txtDXCCNeedCount"), QStringLiteral("13"));
    EXPECT_TRUE(shown("MSHFlexGridQSOs"));
    EXPECT_EQ(f<QTableWidget>("MSHFlexGridQSOs")->rowCount(), 1);
}

TEST_F(LogEntryDXCCScreenTest, ContactsButtonShowsAThreeLetterCallsContacts)
{
    signInAsMaintainer();
    addDxccQso(1, QStringLiteral("F5A"), 6227);
    // The returned date makes this contact count as confirmed. Both rows are inserted before
    // open(), so the counts include them from the start.
    db().exec(QStringLiteral("INSERT INTO [DXCC - QSL Status] ([QSO ID], [Entity ID], [Date Sent], [Date Returned]) VALUES (1, 6227, "
                             "'2026-03-02', '2026-04-01')"));
    open();
    EXPECT_EQ(count("txtDXCCConfirmedCount"), QStringLiteral("1"));
    typeCall(QStringLiteral("F5A"));
    EXPECT_FALSE(shown("MSHFlexGridQSOs")) << "three characters do not show the contacts by themselves";
    f<QPushButton>("cmdButtons_20")->click();
    settle();
    ASSERT_TRUE(shown("MSHFlexGridQSOs"));
    auto* contacts = f<QTableWidget>("MSHFlexGridQSOs");
    ASSERT_EQ(contacts->rowCount(), 1);
    EXPECT_EQ(contacts->horizontalHeaderItem(1)->text(), QStringLiteral("Country"));
    EXPECT_EQ(contacts->item(0, 1)->text(), QStringLiteral("France"));
    EXPECT_EQ(contacts->item(0, 3)->text(), QStringLiteral("03/01/26"));
    EXPECT_EQ(contacts->item(0, 4)->text(), QStringLiteral("14:05"));
    EXPECT_TRUE(shown("MSHFlexGridQSOStatus"));
    EXPECT_EQ(f<QComboBox>("cmbCountries")->currentText(), QStringLiteral("France"));

    // QSL Status is not there yet.
    t.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    f<QPushButton>("cmdButtons_21")->click();
    t.prompt().verify();
}

TEST_F(LogEntryDXCCScreenTest, ViewClusterFillsTheGridFromTheDxSpotsPage)
{
    signInAsMaintainer();
    QList<DxSpotsPageFixture::Spot> spots = DxSpotsPageFixture::spots(13);
    spots[0].time = QStringLiteral("0930");
    server.setResponse(QStringLiteral("/dx_pages/dx_spots_bands.php"), Response::page(DxSpotsPageFixture::page(spots).toUtf8()));
    setClusterServer(server.url(QStringLiteral("/")));
    open(false, clusterServices());
    f<QPushButton>("cmdButtons_13")->click();
    settle();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, QByteArray("POST"));
    auto* cluster = f<QTableWidget>("MSHFlexGridCuster");
    // The page carries 13 spots, but the grid is expected to hold 11 rows. Its first row is still
    // the first spot, whose time was set to 0930 above.
    ASSERT_EQ(cluster->rowCount(), 11);
    EXPECT_EQ(cluster->horizontalHeaderItem(0)->text(), QStringLiteral("Spotter"));
    EXPECT_EQ(cluster->item(0, 0)->text(), QStringLiteral("W0LPL"));
    EXPECT_EQ(cluster->item(0, 2)->text(), QStringLiteral("JA0ABC"));
    EXPECT_EQ(cluster->item(0, 3)->text(), QStringLiteral("09:30"));
    EXPECT_EQ(cluster->item(0, 4)->text(), QStringLiteral("13/Dec/2026"));

    // Without a server set nothing is sent.
    setClusterServer(QString());
    t.prompt().expectTell(QStringLiteral("No address is set for the DX spots page"));
    f<QPushButton>("cmdButtons_13")->click();
    settle();
    t.prompt().verify();
    // The request count is still 1, so the second click sent nothing. The rows of the first
    // look-up are gone too, so old spots do not stand beside the message.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(cluster->rowCount(), 0);
}

TEST_F(LogEntryDXCCScreenTest, UpdateDxccListRefillsTheEntitiesAndTheCountsFollowAtActivation)
{
    signInAsMaintainer();
    using E = DxccListFixture::Entity;
    // The served list holds a single entity. If the update added to the stored list instead of
    // replacing it, the combo box below would not come down to 1.
    server.setResponse(clsDXCC::ListPath,
                       Response::page(DxccListFixture::text({E{QStringLiteral("ZS"), QStringLiteral("South Africa"), QStringLiteral("AF"),
                                                               QStringLiteral("57"), QStringLiteral("38"), QStringLiteral("462")}},
                                                            {}, DxccListFixture::deleted(), {})
                                          .toUtf8()));
    session().settings().setValue(QString::fromLatin1(Session::AppName), clsDXCC::HostSection, clsDXCC::HostKey,
                                  server.url(QStringLiteral("/")));
    open();
    t.prompt().expectTell(QStringLiteral("The DXCC list was updated: 1 entities"));
    f<QPushButton>("cmdButtons_12")->click();
    settle();
    t.prompt().verify();
    EXPECT_EQ(f<QComboBox>("cmbCountries")->count(), 1);
    EXPECT_TRUE(shown("fraFunction"));
    EXPECT_FALSE(shown("UCProcess"));
    // The entity list is refilled at once, but the counts keep the old 14 until the screen is
    // activated again, when they drop to 1.
    EXPECT_EQ(count("txtDXCCTotalCount"), QStringLiteral("14"));
    w->Form_Activate();
    EXPECT_EQ(count("txtDXCCTotalCount"), QStringLiteral("1"));
}

TEST_F(LogEntryDXCCScreenTest, OpensFromTheLogMenuAndFitsBothWindowSizes)
{
    signInAsMaintainer();
    addDxccQso(1, QStringLiteral("F5ABC"), 6227);
    db().exec(QStringLiteral("INSERT INTO [DXCC - QSL Status] ([QSO ID], [Entity ID], [Date Sent], [Note]) VALUES (1, 6227, '2026-03-02', "
                             "'Bureau')"));
    server.setResponse(QStringLiteral("/dx_pages/dx_spots_bands.php"),
                       Response::page(DxSpotsPageFixture::page(DxSpotsPageFixture::spots(13)).toUtf8()));
    setClusterServer(server.url(QStringLiteral("/")));

    frmMain main(session());
    main.resize(frmMain::DefaultSize);
    main.show();
    session().setCurrentCall(QStringLiteral("BRENVIK")); // the main window starts signed out
    main.findChild<QAction*>(QStringLiteral("mnuLogDXCC"))->trigger();
    settle();
    auto* screen = main.findChild<frmLogEntryDXCC*>(QLatin1String(frmLogEntryDXCC::FormName));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - Log Entry - DXCC"));
    auto* calls = screen->findChild<QLineEdit*>(QStringLiteral("txtCalls"));
    calls->setFocus();
    // Five characters bring up the contact grid without the Contacts button, unlike the
    // three-letter call tested above.
    QTest::keyClicks(calls, QStringLiteral("F5ABC"));
    settle();
    screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_13"))->click();
    settle();
    ASSERT_EQ(screen->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridCuster"))->rowCount(), 11);
    ASSERT_TRUE(screen->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridQSOs"))->isVisible());
    ExpectFitsAtBothSizes(&main, QStringLiteral("frmLogEntryDXCC"));
}

} // namespace

} // namespace log_entry_dxcc_screen_test
