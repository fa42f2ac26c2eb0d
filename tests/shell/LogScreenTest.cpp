// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/RunsFixture.h"
#include "logging/LoggedDataReport.h"
#include "runs/LogGridModel.h"
#include "runs/LogViews.h"
#include "runs/screens/LogScreenOpener.h"
#include "runs/screens/LogQsoEditFrame.h"
#include "runs/screens/frmViewEditPrintLog.h"
#include "shell/screens/frmMain.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "logging/RecentQsoGrid.h"
#include "support/FixedScreenDriver.h"
#include "support/Screenshots.h"
#include "reports/RecordingPrinter.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QRadioButton>
#include <QTest>
#include <QFocusEvent>
#include <QKeyEvent>
#include <functional>

namespace log_screen_test {

namespace {

// Runs every queued deleteLater at once, for all objects. A test body does not return to an event
// loop by itself, so without this a closed screen would stay alive and could still be found among
// the main window's loaded screens.
void flushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Gives each test its own main window on the fixture's session, with the log screen registered but
// not yet opened. A test adds its QSOs, calls open() with a role and then drives the screen
// through its button numbers. A message or question is queued on the prompt before the step that
// raises it, because it is answered while that step still runs.
class LogScreen : public RunsFixture
{
protected:
    std::unique_ptr<frmMain> main;
    // Counts the runs of the report callback handed to the opener, so a test can tell that a press
    // on the print button asked for a report without a report screen being shown.
    int reports = 0;

    void SetUp() override
    {
        // The base set-up comes first, as the main window below is built on the session it
        // prepares.
        RunsFixture::SetUp();
        main = std::make_unique<frmMain>(session());
        // This call turns up again in the export file names and the printed headings, such as
        // 'ADIF File - K1ABC.adi', so changing it means changing those expectations too.
        session().setCurrentCall(QStringLiteral("K1ABC"));
        // The main window takes the date order of the system's locale; these cases are month first.
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        // The opener is registered with the main window, which later finds it by form name in
        // openScreen. The callback captures the fixture, which outlives the main window because
        // TearDown destroys the window first.
        RegisterLogScreenOpener(*main, [this] { ++reports; });
    }
    void TearDown() override
    {
        // The window is destroyed here rather than with the fixture, so that the flush after it
        // also takes whatever its destruction queued with deleteLater.
        main.reset();
        flushDeferredDeletes();
    }

    // Opens the log screen in a role through the main window, as a menu would, and returns the
    // live instance, or nullptr when none is loaded. A test that opens the screen again must go on
    // with the newly returned pointer, since the flush may have deleted the screen it held before.
    frmViewEditPrintLog* open(const QString& role = {})
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(main->openScreen(QLatin1String(frmViewEditPrintLog::FormName), role));
        flushDeferredDeletes();
        for (QWidget* loaded : main->loadedScreens()) {
            auto* s = qobject_cast<frmViewEditPrintLog*>(loaded);
            // A screen on its way out can still be listed, marked with the Unloaded property. It
            // is passed over so that the caller never gets the closing one.
            if (s && !s->property("Unloaded").toBool())
                return s;
        }
        return nullptr;
    }
    QStringList loadedScreens() const
    {
        QStringList names;
        for (QWidget* loaded : main->loadedScreens())
            names << loaded->objectName();
        return names;
    }
    // Asks whether the widget would be visible if its window were. Many tests never show the
    // screen, and isVisible() would then be false for every widget. A hidden frame between the
    // widget and its window still counts as hidden.
    static bool shown(QWidget* w) { return w->isVisibleTo(w->window()); }
};

// One row of the role table: what the screen shows in that role and which screen its closing
// brings up.
struct RoleCase
{
    const char* name;
    QString role;
    const char* button1;
    const char* toolTip;
    // Decides several expectations at once: buttons 20 and 21 are offered instead of 18, and a
    // click on the grid selects no row.
    bool exportRole;
    const char* unloadOpens; // "" for none
};

// WithParamInterface adds GetParam() to a fixture that already derives from the test base class.
// TestWithParam would bring in a second copy of that base.
class LogScreenRoles : public LogScreen, public ::testing::WithParamInterface<RoleCase>
{
};

TEST_P(LogScreenRoles, SetButtonOneTheExportButtonsTheSelectionAndTheUnload)
{
    const RoleCase& c = GetParam();
    add({});
    frmViewEditPrintLog* screen = open(c.role);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), c.role);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("lblScreenName"))->text(), c.role);
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - ") + c.role);
    EXPECT_EQ(screen->button(1)->text(), QString::fromUtf8(c.button1));
    EXPECT_EQ(screen->button(1)->toolTip(), QString::fromUtf8(c.toolTip));
    // Button 21 is checked before any QSO is listed, buttons 18 and 20 further down once the grid
    // has a row, so the order of these checks and of the listing matters.
    EXPECT_EQ(shown(screen->button(21)), c.exportRole);

    // The Today role has filled its grid on opening. The other roles start empty and need button
    // 10, which lists without a request form.
    if (!c.role.contains(QLatin1String("Today")))
        screen->cmdButtons_Click(10);
    ASSERT_EQ(screen->gridModel().qsoCount(), 1);
    EXPECT_EQ(shown(screen->button(18)), !c.exportRole);
    EXPECT_EQ(shown(screen->button(20)), c.exportRole);
    screen->msgQSOGrid_Click(1);
    // The click on row 1 is the same in each role. An export role ignores it and keeps 0 selected
    // rows, while the others select 1.
    EXPECT_EQ(screen->gridModel().selection().selectedRows().size(), c.exportRole ? 0 : 1);

    // The names loaded before the close are taken out of those loaded after it, one occurrence for
    // each name. What remains is what the close opened. The closed screen's own name finds no
    // match, which does no harm.
    const QStringList before = loadedScreens();
    screen->window()->close();
    flushDeferredDeletes();
    QStringList opened = loadedScreens();
    for (const QString& name : before)
        opened.removeOne(name);
    // The first character decides: an empty string starts with its terminator, so the expected
    // list is then empty as well.
    EXPECT_EQ(opened, *c.unloadOpens ? QStringList{QString::fromUtf8(c.unloadOpens)} : QStringList{});
}

// The roles that keep button 1 keep the tool tip of the screen's tool tip list.
const char* const KeptTip = "Press to return to the 'View/Edit Menu' screen";

