// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/clsBook.h"
#include "core/clsSettings.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "qso/ModeLists.h"
#include "qso/clsQSO.h"
#include "runs/screens/frmViewEditImportProblems.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"
#include "transfer/screens/frmImportADIF.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace import_problems_screen_test {

namespace {

// Fixture that builds the main window over a small log, so that a test can put QSOs and rows of
// [QSO - Problems] in the database and then work the problems screen through its widgets' object
// names. The directory, modes and settings are loaded before the window is made. add() returns the
// QSO ID that problem() ties its row to, and the tests call both before they open the screen whose
// counts they check. screen() searches afresh on each call, because an import can unload the
// screen and a later open gives a new one.
class ImportProblemsScreen : public SmallLogTest
{
protected:
    std::unique_ptr<frmMain> main;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        // The two entries differ in one character: W0ABC has the digit zero and a name, WOABC has
        // the letter O and none. The New Call test logs the second and expects the first to be
        // known.
        FixtureBuilder::addCountyHunter(session().commonDb(), 4000, QStringLiteral("W0ABC"), QStringLiteral("Zed"), QStringLiteral("KS"), QString());
        FixtureBuilder::addCountyHunter(session().commonDb(), 100005, QStringLiteral("WOABC"), QString(), QStringLiteral("KS"), QString());
        // The directory is read after both inserts, so that the two calls are in what it loads.
        CountyHunters::GetAll(session());
        CountyHunters::GetPrevious(session());
        CountyHunters::SetUpCountyHunterMe(session());
        ModeLists::of(session()).modes.LoadModes(session());
        clsSettings& settings = session().userSettings();
        settings.setLastUser(QStringLiteral("K1ABC"));
        settings.setLastUserFolder(QStringLiteral("None"));
        settings.SaveLastUser();
        session().setUserCall(QStringLiteral("K1ABC"));
        main = std::make_unique<frmMain>(session());
        session().setCurrentCall(QStringLiteral("K1ABC"));
        main->resize(frmMain::DefaultSize);
        main->show();
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        clsBook::Open(session());
    }

    // Stores a 20 metre SSB contact of 15 June 2024 and returns the ID it has after AddNew. Only
    // the call, its ID, his county and the time vary, so QSOs given the same county differ just in
    // call and time. The time is four digits without a colon; "1437" shows as 14:37 in the grid.
    qint64 add(const QString& call, qint64 callId, qint64 county, const QString& time)
    {
        clsQSO qso;
        qso.setLogCall(call);
        qso.setCallID(callId);
        qso.setCountyIDHis(county);
        qso.setCountyIDMine(Ids::IaOBrien);
        qso.setLogDate(QDate(2024, 6, 15));
        qso.setLogTime(time);
        qso.setFrequency(QStringLiteral("14.336"));
        qso.setMode(QStringLiteral("SSB"));
        qso.setSubMode(QString());
        qso.setBand(QStringLiteral("20"));
        qso.setRSTHis(QStringLiteral("59"));
        qso.setRSTMine(QStringLiteral("59"));
        qso.setOperationHis(QStringLiteral("M"));
        qso.setOperationMine(QStringLiteral("F"));
        qso.setQRP(QStringLiteral("No"));
        qso.setBigRig(QStringLiteral("No"));
        qso.AddNew(session());
        return qso.QSOID();
    }
    // The type text decides which option counts the row: "New Call" is counted by optProblem_0 and
    // "Bad Time" by optProblem_2.
    void problem(qint64 id, const QString& type, const QString& data)
    {
        db().exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (?, ?, ?, 'log.adi')"),
                  {id, type, data});
    }
    // A screen whose "Unloaded" property is set counts as gone even if it is still listed. Null
    // means that no live screen is left, which the import test relies on.
    frmViewEditImportProblems* screen()
    {
        for (QWidget* loaded : main->loadedScreens())
            if (auto* s = qobject_cast<frmViewEditImportProblems*>(loaded); s && !s->property("Unloaded").toBool())
                return s;
        return nullptr;
    }
    // Needs an open screen, so the tests assert screen() first. The search goes through all
    // descendants and matches both type and object name; a miss is reported with the name.
    template <typename T>
    T* child(const char* name)
    {
        T* found = screen()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Returns the column from top to bottom, so one comparison checks the number of rows, their
    // order and their text.
    QStringList column(const char* grid, int c)
    {
        auto* g = child<QTableWidget>(grid);
        QStringList texts;
        for (int r = 0; r < g->rowCount(); ++r)
            texts << g->item(r, c)->text();
        return texts;
    }
    // isVisible() also needs every parent to be visible, so a button inside a hidden panel counts
    // as not shown. That is why SetUp has to show the main window.
    bool shown(const char* name) { return child<QWidget>(name)->isVisible(); }
};

} // namespace

