// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsSettings.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/clsMonthView.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace screen_switching_test {

namespace {
// Checks how screens are opened, marked and operated in the main window. A fixture supplies a
// session, a main window and an MDI area, and Screen builds a form with the frame names that
// ShowScreen looks after. Most tests open or build a form, act through the real widgets with keys
// or calls, and read back window state, layout, text or palette. Expected notices are registered
// with the test prompt before the call that shows them, and verified afterwards.
template <typename T>
T* make(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Whether a widget sits anywhere in a layout tree.
bool inLayout(QLayout* layout, QWidget* w)
{
    // An item holding a widget has no inner layout, so the recursion below arrives here with null
    // and ends.
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || inLayout(item->layout(), w))
            return true;
    }
    return false;
}

// A screen with the shared frame names: header with the call label, display with a centred
// option frame, a time box placed by hand, and the return buttons.
struct Screen {
    explicit Screen(const char* formName)
    {
        // Nothing here deletes the form. A screen opened in the MDI area is owned by its
        // sub-window; a test whose screen becomes a window of its own must hold the form itself.
        form = new QWidget;
        form->setObjectName(QLatin1String(formName));
        header = make<QGroupBox>(form, "fraHeader");
        call = make<QLabel>(header, "lblCall");
        display = make<QGroupBox>(form, "fraDisplay");
        options = make<QGroupBox>(display, "fraOptions");
        options->setProperty("Tag", QStringLiteral("H"));
        // Fixed sizes keep the layout from stretching the option and return frames, so their
        // places can be told from their geometry.
        options->setFixedSize(200, 80);
        time = make<QLineEdit>(display, "txtTime");
        time->setGeometry(7, 9, 60, 20);
        ret = make<QGroupBox>(display, "fraReturn");
        ret->setFixedSize(120, 40);
        // Both frames start hidden, so it is ShowScreen that makes them visible in the tests.
        header->hide();
        display->hide();
    }
    QWidget* form;
    QGroupBox* header;
    QLabel* call;
    QGroupBox* display;
    QGroupBox* options;
    QLineEdit* time;
    QGroupBox* ret;
};

class ScreenSwitchingTest : public ::testing::Test
{
protected:
    ScreenSwitchingTest()
    {
        // The call must be set before a screen is shown, since ShowScreen copies it into the
        // screen's call label.
        session().setCurrentCall(QStringLiteral("K1ABC"));
        session().setAppTitle(QStringLiteral("Vurida - K1ABC"));
        main.resize(1000, 700);
        main.setCentralWidget(area);
        main.show();
    }
    Session& session() { return m_ts.session(); }

    // Declared first, so it is destroyed last: the main window, with the area and any screens in
    // it, goes while the session still exists.
    TestSession m_ts;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
};
} // namespace

TEST_F(ScreenSwitchingTest, ChildScreenIsLaidOutOnceAndShownMaximisedWithTheCall)
{
    Screen s("frmPrintBook");
    EXPECT_EQ(ShowScreen(session(), area, s.form), s.form);
    // Lets the pending show and resize events run, since the checks below depend on the final
    // window state and sizes.
    QApplication::processEvents();

    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().first();
    EXPECT_TRUE(sub->isMaximized());
    // The form carries this mark once it has been laid out; the second showing below leaves the
    // layout alone.
    EXPECT_EQ(s.form->property("Tag").toString(), QStringLiteral("Centered"));
    // Activation and events may be held back while the screen opens, but both must be free again
    // when it is done.
    EXPECT_FALSE(IsActivationSuppressed(s.form));
    EXPECT_FALSE(session().eventsSuppressed());
    EXPECT_TRUE(s.header->isVisible());
    EXPECT_TRUE(s.display->isVisible());
    EXPECT_EQ(s.call->text(), QStringLiteral("K1ABC"));

    // The option frame sits centred in the full-width display; the time box stays where it was.
    s.display->layout()->activate();
    EXPECT_NEAR(s.options->geometry().center().x(), s.display->width() / 2, 1);
    EXPECT_EQ(s.time->geometry(), QRect(7, 9, 60, 20));
    EXPECT_FALSE(inLayout(s.display->layout(), s.time));
    // The return frame at the bottom right of the display.
    EXPECT_GT(s.ret->geometry().left(), s.display->width() / 2);
    EXPECT_GT(s.ret->geometry().top(), s.options->geometry().bottom());

    // Shown again: no second layout (a frame added since is not placed) and no second window.
    QLayout* layoutBefore = s.display->layout();
    auto* later = make<QGroupBox>(s.display, "fraMiddle");
    // A new call shows that the label is filled at each showing, even though the layout is done
    // only once.
    session().setCurrentCall(QStringLiteral("W2XYZ"));
    ShowScreen(session(), area, s.form);
    EXPECT_EQ(s.display->layout(), layoutBefore);
    EXPECT_FALSE(inLayout(s.display->layout(), later));
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(s.call->text(), QStringLiteral("W2XYZ"));
}

