// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FixedScreenDriver.h"
#include "needs/NeedsGridFixture.h"
#include "books/clsBook.h"
#include "books/screens/frmSavedQSO.h"
#include "directory/CallResolution.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace needs_after_posting_screen_test {

namespace {

// From sign-in to a credited book: the row of a needed county leaves the needs grid once a
// contact there is posted.
class NeedsAfterPostingScreenTest : public NeedsGridTest, protected FixedScreenDriver
{
protected:
    // Filled when the screen would show its saved-contact dialog, so an empty list means that
    // nothing was posted.
    QStringList savedLines;

    void SetUp() override
    {
        NeedsGridTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        session().userSettings().GetPreferences();
        CountyHunters::GetAll(session());
        CountyHunters::GetCallInfo(session(), own(), QLatin1String(Me));
        // The lists keep what was loaded here, so a test that adds modes or sub modes to the
        // database must load them again before it opens the screen.
        ModeLists::of(session()).modes.LoadModes(session());
        ModeLists::of(session()).subModes.LoadSubModes(session());
        clsBook::Open(session());
    }
    // Kept apart from SetUp so that a test can first set its needs, tracked books and sub modes.
    void open()
    {
        frmLogEntryFixed::Services services;
        // Takes the dialog's lines instead of showing it, so no test waits for someone to close
        // it. The callback holds a pointer to this fixture, which must therefore outlive the
        // screen.
        services.showSavedQso = [this](frmSavedQSO& dialog) { savedLines = dialog.lines(); };
        openScreen(session(), std::move(services));
    }
    // Only fills in the contact; nothing is logged until the caller clicks cmdButtons_10. The
    // state goes before the county.
    void post(const QString& state, const QString& county, const QString& calls)
    {
        choose("cmbHisState", state, "txtCalls");
        choose("cmbHisCounty", county, "txtCalls");
        auto* entry = f<QLineEdit>("txtCalls");
        entry->setFocus();
        settle();
        QTest::keyClicks(entry, calls);
        // Moving the focus away ends the edit in the calls field, and settle() then lets the
        // screen react before a caller looks at the button.
        f<QWidget>("txtMyRST")->setFocus();
        settle();
    }
    QStringList gridBooks()
    {
        QStringList books;
        auto* grid = f<QTableWidget>("msgMyNeedsGrid");
        // item() returns null for a cell that was never set, so each row is expected to have its
        // book cell filled.
        for (int r = 0; r < grid->rowCount(); ++r)
            books << grid->item(r, NeedsGrid::ColBook)->text();
        return books;
    }
};

TEST_F(NeedsAfterPostingScreenTest, APostedContactTakesItsBooksRowOutOfTheGrid)
{
    // Both books need Arlington, so both rows show before posting. Fairfax keeps the 20 m book in
    // need of something, so its row must go because of Arlington and not because the book is
    // complete.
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
    // The same county is chosen again after the post, so the grid is compared for Arlington both
    // times.
    choose("cmbHisState", QStringLiteral("VA"), "txtCalls");
    choose("cmbHisCounty", QStringLiteral("Arlington"), "txtCalls");
    EXPECT_EQ(gridBooks(), QStringList{QStringLiteral(" 40 Meters")});
    EXPECT_EQ(f<QTableWidget>("msgMyNeedsGrid")->item(0, NeedsGrid::ColUsaNeeds)->text(), QStringLiteral("1"));
}

// With a full recent-contacts grid, a needs grid of several books and a sub mode shown, the screen still
// fits the smallest and the maximised window with Post To Log and every other button in view.
TEST_F(NeedsAfterPostingScreenTest, AFullScreenFitsTheSmallestAndTheMaximisedWindow)
{
    // The band names begin with a space and "YL" does not; they must match the book names exactly.
    const QStringList books = {Twenty, Forty, QStringLiteral(" 80 Meters"), QStringLiteral("YL")};
    for (const QString& book : books)
        needOnly(book, {Ids::VaArlington, Ids::VaFairfax, Ids::IaOsceola});
    track(books);
    // PSK (Mode ID 11) with two sub modes.
    for (const auto& [subMode, sort] : {std::pair{"PSK31", 1}, std::pair{"PSK63", 2}})
        session().commonDb().exec(QStringLiteral("INSERT INTO [Modes - Sub] ([Mode ID], [Sub Mode], [Sort Code]) VALUES (11, ?, ?)"),
                                  {QLatin1String(subMode), sort});
    // Needed because SetUp loaded the sub modes before the two PSK rows existed.
    ModeLists::of(session()).subModes.LoadSubModes(session());
    open();
    for (const QString& calls : {"W2DEF", "N3GHI", "W2DEF", "N3GHI", "W2DEF", "N3GHI"}) {
        // This county isn't among those the books need, so the six contacts fill the
        // recent-contacts grid without using up any need for Arlington.
        post(QStringLiteral("SD"), QStringLiteral("Oglala Lakota"), calls);
        ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
        f<QPushButton>("cmdButtons_10")->click();
        settle();
    }
    ASSERT_GE(f<QTableWidget>("msgQSOGrid")->rowCount(), 5);
    // A mode with sub modes shows the station row's every field.
    choose("cmbMode", QStringLiteral("PSK"), "txtCalls");
    // The sub mode comes after its mode, since PSK is what brings the sub mode list into view.
    choose("cmbSubModes", QStringLiteral("PSK63"), "txtCalls");
    ASSERT_TRUE(f<QComboBox>("cmbSubModes")->isVisible());
    // Filled in but not posted: the needs grid must still list all four books, and the button must
    // still be showing, when the layout is measured.
    post(QStringLiteral("VA"), QStringLiteral("Arlington"), QStringLiteral("W2DEF"));
    ASSERT_EQ(gridBooks().size(), books.size());
    ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
    ExpectFitsAtBothSizes(w.get(), QStringLiteral("frmLogEntryFixed-needs-and-recent"));
}

} // namespace

} // namespace needs_after_posting_screen_test