// The menu item opens the screen; the letter-O question of a new call opens the change panel
// with the zero, whose OK shows for a known call; a bad time is fixed from a QSO it is compared
// with; both sizes hold every button.
TEST_F(ImportProblemsScreen, FromTheMenuThroughAFixAtBothSizes)
{
    // Two QSOs with the same call, each with its own problem row: the option counts 2 while the
    // list shows WOABC once.
    const qint64 o1 = add(QStringLiteral("WOABC"), 100005, Ids::VaFairfax, QStringLiteral("1200"));
    const qint64 o2 = add(QStringLiteral("WOABC"), 100005, Ids::VaFairfax, QStringLiteral("1300"));
    problem(o1, QStringLiteral("New Call"), QStringLiteral("WOABC"));
    problem(o2, QStringLiteral("New Call"), QStringLiteral("WOABC"));
    // The QSO itself holds 0000; the text that could not be used, 25:61, is kept in the problem
    // row.
    const qint64 bad = add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::IaOBrien, QStringLiteral("0000"));
    // Same county and day as the bad QSO, so it turns up as the second row of the comparison and
    // supplies the hour.
    add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::IaOBrien, QStringLiteral("1437"));
    problem(bad, QStringLiteral("Bad Time"), QStringLiteral("25:61"));

    main->findChild<QAction*>(QStringLiteral("mnuViewImportProblems"))->trigger();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - View/Edit Import Problems"));
    EXPECT_EQ(child<QRadioButton>("optProblem_0")->text(), QStringLiteral("2 New Call(s)"));
    EXPECT_EQ(child<QRadioButton>("optProblem_2")->text(), QStringLiteral("1 Bad Time(s)"));
    EXPECT_EQ(child<QRadioButton>("optProblem_9")->text(), QStringLiteral("0 Bad Modes"));
    EXPECT_EQ(column("msgFlexGridProblemList", 1), QStringList{QStringLiteral("WOABC")});
    EXPECT_FALSE(shown("fraLogProblems"));

    // New Call: the letter O, answered Yes.
    t.prompt().expectAsk(QStringLiteral("Do you want to change the call to:\nW0(Zero)ABC"), Prompt::Yes);
    // Emitting the grid's signal runs the handler at once, so the answer to its question has to be
    // scripted before this line.
    child<QTableWidget>("msgFlexGridProblemList")->cellClicked(0, 1);
    EXPECT_EQ(child<QLineEdit>("txtMisc")->text(), QStringLiteral("W0ABC"));
    EXPECT_TRUE(shown("fraMakeChange"));
    EXPECT_TRUE(shown("cmdMakeChange_0")) << "W0ABC is in the directory";
    // W0ABD is not in the directory. The OK button must follow the text as it changes, with no
    // further click.
    child<QLineEdit>("txtMisc")->setText(QStringLiteral("W0ABD"));
    EXPECT_FALSE(shown("cmdMakeChange_0"));
    // Measured while the change panel is open, since that state has its own buttons to fit; the
    // comparison state is measured further down.
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmViewEditImportProblems-panel"));
    // This button closes the panel without changing anything: both QSOs still read WOABC.
    child<QPushButton>("cmdMakeChange_2")->click();
    EXPECT_FALSE(shown("fraMakeChange"));
    EXPECT_EQ(column("msgFlexGridProblemQSO", 0), (QStringList{QStringLiteral("WOABC"), QStringLiteral("WOABC")}));

    // Bad Time: a QSO, the county's other QSOs, a click on 14:37 gives 14:00.
    child<QRadioButton>("optProblem_2")->click();
    child<QTableWidget>("msgFlexGridProblemList")->cellClicked(0, 1);
    child<QTableWidget>("msgFlexGridProblemQSO")->cellClicked(0, 0);
    EXPECT_TRUE(shown("fraMiddle"));
    EXPECT_TRUE(shown("cmdChange_42"));
    EXPECT_FALSE(shown("cmdChange_41"));
    child<QPushButton>("cmdButtons_13")->click();
    EXPECT_TRUE(shown("fraQSOLog"));
    EXPECT_EQ(column("msgFlexGridQSOData", 3), (QStringList{QStringLiteral("00:00"), QStringLiteral("14:37")}));
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmViewEditImportProblems"));
    // Row 1 is N3GHI at 14:37. Only the hour is taken over, so the text box gets 14:00.
    child<QTableWidget>("msgFlexGridQSOData")->cellClicked(1, 0);
    EXPECT_EQ(child<QLineEdit>("txtMisc")->text(), QStringLiteral("14:00"));
    child<QPushButton>("cmdMakeChange_0")->click();
    // The 14:00 of the text box is stored with seconds. With its only row dealt with, the count
    // drops to 0 and the log panel goes away.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Time] FROM [QSO - Master] WHERE [QSO ID] = ?"), {bad}).toString(), QStringLiteral("14:00:00"));
    EXPECT_EQ(child<QRadioButton>("optProblem_2")->text(), QStringLiteral("0 Bad Time(s)"));
    EXPECT_FALSE(shown("fraLogProblems"));
}