TEST_F(ScreenSwitchingTest, TopLevelScreenOpensAsAWindowOfItsOwn)
{
    Screen s("frmViewEditSettings");
    // The area does not take this form, so the test has to delete it.
    std::unique_ptr<QWidget> owner(s.form);
    ShowScreen(session(), area, s.form);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_TRUE(s.form->isWindow());
    EXPECT_TRUE(s.form->windowState() & Qt::WindowMaximized);
}

// Counts the times a window is raised (brought to the top of the windows on the desktop).
class RaiseCounter : public QObject
{
public:
    int raised = 0;
    // Returns false so the event still reaches the window; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++raised;
        return false;
    }
};

// "Main Menu" on a screen that is a window of its own opens the menu in the main window; the
// main window comes to the top and takes the focus, also from minimised.
TEST_F(ScreenSwitchingTest, ChildScreenBringsTheMainWindowInFrontOfAWindowOfItsOwn)
{
    RaiseCounter counter;
    // Qt drops the filter by itself when the counter is destroyed at the end of the test, before
    // the main window in the fixture.
    main.installEventFilter(&counter);
    for (const bool minimised : {false, true}) {
        Screen own("frmLogEntryFixed");
        std::unique_ptr<QWidget> owner(own.form);
        ShowScreen(session(), area, own.form);
        // The separate window must really have the focus first, or finding the main window active
        // later would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(own.form));
        if (minimised)
            main.showMinimized();
        QApplication::processEvents();
        // Raises from opening or minimising have been delivered by now; the reset leaves only
        // those caused by showing the menu.
        counter.raised = 0;

        Screen menu("frmMainMenu");
        ShowScreen(session(), area, menu.form);
        EXPECT_GT(counter.raised, 0) << "minimised " << minimised;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main)) << "minimised " << minimised;
        EXPECT_FALSE(main.isMinimized());
        EXPECT_EQ(area->activeSubWindow()->widget(), menu.form);
        // Deleting the sub-window takes the menu form with it, so the second round starts with an
        // empty area.
        delete area->activeSubWindow();
    }
}

TEST_F(ScreenSwitchingTest, FixedStationScreenKeepsItsDisplayFrameHidden)
{
    Screen s("frmLogEntryFixed");
    std::unique_ptr<QWidget> owner(s.form);
    ShowScreen(session(), area, s.form);
    EXPECT_TRUE(s.header->isVisible());
    // For this form name only the header comes up; the display frame, hidden by the fixture, is
    // left as it was.
    EXPECT_FALSE(s.display->isVisible());
}

TEST_F(ScreenSwitchingTest, UnderConstructionScreenWarnsFirst)
{
    Screen s("frmLogMenu");
    m_ts.prompt().expectTell(QStringLiteral("This Screen is under construction and not subject to evaluation\n"
                                            "You may view and use it at your own risk"));
    // The last argument asks for the warning; it is left out where the other tests open a screen.
    ShowScreen(session(), area, s.form, true);
    m_ts.prompt().verify();
}