// The last argument turns each row's name into the suffix of the test name. These names must be
// unique and may hold just letters, digits and underscores, or the test framework rejects them.
INSTANTIATE_TEST_SUITE_P(
    Roles, LogScreenRoles,
    ::testing::Values(RoleCase{"ViewEdit", LogRoles::ViewEdit, "View/Edit Menu", "Press to Return to 'View/Edit' Menu", false, "frmViewEditMenu"},
                      RoleCase{"Today", LogRoles::Today, "View/Edit Menu", KeptTip, false, ""},
                      RoleCase{"Print", LogRoles::Print, "Print Menu", "Press to Return to 'Print' Menu", false, "frmPrintMenu"},
                      RoleCase{"ExportAdif", LogRoles::ExportAdif, "View/Edit Menu", KeptTip, true, ""},
                      RoleCase{"ExportAccess", LogRoles::ExportAccess, "View/Edit Menu", KeptTip, true, ""}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

TEST_F(LogScreen, TheTodayRoleListsTodayOnOpeningAndOnEveryActivation)
{
    add({});
    frmViewEditPrintLog* screen = open(LogRoles::Today);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gridModel().qsoCount(), 1);
    EXPECT_EQ(screen->button(2)->text(), QStringLiteral("Log Entry Fixed"));
    EXPECT_TRUE(shown(screen->button(2)));
    // This QSO goes in behind the open screen's back, so the grid can show 2 rows only if the
    // activation reads the log again.
    add({.time = QStringLiteral("1300")});
    screen->Form_Activate();
    EXPECT_EQ(screen->gridModel().qsoCount(), 2);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("lblRecordCount"))->text(), QStringLiteral("Number of Records: 2"));

    // The View/Edit menu's log entry ends the Today role's start button.
    screen = open(LogRoles::ViewEdit);
    // This role lists nothing until a view is asked for, so the two rows of the Today role must
    // not carry over.
    EXPECT_EQ(screen->gridModel().qsoCount(), 0);
    EXPECT_FALSE(shown(screen->button(2)));
}

TEST_F(LogScreen, AnEmptyViewTellsItsMessage)
{
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    // No QSO was added, so the view asked for by button 17 finds nothing. The grid frame must then
    // stay hidden and the function buttons stay in reach, so the user can ask for another view.
    t.prompt().expectTell(QStringLiteral("No Records Since:  '1/1/2024'"));
    screen->cmdButtons_Click(17);
    t.prompt().verify();
    EXPECT_FALSE(shown(screen->findChild<QWidget*>(QStringLiteral("fraGrid"))));
    EXPECT_TRUE(shown(screen->findChild<QWidget*>(QStringLiteral("fraFunction"))));
}

TEST_F(LogScreen, TheDateRequestPresetsTodayInTheShortDateOrderAndRefusesAFutureDay)
{
    // 7 November is chosen because both numbers are valid months. With the day first it reads
    // 7/11/2019 and with the month first 11/7/2019, so a wrong order shows up in the text instead
    // of failing as a date.
    t.clock().set(QDateTime(QDate(2019, 11, 7), QTime(12, 0), Qt::UTC));
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(11);
    EXPECT_EQ(screen->txtDateView()->text(), QStringLiteral("7/11/2019"));
    EXPECT_TRUE(shown(screen->mvMonthView()));
    // OK is offered straight away, since the preset date already makes a complete request.
    EXPECT_TRUE(shown(screen->button(30)));

    t.prompt().expectTell(QStringLiteral("Invalid Date: '11/8/2019'"));
    // 8 November is one day past the clock set above. The refused day must leave the field as it
    // was, while 1 November, clicked next, lies in the past and is taken.
    screen->mvMonthView_Click(QDate(2019, 11, 8));
    t.prompt().verify();
    EXPECT_EQ(screen->txtDateView()->text(), QStringLiteral("7/11/2019"));
    screen->mvMonthView_Click(QDate(2019, 11, 1));
    EXPECT_EQ(screen->txtDateView()->text(), QStringLiteral("1/11/2019"));
}

// With the day first in the date format, the date fields' tips say so.
TEST_F(LogScreen, TheDateTipsNameTheDateFormatInUse)
{
    // Replaces the month-first order that SetUp chose, before the screen is opened. Just the end
    // of each tip is compared, as that is the part that names the format.
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"txtFromDateView", "txtToDateView"}) {
        auto* field = screen->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(field, nullptr) << name;
        EXPECT_TRUE(field->toolTip().endsWith(QStringLiteral("'dd/mm/yy'"))) << name << ": " << field->toolTip().toStdString();
    }
}

TEST_F(LogScreen, AToDateBeforeTheFromDateIsRefusedNamingBoth)
{
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(16);
    // Month first, so this is 1 February, and the To date below it, 5 January, comes before it.
    screen->txtFromDateView()->setText(QStringLiteral("2/1/2024"));
    screen->txtToDateView()->setText(QStringLiteral("1/5/2024"));
    // OK is already withheld by the text alone. The message comes later, when the field is
    // validated on leaving it, and the false result is what refuses the date.
    EXPECT_FALSE(shown(screen->button(30)));
    t.prompt().expectTell(QStringLiteral("To Date: '1/5/2024' is less than From Date: '2/1/2024'"));
    EXPECT_FALSE(screen->txtToDateView_Validate());
    t.prompt().verify();
    screen->txtToDateView()->setText(QStringLiteral("2/5/2024"));
    // 5 February lies after 1 February, and OK comes back from the change of text, without a
    // validation call.
    EXPECT_TRUE(shown(screen->button(30)));
}

TEST_F(LogScreen, EveryActivationPutsBothFiltersBackToAll)
{
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    // Both lists need an entry at index 2, so that the filters really stand on something other
    // than 'All' before the activation resets them.
    ASSERT_GT(screen->cmbFilterBand()->count(), 2);
    ASSERT_GT(screen->cmbFilterMode()->count(), 2);
    screen->cmbFilterBand()->setCurrentIndex(2);
    screen->cmbFilterMode()->setCurrentIndex(2);
    screen->Form_Activate();
    EXPECT_EQ(screen->cmbFilterBand()->currentText(), QStringLiteral("All"));
    EXPECT_EQ(screen->cmbFilterMode()->currentText(), QStringLiteral("All"));
}

// Prints the same log twice, first from a date view and then from a call view. The kind of view
// decides whether the report is grouped by date, and the report's log type then names the call.
TEST_F(LogScreen, PrintingGroupsTheDateRangesAndListsTheOthers)
{
    add({.county = Ids::IaOBrien});
    // The second QSO has another call and no received report, so the date view must print 2 rows
    // and the later view of N3GHI just 1.
    addWithoutHisRst({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .time = QStringLiteral("1300")});
    frmViewEditPrintLog* screen = open(LogRoles::Print);
    screen->cmdButtons_Click(17);
    screen->cmdButtons_Click(18);
    EXPECT_EQ(reports, 1);
    // The report is loaded from the session after each print, as the print leaves its data there.
    // The object from the first print does not show the second, so it is assigned again below.
    LoggedDataReport report = LoggedDataReport::load(session());
    EXPECT_TRUE(report.groupedByDate());
    EXPECT_EQ(report.rowCount(), 2);

    screen->cmdButtons_Click(12);
    screen->txtCallView()->setText(QStringLiteral("N3GHI"));
    screen->cmdButtons_Click(30);
    ASSERT_EQ(screen->gridModel().qsoCount(), 1);
    screen->cmdButtons_Click(18);
    EXPECT_EQ(reports, 2);
    report = LoggedDataReport::load(session());
    EXPECT_FALSE(report.groupedByDate());
    EXPECT_EQ(report.logType(), QStringLiteral("N3GHI"));
    EXPECT_EQ(report.rowCount(), 1);
}

