// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "directory/DirectoryScreenHelpers.h"
#include "directory/screens/frmNewCH.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "logging/screens/frmLogEntryMobile.h"
#include "qso/ModeLists.h"
#include "qso/RecentCallsList.h"
#include "shell/screens/frmMain.h"
#include "support/LocalHttpServer.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace new_calls_screen_test {

namespace {

// K1ABC's log; the user added K9NEW (100001, two QSOs) and K9ZERO (100002, none) without a first
// name; the set's KD4XYZ (100000) has one.
class NewCallsScreenTest : public SmallLogTest
{
protected:
    // The mode lists and the directory are loaded by hand, since these tests build the new-call
    // screen straight from the session and some of them use no main window.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        // A screen waits modally only while the program is not ending.
        clearProgramEnd();
        session().setUserCall(QStringLiteral("K1ABC"));
        session().userSettings().GetPreferences();
        ModeLists::of(session()).modes.LoadModes(session());
        ModeLists::of(session()).subModes.LoadSubModes(session());
        CountyHunters::GetAll(session());
    }
    // The windows go before the base fixture and its session, which they use. Flushing the
    // deferred deletes here makes objects queued for deletion go while that session still exists.
    void TearDown() override
    {
        screen.reset();
        main.reset();
        flushDeferredDeletes();
    }

    // Writes straight to the two databases and then loads the directory again, so that the list in
    // memory knows the new rows. A screen already open still has to be told to list afresh.
    void addNewCalls()
    {
        SqliteDatabase& common = session().commonDb();
        FixtureBuilder::addCountyHunter(common, 100001, QStringLiteral("K9NEW"), QString(), QStringLiteral("TX"), QStringLiteral("Travis"));
        FixtureBuilder::addCountyHunter(common, 100002, QStringLiteral("K9ZERO"), QString(), QStringLiteral("TX"), QStringLiteral("Travis"));
        // The first name is set to NULL outright, which is the state the tests need for a new
        // call. The limit is exclusive, so KD4XYZ with Call ID 100000 keeps its name.
        common.exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = NULL WHERE [Call ID] > 100000"));
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date]) VALUES "
                                 "(901, 'K9NEW', 100001, '2024-01-01'), (902, 'K9NEW', 100001, '2024-01-02')"));
        CountyHunters::GetAll(session());
    }

    // The screen shown as the main window would, without waiting for it.
    frmNewCH& open(const std::optional<QString>& call)
    {
        // The services are left empty, so this helper suits tests that do not list recent calls.
        // SetMode comes before Form_Load: no call gives the New Calls list, a call gives the calls
        // similar to it.
        screen = std::make_unique<frmNewCH>(session(), frmNewCH::Services{});
        screen->SetMode(call);
        screen->Form_Load();
        screen->Form_Activate();
        screen->resize(frmMain::DefaultSize);
        screen->show();
        QApplication::processEvents();
        return *screen;
    }

    // A missing widget is recorded as a failure under its name and null is returned. EXPECT is
    // used because the ASSERT macros work only in functions that return void.
    template <typename T>
    static T* f(QWidget& on, const char* name)
    {
        T* widget = on.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Reads the column from top to bottom in the order on show, so comparing the result checks the
    // sorting as well as the content. Every row must have an item in that column.
    static QStringList column(frmNewCH& s, int c)
    {
        auto* grid = f<QTableWidget>(s, "msgCalls");
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->item(r, c)->text();
        return texts;
    }
    // The row is found by the text in column 0. It is -1 when the call is not listed, and it goes
    // stale as soon as the list is filled again.
    static int rowOf(frmNewCH& s, const QString& call) { return int(column(s, 0).indexOf(call)); }
    // isVisible is true only when the parents are visible too, so the screen itself has to be
    // shown before this says anything about a widget on it.
    static bool shown(frmNewCH& s, const char* name) { return f<QWidget>(s, name)->isVisible(); }

    // Clicks the button and runs act on the new-call screen it opens (it waits modally); one
    // still open afterwards is closed, and a screen that never opened is a failure.
    static void clickAndAct(QPushButton* button, std::function<void(frmNewCH&)> act)
    {
        bool ran = false;
        QTimer timer;
        timer.setSingleShot(true);
        // The timer is set up before the click because click() does not return while the modal
        // screen is open. The timeout fires inside that screen's own event loop. Capturing by
        // reference works since this function outlives the timer.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ran = true;
            frmNewCH* shownScreen = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<frmNewCH*>(w); s && s->isVisible())
                    shownScreen = s;
            if (!shownScreen)
                return;
            act(*shownScreen);
            // A screen left open would keep click() from returning and the test would hang. It is
            // reported as a failure and then rejected so that the run goes on.
            if (shownScreen->isVisible()) {
                ADD_FAILURE() << "the new-call screen stayed open";
                shownScreen->reject();
            }
        });
        timer.start(0);
        button->click();
        // If the click returned without running an event loop, the timeout is still pending.
        // Stopping it keeps it from firing later, and ran stays false for the check below.
        timer.stop();
        EXPECT_TRUE(ran) << "the new-call screen did not open";
    }

    // The entry screen of that form, opened through the main window.
    QWidget* entryScreen(const QString& formName)
    {
        // The main window is built on the first request and kept, so a test that asks for two
        // entry screens gets both from the same window.
        if (!main) {
            main = std::make_unique<frmMain>(session());
            // The main window starts as before sign-in.
            session().setCurrentCall(QStringLiteral("K1ABC"));
            main->resize(frmMain::DefaultSize);
            main->show();
        }
        EXPECT_TRUE(main->openScreen(formName));
        // openScreen reports only whether it worked, so the screen itself is looked up by its
        // object name among the loaded ones.
        for (QWidget* w : main->loadedScreens())
            if (w->objectName() == formName)
                return w;
        ADD_FAILURE() << "no " << formName.toStdString();
        return nullptr;
    }

    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmNewCH> screen;
};

} // namespace