TEST_F(ScreenSwitchingTest, DefaultButtonAndCommandButtons)
{
    QWidget form;
    auto* ok = make<QPushButton>(&form, "cmdButtons_30");
    ok->setText(QStringLiteral("OK"));
    auto* cancel = make<QPushButton>(&form, "cmdButtons_31");
    cancel->setText(QStringLiteral("&Cancel"));
    auto* other = make<QLineEdit>(&form, "txtCalls");
    clsSettings& settings = session().userSettings();
    // Only the middle byte is set, which is green whether red is stored in the lowest or the
    // highest byte.
    settings.setDefaultButtonBackColor(0xFF00);

    // The button is found by its caption, not its object name, ignoring case and the ampersand:
    // "cancel" finds "&Cancel".
    MarkDefaultButton(&form, QStringLiteral("cancel"), settings);
    EXPECT_TRUE(cancel->isDefault());
    EXPECT_FALSE(ok->isDefault());
    EXPECT_EQ(cancel->palette().color(QPalette::Button), QColor(0, 255, 0));

    // No button has this caption, so none becomes default, and the earlier one loses both its mark
    // and its colour.
    MarkDefaultButton(&form, QStringLiteral("Nothing"), settings);
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_FALSE(ok->isDefault());
    EXPECT_EQ(cancel->palette().color(QPalette::Button), QApplication::palette(cancel).color(QPalette::Button));

    EnableCommandButtons(&form, false);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(other->isEnabled());
}

// Enter on a plain screen (not a dialog) presses the button marked default from whichever
// control has the focus, or the focused button itself; a control that takes Enter keeps it.
TEST_F(ScreenSwitchingTest, EnterPressesTheMarkedDefaultButton)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmTest"));
    auto* column = new QVBoxLayout(&form);
    auto* frame = make<QGroupBox>(&form, "fraQSOEntry");
    auto* inFrame = new QVBoxLayout(frame);
    auto* calls = make<QLineEdit>(frame, "txtCalls");
    auto* state = make<QComboBox>(frame, "cmbHisState");
    // One combo box can be typed in and the other cannot; Enter has to work from both.
    state->setEditable(true);
    auto* list = make<QComboBox>(frame, "cmbMode");
    list->addItems({QStringLiteral("SSB"), QStringLiteral("CW")});
    auto* qrp = make<QCheckBox>(frame, "ckbQRP");
    auto* grid = make<QTableWidget>(frame, "msgQSOGrid");
    auto* note = make<QPlainTextEdit>(frame, "txtNote");
    for (QWidget* w : std::initializer_list<QWidget*>{calls, state, list, qrp, grid, note})
        inFrame->addWidget(w);
    column->addWidget(frame);
    int toGrid = 0;
    int clear = 0;
    auto* toGridButton = make<QPushButton>(&form, "cmdButtons_11");
    toGridButton->setText(QStringLiteral("To Grid"));
    auto* clearButton = make<QPushButton>(&form, "cmdButtons_13");
    clearButton->setText(QStringLiteral("Clear Grid"));
    column->addWidget(toGridButton);
    column->addWidget(clearButton);
    QObject::connect(toGridButton, &QPushButton::clicked, [&toGrid] { ++toGrid; });
    QObject::connect(clearButton, &QPushButton::clicked, [&clear] { ++clear; });
    form.show();
    form.activateWindow();
    // Key presses depend on the focus, which a widget gets only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const auto enterIn = [](QWidget* w, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::Key key = Qt::Key_Return) {
        w->setFocus();
        // Lets the change of focus settle before the key is sent, and the second call below lets a
        // resulting click be handled before the count is read.
        QApplication::processEvents();
        QTest::keyClick(w, key, modifiers);
        QApplication::processEvents();
    };
    // Before any button is marked, Enter presses nothing.
    enterIn(calls);
    EXPECT_EQ(toGrid, 0);

    MarkDefaultButton(&form, QStringLiteral("To Grid"), session().userSettings());
    // The keypad's Enter arrives as a key of its own with a keypad modifier, and must still count
    // as plain Enter, whereas Ctrl must not.
    const struct {
        QWidget* field;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int presses;
    } cases[] = {
        {calls, Qt::NoModifier, Qt::Key_Return, 1}, {calls, Qt::KeypadModifier, Qt::Key_Enter, 1},
        {state, Qt::NoModifier, Qt::Key_Return, 1}, {list, Qt::NoModifier, Qt::Key_Return, 1},
        {qrp, Qt::NoModifier, Qt::Key_Return, 1},   {grid, Qt::NoModifier, Qt::Key_Return, 1},
        // A multi-line text takes Enter as a new line; Ctrl+Enter is the screen's own key.
        {note, Qt::NoModifier, Qt::Key_Return, 0},  {calls, Qt::ControlModifier, Qt::Key_Return, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from zero, so a count of 1 also rules out a button pressed twice.
        toGrid = 0;
        enterIn(c.field, c.modifiers, c.key);
        EXPECT_EQ(toGrid, c.presses) << c.field->objectName().toStdString() << " " << int(c.modifiers);
    }
    // The note received Enter once, so exactly one line break shows that the key reached the text.
    EXPECT_EQ(note->toPlainText(), QStringLiteral("\n"));

    // A button with the focus is pressed itself.
    toGrid = 0;
    // This button is not the marked one; having the focus is enough, and the marked button must
    // then stay unpressed.
    enterIn(clearButton);
    EXPECT_EQ(clear, 1);
    EXPECT_EQ(toGrid, 0);
    // A default button hidden or disabled is not pressed.
    for (const bool hide : {true, false}) {
        // The two obstacles are tried one at a time: first hidden but enabled, then visible but
        // disabled.
        toGridButton->setVisible(!hide);
        toGridButton->setEnabled(hide);
        enterIn(calls);
        EXPECT_EQ(toGrid, 0) << (hide ? "hidden" : "disabled");
    }
}