TEST_F(LogScreen, TheExportsConfirmWithTheCountAndTheFileName)
{
    // The times run 1000, 1001 and 1002, so the QSOs differ from one another and the messages can
    // be checked for a count of 3.
    for (int i = 0; i < 3; ++i)
        add({.time = QStringLiteral("%1").arg(1000 + i)});
    frmViewEditPrintLog* screen = open(LogRoles::ExportAdif);
    EXPECT_EQ(screen->findChild<QGroupBox*>(QStringLiteral("fraFunction"))->title(), QStringLiteral("Export By:"));
    screen->cmdButtons_Click(10);
    // The message names the file as written, folder and all.
    const QString adif = t.filePath(QStringLiteral("ADIF File - K1ABC.adi"));
    // The path is put in the platform's own separators, as the message shows it. The comparison
    // would otherwise fail where these are not forward slashes.
    t.prompt().expectTell(QStringLiteral("Exported \n3 Records\nto: ") + QDir::toNativeSeparators(adif));
    screen->cmdButtons_Click(20);
    t.prompt().verify();
    EXPECT_TRUE(QFile::exists(adif));

    // No view is asked for in this role. Button 21 still reports 3 records, and the grid is left
    // disabled afterwards.
    screen = open(LogRoles::ExportAccess);
    t.prompt().expectTell(QStringLiteral("Exported \n3 Records\nTo Database: 'K1ABC.sqlite'\nTable: 'Log - K1ABC'"));
    screen->cmdButtons_Click(21);
    t.prompt().verify();
    EXPECT_FALSE(screen->msgQSOGrid()->isEnabled());
}

TEST_F(LogScreen, WriteToFileTellsTheCountTheFileAndThePrinterHints)
{
    for (int i = 0; i < 2; ++i)
        add({.time = QStringLiteral("%1").arg(1000 + i)});
    // Opened without a role, which is enough for the text export. Unlike the database export, it
    // leaves the grid enabled.
    frmViewEditPrintLog* screen = open();
    screen->cmdButtons_Click(10);
    // Both messages must come, first the count with the file name and then the hints for the
    // printer, from the one press of button 19.
    t.prompt().expectTell(QStringLiteral("Exported \n2 Records\nTo:\n'Text File - K1ABC.txt'"));
    t.prompt().expectTell(QStringLiteral("Set printer to 'Landscape'\nSet printer 'Left' and 'Right' margins as narrow as possible"));
    screen->cmdButtons_Click(19);
    t.prompt().verify();
    EXPECT_TRUE(QFile::exists(t.filePath(QStringLiteral("Text File - K1ABC.txt"))));
    EXPECT_TRUE(screen->msgQSOGrid()->isEnabled());
}

// Test Mode prints the views on the printer: Today from its button, a call from the request.
TEST_F(LogScreen, TestModePrintsTheViewsOnThePrinter)
{
    // The screen's printer lives for one print; what it draws stays here.
    class Borrowed : public PrinterDevice
    {
    public:
        // The opener's factory has to hand over ownership of a printer, and that object goes when
        // the print ends. This one forwards each call to a printer it does not own, so the
        // recorded pages survive it.
        explicit Borrowed(RecordingPrinter& to) : m_to(to) {}
        void setOrientation(Orientation o) override { m_to.setOrientation(o); }
        Orientation orientation() const override { return m_to.orientation(); }
        double pageWidth() const override { return m_to.pageWidth(); }
        double pageHeight() const override { return m_to.pageHeight(); }
        const Report::TextMeasurer& measurer() const override { return m_to.measurer(); }
        void drawText(const QPointF& at, const Report::Font& font, const QString& text) override { m_to.drawText(at, font, text); }
        void drawLine(const QPointF& from, const QPointF& to, int pen) override { m_to.drawLine(from, to, pen); }
        void newPage() override { m_to.newPage(); }
        void endDocument() override { m_to.endDocument(); }

    private:
        // A reference to the test's local printer, which must therefore outlive every Borrowed
        // made from it.
        RecordingPrinter& m_to;
    };
    RecordingPrinter printer;
    // Registers the opener again, now with a printer factory, in place of the registration from
    // SetUp. The factory holds the local printer by reference, so it must not run once this test's
    // body has ended.
    RegisterLogScreenOpener(*main, [this] { ++reports; }, [&printer] { return std::make_unique<Borrowed>(printer); });
    session().setTestMode(true);
    add({});
    frmViewEditPrintLog* screen = open();
    screen->cmdButtons_Click(10);
    EXPECT_EQ(printer.documents, 1);
    EXPECT_EQ(printer.texts().first(), QStringLiteral("K1ABC Log for 06/15/24"));
    EXPECT_EQ(printer.texts().last(), QStringLiteral("Total Records: 1"));
    // In Test Mode the view goes to the printer instead of the grid, so the same button that fills
    // the grid elsewhere leaves it empty here.
    EXPECT_EQ(screen->gridModel().qsoCount(), 0);

    // Drops the drawn items but not the document counter, which is why the next print is expected
    // to make it 2 and not 1.
    printer.items.clear();
    screen->cmdButtons_Click(12);
    screen->findChild<QLineEdit*>(QStringLiteral("txtCallView"))->setText(QStringLiteral("W2DEF"));
    screen->cmdButtons_Click(30);
    EXPECT_EQ(printer.documents, 2);
    ASSERT_FALSE(printer.texts().isEmpty());
    EXPECT_EQ(printer.texts().first(), QStringLiteral("K1ABC Log for W2DEF"));
}

