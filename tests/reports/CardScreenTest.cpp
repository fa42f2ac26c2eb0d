// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/clsBook.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/SqliteDatabase.h"
#include "reports/cards/CardScreenRules.h"
#include "reports/cards/CardsState.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/layouts/ReportPresenter.h"
#include "reports/screens/frmViewEditPrintMRCs.h"
#include "support/FixtureBuilder.h"
#include "support/Screenshots.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <optional>

namespace card_screen_test {

namespace {

const QString MrcQuestion = QStringLiteral("Press 'OK' to create a ZELOR Vurida MRC record");

// Keeps what the card preview was given.
class RecordingPresenter : public ReportPresenter
{
public:
    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context&) override
    {
        designs << design.name;
        rows << data.rowCount();
    }
    QStringList designs;
    QList<int> rows;
};

// Signed in as K1ABC with the USA - CA book. The log: W2DEF in four Texas counties (the first on
// MRC 1, sent) and once in Florida (MRC 3, returned); AA1A in three counties; K9ZZ in three
// (two on MRC 2, not sent); N0X once, on QSL 100001 (sent). The book credits the first QSO of
// each county but the second, which AA1A's QSO holds.
class CardScreenTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(QStringLiteral("K1ABC"));
        clsBook::Open(session());
        session().setUserCall(QStringLiteral("K1ABC"));
        CountyHunterDirectory::of(session()).own().setCurrentCall(QStringLiteral("K1ABC"));
        for (const BookCatalogue::Book& book : BookCatalogue::all())
            CreateBookTableOfShape(db(), book.table, book.shape);
        session().userSettings().setPreferenceMRCSize(QStringLiteral("MRC4x6"));
        SqliteStatement st = db().prepare(QStringLiteral("SELECT [County ID] FROM [List of Counties] WHERE [State ID] = 'TX' ORDER BY [County] LIMIT 6"));
        while (st.step())
            tx << st.integer(0);
        fl = db().scalar(QStringLiteral("SELECT min([County ID]) FROM [List of Counties] WHERE [State ID] = 'FL'")).toLongLong();
    }

    void TearDown() override { delete screen; }

    Session& session() { return t.session(); }
    SqliteDatabase& db() { return session().logDb(); }
    ScriptedPrompt& prompt() { return t.prompt(); }

    void qso(qint64 id, const QString& call, qint64 county, int day)
    {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                 "VALUES (?, ?, 1500, ?, 595, ?, '12:00:00', 7.0315, 'CW', '40', 599, 579, 'M', 'F')"),
                  {id, call, county, QDate(2021, 1, day).toString(Qt::ISODate)});
    }
    void makeCard(qint64 number, const QList<qint64>& qsos, const QVariant& sent = {}, const QVariant& returned = {})
    {
        db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, ?, ?, ?)"),
                  {number, sent, returned, number > 100000 ? QStringLiteral("QSL") : QStringLiteral("MRC")});
        for (qint64 id : qsos)
            db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, id});
    }
    void credit(qint64 county, qint64 qsoId)
    {
        db().exec(QStringLiteral("INSERT INTO [Book - USA - CA] ([County ID], [QSO ID]) VALUES (?, ?)"), {county, qsoId});
    }
    qint64 bookEntry(qint64 county)
    {
        return db().scalar(QStringLiteral("SELECT [QSO ID] FROM [Book - USA - CA] WHERE [County ID] = ?"), {county}).toLongLong();
    }
    void fillLog()
    {
        for (int i = 0; i < 4; ++i)
            qso(1 + i, QStringLiteral("W2DEF"), tx[i], 1 + i);
        qso(5, QStringLiteral("AA1A"), tx[0], 5);
        qso(6, QStringLiteral("AA1A"), tx[1], 6);
        qso(7, QStringLiteral("AA1A"), tx[4], 7);
        qso(8, QStringLiteral("K9ZZ"), tx[0], 8);
        qso(9, QStringLiteral("K9ZZ"), tx[1], 9);
        qso(10, QStringLiteral("K9ZZ"), tx[2], 10);
        qso(11, QStringLiteral("N0X"), tx[4], 11);
        qso(12, QStringLiteral("W2DEF"), fl, 12);
        makeCard(1, {1}, QStringLiteral("2021-02-01"));
        makeCard(2, {8, 9});
        makeCard(3, {12}, QStringLiteral("2021-02-01"), QStringLiteral("2021-03-01"));
        makeCard(100001, {11}, QStringLiteral("2021-02-02"));
        credit(tx[0], 1);
        credit(tx[1], 6);
        credit(tx[2], 10);
        credit(tx[4], 11);
        credit(fl, 12);
    }

    frmViewEditPrintMRCs* open()
    {
        frmViewEditPrintMRCs::Services services;
        services.makePresenter = [this](QWidget*) {
            auto p = std::make_unique<RecordingPresenter>();
            presenter = p.get();
            return p;
        };
        services.showScreen = [this](const QString& form) { shownScreens << form; };
        services.showHelp = [this] { ++helpShown; };
        services.setHelpCaption = [this](const QString& caption) { helpCaption = caption; };
        screen = new frmViewEditPrintMRCs(session(), services);
        screen->resize(SmallestWindowSize);
        screen->show();
        screen->Form_Activate();
        QApplication::processEvents();
        return screen;
    }

    template <class T = QWidget>
    T* control(const QString& name)
    {
        T* found = screen->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    bool shown(const QString& name) { return control(name)->isVisibleTo(screen); }
    // Presses a button as the user would: it must be on screen and enabled.
    void press(const QString& name)
    {
        QPushButton* b = control<QPushButton>(name);
        ASSERT_TRUE(b->isVisibleTo(screen) && b->isEnabled()) << name.toStdString() << " cannot be pressed";
        b->click();
        QApplication::processEvents();
    }
    void press(int index) { press(QStringLiteral("cmdButtons_%1").arg(index)); }
    QList<QStringList> rows(const QString& gridName)
    {
        auto* grid = control<QTableWidget>(gridName);
        QList<QStringList> out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    cells << (grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString());
            out << cells;
        }
        return out;
    }
    // The grid row (from 1) whose first cell is the text.
    int rowOf(const QString& gridName, const QString& first, int column = 0)
    {
        auto* grid = control<QTableWidget>(gridName);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, column) && grid->item(r, column)->text().trimmed() == first)
                return r + 1;
        ADD_FAILURE() << first.toStdString() << " is not in " << gridName.toStdString();
        return 1;
    }
    void clickCard(const QString& first) { screen->msgMSMRC_Click(rowOf(QStringLiteral("msgMSMRC"), first), 0); }
    // The QSO grid's row of the QSO (its hidden last column).
    void clickQso(qint64 qsoId) { screen->msgMSQSO_Click(rowOf(QStringLiteral("msgMSQSO"), QString::number(qsoId), 10), 0); }
    void openBook()
    {
        press(10);
        press(30);
    }
    QStringList statusRow(qint64 number)
    {
        SqliteStatement st = db().prepare(QStringLiteral("SELECT [MRC Sent Date], [MRC Returned Date], [Sent Via] FROM [MRC - Status] WHERE [MRC ID] = ?"));
        st.bindAll({number});
        if (!st.step())
            return {};
        return {st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
    }

    TestSession t;
    QList<qint64> tx;
    qint64 fl = 0;
    frmViewEditPrintMRCs* screen = nullptr;
    RecordingPresenter* presenter = nullptr;
    QStringList shownScreens;
    int helpShown = 0;
    QString helpCaption;
};

} // namespace