TEST_F(ScreenSwitchingTest, NotAvailableNotices)
{
    m_ts.prompt().expectTell(QStringLiteral("This feature is not available yet!\n"));
    ShowNotAvailableMessage(session());
    m_ts.prompt().expectTell(QStringLiteral("The Replacement feature is not available yet!\nHowever, you may delete this entry!"));
    // The second argument selects the text about replacing an entry; without it the general notice
    // appears.
    ShowNotAvailableMessage(session(), true);
    m_ts.prompt().verify();
    // Checked first, because the line below reads the second notice by its index.
    ASSERT_EQ(m_ts.prompt().shown().size(), 2);
    EXPECT_EQ(m_ts.prompt().shown().at(1).icon, Prompt::Icon::Information);
}

TEST_F(ScreenSwitchingTest, MenusAreShownByCaption)
{
    QMenuBar bar;
    QStringList captions = {"&File", "Log", "Tools", "&View", "Options", "Print", "&Help", "&Window", "Version"};
    QHash<QString, QMenu*> menus;
    for (const QString& c : captions) {
        menus[c] = bar.addMenu(c);
        // All menus start hidden, so any that are visible later were shown by the functions under
        // test.
        menus[c]->menuAction()->setVisible(false);
    }
    // An entry inside a menu is hidden as well: ShowAllMenus has to reach into the menu, not just
    // show its title.
    QAction* backup = menus["Tools"]->addAction(QStringLiteral("Backup Databases"));
    backup->setVisible(false);

    ShowMainMenus(&bar, true);
    EXPECT_TRUE(menus["&File"]->menuAction()->isVisible());
    EXPECT_TRUE(menus["&Window"]->menuAction()->isVisible());
    EXPECT_FALSE(menus["Log"]->menuAction()->isVisible());

    ShowAllMenus(&bar);
    // Version is the one caption in the list that stays hidden.
    for (const QString& c : captions)
        EXPECT_EQ(menus[c]->menuAction()->isVisible(), c != QLatin1String("Version")) << c.toStdString();
    EXPECT_TRUE(backup->isVisible());

    // Options was visible after ShowAllMenus, so this call must also hide menus, not only show
    // some.
    ShowMainMenus(&bar, false);
    EXPECT_FALSE(menus["Options"]->menuAction()->isVisible());
    EXPECT_TRUE(menus["Print"]->menuAction()->isVisible());
}