TEST_F(LogScreen, ShowsWholeInTheMainWindow)
{
    add({.county = Ids::SdOglalaLakota});
    // Twelve more QSOs fill the grid, so the screenshot and the fit are checked with a list of
    // some length and with a long county name from the QSO before.
    for (int i = 0; i < 12; ++i)
        add({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .time = QStringLiteral("%1").arg(1000 + i)});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(3);
    // The shift click extends the selection from row 3 to row 5, which brings the check and the
    // screenshot to a selection of several rows.
    screen->msgQSOGrid_Click(5, 0, Qt::ShiftModifier);
    EXPECT_TRUE(shown(screen->findChild<QLabel*>(QStringLiteral("lbxRename"))));
    // The screen is a window of its own, maximised; nothing is cut off at the main window's size.
    screen->show();
    screen->resize(frmMain::DefaultSize);
    // Lets the show and the resize take effect. Before that the layout has not placed the widgets
    // for the new size, and both the picture and the rectangles below would be out of date.
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->grab().save(ScreenshotPath(QStringLiteral("frmViewEditPrintLog"))));
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // Buttons, group boxes and labels are checked, and hidden ones are skipped because the
        // layout does not keep their positions up to date.
        if (!w->isVisible() || !(qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w)))
            continue;
        // The widget's corner is mapped through its parents into the screen's coordinates, so a
        // widget deep inside a frame is measured against the whole screen. Its full rectangle must
        // lie inside, not just a part of it.
        EXPECT_TRUE(screen->rect().contains(QRect(w->mapTo(screen, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
    }

    ExpectFitsAtBothSizes(screen, QStringLiteral("frmViewEditPrintLog"));

    screen->cmdButtons_Click(16);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->grab().save(ScreenshotPath(QStringLiteral("frmViewEditPrintLog-request"))));
    ExpectFitsAtBothSizes(screen, QStringLiteral("frmViewEditPrintLog-request"));
    // The From/To frame keeps its own height rather than stretching down the screen.
    auto* request = screen->findChild<QGroupBox*>(QStringLiteral("fraEnterViewRequest"));
    // The height of a hidden frame would say nothing, so the test stops here unless the request is
    // on view.
    ASSERT_TRUE(request->isVisible());
    EXPECT_LE(request->height(), request->sizeHint().height());
}

} // namespace

