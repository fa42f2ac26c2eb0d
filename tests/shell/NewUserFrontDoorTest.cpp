// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "books/screens/frmSavedQSO.h"
#include "core/Session.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmSplash.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"
#include "transfer/screens/frmImportADIF.h"
#include "transfer/KwikLogImport.h"
#include "platform/NullProgressReporter.h"
#include "../transfer/KwikLogFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace new_user_front_door_test {

namespace {

// Signs in with the call through the sign-in screen's button, as the user does.
void signIn(frmMain& main, const QString& call)
{
    frmSplash* splash = main.signInScreen();
    ASSERT_NE(splash, nullptr);
    // The splash screen's pause is replaced by one that returns at once, so the test does not wait
    // for it.
    splash->setPause([](int) {});
    for (QPushButton* b : splash->findChildren<QPushButton*>()) {
        // The button is chosen by its text because its number depends on which calls are offered.
        // Hidden ones are passed over, since a user could not click them.
        if (b->objectName().startsWith(QLatin1String("optCall_")) && !b->isHidden() && b->text() == call) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    // Reached only when no button matched. The failure ends this helper but not the test that
    // called it.
    FAIL() << "the sign-in screen does not offer " << call.toStdString();
}

// Finds a screen that is already open; it does not open one. Deferred deletes are flushed first
// and screens marked Unloaded are passed over, so a closed screen of the same name is not returned
// in place of its successor.
template <typename Screen>
Screen* openScreen(const QString& formName)
{
    flushDeferredDeletes();
    for (QWidget* w : QApplication::allWidgets())
        if (auto* screen = qobject_cast<Screen*>(w); screen && w->objectName() == formName && !w->property("Unloaded").toBool())
            return screen;
    return nullptr;
}

// Handling one event may queue another, such as a focus change that fills a list, so the queue is
// run several times.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The tables of the log's books that hold the value in any column.
QStringList booksHolding(SqliteDatabase& log, qint64 value)
{
    // Looks through every column of each book table, since a QSO ID may stand in any of them. Each
    // hit is returned as table and column joined by a dot, such as Book -  20 Meters.QSO ID.
    QStringList holding;
    const RecordSet tables = log.query(QStringLiteral("SELECT [name] FROM main.sqlite_master WHERE [type] = 'table' AND [name] LIKE 'Book - %'"));
    for (int t = 0; t < tables.recordCount(); ++t) {
        const QString table = tables.row(t).at(0).toString();
        const RecordSet columns = log.query(QStringLiteral("SELECT [name] FROM pragma_table_info(?)"), {table});
        for (int c = 0; c < columns.recordCount(); ++c) {
            const QString column = columns.row(c).at(0).toString();
            // Table and column names cannot be bound in SQL, so they are put in brackets. Passing
            // both to one arg call fills the two places at once, so a percent sign in a table name
            // is not taken for a place marker.
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM main.[%1] WHERE [%2] = ?").arg(table, column);
            if (log.scalar(sql, {value}).toLongLong() > 0)
                holding << table + QStringLiteral(".") + column;
        }
    }
    return holding;
}

// A fresh installation walked by a new user whose call the shipped master does not list: the
// new-user steps, the second start under the own call, a fixed-station contact posted from home
// and an ADIF log imported through the File menu.
TEST(NewUserFrontDoor, AFreshInstallationPostsAFixedStationQsoAndImportsAnAdifLog)
{
    clearProgramEnd();
    TestSession ts;
    ts.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
    FixtureBuilder(ts).installFull();
    setLastUserFolder(ts, ts.folder(), QStringLiteral("Vurida"));

    // The whole dialogue is queued before the sign-in, because the steps run one after another
    // without coming back to the test. The order here is the order in which the boxes must appear.
    ScriptedPrompt& p = ts.prompt();
    p.expectAsk(QStringLiteral("Welcome to:"), Prompt::Ok);
    p.expectAsk(QStringLiteral("Step 1 -Download"), Prompt::Ok);
    p.expectTell(QStringLiteral("The 'CountyHuntersMaster' that came with Vurida is used."));
    p.expectAsk(QStringLiteral("Step - 2 -"), Prompt::Ok);
    p.expectTell(QStringLiteral("If you experience errors in the update process, try the update again."));
    p.expectTell(QStringLiteral("Update Complete!"));
    p.expectTell(QStringLiteral("Reloading County Hunters"));
    p.expectAsk(QStringLiteral("Step - 3 -"), Prompt::Ok);
    // Call, state and county are typed in lower case on purpose. The checks after the second start
    // look for K1ABC, MA and Middlesex.
    p.expectInput(QStringLiteral("Enter your call"), QStringLiteral("k1abc"));
    p.expectInput(QStringLiteral("Enter your first name"), QStringLiteral("Alice"));
    p.expectInput(QStringLiteral("Enter your last name"), QStringLiteral("Abbott"));
    p.expectInput(QStringLiteral("Enter your state"), QStringLiteral("ma"));
    p.expectInput(QStringLiteral("Enter your home county in MA"), QStringLiteral("middlesex"));
    p.expectAsk(QStringLiteral("Are you a YL?"), Prompt::Yes);
    p.expectAsk(QStringLiteral("Step - 4 -"), Prompt::Ok);
    {
        frmMain first(ts.session());
        first.show();
        signIn(first, QStringLiteral("Vurida"));
        // The first start ends by quitting the program. The wait handles events meanwhile and
        // gives up after 60 seconds, so a stuck step fails rather than hangs.
        ASSERT_TRUE(QTest::qWaitFor([&first] { return first.isQuitting(); }, 60000));
        p.verify();
        flushDeferredDeletes();
    }
    for (const auto& shown : p.shown()) {
        EXPECT_NE(shown.icon, Prompt::Icon::Critical) << shown.text.toStdString();
        EXPECT_FALSE(shown.text.contains(QLatin1String("Anti Virus"))) << shown.text.toStdString();
    }
    // The second session opens the same folder in the same process. The databases must be closed
    // and the instance lock released first, and the program-end state left by the quit is cleared
    // so that screens work again.
    ts.session().closeAll();
    ts.session().instanceLockSlot().reset();
    clearProgramEnd();

    // The second start, with the own call.
    Session again(ts.settings(), ts.prompt(), ts.clock());
    // The count of boxes is noted before the second start. A later equal count shows that the
    // new-user steps do not come up again.
    const qsizetype boxesBefore = p.shown().size();
    auto main = std::make_unique<frmMain>(again);
    main->show();
    signIn(*main, QStringLiteral("K1ABC"));
    settle();
    EXPECT_EQ(p.shown().size(), boxesBefore) << "a box on the way to the main menu";
    const qint64 myCallId = again.logDb().scalar(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'K1ABC'")).toLongLong();
    EXPECT_GE(myCallId, 100000);
    const qint64 middlesex =
        again.logDb().scalar(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [State ID] = 'MA' AND [County] = 'Middlesex'")).toLongLong();
    // A missing county row would read as 0, and the comparisons with middlesex below could then
    // pass with 0 on both sides. The test stops here instead.
    ASSERT_GT(middlesex, 0);

    // The fixed-station screen: my station is home, filled in and locked.
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmLogEntryFixed")));
    auto* fixed = openScreen<frmLogEntryFixed>(QStringLiteral("frmLogEntryFixed"));
    ASSERT_NE(fixed, nullptr);
    settle();
    // fixed is captured by reference. When the screen is closed and fixed is set to the new one,
    // this helper looks in the new screen without being defined again.
    auto combo = [&fixed](const char* name) { return fixed->findChild<QComboBox*>(QLatin1String(name)); };
    EXPECT_EQ(combo("cmbMyOperation")->currentText(), QStringLiteral("F"));
    EXPECT_EQ(combo("cmbMyState")->currentText(), QStringLiteral("MA"));
    EXPECT_EQ(combo("cmbMyCounty")->currentData().toLongLong(), middlesex);
    // At home the county follows from the user's own record, so the box is filled but cannot be
    // changed.
    EXPECT_FALSE(combo("cmbMyCounty")->isEnabled());

    // A contact with a station in Montgomery MD.
    auto choose = [&](const char* name, const QString& text) {
        QComboBox* c = combo(name);
        c->setFocus();
        settle();
        c->setCurrentIndex(c->findText(text));
        settle();
    };
    choose("cmbHisState", QStringLiteral("MD"));
    choose("cmbHisCounty", QStringLiteral("Montgomery"));
    auto* calls = fixed->findChild<QLineEdit*>(QStringLiteral("txtCalls"));
    calls->setFocus();
    settle();
    QTest::keyClicks(calls, QStringLiteral("W1AW"));
    // Moving the focus away from the call box lets the screen handle the finished call before the
    // contact is posted.
    fixed->findChild<QWidget*>(QStringLiteral("txtMyRST"))->setFocus();
    settle();
    auto* post = fixed->findChild<QPushButton*>(QStringLiteral("cmdButtons_10"));
    ASSERT_TRUE(post->isVisible());
    // The saved-QSO dialog is closed as soon as it shows.
    QTimer closer;
    // click() below does not return while the saved-QSO dialog is open, so a timer has to close it
    // from inside the dialog's event loop. It repeats because the moment the dialog appears is not
    // known.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* saved = qobject_cast<frmSavedQSO*>(QApplication::activeModalWidget()))
            saved->reject();
    });
    closer.start(20);
    post->click();
    settle();
    closer.stop();

    SqliteDatabase& log = again.logDb();
    const RecordSet stored = log.query(QStringLiteral("SELECT [QSO ID], [Operation - Mine], [County ID - Mine], [Call] FROM main.[QSO - Master]"));
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.row(0).at(1).toString(), QStringLiteral("F"));
    EXPECT_EQ(stored.row(0).at(2).toLongLong(), middlesex);
    EXPECT_EQ(stored.row(0).at(3).toString(), QStringLiteral("W1AW"));
    // No book that credits my own county to a station away from home holds the QSO for it. (The
    // USA - SSB series credits my county for every SSB contact, whatever my operation.)
    QStringList selfCredits = booksHolding(log, -stored.row(0).at(0).toLongLong());
    selfCredits.removeIf([](const QString& book) { return book.startsWith(QLatin1String("Book - USA - SSB")); });
    EXPECT_EQ(selfCredits, QStringList());
    EXPECT_TRUE(booksHolding(log, stored.row(0).at(0).toLongLong()).contains(QStringLiteral("Book -  20 Meters.QSO ID")));

    // File > Import > ADIF opens its screen, and the log imports.
    auto* importItem = main->findChild<QAction*>(QStringLiteral("mnuFileImportADIF"));
    ASSERT_NE(importItem, nullptr);
    importItem->trigger();
    settle();
    auto* import = openScreen<frmImportADIF>(QStringLiteral("frmImportADIF"));
    ASSERT_NE(import, nullptr);
    // The import screen must start from the same home station as the entry screen, taken from the
    // user's record and not typed again.
    EXPECT_EQ(import->cmbMYState()->currentText(), QStringLiteral("MA"));
    EXPECT_EQ(import->cmbMyCounty()->currentData().toLongLong(), middlesex);
    p.verify();

    const QString adif = ts.filePath(QStringLiteral("mylog.adi"));
    QFile file(adif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The number in each tag is the length of its value: CNTY:13 covers MD,Montgomery, which is 2
    // letters, a comma and 10 letters. Change a value and its length must change with it.
    file.write("<CALL:5>N3GHI<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59<RST_RCVD:2>57"
               "<CNTY:13>MD,Montgomery<EOR>");
    // Closing writes the buffered text to disk, so the import can read the complete file.
    file.close();
    import->setSlashCallFixer([] {});
    // From here on plain messages are let through unlisted. Questions and the file choice are
    // still scripted one by one.
    p.allowAnyTell();
    p.expectAsk(QStringLiteral("NOTICE - NOTICE"), Prompt::Ok);
    p.expectFile(QStringLiteral("Open"), adif);
    p.expectAsk(QStringLiteral("post to the books"), Prompt::No);
    import->StartADIFImport();
    p.verify();
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM main.[QSO - Master] WHERE [Call] = 'N3GHI'")).toInt(), 1);

    // A New Import of a log with a call the directory lacks: my station stays as it was, and the
    // new call gets a Call ID of its own.
    const QString myRow = QStringLiteral("SELECT * FROM [County Hunters] WHERE [Call ID] = ?");
    // The whole row is kept, not just a few fields, so the later comparisons notice a change in
    // any column of my station.
    const QVector<QVariant> myStation = log.query(myRow, {myCallId}).row(0);
    // Opening for writing empties the file, so it now holds the K0XX contact alone. The later
    // append uses this same file again.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<CALL:4>K0XX<QSO_DATE:8>20190302<TIME_ON:4>1300<BAND:3>40m<MODE:2>CW<FREQ:5>7.030<RST_SENT:3>599<RST_RCVD:3>579"
               "<CNTY:13>MD,Montgomery<EOR>");
    file.close();
    // The first warning comes when the import type is chosen and the second when the import
    // starts, so each is queued just before its own trigger.
    p.expectAsk(QStringLiteral("Warning this Import Option will delete all your existing data"), Prompt::Yes);
    import->findChild<QRadioButton*>(QStringLiteral("optImportType_0"))->click();
    p.expectAsk(QStringLiteral("2nd warning"), Prompt::Ok);
    p.expectFile(QStringLiteral("Open"), adif);
    p.expectAsk(QStringLiteral("post to the books"), Prompt::No);
    import->StartADIFImport();
    p.verify();
    ASSERT_EQ(log.query(myRow, {myCallId}).recordCount(), 1);
    EXPECT_EQ(log.query(myRow, {myCallId}).row(0), myStation);
    const qint64 k0xx = log.scalar(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'K0XX'")).toLongLong();
    // A higher ID than mine shows that the new call did not take over my number after the existing
    // data was deleted. The QSO must then point to that same ID.
    EXPECT_GT(k0xx, myCallId);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT [Call ID] FROM main.[QSO - Master] WHERE [Call] = 'K0XX'")).toLongLong(), k0xx);

    // The fixed-station screen still knows my home county.
    fixed->close();
    flushDeferredDeletes();
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmLogEntryFixed")));
    fixed = openScreen<frmLogEntryFixed>(QStringLiteral("frmLogEntryFixed"));
    ASSERT_NE(fixed, nullptr);
    settle();
    EXPECT_EQ(combo("cmbMyState")->currentText(), QStringLiteral("MA"));
    EXPECT_EQ(combo("cmbMyCounty")->currentData().toLongLong(), middlesex);

    // A KwikLog log, its calls the user added before deleted as the wizard may ask: my station
    // stays as it was.
    const QString kwikLog = ts.filePath(QStringLiteral("KwikLog"));
    ASSERT_TRUE(QDir().mkpath(kwikLog));
    {
        using namespace KwikLogFiles;
        Qso contact;
        contact.call = "K0YY";
        contact.date = "190305";
        contact.myState = "MA";
        contact.myCounty = "MIDDLESEX";
        // The log file bears the user's own call as its name, and the contact inside it is with
        // K0YY from the home county.
        write(QDir(kwikLog).filePath(QStringLiteral("K1ABC.QSO")), contact.bytes());
        write(QDir(kwikLog).filePath(QStringLiteral("AK")), newerRecord(40, "FIRST").repeated(4));
    }
    // The entry screen is closed before the conversion changes the directory and the log beneath
    // it. It is opened anew afterwards to read the result.
    fixed->close();
    flushDeferredDeletes();
    {
        // The importer is given the reporter when it is built, so the reporter is declared first
        // and is destroyed last.
        NullProgressReporter progress;
        KwikLogImport kwik(again, progress);
        // My own call also has an ID of 100000 or more, like the calls a user adds. This option
        // could therefore sweep it away, which is why my row is compared again after the run.
        kwik.setDeleteNewCalls(true);
        const KwikLogImport::Result converted = kwik.RunFolder(kwikLog);
        ASSERT_EQ(converted.outcome, KwikLogImport::Done) << converted.error.toStdString();
    }
    p.verify();
    ASSERT_EQ(log.query(myRow, {myCallId}).recordCount(), 1);
    EXPECT_EQ(log.query(myRow, {myCallId}).row(0), myStation);
    EXPECT_GT(log.scalar(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'K0YY'")).toLongLong(), myCallId);

    // And after it: the fixed-station screen knows my home county, and an ADIF log appends.
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmLogEntryFixed")));
    // The conversion may have changed what the screen relies on, so the home state and county are
    // read from a newly opened screen.
    fixed = openScreen<frmLogEntryFixed>(QStringLiteral("frmLogEntryFixed"));
    ASSERT_NE(fixed, nullptr);
    settle();
    EXPECT_EQ(combo("cmbMyState")->currentText(), QStringLiteral("MA"));
    EXPECT_EQ(combo("cmbMyCounty")->currentData().toLongLong(), middlesex);
    import->findChild<QRadioButton*>(QStringLiteral("optImportType_1"))->click();
    // Appending asks no warning about deleting data, unlike the New Import above. The notice comes
    // first, then the file, then the question about the books.
    p.expectAsk(QStringLiteral("NOTICE - NOTICE"), Prompt::Ok);
    p.expectFile(QStringLiteral("Open"), adif);
    p.expectAsk(QStringLiteral("post to the books"), Prompt::No);
    import->StartADIFImport();
    p.verify();
    // The file still holds the one K0XX contact, and the log must have it exactly once after the
    // append.
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM main.[QSO - Master] WHERE [Call] = 'K0XX'")).toInt(), 1);
    EXPECT_EQ(log.query(myRow, {myCallId}).row(0), myStation);

    // The main window and its screens use the second session, so they are destroyed and their
    // deferred deletes carried out before its databases are closed. The instance lock is given up
    // last.
    main.reset();
    flushDeferredDeletes();
    again.closeAll();
    again.instanceLockSlot().reset();
}

} // namespace

} // namespace new_user_front_door_test