TEST_F(CardScreenTest, BookCardNumberAndStateViewsListTheLogsCards)
{
    fillLog();
    open();
    EXPECT_EQ(helpCaption, QStringLiteral("This Screen - View/Edit MRC"));
    // At start: the header, View by and Go To.
    for (const char* frame : {"fraFunction", "fraReturn"})
        EXPECT_TRUE(shown(QLatin1String(frame))) << frame;
    for (const char* frame : {"fraSelectBook", "fraQSOInfo", "fraMiddle", "fraConfirmation", "fraTestPrintMRC"})
        EXPECT_FALSE(shown(QLatin1String(frame))) << frame;

    press(10);
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("fraSelectBook"))->title(), QStringLiteral("Select Book"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbBooks"))->currentText(), QStringLiteral("USA - CA"));
    EXPECT_FALSE(shown(QStringLiteral("fraFunction")));
    press(30);
    // Most QSOs first, AA1A before K9ZZ at three each; Florida's county came back on a card.
    EXPECT_EQ(rows(QStringLiteral("msgMSMRC")), (QList<QStringList>{{"W2DEF", "4", "1", "4"}, {"AA1A", "3", "0", "7"}, {"K9ZZ", "3", "0", "10"},
                                                                     {"N0X", "1", "1", "11"}}));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("cmdMRCStatus_0"))->text(), QStringLiteral("MRCs Not Returned: 3"));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("cmdMRCStatus_1"))->text(), QStringLiteral("MRCs Returned: 1"));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("cmdMRCStatus_2"))->text(), QStringLiteral("Worked Counties With No MRC: 2"));
    EXPECT_EQ(AwardBookState::of(session()).selectedCardBook(), QStringLiteral("USA - CA"));
    clickCard(QStringLiteral("W2DEF"));
    ASSERT_EQ(rows(QStringLiteral("msgMSQSO")).size(), 4);
    EXPECT_EQ(rows(QStringLiteral("msgMSQSO"))[rowOf(QStringLiteral("msgMSQSO"), QStringLiteral("1"), 10) - 1].mid(4),
              (QStringList{"1", "02/01/21", ""}));
    EXPECT_FALSE(shown(QStringLiteral("fraFunction")));
    EXPECT_TRUE(shown(QStringLiteral("cmdButtons_24")));
    // The sent column sorts by its hidden year-first key: the one sent QSO goes to one end and
    // then to the other.
    screen->msgMSQSO_Click(0, 5);
    const int first = rowOf(QStringLiteral("msgMSQSO"), QStringLiteral("02/01/21"), 5);
    screen->msgMSQSO_Click(0, 5);
    const int second = rowOf(QStringLiteral("msgMSQSO"), QStringLiteral("02/01/21"), 5);
    EXPECT_EQ(std::min(first, second), 1);
    EXPECT_EQ(std::max(first, second), 4);

    press(24);
    press(11);
    EXPECT_EQ(rows(QStringLiteral("msgMSMRC")), (QList<QStringList>{{"100001", "N0X", "1", "Sent"}, {"3", "W2DEF", "1", "Returned"},
                                                                     {"2", "K9ZZ", "2", "Not Sent"}, {"1", "W2DEF", "1", "Sent"}}));
    EXPECT_FALSE(shown(QStringLiteral("cmdMRCStatus_2")));
    clickCard(QStringLiteral("2"));
    EXPECT_EQ(rows(QStringLiteral("msgMSQSO")).size(), 2);

    press(24);
    press(12);
    EXPECT_FALSE(shown(QStringLiteral("cmdButtons_30"))) << "OK waits for a state";
    control<QComboBox>(QStringLiteral("cmbStates"))->setCurrentText(QStringLiteral("TX"));
    press(30);
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("fraQSOInfo"))->title(), QStringLiteral("State: TX"));
    const QList<QStringList> counties = rows(QStringLiteral("msgMSMRC"));
    ASSERT_GE(counties.size(), 6);
    EXPECT_EQ(counties[0].mid(1), (QStringList{"1", "Sent"}));
    EXPECT_EQ(counties[1].mid(1), (QStringList{"Need MRC", "Worked"}));
    EXPECT_EQ(counties[3].mid(1), (QStringList{"", "Not Worked"}));
    EXPECT_EQ(counties[4].mid(1), (QStringList{"100001", "Sent"}));
    EXPECT_EQ(screen->chosenState(), QStringLiteral("TX"));
    prompt().expectTell(QStringLiteral("No Contacts to Be Displayed"));
    clickCard(counties[3][0]);
    EXPECT_FALSE(shown(QStringLiteral("msgMSQSO")));
    clickCard(counties[0][0]);
    EXPECT_EQ(rows(QStringLiteral("msgMSQSO")).size(), 3) << "every QSO of the county";
    press(QStringLiteral("cmdMRCStatus_1"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblCounties"))->text(), QStringLiteral("Confirmed Counties: 0"));
    EXPECT_EQ(screen->view(), frmViewEditPrintMRCs::View::State);

    // A main button forgets the state: the open list then covers every state.
    press(24);
    press(11);
    EXPECT_TRUE(screen->chosenState().isEmpty());
    press(QStringLiteral("cmdMRCStatus_0"));
    EXPECT_EQ(rows(QStringLiteral("msgMSQSO")).size(), 4);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblCounties"))->text(), QStringLiteral("'Sent' Counties: 4"));
    prompt().verify();
}

TEST_F(CardScreenTest, EmptyViewsSaySoAndLeaveTheWayBack)
{
    open();
    prompt().expectTell(QStringLiteral("No QSO's Posted in: USA - CA"));
    openBook();
    EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
    EXPECT_TRUE(shown(QStringLiteral("fraReturn")));
    prompt().expectTell(QStringLiteral("No MRCs to List"));
    press(11);
    prompt().expectTell(QStringLiteral("No Open MRCs"));
    press(13);
    EXPECT_FALSE(shown(QStringLiteral("fraSelectBook")));
    prompt().expectTell(QStringLiteral("No Open QSLs"));
    press(14);
    press(0);
    press(1);
    EXPECT_EQ(shownScreens, (QStringList{"frmMainMenu", "frmViewEditMenu"}));
    prompt().verify();
}

TEST_F(CardScreenTest, ANewCardIsMadeFromThePreviewWithTheDatesTyped)
{
    fillLog();
    open();
    openBook();
    clickCard(QStringLiteral("AA1A"));
    clickQso(5);
    EXPECT_TRUE(shown(QStringLiteral("cmdButtons_20")));
    EXPECT_FALSE(shown(QStringLiteral("cmdButtons_21")));
    // Cancel of the kind gives everything back.
    press(20);
    EXPECT_FALSE(control(QStringLiteral("msgMSQSO"))->isEnabled());
    press(QStringLiteral("cmdConfirmationType_62"));
    EXPECT_TRUE(control(QStringLiteral("msgMSQSO"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("cmdButtons_24")));
    EXPECT_TRUE(shown(QStringLiteral("fraReturn")));

    // A sent date that is no date stops the creation.
    clickQso(5);
    press(20);
    prompt().expectInput(QStringLiteral("MRC Sent Date"), QStringLiteral("13/45"));
    prompt().expectTell(QStringLiteral("Invalid 'Sent' date: 13/45\r\nOperation Canceled"));
    press(QStringLiteral("cmdConfirmationType_60"));
    EXPECT_TRUE(presenter->designs.isEmpty());

    // Both dates left blank: the three counties on one card without dates.
    clickQso(5);
    press(20);
    prompt().expectInput(QStringLiteral("MRC Sent Date"), QString());
    prompt().expectAsk(MrcQuestion, Prompt::Ok);
    press(QStringLiteral("cmdConfirmationType_60"));
    EXPECT_EQ(presenter->designs, QStringList{QStringLiteral("DRMrc4x6")});
    EXPECT_EQ(statusRow(4), (QStringList{"", "", "MRC"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([QSO ID]) FROM [MRC - Data] WHERE [MRC ID] = 4")).toString(), QStringLiteral("5,6,7"));
    EXPECT_TRUE(control(QStringLiteral("msgMSMRC"))->isEnabled());

    // A QSL card with both dates.
    clickCard(QStringLiteral("K9ZZ"));
    clickQso(10);
    press(20);
    prompt().expectTell(QStringLiteral("NOTICE: QSL 'Cards' are for your records only"));
    prompt().expectInput(QStringLiteral("QSL Sent Date"), QStringLiteral("03/01/24"));
    prompt().expectInput(QStringLiteral("QSL Returned Date"), QStringLiteral("03/09/24"));
    prompt().expectAsk(QStringLiteral("QSL record"), Prompt::Ok);
    press(QStringLiteral("cmdConfirmationType_61"));
    EXPECT_EQ(statusRow(100002), (QStringList{"2024-03-01", "2024-03-09", "QSL"}));
    prompt().verify();
}

TEST_F(CardScreenTest, TheEditFrameChangesDatesAddsToCardsAndDeletes)
{
    fillLog();
    open();
    press(11);
    // MRC 2 has no dates: a returned date alone makes it sent a week earlier and confirms it.
    clickCard(QStringLiteral("2"));
    clickQso(8);
    EXPECT_TRUE(shown(QStringLiteral("cmdButtons_21")));
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("cmdButtons_22"))->text().endsWith(QStringLiteral(", TX")));
    press(23);
    EXPECT_FALSE(shown(QStringLiteral("cmdButtonsEdit_50")));
    EXPECT_FALSE(shown(QStringLiteral("lblNotice")));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblMRCQSL"))->text(), QStringLiteral("MRC:"));
    control<QLineEdit>(QStringLiteral("txtReturnedDate"))->setText(QStringLiteral("03/10/24"));
    press(QStringLiteral("cmdButtonsEdit_50"));
    EXPECT_EQ(statusRow(2), (QStringList{"2024-03-03", "2024-03-10", "MRC"}));
    EXPECT_EQ(bookEntry(tx[0]), 8);
    EXPECT_EQ(bookEntry(tx[1]), 9);
    EXPECT_FALSE(shown(QStringLiteral("fraMRCQSLStatus")));
    EXPECT_EQ(rows(QStringLiteral("msgMSMRC"))[2], (QStringList{"2", "K9ZZ", "2", "Returned"}));

    // MRC 1: returned on the day it was sent is taken, a day earlier is not.
    clickCard(QStringLiteral("1"));
    clickQso(1);
    press(23);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtSentDate"))->text(), QStringLiteral("02/01/21"));
    control<QLineEdit>(QStringLiteral("txtReturnedDate"))->setText(QStringLiteral("01/31/21"));
    prompt().expectTell(QStringLiteral("The MRC 'Retuned Date' : 01/31/21\r\n Is less than the MRC 'Sent Date' : 02/01/21"));
    press(QStringLiteral("cmdButtonsEdit_50"));
    EXPECT_EQ(statusRow(1), (QStringList{"2021-02-01", "", "MRC"}));
    EXPECT_TRUE(shown(QStringLiteral("fraMRCQSLStatus")));
    control<QLineEdit>(QStringLiteral("txtReturnedDate"))->setText(QStringLiteral("02/01/21"));
    press(QStringLiteral("cmdButtonsEdit_50"));
    EXPECT_EQ(statusRow(1), (QStringList{"2021-02-01", "2021-02-01", "MRC"}));

    // A QSL card is edited as one, with its notice.
    clickCard(QStringLiteral("100001"));
    clickQso(11);
    press(23);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblMRCQSL"))->text(), QStringLiteral("QSL:"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblMRCSentBy"))->text(), QStringLiteral("QSL Sent By:"));
    EXPECT_TRUE(shown(QStringLiteral("lblNotice")));
    EXPECT_TRUE(control<QLabel>(QStringLiteral("lblNotice"))->text().startsWith(QStringLiteral("Vurida 'QSL' cards are for reference only!")));
    press(QStringLiteral("cmdButtonsEdit_53"));
    EXPECT_TRUE(control(QStringLiteral("msgMSQSO"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("fraMiddle")));

    // Taking the card's only QSO off it drops the card.
    prompt().expectAsk(QStringLiteral("Are you sure you want to delete N0X in the County of: "), Prompt::Yes);
    press(22);
    EXPECT_EQ(rowOf(QStringLiteral("msgMSMRC"), QStringLiteral("3")), 1) << "100001 is gone";
    EXPECT_TRUE(statusRow(100001).isEmpty());

    prompt().verify();
}

TEST_F(CardScreenTest, AQsoOnNoCardGoesOnAnOpenCardOrANewNumber)
{
    fillLog();
    open();
    openBook();
    // A QSO on no card: the call's open cards and the free numbers.
    clickCard(QStringLiteral("W2DEF"));
    clickQso(2);
    press(23);
    auto* mine = control<QComboBox>(QStringLiteral("cmbMRCs"));
    auto* unused = control<QComboBox>(QStringLiteral("cmbUnusedMRCs"));
    EXPECT_EQ(mine->count(), 1);
    QStringList free;
    for (int i = 0; i < unused->count(); ++i)
        free << unused->itemText(i);
    EXPECT_EQ(free, (QStringList{"4", "5", "6", "7", "8", "100002", "100003", "100004", "100005", "100006"}));
    EXPECT_FALSE(shown(QStringLiteral("cmdButtonsEdit_55")));
    mine->setCurrentIndex(0);
    EXPECT_TRUE(shown(QStringLiteral("cmdButtonsEdit_55")));
    prompt().expectTell(QStringLiteral("You cannot add to a MRC already sent !"));
    press(QStringLiteral("cmdButtonsEdit_55"));
    unused->setEditText(QStringLiteral("x"));
    EXPECT_FALSE(shown(QStringLiteral("cmdButtonsEdit_55"))) << "the other list's choice is cleared";
    prompt().expectTell(QStringLiteral("'x' is not a card number"));
    press(QStringLiteral("cmdButtonsEdit_54"));
    unused->setEditText(QStringLiteral("3"));
    prompt().expectTell(QStringLiteral("MRC #3 Is Already Used"));
    press(QStringLiteral("cmdButtonsEdit_54"));
    unused->setCurrentIndex(0);
    press(QStringLiteral("cmdButtonsEdit_54"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [MRC ID] FROM [MRC - Data] WHERE [QSO ID] = 2")).toLongLong(), 4);
    EXPECT_FALSE(shown(QStringLiteral("fraMRCQSLStatus")));

    // A card not sent yet takes the QSO.
    clickCard(QStringLiteral("K9ZZ"));
    clickQso(10);
    press(23);
    mine->setCurrentText(QStringLiteral("2"));
    prompt().expectTell(QStringLiteral("\r\n Added to MRC: 2"));
    press(QStringLiteral("cmdButtonsEdit_55"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [MRC ID] FROM [MRC - Data] WHERE [QSO ID] = 10")).toLongLong(), 2);

    // Deleting a whole card from its edit frame ends in the card-number view.
    press(24);
    openBook();
    clickCard(QStringLiteral("W2DEF"));
    clickQso(2);
    press(23);
    prompt().expectAsk(QStringLiteral("Are you sure you want to delete W2DEF number: 4??"), Prompt::Yes);
    press(QStringLiteral("cmdButtonsEdit_51"));
    EXPECT_TRUE(statusRow(4).isEmpty());
    EXPECT_EQ(screen->view(), frmViewEditPrintMRCs::View::Number);
    prompt().verify();
}

TEST_F(CardScreenTest, AReturnedDateMarksTheCardAndConfirmsItsQsos)
{
    fillLog();
    makeCard(5, {2, 3}, QStringLiteral("2021-02-01"));
    open();
    press(13);
    auto* numbers = control<QComboBox>(QStringLiteral("cmbBooks"));
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("fraSelectBook"))->title(), QStringLiteral("Select MRC"));
    ASSERT_EQ(numbers->count(), 3); // 1, 2, 5 once each
    numbers->setCurrentText(QStringLiteral("5"));
    ASSERT_TRUE(shown(QStringLiteral("cmdButtons_30")));

    prompt().expectInput(QStringLiteral("Enter Returned Date"), QStringLiteral("06/16/24"));
    prompt().expectTell(QStringLiteral("Invalid Date \r\n06/16/24\r\nReturn Date Not Entered"));
    press(30);
    EXPECT_EQ(statusRow(5)[1], QString());
    EXPECT_TRUE(shown(QStringLiteral("fraFunction")));

    press(13);
    numbers->setCurrentText(QStringLiteral("5"));
    prompt().expectInput(QStringLiteral("Enter Returned Date"), std::nullopt);
    prompt().expectTell(QStringLiteral("Return Date Not Entered"));
    press(30);

    press(13);
    numbers->setCurrentText(QStringLiteral("5"));
    prompt().expectInput(QStringLiteral("Enter Returned Date"), QStringLiteral("06/15/24"));
    prompt().expectTell(QStringLiteral("Returned Date for MRC:\r\n5\r\nSet to:\r\n06/15/24"));
    press(30);
    EXPECT_EQ(statusRow(5)[1], QStringLiteral("2024-06-15"));
    EXPECT_EQ(bookEntry(tx[1]), 2);
    EXPECT_EQ(bookEntry(tx[2]), 3);

    press(14);
    EXPECT_EQ(numbers->count(), 1);
    press(32);
    EXPECT_TRUE(shown(QStringLiteral("fraReturn")));
    prompt().verify();
}

// The picker's OK holds the focus when a returned date is posted; the screen must keep the
// focus (on the button that posts the next card) rather than hide it away with the picker and
// let the menu window behind come to the front.
TEST_F(CardScreenTest, AfterPostingAReturnedDateTheScreenKeepsTheFocusForTheNextCard)
{
    fillLog();
    makeCard(5, {2, 3}, QStringLiteral("2021-02-01"));
    QWidget printMenu;
    printMenu.setObjectName(QStringLiteral("frmPrintMenu"));
    printMenu.setFocusPolicy(Qt::StrongFocus);
    printMenu.show();
    open();
    screen->activateWindow();
    QApplication::setActiveWindow(screen);
    const struct
    {
        const char* name;
        std::optional<QString> answer;
        const char* told;
    } cases[] = {
        {"refused", QStringLiteral("06/16/24"), "Invalid Date \r\n06/16/24\r\nReturn Date Not Entered"},
        {"no date", std::nullopt, "Return Date Not Entered"},
        {"posted", QStringLiteral("06/15/24"), "Returned Date for MRC:\r\n5\r\nSet to:\r\n06/15/24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        press(13);
        control<QComboBox>(QStringLiteral("cmbBooks"))->setCurrentText(QStringLiteral("5"));
        QPushButton* ok = control<QPushButton>(QStringLiteral("cmdButtons_30"));
        ok->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(ok->hasFocus());
        prompt().expectInput(QStringLiteral("Enter Returned Date"), c.answer);
        prompt().expectTell(QLatin1String(c.told));
        press(30);
        EXPECT_EQ(QApplication::activeWindow(), screen);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QStringLiteral("cmdButtons_13"));
        EXPECT_TRUE(focus->isVisible());
        EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
        EXPECT_FALSE(shown(QStringLiteral("fraSelectBook")));
    }
    prompt().verify();
}

TEST_F(CardScreenTest, TheTestPrintSavesCheckedMarginsAndPreviewsTheTestCard)
{
    clsSettings& prefs = session().userSettings();
    struct Case
    {
        const char* size;
        const char* bottom;
        int lines;
    };
    open();
    for (const Case& c : {Case{"MRC3x5", "8.5", 10}, Case{"MRC4x6", "7.5", 15}}) {
        prefs.setPreferenceMRCSize(QLatin1String(c.size));
        press(15);
        EXPECT_FALSE(shown(QStringLiteral("fraFunction")));
        EXPECT_TRUE(control<QLabel>(QStringLiteral("lblPaperSizeComment"))->text().contains(QLatin1String(c.size).mid(3)));
        auto* top = control<QLineEdit>(QStringLiteral("txtTopMargin"));
        auto* left = control<QLineEdit>(QStringLiteral("txtLeftMargin"));
        auto* bottom = control<QLineEdit>(QStringLiteral("txtBottomMargin"));
        top->setText(QStringLiteral("1"));
        press(41);
        EXPECT_EQ((QStringList{top->text(), left->text(), bottom->text()}), (QStringList{"0.2", "0.2", c.bottom})) << c.size;

        top->setText(QStringLiteral("abc"));
        prompt().expectTell(QStringLiteral("Top Margin: 'abc'"));
        press(42);
        EXPECT_TRUE(presenter->designs.isEmpty() || presenter->designs.size() == 1);

        top->setText(QStringLiteral("0.3"));
        const int before = int(presenter->designs.size());
        press(42);
        ASSERT_EQ(presenter->designs.size(), before + 1);
        EXPECT_EQ(presenter->rows.constLast(), c.lines);
        EXPECT_EQ(CardScreenRules::SavedMargins(prefs).top, 0.3f);
        EXPECT_TRUE(shown(QStringLiteral("fraTestPrintMRC"))) << "the frame stays for another try";
        press(40);
        EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
    }
    // Saved for good: a new session reads them back.
    clsSettings reread(session());
    reread.GetPreferences();
    EXPECT_FLOAT_EQ(reread.PreferenceMRCTopMargin4x6(), 0.3f);
    prompt().verify();
}

TEST_F(CardScreenTest, TheScreenFitsBothSizesInEachOfItsStates)
{
    fillLog();
    open();
    ExpectLaidOutWhole(screen);
    ExpectFitsAtBothSizes(screen, QStringLiteral("CardScreen-start"));
    openBook();
    clickCard(QStringLiteral("W2DEF"));
    clickQso(2);
    ExpectFitsAtBothSizes(screen, QStringLiteral("CardScreen-book"));
    press(23);
    ExpectFitsAtBothSizes(screen, QStringLiteral("CardScreen-addto"));
    press(QStringLiteral("cmdButtonsEdit_53"));
    press(24);
    press(11);
    clickCard(QStringLiteral("100001"));
    clickQso(11);
    press(23);
    ExpectFitsAtBothSizes(screen, QStringLiteral("CardScreen-edit"));
    press(QStringLiteral("cmdButtonsEdit_53"));
    press(24);
    press(12);
    control<QComboBox>(QStringLiteral("cmbStates"))->setCurrentText(QStringLiteral("TX"));
    ExpectFitsAtBothSizes(screen, QStringLiteral("CardScreen-select"));
    press(30);
    ExpectFitsAtBothSizes(screen, QStringLiteral("CardScreen-state"));
    press(15);
    ExpectFitsAtBothSizes(screen, QStringLiteral("CardScreen-testprint"));
}

} // namespace card_screen_test