namespace {

// One row of the request table: the button that opens the request, what is then entered and
// whether OK may show.
struct RequestCase
{
    const char* name;
    int button;
    // Gets the screen as an argument because the table is built before any test runs, when no
    // screen exists yet.
    std::function<void(frmViewEditPrintLog&)> fill;
    bool okShown;
    const char* frameTitle;
};

class LogScreenRequests : public LogScreen, public ::testing::WithParamInterface<RequestCase>
{
};

// OK shows only once the request is complete and valid.
TEST_P(LogScreenRequests, ShowOkWhenComplete)
{
    const RequestCase& c = GetParam();
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(c.button);
    EXPECT_EQ(screen->findChild<QGroupBox*>(QStringLiteral("fraEnterViewRequest"))->title(), QString::fromUtf8(c.frameTitle));
    // While a request is open the grid is disabled. It is enabled again once a view has been
    // listed, as the county test checks.
    EXPECT_FALSE(screen->msgQSOGrid()->isEnabled());
    c.fill(*screen);
    // Nothing but the visibility of OK is compared, after the entries are made and without leaving
    // a field, so the screen has to judge the request as it changes.
    EXPECT_EQ(shown(screen->button(30)), c.okShown);
}

// Keeps the rows of the table short by taking plain literals.
void setText(QLineEdit* e, const char* text) { e->setText(QString::fromUtf8(text)); }

// Pairs of rows mark the edge of each rule. A date request is complete at once from its preset,
// but 2/30/2024 does not exist and 6/16/2024 is still to come, while 6/15/2024 is accepted as the
// end of a range. A state is enough for button 13 but not for button 14, which needs a county too.
INSTANTIATE_TEST_SUITE_P(
    Requests, LogScreenRequests,
    ::testing::Values(
        RequestCase{"CallEmpty", 12, [](frmViewEditPrintLog&) {}, false, "Enter Call"},
        RequestCase{"CallTyped", 12, [](frmViewEditPrintLog& s) { setText(s.txtCallView(), "w2def"); }, true, "Enter Call"},
        RequestCase{"StateChosen", 13, [](frmViewEditPrintLog& s) { s.cmbStateView()->setCurrentText(QStringLiteral("IA")); }, true,
                    "Enter State"},
        RequestCase{"CountyWithoutCounty", 14, [](frmViewEditPrintLog& s) { s.cmbStateView()->setCurrentText(QStringLiteral("IA")); },
                    false, "Enter State and County"},
        RequestCase{"CountyChosen", 14,
                    [](frmViewEditPrintLog& s) {
                        // The state comes first, since it fills the county list. With the order
                        // reversed findText would return -1, no county would be chosen and OK
                        // would stay hidden.
                        s.cmbStateView()->setCurrentText(QStringLiteral("IA"));
                        s.cmbCountyView()->setCurrentIndex(s.cmbCountyView()->findText(QStringLiteral("O'Brien")));
                    },
                    true, "Enter State and County"},
        RequestCase{"DatePreset", 11, [](frmViewEditPrintLog&) {}, true, "Enter Date - MM/DD/YY"},
        RequestCase{"DateInvalid", 11, [](frmViewEditPrintLog& s) { setText(s.txtDateView(), "2/30/2024"); }, false, "Enter Date - MM/DD/YY"},
        RequestCase{"DateFuture", 11, [](frmViewEditPrintLog& s) { setText(s.txtDateView(), "6/16/2024"); }, false, "Enter Date - MM/DD/YY"},
        RequestCase{"RangeWithoutTo", 16, [](frmViewEditPrintLog&) {}, false, "Enter From/To Dates - 'MM/DD/YY'"},
        RequestCase{"RangeComplete", 16, [](frmViewEditPrintLog& s) { setText(s.txtToDateView(), "6/15/2024"); }, true,
                    "Enter From/To Dates - 'MM/DD/YY'"}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The two QSOs mirror each other, so one county gives one hit either way. O'Brien is the other
// station's county for N3GHI, whose own side is set to Fairfax. W2DEF has Fairfax for the other
// station and is found by the user's own county, which the fixture fills in.
TEST_F(LogScreen, TheCountyViewListsHisOrMyCounty)
{
    add({.county = Ids::VaFairfax});
    add({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .county = Ids::IaOBrien, .time = QStringLiteral("1300"),
         .myCounty = Ids::VaFairfax});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    for (const bool mine : {false, true}) {
        screen->cmdButtons_Click(14);
        screen->cmbStateView()->setCurrentText(QStringLiteral("IA"));
        screen->cmbCountyView()->setCurrentIndex(screen->cmbCountyView()->findText(QStringLiteral("O'Brien")));
        // Set in both passes rather than relying on the button's starting state, so the first pass
        // explicitly asks for the other station's county.
        screen->optMyCounty()->setChecked(mine);
        screen->cmdButtons_Click(30);
        ASSERT_EQ(screen->gridModel().qsoCount(), 1);
        EXPECT_EQ(screen->gridModel().rows().text(1, LogGridRows::Call), mine ? QStringLiteral("W2DEF") : QStringLiteral("N3GHI"));
        EXPECT_TRUE(screen->msgQSOGrid()->isEnabled());
    }
}

TEST_F(LogScreen, TheCallRequestTakesCapitals)
{
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(12);
    // Real key events are sent here instead of setText, because the change to capitals is wanted
    // while the user types.
    QTest::keyClicks(screen->txtCallView(), QStringLiteral("w2def"));
    EXPECT_EQ(screen->txtCallView()->text(), QStringLiteral("W2DEF"));
}

} // namespace

namespace {

// The loaded screens of that form, in the main window's area or as windows of their own.
int loadedCount(frmMain& main, const QString& formName)
{
    int n = 0;
    // The whole condition is evaluated before the ?: operator, so a screen adds 1 when its name
    // matches and it is not marked as unloaded, and 0 otherwise.
    for (QWidget* w : main.loadedScreens())
        n += w->objectName() == formName && !w->property("Unloaded").toBool() ? 1 : 0;
    return n;
}

TEST_F(LogScreen, GoToButtonsLeaveForTheirScreens)
{
    // The screens entered here may tell things of their own. This test is about which screens are
    // loaded, so no message counts as a failure.
    t.prompt().allowAnyTell();
    frmViewEditPrintLog* screen = open(LogRoles::Today);
    ASSERT_EQ(loadedCount(*main, QStringLiteral("frmLogEntryFixed")), 0);
    screen->cmdButtons_Click(2);
    flushDeferredDeletes();
    EXPECT_EQ(loadedCount(*main, QStringLiteral("frmLogEntryFixed")), 1);
    // Going on to log entry must also unload the log screen, not leave it loaded behind the new
    // one.
    EXPECT_EQ(loadedCount(*main, QLatin1String(frmViewEditPrintLog::FormName)), 0);

    screen = open(LogRoles::Print);
    screen->cmdButtons_Click(0);
    flushDeferredDeletes();
    EXPECT_EQ(loadedCount(*main, QStringLiteral("frmMainMenu")), 1);
    // Closing the Print role normally opens the Print menu, as the role table shows. Leaving by
    // button 0 must suppress that, or the user would get two menus.
    EXPECT_EQ(loadedCount(*main, QStringLiteral("frmPrintMenu")), 0);
}

// --- Editing and deleting ---

QVariant stored(SqliteDatabase& db, qint64 id, const char* column)
{
    // A column name cannot be bound as a parameter, so it is put into the text, in brackets
    // because names such as 'RST - His' hold spaces and a hyphen. The id is bound.
    return db.scalar(QStringLiteral("SELECT [%1] FROM [QSO - Master] WHERE [QSO ID] = ?").arg(QLatin1String(column)), {id});
}

// Walks a two-row edit from start to finish: which fields are offered, how the buttons follow the
// changes, and what is written. The calls differ and the bands agree, so the band can be edited
// for both while the call cannot.
TEST_F(LogScreen, AMultipleEditOffersTheCommonFieldsAndWritesOnlyThem)
{
    const qint64 a = add({});
    const qint64 b = add({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .time = QStringLiteral("1300")});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    screen->msgQSOGrid_Click(2, 0, Qt::ControlModifier);
    screen->cmdButtons_Click(41);
    LogQsoEditFrame* frame = screen->editFrame();
    EXPECT_FALSE(shown(frame->txtCall())) << "two calls";
    EXPECT_TRUE(shown(frame->cmbBand())) << "one band";
    EXPECT_FALSE(shown(frame->findChild<QWidget*>(QStringLiteral("fraQSOID"))));
    EXPECT_TRUE(shown(frame->findChild<QLabel*>(QStringLiteral("lblMultiEdit"))));
    // Nothing changed yet: only Exit, in italics.
    EXPECT_FALSE(shown(screen->button(43)));
    EXPECT_FALSE(shown(screen->button(44)));
    EXPECT_TRUE(shown(screen->button(45)));
    EXPECT_TRUE(screen->button(45)->font().italic());

    const int forty = frame->cmbBand()->findText(QStringLiteral("40"));
    ASSERT_GE(forty, 0);
    // Remembers the loaded band, so that the test can go back to it and check that an undone
    // change is no change.
    const int twenty = frame->cmbBand()->currentIndex();
    frame->cmbBand()->setCurrentIndex(forty);
    EXPECT_TRUE(shown(screen->button(43)));
    EXPECT_TRUE(screen->button(43)->font().italic());
    EXPECT_FALSE(screen->button(45)->font().italic());
    frame->cmbBand()->setCurrentIndex(twenty);
    // The buttons follow a comparison with the loaded values, not a mark set at the first edit.
    // Going from 20 to 40 and back to 20 withdraws button 43 again.
    EXPECT_FALSE(shown(screen->button(43))) << "a change undone";
    frame->cmbBand()->setCurrentIndex(forty);

    screen->cmdButtons_Click(43);
    // Both QSOs must carry the new band while each keeps its own call. Writing the hidden call
    // field as well would give both the same one.
    for (const auto& [id, call] : {std::pair{a, "W2DEF"}, std::pair{b, "N3GHI"}}) {
        EXPECT_EQ(stored(db(), id, "Band").toString(), QStringLiteral("40")) << call;
        EXPECT_EQ(stored(db(), id, "Call").toString(), QLatin1String(call));
    }
    // The grid shows both QSOs as they now are.
    const auto* grid = screen->findChild<QTableView*>(QStringLiteral("msgQSOGrid"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The view's model counts rows from 0, while msgQSOGrid_Click and the grid model count the
    // QSOs from 1.
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(grid->model()->index(r, LogGridRows::Band).data().toString(), QStringLiteral("40")) << r;
    EXPECT_FALSE(shown(frame));
}

// Changing one field of a QSO writes that field alone: the seconds of its time and its
// frequency stay as stored.
TEST_F(LogScreen, ChangingOnlyTheBandKeepsTheStoredTimeWhole)
{
    const qint64 id = add({});
    // Stores values directly that the frame shows shortened or might round. The time appears as
    // 09:29, so writing the shown text back would lose the 31 seconds.
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = '09:29:31', [Frequency] = 14.0565 WHERE [QSO ID] = ?"), {id});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    screen->cmdButtons_Click(41);
    LogQsoEditFrame* frame = screen->editFrame();
    EXPECT_EQ(frame->findChild<QLineEdit*>(QStringLiteral("txtTime"))->text(), QStringLiteral("09:29"));
    frame->cmbBand()->setCurrentIndex(frame->cmbBand()->findText(QStringLiteral("40")));
    screen->cmdButtons_Click(43);
    EXPECT_EQ(stored(db(), id, "Band").toString(), QStringLiteral("40"));
    EXPECT_EQ(stored(db(), id, "Time").toString(), QStringLiteral("09:29:31"));
    // An exact comparison is right here, because the stored number must not have been written
    // again at all.
    EXPECT_EQ(stored(db(), id, "Frequency").toDouble(), 14.0565);
}

TEST_F(LogScreen, TheBigRigBoxShowsOnlyWhenEveryQsoAgrees)
{
    // W2DEF is a listed big rig; N3GHI is not.
    const qint64 yes = add({});
    // The same call as the QSO before, but without a row in the big rig table. For a listed big
    // rig that means No, whereas the N3GHI QSO has no such answer at all.
    const qint64 no = add({.time = QStringLiteral("1300")});
    const qint64 other = add({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .time = QStringLiteral("1400")});
    db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {yes});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    // Finds a QSO's grid row by its id, so the test does not depend on the sort order. Rows start
    // at 1, which leaves 0 to mean not found.
    const auto rowOf = [&](qint64 id) {
        for (int r = 1; r <= screen->gridModel().qsoCount(); ++r)
            if (screen->gridModel().rows().qso(r)->QSOID() == id)
                return r;
        return 0;
    };
    // The box needs one answer for the whole selection. Yes alone or No alone gives one, Yes with
    // No gives two, and a call that is not a big rig gives none, so the last two cases hide it.
    const struct { const char* name; QList<qint64> ids; bool box; } cases[] = {
        {"Yes alone", {yes}, true}, {"No alone", {no}, true}, {"Yes with No", {yes, no}, false}, {"N/A", {other}, false}};
    for (const auto& c : cases) {
        // Leaves the edit frame of the case before, so the grid can take a new selection. On the
        // first pass no frame is open.
        screen->cmdButtons_Click(45);
        screen->msgQSOGrid_Click(rowOf(c.ids.first()));
        // For a case with one id, mid(1) is empty and the first click is the whole selection.
        for (qint64 id : c.ids.mid(1))
            screen->msgQSOGrid_Click(rowOf(id), 0, Qt::ControlModifier);
        screen->cmdButtons_Click(41);
        EXPECT_EQ(shown(screen->editFrame()->ckbBigRig()), c.box) << c.name;
    }
    // A change of another field keeps both values.
    screen->editFrame()->txtHisRST()->setText(QStringLiteral("57"));
    screen->cmdButtons_Click(45);
    screen->msgQSOGrid_Click(rowOf(yes));
    screen->msgQSOGrid_Click(rowOf(no), 0, Qt::ControlModifier);
    screen->cmdButtons_Click(41);
    screen->editFrame()->txtHisRST()->setText(QStringLiteral("57"));
    screen->cmdButtons_Click(43);
    // The two counts belong together. One row for the pair and one for the first QSO mean that the
    // second still has none, so the hidden box was not written to either of them.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Big Rig] WHERE [QSO ID] IN (?, ?)"), {yes, no}).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Big Rig] WHERE [QSO ID] = ?"), {yes}).toInt(), 1);
    EXPECT_EQ(stored(db(), no, "RST - His").toString(), QStringLiteral("57"));
}

// The id label is read before and after each step. Two QSOs are enough: one step down moves to the
// last row, the next must stay there, and one step up must lead back to the first.
TEST_F(LogScreen, SteppingDownStopsAtTheLastRow)
{
    add({});
    add({.time = QStringLiteral("1300")});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    screen->cmdButtons_Click(41);
    // The label is fetched once and read after each step, which relies on the frame loading the
    // next QSO into the same widgets.
    auto* qsoId = screen->editFrame()->findChild<QLabel*>(QStringLiteral("txtQSOID"));
    const QString first = qsoId->text();
    screen->stepQso(1);
    const QString last = qsoId->text();
    EXPECT_NE(last, first);
    screen->stepQso(1);
    EXPECT_EQ(qsoId->text(), last) << "Down on the last row does nothing";
    screen->stepQso(-1);
    EXPECT_EQ(qsoId->text(), first);
}

TEST_F(LogScreen, AnUnknownCallIsRefusedAtChangeAndCanBeAddedOnLeavingTheField)
{
    const qint64 id = add({});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    screen->cmdButtons_Click(41);
    LogQsoEditFrame* frame = screen->editFrame();
    // Setting the text does not leave the field, so the unknown call is first noticed when button
    // 43 is pressed. Nothing may be written then.
    frame->txtCall()->setText(QStringLiteral("KK9ZZZ"));
    t.prompt().expectTell(QStringLiteral("Call: 'KK9ZZZ' is a new call - not in your database"));
    screen->cmdButtons_Click(43);
    t.prompt().verify();
    EXPECT_EQ(stored(db(), id, "Call").toString(), QStringLiteral("W2DEF"));
    EXPECT_TRUE(shown(frame)) << "the frame stays open";

    t.prompt().expectAsk(QStringLiteral("Do you want to add to call: KK9ZZZ"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("Call: KK9ZZZ has been added"));
    // Stands for leaving the field. The question is answered with Yes, the call is added and the
    // field is accepted, so true comes back.
    EXPECT_TRUE(frame->txtCall_Validate());
    t.prompt().verify();
    // Calls are kept in the common database and QSOs in the log's own. The new id is read from the
    // first so that it can be compared with what the QSO gets in the second.
    const qint64 added = session().commonDb().scalar(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = ?"),
                                                     {QStringLiteral("KK9ZZZ")}).toLongLong();
    EXPECT_GE(added, 100000);
    // The same press that was refused above now goes through, as the call has become known. The
    // QSO must take both the call and its new id.
    screen->cmdButtons_Click(43);
    EXPECT_EQ(stored(db(), id, "Call").toString(), QStringLiteral("KK9ZZZ"));
    EXPECT_EQ(stored(db(), id, "Call ID").toLongLong(), added);
}

TEST_F(LogScreen, DeletingEveryRowHidesTheGrid)
{
    add({});
    add({.time = QStringLiteral("1300")});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    screen->msgQSOGrid_Click(2, 0, Qt::ControlModifier);
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this QSO(s)"), Prompt::Yes);
    screen->cmdButtons_Click(42);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 0);
    // With no row left the grid and the record count are both hidden, rather than shown empty with
    // a count of 0.
    EXPECT_FALSE(shown(screen->msgQSOGrid()));
    EXPECT_FALSE(shown(screen->findChild<QLabel*>(QStringLiteral("lblRecordCount"))));
}

// A delete takes the QSOs out of the shown list where it lies: the grid lets go of the rows it
// shares with the list first, as a whole log's list is tens of megabytes to copy.
TEST_F(LogScreen, DeletingTakesTheRowsOutOfTheShownListWithoutCopyingIt)
{
    add({});
    add({.time = QStringLiteral("1300")});
    const qint64 newest = add({.time = QStringLiteral("1400")});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    // A reference to the session's own list. Copying it here would add another holder of the data
    // and spoil what the test measures.
    const colQSO& list = LoggingState::of(session()).qsoList();
    ASSERT_EQ(list.Count(), 3);
    // The address of the first row serves as the list's fingerprint. Taking rows out at the end
    // leaves row 0 where it is, while a copy would put it in another block of memory.
    const colQSO::Row* first = &list.row(0);
    // The grid lists the newest QSO first, so rows 2 and 3 are the older two and the one from 1400
    // stays. The list counts the same QSO as row 0.
    screen->msgQSOGrid_Click(2);
    screen->msgQSOGrid_Click(3, 0, Qt::ControlModifier);
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this QSO(s)"), Prompt::Yes);
    screen->cmdButtons_Click(42);
    t.prompt().verify();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.row(0).qsoId, newest);
    EXPECT_EQ(&list.row(0), first) << "the list was copied";
    ASSERT_EQ(screen->gridModel().qsoCount(), 1);
    // The grid let go of its rows for the delete, so this checks that it has taken them up again
    // and shows the right one.
    EXPECT_EQ(screen->gridModel().rows().qsoId(1), newest);
}

// The edit frame of the first QSO of the grid, opened for a single QSO.
LogQsoEditFrame* editFirstRow(frmViewEditPrintLog* screen)
{
    // The order is fixed: the list must be filled before a row can be clicked, and button 41 edits
    // what is selected. The log needs at least one QSO beforehand.
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    screen->cmdButtons_Click(41);
    return screen->editFrame();
}

// Delivers a focus event straight to the widget. Its handlers run at once and no active window is
// needed, but the real keyboard focus does not move and hasFocus() stays as it was.
void sendFocus(QWidget* w, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &event);
}

TEST_F(LogScreen, TheFrequencyMustLieInTheChosenBandWhenLeft)
{
    add({});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    LogQsoEditFrame* frame = editFirstRow(screen);
    // The typed 7.150 appears twice on purpose. In SSB on band 20 it is refused and the band
    // stays, while with an empty mode it is accepted and the band moves to 40. The text 99 is
    // refused with a message that ends after the colon and space.
    const struct
    {
        const char* typed;
        const char* band;
        const char* mode;
        const char* message; // nullptr: accepted
        const char* bandAfter;
    } cases[] = {
        {"14.070", "20", "SSB", nullptr, "20"},
        {"7.150", "20", "SSB", "Invalid Frequency: 7.150", "20"},
        {"99", "20", "SSB", "Invalid Frequency: ", "20"},
        // Without a mode any band will do, and the band follows the frequency.
        {"7.150", "20", "", nullptr, "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The session remembers the last refused frequency. It is cleared for each row so that an
        // earlier refusal cannot influence the next one.
        session().commonValues().lastInvalidFrequency.clear();
        frame->cmbBand()->setCurrentIndex(frame->cmbBand()->findText(QLatin1String(c.band)));
        // Set as edit text, since the empty mode of the last row is something typed rather than an
        // entry picked by its index.
        frame->cmbMode()->setEditText(QLatin1String(c.mode));
        frame->txtFrequency()->setText(QLatin1String(c.typed));
        if (c.message)
            t.prompt().expectTell(QLatin1String(c.message));
        EXPECT_EQ(frame->txtFrequency_Validate(), c.message == nullptr);
        t.prompt().verify();
        EXPECT_EQ(frame->cmbBand()->currentText(), QLatin1String(c.bandAfter));
    }
}

TEST_F(LogScreen, ABandTypedInTheBandFieldBringsItsFavouriteFrequency)
{
    add({});
    // 7.188 is unlike the loaded 14.336 and the later typed 7.250, so its appearance in the field
    // can come from this preference alone.
    session().userSettings().setPreferenceFrequencyOf(BandPreferences::Band40Meters, BandPreferences::SSB, QStringLiteral("7.188"));
    main->show();
    // This test needs real keyboard focus, which a widget can hold only in an active window. The
    // focus events sent by hand elsewhere would not satisfy the hasFocus() check below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    LogQsoEditFrame* frame = editFirstRow(screen);
    EXPECT_EQ(frame->txtFrequency()->text(), QStringLiteral("14.336")) << "loading the band brings no favourite";
    frame->cmbBand()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->cmbBand()->hasFocus());
    // A single 4 is enough for the field to complete the band to 40, and this typed choice brings
    // the favourite, unlike the band set while loading.
    QTest::keyClick(frame->cmbBand(), '4');
    EXPECT_EQ(frame->cmbBand()->currentText(), QStringLiteral("40"));
    EXPECT_EQ(frame->txtFrequency()->text(), QStringLiteral("7.188"));
    // A band picked from the list again replaces a typed frequency.
    frame->txtFrequency()->setText(QStringLiteral("7.250"));
    // The signal is emitted by hand because setCurrentIndex does not send activated, which Qt
    // keeps for a choice by the user. The index stays the same, so this also shows that no change
    // of band is needed.
    emit frame->cmbBand()->activated(frame->cmbBand()->currentIndex());
    EXPECT_EQ(frame->txtFrequency()->text(), QStringLiteral("7.188"));
}

TEST_F(LogScreen, EveryComboRefusesATypedKeyThatMatchesNothing)
{
    add({});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    LogQsoEditFrame* frame = editFirstRow(screen);
    const struct { const char* combo; char key; const char* refused; } cases[] = {
        {"cmbOperationHis", 'X', "'X' is an invalid entry!"},
        {"cmbBand", 'Z', "'Z' is an invalid entry!"},
        {"cmbHisState", 'Q', "'Q' is an invalid entry!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        auto* combo = frame->findChild<QComboBox*>(QLatin1String(c.combo));
        ASSERT_NE(combo, nullptr);
        const QString before = combo->currentText();
        // The field is entered before the key arrives, as it would be for a user, so whatever it
        // prepares on entry has been done.
        sendFocus(combo, QEvent::FocusIn);
        t.prompt().expectTell(QLatin1String(c.refused));
        QTest::keyClick(combo, c.key);
        t.prompt().verify();
        // The message alone is not enough: the refused letter must not stay in the field or move
        // it to another entry.
        EXPECT_EQ(combo->currentText(), before) << "the key is dropped";
    }
}

// A state chosen refills its county list only once the state field is left.
TEST_F(LogScreen, TheCountyListFollowsTheStateOnLeavingIt)
{
    add({});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    LogQsoEditFrame* frame = editFirstRow(screen);
    // Each row pairs a state with its county list and names a county that belongs to the new
    // state. Both sides of the QSO must behave alike.
    const struct { const char* state; const char* county; const char* newState; const char* newCounty; } sides[] = {
        {"cmbHisState", "cmbHisCounty", "MD", "Montgomery"},
        {"cmbMyState", "cmbMyCounty", "VA", "Fairfax"},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.state);
        auto* state = frame->findChild<QComboBox*>(QLatin1String(side.state));
        auto* county = frame->findChild<QComboBox*>(QLatin1String(side.county));
        const QString chosen = county->currentText();
        ASSERT_FALSE(chosen.isEmpty());
        // Changes the state without leaving the field. The old county must stand for now, so that
        // going through the states does not clear it at every stop.
        state->setCurrentIndex(state->findText(QLatin1String(side.newState)));
        EXPECT_EQ(county->currentText(), chosen) << "not before the state is left";
        sendFocus(state, QEvent::FocusOut);
        EXPECT_GE(county->findText(QLatin1String(side.newCounty)), 0);
        // The refilled list starts without a choice. Taking its first entry would quietly give the
        // QSO a county nobody picked.
        EXPECT_EQ(county->currentIndex(), -1) << "none chosen";
    }
}

TEST_F(LogScreen, TheFieldsTakeTheUsersColoursOnEnteringAndLeaving)
{
    add({});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    LogQsoEditFrame* frame = editFirstRow(screen);
    // Set after the frame has been opened, so the fields must read the setting when they are left
    // and not keep a colour from when they were loaded.
    session().userSettings().setInputBoxBackColor(0x00E0F0C0);
    for (QWidget* field : std::initializer_list<QWidget*>{frame->txtCall(), frame->txtFrequency(), frame->cmbHisCounty()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        sendFocus(field, QEvent::FocusIn);
        // The colour on entry is a fixed constant, while the one on leaving is the user's. Both
        // sides go through the same conversion, so the order of the colour bytes does not matter
        // to the comparison.
        EXPECT_EQ(field->palette().color(QPalette::Base), ColorApplier::ToQColor(clsSettings::FocusColor));
        sendFocus(field, QEvent::FocusOut);
        EXPECT_EQ(field->palette().color(QPalette::Base), ColorApplier::ToQColor(0x00E0F0C0));
    }
}

TEST_F(LogScreen, TheDeleteKeyDeletesOnlyWhileDeleteIsOffered)
{
    const qint64 id = add({});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this QSO(s)"), Prompt::No);
    // The key goes to the screen itself, not to the grid. The first question is answered with No,
    // so the QSO is still there for the edit that follows.
    QTest::keyClick(screen, Qt::Key_Delete);
    t.prompt().verify();
    screen->cmdButtons_Click(41);
    QTest::keyClick(screen, Qt::Key_Delete); // the edit frame is open: no question
    t.prompt().verify();
    // Leaving the edit frame offers the delete again with the row still selected, as no new click
    // is made before the next key.
    screen->cmdButtons_Click(45);
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this QSO(s)"), Prompt::Yes);
    QTest::keyClick(screen, Qt::Key_Delete);
    t.prompt().verify();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [QSO ID] = ?"), {id}).toInt(), 0);
}

// W2DEF is a listed big rig: set to inactive, his box leaves the tab order and entering it tells
// how to set it active.
TEST_F(LogScreen, AnInactiveBigRigsBoxIsOutOfTheTabOrder)
{
    const qint64 id = add({});
    db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {id});
    // The screen is opened again in each pass, after the flag has been written to the common
    // database, so the frame reads the state that the pass is about.
    for (const bool inactive : {false, true}) {
        SCOPED_TRACE(inactive ? "inactive" : "active");
        session().commonDb().exec(QStringLiteral("UPDATE [Big Rigs] SET [Inactive] = ? WHERE [Call ID] = ?"), {inactive ? 1 : 0, Ids::BobCallId});
        frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
        LogQsoEditFrame* frame = editFirstRow(screen);
        QCheckBox* box = frame->ckbBigRig();
        // Tests the tab bit alone. An inactive box may still accept the focus in other ways, and
        // that is when its message is told.
        EXPECT_EQ(bool(box->focusPolicy() & Qt::TabFocus), !inactive);
        if (inactive)
            t.prompt().expectTell(QStringLiteral("Big Rig Call: W2DEF\nHas been set to Inactive.\nGo to screen\n"
                                                 "View/Edit - County Hunters - Misc (Big Rig) to set Active."));
        sendFocus(box, QEvent::FocusIn);
        // In the active pass nothing was expected, so this pass covers entering the box without
        // that message.
        t.prompt().verify();
        screen->cmdButtons_Click(45);
    }
}

// Joins the log screen with the driver of the fixed-station screen, so that both work on one
// session in the same test.
class LogScreenWithFixedScreen : public LogScreen, protected FixedScreenDriver
{
};

// The fixed-station screen's recent rows follow a change and a delete made on the log screen.
TEST_F(LogScreenWithFixedScreen, TheRecentRowsFollowChangesAndDeletes)
{
    session().setUserCall(QStringLiteral("K1ABC"));
    const qint64 a = add({});
    const qint64 b = add({.time = QStringLiteral("1300")});
    // Both QSOs are in the log before the fixed-station screen loads, which is why its recent rows
    // start at 2.
    LoadForScreen(session());
    openScreen(session());
    RecentQsoGrid& recent = w->recentQsos();
    ASSERT_EQ(recent.rowCount(), 2);

    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    const auto rowOf = [&](qint64 id) {
        for (int r = 1; r <= screen->gridModel().qsoCount(); ++r)
            if (screen->gridModel().rows().qso(r)->QSOID() == id)
                return r;
        return 0;
    };
    screen->msgQSOGrid_Click(rowOf(a));
    screen->cmdButtons_Click(41);
    screen->editFrame()->txtHisRST()->setText(QStringLiteral("57"));
    screen->cmdButtons_Click(43);
    // Looks a recent row up by the QSO id in its text, trimmed because the cell may be padded. An
    // empty list means that the QSO is not there, so callers check for that before reading a
    // column.
    const auto rowOfId = [&](qint64 id) {
        for (const QStringList& row : recent.rowsByQsoId())
            if (row[RecentQsoGrid::QsoId].trimmed() == QString::number(id))
                return row;
        return QStringList();
    };
    // Guards the next line, which would index into an empty list if the row had gone.
    ASSERT_FALSE(rowOfId(a).isEmpty());
    EXPECT_EQ(rowOfId(a)[RecentQsoGrid::HisRst], QStringLiteral("57"));

    // The row number is looked up again rather than kept, as the change just made has refreshed
    // the grid.
    screen->msgQSOGrid_Click(rowOf(b));
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this QSO(s)"), Prompt::Yes);
    screen->cmdButtons_Click(42);
    t.prompt().verify();
    EXPECT_EQ(recent.rowCount(), 1);
    EXPECT_TRUE(rowOfId(b).isEmpty());
    // The delete must take out its own QSO and no other, so the changed one has to be present
    // still.
    EXPECT_FALSE(rowOfId(a).isEmpty());
}

TEST_F(LogScreen, TheEditFrameShowsWhole)
{
    add({});
    frmViewEditPrintLog* screen = open(LogRoles::ViewEdit);
    screen->cmdButtons_Click(10);
    screen->msgQSOGrid_Click(1);
    screen->cmdButtons_Click(41);
    screen->show();
    screen->resize(frmMain::DefaultSize);
    // The frame is laid out at the new size before the picture is taken and the rectangles are
    // measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->grab().save(ScreenshotPath(QStringLiteral("frmViewEditPrintLog-edit"))));
    ExpectFitsAtBothSizes(screen, QStringLiteral("frmViewEditPrintLog-edit"));
    // Every visible widget inside the edit frame is checked here, entry fields included. They are
    // measured against the whole screen, so a frame that itself runs over the edge is noticed too.
    for (QWidget* w : screen->editFrame()->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        EXPECT_TRUE(screen->rect().contains(QRect(w->mapTo(screen, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
    }
}

} // namespace

} // namespace log_screen_test