// Similar Calls from both entry screens: the calls like the typed one, and the one picked goes
// back into the call box.
TEST_F(NewCallsScreenTest, SimilarCallsHandsThePickedCallToTheEntryScreen)
{
    // The same action sits on a differently numbered button on each entry screen, so the button is
    // listed with its form.
    const struct {
        const char* form;
        const char* button;
    } screens[] = {{"frmLogEntryFixed", "cmdButtons_21"}, {"frmLogEntryMobile", "cmdButtons_20"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.form);
        QWidget* entry = entryScreen(QLatin1String(s.form));
        ASSERT_NE(entry, nullptr);
        auto* calls = f<QLineEdit>(*entry, "txtCalls");
        calls->setText(QStringLiteral("K1ABD"));
        QStringList listed;
        // What the lambda stores in listed can be checked below, because clickAndAct returns only
        // after the screen has closed.
        clickAndAct(f<QPushButton>(*entry, s.button), [&](frmNewCH& newCh) {
            EXPECT_EQ(f<QLabel>(newCh, "lblHeading")->text(), QStringLiteral("Similar Calls"));
            EXPECT_EQ(newCh.windowTitle(), QStringLiteral("New County Hunter?"));
            listed = column(newCh, 0);
            EXPECT_EQ(f<QLabel>(newCh, "txtCount")->text(), QString::number(listed.size()));
            // The answer is queued before the row is picked, as the question comes up during the
            // pick. Yes also has to close the screen, or clickAndAct reports it as still open.
            t.prompt().expectAsk(QStringLiteral("Do you want to use: K1ABC as your Log Call??"), Prompt::Yes);
            newCh.msgCalls_RowPicked(rowOf(newCh, QStringLiteral("K1ABC")));
        });
        t.prompt().verify();
        EXPECT_EQ(listed, QStringList{QStringLiteral("K1ABC")}) << "one character off; nothing sounds like a call not in the directory";
        EXPECT_EQ(calls->text(), QStringLiteral("K1ABC"));
    }
}

// A call the directory lacks, completed with a first name and saved, is added and handed back.
TEST_F(NewCallsScreenTest, SaveDataAddsAnUnknownCallAndHandsItBack)
{
    QWidget* entry = entryScreen(QStringLiteral("frmLogEntryFixed"));
    ASSERT_NE(entry, nullptr);
    auto* calls = f<QLineEdit>(*entry, "txtCalls");
    calls->setText(QStringLiteral("K5ADD"));
    clickAndAct(f<QPushButton>(*entry, "cmdButtons_21"), [&](frmNewCH& newCh) {
        // An empty Call ID label marks a call that is not in the directory. Save Data stays hidden
        // until the first name is typed.
        EXPECT_TRUE(f<QLabel>(newCh, "lblCallID")->text().isEmpty());
        EXPECT_FALSE(shown(newCh, "cmdButtons_1"));
        f<QLineEdit>(newCh, "txtFirstName")->setText(QStringLiteral("Ann"));
        // A failed ASSERT leaves the lambda alone, not the test. clickAndAct then closes the
        // screen, so the click still returns.
        ASSERT_TRUE(shown(newCh, "cmdButtons_1"));
        EXPECT_TRUE(f<QPushButton>(newCh, "cmdButtons_1")->isDefault());
        f<QPushButton>(newCh, "cmdButtons_1")->click();
    });
    EXPECT_EQ(calls->text(), QStringLiteral("K5ADD"));
    const auto added = CountyHunterDirectory::of(session()).directory().find(QStringLiteral("K5ADD"));
    ASSERT_TRUE(added);
    // Only the lower bound is checked, since the exact number depends on which Call IDs are
    // already taken.
    EXPECT_GE(added->CallID(), 100000);
    EXPECT_EQ(added->FirstName(), QStringLiteral("Ann"));
}