TEST_F(ScreenSwitchingTest, ComboTypeAheadOnTheWidget)
{
    QWidget form;
    auto* cmb = make<QComboBox>(&form, "cmbHisState");
    cmb->setEditable(true);
    cmb->addItems({QStringLiteral("MAINE"), QStringLiteral("NEBRASKA"), QStringLiteral("NEVADA"), QStringLiteral("OHIO")});
    // Nothing is chosen at first, so the first key starts a new text.
    cmb->setCurrentIndex(-1);
    ComboAutoComplete typeAhead(session());
    typeAhead.attach(cmb);

    QTest::keyClick(cmb, Qt::Key_N);
    // "NE" fits both NEBRASKA and NEVADA, and the first in the list is taken. The part not yet
    // typed, "BRASKA", stays selected so that the next key replaces it.
    QTest::keyClick(cmb, Qt::Key_E);
    EXPECT_EQ(cmb->currentText(), QStringLiteral("NEBRASKA"));
    EXPECT_EQ(cmb->lineEdit()->selectedText(), QStringLiteral("BRASKA"));

    // No item starts with "nex", so the key is refused and the combo box keeps its text. The
    // notice quotes the refused text in small letters.
    m_ts.prompt().expectTell(QStringLiteral("'nex' is an invalid entry!"));
    QTest::keyClick(cmb, Qt::Key_X);
    m_ts.prompt().verify();
    EXPECT_EQ(cmb->currentText(), QStringLiteral("NEBRASKA"));
    EXPECT_EQ(m_ts.prompt().shown().last().icon, Prompt::Icon::Exclamation);

    QTest::keyClick(cmb, Qt::Key_Comma);
    EXPECT_EQ(cmb->currentText(), QStringLiteral("NEBRASKA"));
    // The refused X and the comma left the typed part at "NE", so V makes "NEV" and moves on to
    // NEVADA.
    QTest::keyClick(cmb, Qt::Key_V);
    EXPECT_EQ(cmb->currentText(), QStringLiteral("NEVADA"));
    EXPECT_EQ(cmb->lineEdit()->selectedText(), QStringLiteral("ADA"));
    EXPECT_FALSE(session().eventsSuppressed());

    // Without the notice a refused key is simply dropped.
    int key = 'q';
    ComboAutoComplete quiet(session());
    EXPECT_FALSE(quiet.HandleKey(cmb, key, false));
    EXPECT_EQ(key, 0);
}

TEST_F(ScreenSwitchingTest, MonthViewPutsThePickedDateInTheShortOrder)
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("frmViewEditPrintMRCs"));
    auto* mv = make<QCalendarWidget>(form, "mvMonthView");
    auto* txtDate = make<QLineEdit>(form, "txtDate");
    // The form has to be shown first, since a click does nothing while the calendar is hidden; the
    // area takes ownership of it here.
    ShowScreen(session(), area, form);
    mv->setSelectedDate(QDate(2019, 3, 5));

    clsMonthView monthView(session());
    monthView.setShortDateFormat(QStringLiteral("DD/MM/YY"));
    // Click is given only the form and the text box, so it finds the calendar in the form by
    // itself.
    monthView.Click(form, txtDate);
    // Only the order comes from the format: 5 March 2019 has no leading zeros and keeps its
    // four-digit year, although the format says "DD" and "YY".
    EXPECT_EQ(txtDate->text(), QStringLiteral("5/3/2019"));

    monthView.setShortDateFormat(QStringLiteral("MM/DD/YY"));
    monthView.Click(form, txtDate);
    EXPECT_EQ(txtDate->text(), QStringLiteral("3/5/2019"));

    // Hidden calendar: nothing happens.
    txtDate->clear();
    mv->hide();
    monthView.Click(form, txtDate);
    EXPECT_TRUE(txtDate->text().isEmpty());
}

} // namespace screen_switching_test
