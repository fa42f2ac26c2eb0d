/*
 * Drives the log entry screen as a user would, to check that posting a contact updates the needs
 * grid on that screen. The fixture loads the county hunters, modes and books, and open() then
 * builds and activates the form. The test sets the needs of two books, picks a county through the
 * combo boxes, posts a contact and picks the county again. Focus moves and event processing
 * between the steps let the form's handlers run before anything is read.
 */
#include "NeedsGridFixture.h"
#include "books/clsBook.h"
#include "books/screens/frmSavedQSO.h"
#include "directory/CallResolution.h"
#include "directory/DirectoryLoad.h"
#include "logging/ModeLists.h"
#include "logging/screens/frmLogEntryFixed.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// From sign-in to a credited book: the row of a needed county leaves the needs grid once a
// contact there is posted.
class NeedsAfterPostingScreenTest : public NeedsGridTest
{
protected:
    std::unique_ptr<frmLogEntryFixed> w;
    // Still empty after a click means that the form never asked for the saved-contact dialog.
    QStringList savedLines;

    void SetUp() override
    {
        NeedsGridTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        session().userSettings().GetPreferences();
        CountyHunters::GetAll(session());
        CountyHunters::GetCallInfo(session(), own(), QLatin1String(Me));
        ModeLists::of(session()).modes.LoadModes(session());
        ModeLists::of(session()).subModes.LoadSubModes(session());
        clsBook::of(session());
    }
    void open()
    {
        frmLogEntryFixed::Services services;
        // Replaces showing the dialog: it keeps the lines and returns at once, so the test does
        // not wait for a user.
        services.showSavedQso = [this](frmSavedQSO& dialog) { savedLines = dialog.lines(); };
        w = std::make_unique<frmLogEntryFixed>(session(), std::move(services));
        w->resize(1280, 860);
        w->Form_Load();
        w->show();
        w->activateWindow();
        // Focus moves need an active window, so activation is awaited before the form's own
        // activate step.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Form_Activate();
        settle();
    }
    static void settle()
    {
        // Handling one event may post others, hence several passes.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    template <typename T>
    T* f(const char* name)
    {
        T* widget = w->findChild<T*>(QLatin1String(name));
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void choose(const char* comboName, const QString& text, const char* next)
    {
        auto* combo = f<QComboBox>(comboName);
        combo->setFocus();
        settle();
        combo->setCurrentIndex(combo->findText(text));
        settle();
        // Makes the combo lose the focus, as when a user tabs on, so that handlers for leaving the
        // field run too.
        f<QWidget>(next)->setFocus();
        settle();
    }
    QStringList gridBooks()
    {
        QStringList books;
        auto* grid = f<QTableWidget>("msgMyNeedsGrid");
        for (int r = 0; r < grid->rowCount(); ++r)
            books << grid->item(r, NeedsGrid::ColBook)->text();
        return books;
    }
};

TEST_F(NeedsAfterPostingScreenTest, APostedContactTakesItsBooksRowOutOfTheGrid)
{
    // The needs and tracked books are set before open(), so the form starts with them.
    needOnly(Twenty, {Ids::VaArlington, Ids::VaFairfax});
    needOnly(Forty, {Ids::VaArlington});
    track({Twenty, Forty});
    open();

    choose("cmbHisState", QStringLiteral("VA"), "txtCalls");
    choose("cmbHisCounty", QStringLiteral("Arlington"), "txtCalls");
    EXPECT_EQ(gridBooks(), (QStringList{QStringLiteral(" 20 Meters"), QStringLiteral(" 40 Meters")}));
    auto* calls = f<QLineEdit>("txtCalls");
    calls->setFocus();
    settle();
    QTest::keyClicks(calls, QStringLiteral("W2DEF"));
    f<QWidget>("txtMyRST")->setFocus();
    settle();
    ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
    f<QPushButton>("cmdButtons_10")->click();
    settle();
    ASSERT_FALSE(savedLines.isEmpty()) << "the contact was posted";

    // The 20 m book holds Arlington now; the 40 m book still needs it.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] = ?").arg(SchemaNames::QuoteTableName(BookCatalogue::TableOf(Twenty))),
                           {Ids::VaArlington}).toInt(), 1);
    // The county is picked afresh, so the grid is read for Arlington as it stands after the
    // posting.
    choose("cmbHisState", QStringLiteral("VA"), "txtCalls");
    choose("cmbHisCounty", QStringLiteral("Arlington"), "txtCalls");
    EXPECT_EQ(gridBooks(), QStringList{QStringLiteral(" 40 Meters")});
    // The 40 m book was set to need Arlington alone, so its count is 1.
    EXPECT_EQ(f<QTableWidget>("msgMyNeedsGrid")->item(0, NeedsGrid::ColUsaNeeds)->text(), QStringLiteral("1"));
}

} // namespace