// An ADIF import unloads the screen; the import's Fix Data opens it afresh with new counts.
TEST_F(ImportProblemsScreen, AnImportUnloadsItAndFixDataOpensItAfresh)
{
    // The screen is open before the import starts, so that there is something to unload and an old
    // count of 0 to compare with.
    ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditImportProblems::FormName)));
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(child<QRadioButton>("optProblem_1")->text(), QStringLiteral("0 Bad Date(s)"));
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmImportADIF")));
    frmImportADIF* import = nullptr;
    for (QWidget* loaded : main->loadedScreens())
        if (auto* s = qobject_cast<frmImportADIF*>(loaded))
            import = s;
    ASSERT_NE(import, nullptr);
    import->setSlashCallFixer([] {});
    const QString path = t.filePath(QStringLiteral("log.adi"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Month 13, day 45 does not exist, so this record gives exactly one Bad Date. The number in
    // each tag is the length of its value and has to change with it.
    f.write("<CALL:5>W2DEF<QSO_DATE:8>20191345<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59<RST_RCVD:2>57"
            "<CNTY:13>MD,Montgomery<EOR>");
    f.close();
    // Messages may come in any number, so only the questions and the file choice are scripted.
    t.prompt().allowAnyTell();
    t.prompt().expectAsk(QStringLiteral("NOTICE - NOTICE"), Prompt::Ok);
    t.prompt().expectFile(QStringLiteral("Open"), path);
    t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
    import->StartADIFImport();
    // Runs what the import left in the event queue before the screen is looked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen(), nullptr);

    import->cmdButtons(11)->click();
    ASSERT_NE(screen(), nullptr);
    // A count of 1 instead of the earlier 0 shows that the newly opened screen has read the
    // problems again.
    EXPECT_EQ(child<QRadioButton>("optProblem_1")->text(), QStringLiteral("1 Bad Date(s)"));
}

} // namespace import_problems_screen_test
