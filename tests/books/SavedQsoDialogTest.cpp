// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/clsBook.h"
#include "books/screens/frmSavedQSO.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace saved_qso_dialog_test {

namespace {

// Posts three QSOs while a confirmation dialog is registered with the session's clsBook, then
// reads back what the dialog collected. The dialog gathers its lines while still hidden; it is
// shown only afterwards, for the screenshot and the key press. The order matters: setSavedQso
// comes before the first post, or that post would have no dialog to write to.
class SavedQsoDialogTest : public AwardBooksTest
{
protected:
    // Refills the session's one current QSO rather than making a new one, so each call overwrites
    // the fields set by the call before. Only his county, the call and its ID vary; band 20 and
    // SSB stay fixed. AddNew comes before PostAll, which then posts the same object to the books.
    void post(qint64 hisCounty, const QString& call, qint64 callId)
    {
        clsQSO& q = LoggingState::of(session()).currentQSO();
        q.setLogCall(call);
        q.setCallID(callId);
        q.setCountyIDHis(hisCounty);
        q.setCountyIDMine(Ids::IaOBrien);
        q.setLogDate(QDate(2024, 3, 1));
        q.setLogTime(QStringLiteral("1415"));
        q.setFrequency(QStringLiteral("14.336"));
        q.setMode(QStringLiteral("SSB"));
        q.setSubMode(QString());
        q.setBand(QStringLiteral("20"));
        q.setRSTHis(QStringLiteral("59"));
        q.setRSTMine(QStringLiteral("59"));
        q.setOperationHis(QStringLiteral("M"));
        q.setOperationMine(QStringLiteral("M"));
        q.setQRP(QStringLiteral("No"));
        q.setBigRig(QStringLiteral("No"));
        q.AddNew(session());
        clsBook::of(session()).PostAll(q, true);
    }
};

TEST_F(SavedQsoDialogTest, ARunOfQsosFillsTheDialogAndOkClosesIt)
{
    directory().own().setCurrentCall(QStringLiteral("K1ABC"));
    frmSavedQSO dialog(&session().userSettings());
    clsBook::of(session()).setSavedQso(&dialog);
    post(Ids::VaFairfax, QStringLiteral("W2DEF"), Ids::BobCallId);
    post(Ids::MdMontgomery, QStringLiteral("N3GHI"), Ids::CarolCallId);
    post(Ids::VaArlington, QStringLiteral("W2DEF"), Ids::BobCallId);

    const QStringList lines = dialog.lines();
    // The legend once, then per QSO an empty line and its header line.
    EXPECT_EQ(lines.count(QStringLiteral("'*' Indicates 'Self Credit - Your County'")), 1);
    // Three posts give three empty lines, so the legend adds none of its own.
    EXPECT_EQ(lines.count(QString()), 3);
    EXPECT_EQ(lines.filter(QStringLiteral(" QSO With ")).size(), 3);
    // The two spaces before 20 belong there: one ends "Book - ", the other starts the book name "
    // 20 Meters".
    EXPECT_TRUE(lines.contains(QStringLiteral("     Posted: W2DEF to Book -  20 Meters")));
    EXPECT_TRUE(lines.contains(QStringLiteral("His County: Montgomery MD")));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Saved QSO Confirmation"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblList"))->text(), QStringLiteral("The following QSO(s) and Book(s) were updated:"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdButtons"));
    ASSERT_NE(ok, nullptr);
    // Being the default button is what lets the Return key below reach OK without focus on it.
    EXPECT_TRUE(ok->isDefault());

    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(ScreenshotPath(QStringLiteral("frmSavedQSO"))));
    // Enter is OK.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog is local to this test, so clsBook must let go of its pointer before the dialog is
    // destroyed.
    clsBook::of(session()).setSavedQso(nullptr);
}

} // namespace

} // namespace saved_qso_dialog_test