TEST_F(NewCallsScreenTest, NewCallsAreCompletedDeletedAndReplaced)
{
    // Before addNewCalls no call in the set lacks a first name, so the list starts empty and the
    // screen must cope with that.
    frmNewCH& s = open(std::nullopt);
    EXPECT_EQ(f<QLabel>(s, "lblHeading")->text(), QStringLiteral("New Calls"));
    EXPECT_EQ(f<QLabel>(s, "txtCount")->text(), QStringLiteral("0"));
    EXPECT_TRUE(column(s, 0).isEmpty());

    addNewCalls();
    s.cmdButtons_Click(5); // Cancel lists them afresh
    EXPECT_EQ(column(s, 0), (QStringList{"K9NEW", "K9ZERO"}));
    // The number of QSOs is padded to four digits: the two rows for K9NEW give 0002 and K9ZERO
    // gives 0000. Padded this way, text order and number order agree.
    EXPECT_EQ(column(s, 1), (QStringList{"0002", "0000"}));
    EXPECT_EQ(f<QLabel>(s, "txtCount")->text(), QStringLiteral("2"));
    auto* tabs = f<QTabBar>(s, "tabStrip");
    // Capitals mark the tab in use. Here that is the second one, and after the click on tab 0
    // further down the capitals move to the first.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Similar Calls"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("NEW CALLS"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    ExpectFitsAtBothSizes(&s, QStringLiteral("frmNewCH-NewCalls"));

    // A call without a first name: no Save Data, and the warning blinks until one is typed.
    s.msgCalls_RowPicked(rowOf(s, QStringLiteral("K9ZERO")));
    EXPECT_EQ(f<QLabel>(s, "txtCall")->text(), QStringLiteral("K9ZERO"));
    EXPECT_EQ(f<QLabel>(s, "lblCallID")->text(), QStringLiteral("100002"));
    EXPECT_FALSE(shown(s, "cmdButtons_1"));
    EXPECT_TRUE(s.warningBlinking());
    EXPECT_TRUE(shown(s, "cmdButtons_2")) << "Delete Call";
    t.prompt().expectTell(QStringLiteral("You must put in a First Name\r\nCall information not saved"));
    // The handler is called directly because the button is hidden. It has to refuse a call without
    // a first name by itself.
    s.cmdButtons_Click(1);
    t.prompt().verify();
    f<QLineEdit>(s, "txtFirstName")->setText(QStringLiteral("Zed"));
    EXPECT_TRUE(shown(s, "cmdButtons_1"));
    EXPECT_FALSE(s.warningBlinking());
    s.cmdButtons_Click(1);
    EXPECT_EQ(column(s, 0), QStringList{QStringLiteral("K9NEW")}) << "named, it is no new call any more";
    EXPECT_EQ(CountyHunterDirectory::of(session()).directory().Item(QStringLiteral("K9ZERO")).FirstName(), QStringLiteral("Zed"));
    // Named again without a name, to be picked once more.
    session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = NULL WHERE [Call ID] = 100002"));

    // A first name typed and another call picked: Yes to the question saves it, and the list,
    // filled again, still works.
    CountyHunters::GetAll(session());
    // The UPDATE went straight to the database, so the directory is loaded again first and only
    // then does Cancel rebuild the list with K9ZERO back in it.
    s.cmdButtons_Click(5);
    ASSERT_EQ(column(s, 0), (QStringList{"K9NEW", "K9ZERO"}));
    s.msgCalls_RowPicked(rowOf(s, QStringLiteral("K9ZERO")));
    f<QLineEdit>(s, "txtFirstName")->setText(QStringLiteral("Zed"));
    t.prompt().expectAsk(QStringLiteral("Did you want to save your data??"), Prompt::Yes);
    // The row number is worked out before the save, while the list still holds both calls. The
    // save takes K9ZERO out and fills the list again during this very pick, and the screen must
    // still end on K9NEW.
    s.msgCalls_RowPicked(rowOf(s, QStringLiteral("K9NEW")));
    t.prompt().verify();
    EXPECT_EQ(column(s, 0), QStringList{QStringLiteral("K9NEW")});
    EXPECT_EQ(CountyHunterDirectory::of(session()).directory().Item(QStringLiteral("K9ZERO")).FirstName(), QStringLiteral("Zed"));
    EXPECT_EQ(f<QLabel>(s, "txtCall")->text(), QStringLiteral("K9NEW"));
    EXPECT_EQ(f<QLabel>(s, "lblCallID")->text(), QStringLiteral("100001"));

    // K9NEW has QSOs: not deleted. Replaced by a typed call, its QSOs go to that call.
    s.msgCalls_RowPicked(rowOf(s, QStringLiteral("K9NEW")));
    // The number in the message comes from the log: QSOs 901 and 902 both carry Call ID 100001.
    t.prompt().expectTell(QStringLiteral("You Cannot Delete Call 'K9NEW'\r\nThere are 2 Records in your QSO - Master"));
    s.cmdButtons_Click(2);
    t.prompt().verify();
    // Switching to this tab works because K9NEW is selected. Without a selected call the switch is
    // refused, as the delete test shows.
    s.tabStrip_Click(0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("SIMILAR CALLS"));
    EXPECT_TRUE(shown(s, "txtReplaceWith"));
    auto* replaceWith = f<QLineEdit>(s, "txtReplaceWith");
    replaceWith->setFocus();
    replaceWith->setText(QString());
    // Typed key by key in lower case, as a user would, to show that the box turns the letters into
    // capitals and that the name belongs to the finished call.
    QTest::keyClicks(replaceWith, QStringLiteral("n3ghi"));
    EXPECT_EQ(replaceWith->text(), QStringLiteral("N3GHI"));
    EXPECT_EQ(f<QLabel>(s, "txtName")->text(), QStringLiteral("Carol"));
    s.cmdButtons_Click(3);
    // Both columns must change together. Call ID 3000 belongs to N3GHI, and the count of 2 shows
    // that neither of K9NEW's QSOs was left behind.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = 3000 AND [Call] = 'N3GHI'")).toInt(), 2);
    // With its QSOs moved, K9NEW is no longer listed and the screen is back on the New Calls tab.
    EXPECT_TRUE(column(s, 0).isEmpty());
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(NewCallsScreenTest, DeleteCallRemovesACallWithoutQsos)
{
    // The calls are added before the screen opens, so the first listing already holds them and no
    // Cancel is needed.
    addNewCalls();
    frmNewCH& s = open(std::nullopt);
    s.msgCalls_RowPicked(rowOf(s, QStringLiteral("K9ZERO")));
    // K9ZERO has no QSOs, so instead of the refusal seen for K9NEW there is a question, and after
    // Yes a message. Both are queued before the click that raises them.
    t.prompt().expectAsk(QStringLiteral("Delete 'K9ZERO' from the County Hunters directory?"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("Call 'K9ZERO' Has Been Deleted"));
    s.cmdButtons_Click(2);
    t.prompt().verify();
    EXPECT_EQ(column(s, 0), QStringList{QStringLiteral("K9NEW")});
    EXPECT_TRUE(f<QLabel>(s, "txtCall")->text().isEmpty());

    // Asking for the Similar Calls tab without a call is refused.
    t.prompt().expectTell(QStringLiteral("You must select a Call first"));
    s.tabStrip_Click(0);
    t.prompt().verify();
    // Pending events are handled before the tab is read, so that a tab change still in the queue
    // cannot slip past the check.
    QApplication::processEvents();
    EXPECT_EQ(f<QTabBar>(s, "tabStrip")->currentIndex(), 1);
}

// The Similar Calls mode laid out, and a failed web look-up leaving the screen as it was.
TEST_F(NewCallsScreenTest, SimilarCallsModeFitsAndAFailedLookUpChangesNothing)
{
    frmNewCH& s = open(QStringLiteral("K1ABD"));
    EXPECT_EQ(column(s, 0), QStringList{QStringLiteral("K1ABC")});
    ExpectFitsAtBothSizes(&s, QStringLiteral("frmNewCH-SimilarCalls"));

    LocalHttpServer server;
    server.setResponse(QStringLiteral("/getcall.html"), LocalHttpServer::Response::page("<p>Call K1ABD was not found in our database.</p>"));
    // The look-up takes its address from this setting. Pointing it at the local server keeps the
    // test off the network and makes the answer predictable.
    session().settings().setValue(QString::fromLatin1(Session::AppName), CountyHunters::CallLookUpSection, CountyHunters::CallLookUpKey,
                                  server.url(QString()));
    f<QPlainTextEdit>(s, "txtQRZ")->setPlainText(QStringLiteral("Pasted text"));
    QStringList before;
    // The names of the visible buttons are collected before and after the look-up in the same
    // child order, so comparing the lists shows any button that appeared or vanished.
    for (QPushButton* b : s.findChildren<QPushButton*>())
        if (b->isVisible())
            before << b->objectName();
    t.prompt().expectTell(QStringLiteral("Not Found on Web Site"));
    // The message is verified straight after this call, so the whole look-up, with its answer from
    // the server, has to be over when the handler returns.
    s.cmdButtons_Click(20);
    t.prompt().verify();
    QStringList after;
    for (QPushButton* b : s.findChildren<QPushButton*>())
        if (b->isVisible())
            after << b->objectName();
    EXPECT_EQ(after, before);
    EXPECT_EQ(f<QPlainTextEdit>(s, "txtQRZ")->toPlainText(), QStringLiteral("Pasted text"));
    EXPECT_TRUE(shown(s, "fraDisplay"));
    EXPECT_FALSE(shown(s, "lblCheckQRZ"));

    // Exit hands back the call on show.
    s.cmdButtons_Click(6);
    // K1ABD is in no directory row, yet Exit returns it: the call on show is handed back whether
    // or not it is known.
    EXPECT_EQ(s.returnedCall(), QStringLiteral("K1ABD"));
}

// The Recent Calls tab lists the log's QSOs of the last 30 days; Date sorts by the date itself.
TEST_F(NewCallsScreenTest, RecentCallsSortByTheirDate)
{
    // With the clock at 10 January 2026, 30 days reach back to 11 December 2025. The QSO of 31
    // December is inside and the one of 1 November is outside.
    t.clock().set(QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC));
    // This format puts the month first, so sorting by the displayed text would place 01/05/26
    // before 12/31/25. The date order checked below would then fail.
    session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    const struct {
        qint64 id;
        const char* call;
        qint64 callId;
        const char* date;
    } qsos[] = {{1, "W2DEF", 1500, "2025-12-31"}, {2, "N3GHI", 3000, "2026-01-05"}, {3, "K1ABC", 2100, "2026-01-09"},
                {4, "KD4XYZ", 100000, "2025-11-01"}};
    for (const auto& q : qsos)
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine]) VALUES (?, ?, ?, 2807, 595, ?, '12:00:00', 14.336, 'SSB', '20', 59, 59)"),
                  {q.id, QLatin1String(q.call), q.callId, QLatin1String(q.date)});

    // Built by hand rather than with open(), because the Recent Calls tab needs a service that
    // supplies the QSOs. The lambda holds this, and TearDown destroys the screen while the fixture
    // is still alive.
    screen = std::make_unique<frmNewCH>(session(), frmNewCH::Services{[this](int days) { return RecentCallsOfLog(session(), days); }, {}});
    screen->SetMode(QStringLiteral("K1ABD"));
    screen->Form_Load();
    screen->Form_Activate();
    frmNewCH& s = *screen;
    s.tabStrip_Click(1);
    EXPECT_EQ(s.gridKind(), frmNewCH::GridKind::RecentCalls);
    EXPECT_EQ(f<QTabBar>(s, "tabStrip")->tabText(1), QStringLiteral("RECENT CALLS"));
    EXPECT_EQ(f<QLabel>(s, "txtCount")->text(), QStringLiteral("3")) << "the QSO of November is older than 30 days";
    auto* grid = f<QTableWidget>(s, "msgCalls");
    EXPECT_TRUE(grid->isColumnHidden(6));
    // The first click on the header sorts upwards and the second one downwards. The calls in
    // column 0 are checked too, to show that whole rows move and not just the date cells.
    s.msgCalls_HeaderClick(4);
    EXPECT_EQ(column(s, 4), (QStringList{"12/31/25", "01/05/26", "01/09/26"}));
    EXPECT_EQ(column(s, 0), (QStringList{"W2DEF", "N3GHI", "K1ABC"}));
    s.msgCalls_HeaderClick(4);
    EXPECT_EQ(column(s, 4), (QStringList{"01/09/26", "01/05/26", "12/31/25"}));
}

} // namespace new_calls_screen_test
