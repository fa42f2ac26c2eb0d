// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ToolTipTexts.h"
#include "widgets/LoadToolTips.h"
#include "widgets/clsTooltips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tool_tips_test {

namespace {

// Checks tooltip texts in three steps: the bare lookup from a control name to its text, the pass
// that puts those texts on the children of a screen, and the object that lays a titled tip over
// one control and later gives the old tip back. The screen tests build their children with a small
// helper, because the object name is the lookup key and must be set before LoadToolTips runs. A
// tip given to the helper shows afterwards whether the pass replaced it or left it alone.
template <typename T>
T* make(QWidget* parent, const char* name, const QString& ownTip = {})
{
    // The parent owns the widget and deletes it when the screen goes out of scope, so no test
    // deletes one itself.
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setToolTip(ownTip);
    return w;
}

TEST(ToolTipTexts, TextsByControlName)
{
    // Texts are compared whole, character for character, so a change of wording in the lookup
    // needs the same change here.
    const struct {
        const char* name;
        // Part of the key along with the name: txtDate has a text when this is true and none when
        // it is false.
        bool textBox;
        const char* text;
    } cases[] = {
        {"txtCalls", true, "Type Call(s) of Contact - 'AMBREVO or AMBREVO/DELVORAN'"},
        {"TXTCALL", true, "Type Call of Contact - 'AMBREVO'"}, // names without regard to case
        {"cmbHisState", false, "Type or Select His State Name - If unknown, select 'XX'"},
        {"cmbOperationMine", false, "Type or Select Your Operation: F = Fixed, M = Mobile, P = Portable"},
        {"cmbHisOperation", false, "Type or Select His Operation: F = Fixed, M = Mobile, P = Portable"},
        {"txtStopTime", true, "Type Stop Time of Mobile Run or Use Default of 10 Minutes - 'hh:mm'"},
        {"txtAddress", true, "Type or Parse Address'"},
        {"ckbTeamMateSpot", false, "Check if you want to include your teamamte for this spot"},
        {"txtDate", true, "Type Date of Contact - 'mm/dd/yy'"},
        {"txtStartDate", true, "Type Start Date of Mobile Run - 'mm/dd/yy'"},
        {"txtTime_2", true, "Type Time of Contact - 'hh:mm'"}, // an array element goes by its array name
        {"mvMonthView", false,
         "Click on the Date to Select the Date of the Month, Click on the '<' or the '>' to Select the 'Previous' or "
         "Next Month, Click on the Month to Select Another Month, Click on 'Yesr; and then the 'Up' or 'Down' Arrow for "
         "the 'Previous' or 'Next' Year "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolTipTexts::ForControl(QLatin1String(c.name), c.textBox), QString::fromLatin1(c.text)) << c.name;

    // Controls that keep their own tip.
    EXPECT_FALSE(ToolTipTexts::ForControl(QStringLiteral("txtDate"), false)); // a date picker, not a text box
    // The result tests as false when there is no text for the name, which is how a caller knows to
    // leave the control's tip alone.
    EXPECT_FALSE(ToolTipTexts::ForControl(QStringLiteral("txtSomethingElse"), true));
    EXPECT_FALSE(ToolTipTexts::ForControl(QStringLiteral("cmdButtons_3"), false, QStringLiteral("Save")));
    EXPECT_FALSE(ToolTipTexts::ForControl(QStringLiteral("cmdButtons"), false, QStringLiteral("Save")));
    // The third argument is the button's caption, and it comes back inside the quotes of the tip.
    EXPECT_EQ(ToolTipTexts::ForControl(QStringLiteral("cmdButtons_2"), false, QStringLiteral("Log Entry - Mobile")),
              QStringLiteral("Press to return to the 'Log Entry - Mobile' screen"));
}

// The date tips name the date format in use, so a day-first user is told to type the day first.
TEST(ToolTipTexts, DateTipsNameTheDateFormatInUse)
{
    const struct {
        const char* name;
        bool textBox;
        const char* monthFirst;
    } cases[] = {
        {"txtDate", true, "Type Date of Contact - 'mm/dd/yy'"},
        {"txtStartDate", true, "Type Start Date of Mobile Run - 'mm/dd/yy'"},
        {"txtStopDate", true, "Type Stop Date of Mobile Run - 'mm/dd/yy'"},
        {"txtFromDateView", true, "Type 'From' Date of Desired Lookup - 'mm/dd/yy'"},
        {"txtToDateView", true, "Type 'To' Date of Desired Lookup - 'mm/dd/yy'"},
        {"txtDateView", true, "Type 'Date' of Desired Lookup - 'mm/dd/yy'"},
    };
    for (const auto& c : cases) {
        const QString monthFirst = QString::fromLatin1(c.monthFirst);
        EXPECT_EQ(ToolTipTexts::ForControl(QLatin1String(c.name), c.textBox, {}, QStringLiteral("MM/DD/YY")), monthFirst) << c.name;
        // A copy, because replace() changes the string in place and the month-first text is the
        // one being converted.
        QString dayFirst = monthFirst;
        // The quotes are part of the match, so just the quoted format changes: "Type Date of
        // Contact - 'mm/dd/yy'" becomes "Type Date of Contact - 'dd/mm/yy'". The format is passed
        // in capitals but appears in the tip in small letters.
        dayFirst.replace(QStringLiteral("'mm/dd/yy'"), QStringLiteral("'dd/mm/yy'"));
        EXPECT_EQ(ToolTipTexts::ForControl(QLatin1String(c.name), c.textBox, {}, QStringLiteral("DD/MM/YY")), dayFirst) << c.name;
    }
    // Tips without a date are the same in either format.
    EXPECT_EQ(ToolTipTexts::ForControl(QStringLiteral("txtTime"), true, {}, QStringLiteral("DD/MM/YY")),
              QStringLiteral("Type Time of Contact - 'hh:mm'"));

    // The same format must also get through the pass over a screen, not just the direct lookup. Qt
    // needs a QApplication before any widget is built.
    QWidget screen;
    auto* start = make<QLineEdit>(&screen, "txtStartDate");
    LoadToolTips(&screen, QStringLiteral("DD/MM/YY"));
    EXPECT_EQ(start->toolTip(), QStringLiteral("Type Start Date of Mobile Run - 'dd/mm/yy'"));
}

TEST(ToolTips, EntryScreenControlsTakeTheirTipsByName)
{
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmLogEntryMobile"));
    auto* calls = make<QLineEdit>(&screen, "txtCalls");
    auto* state = make<QComboBox>(&screen, "cmbHisState");
    // Shares its name with a text box that has a text, but is a date picker, so its own tip has to
    // survive.
    auto* date = make<QDateEdit>(&screen, "txtDate", QStringLiteral("Pick a date"));
    auto* start = make<QLineEdit>(&screen, "txtStartDate");
    auto* bigRig = make<QCheckBox>(&screen, "ckbBigRig");
    auto* back = make<QPushButton>(&screen, "cmdButtons_0");
    // The ampersand marks the shortcut letter and must not reach the tip, which reads 'Main Menu'.
    // The caption is set before the pass because the tip is made from it.
    back->setText(QStringLiteral("&Main Menu"));
    auto* post = make<QPushButton>(&screen, "cmdButtons_3", QStringLiteral("Post the QSO"));
    post->setText(QStringLiteral("Post"));
    // A text box whose name has no text, so the pass must not blank the tip it already has.
    auto* other = make<QLineEdit>(&screen, "txtNotes", QStringLiteral("Own tip"));

    LoadToolTips(&screen, QStringLiteral("MM/DD/YY"));

    EXPECT_EQ(calls->toolTip(), QStringLiteral("Type Call(s) of Contact - 'AMBREVO or AMBREVO/DELVORAN'"));
    EXPECT_EQ(state->toolTip(), QStringLiteral("Type or Select His State Name - If unknown, select 'XX'"));
    EXPECT_EQ(date->toolTip(), QStringLiteral("Pick a date"));
    EXPECT_EQ(start->toolTip(), QStringLiteral("Type Start Date of Mobile Run - 'mm/dd/yy'"));
    EXPECT_EQ(bigRig->toolTip(), QStringLiteral("Check if Contact is Operating as a 'Big Rig'"));
    EXPECT_EQ(back->toolTip(), QStringLiteral("Press to return to the 'Main Menu' screen"));
    EXPECT_EQ(post->toolTip(), QStringLiteral("Post the QSO"));
    EXPECT_EQ(other->toolTip(), QStringLiteral("Own tip"));
}

TEST(ToolTips, DirectoryAndSpotsScreenControls)
{
    QWidget screen;
    auto* first = make<QLineEdit>(&screen, "txtFirstName");
    // Close to cmbHisState but with a different text, so the two names must not be treated as one.
    auto* state = make<QComboBox>(&screen, "cmbState");
    auto* number = make<QLineEdit>(&screen, "txtZELORNumber");
    auto* spots = make<QTableWidget>(&screen, "msgSpotGrid");

    LoadToolTips(&screen, QStringLiteral("MM/DD/YY"));

    EXPECT_EQ(first->toolTip(), QStringLiteral("Type or Parse First Name"));
    EXPECT_EQ(state->toolTip(), QStringLiteral("Select or Parse State"));
    EXPECT_EQ(number->toolTip(), QStringLiteral("ZELOR Number"));
    EXPECT_EQ(spots->toolTip(), QStringLiteral("Click on a Row to Parse and display QSO and county and/or County Line Needs"));
}

TEST(ToolTips, TitledTipAttachesToItsControlAndComesOffAgain)
{
    // Declared before the tip object and so destroyed after it, which keeps the control alive for
    // as long as the tip may refer to it.
    QLineEdit control;
    control.setToolTip(QStringLiteral("Own tip"));

    clsTooltips tip;
    tip.setTipText(QStringLiteral("Pick the book"));
    EXPECT_FALSE(tip.hasTip()); // no control yet: only stored
    EXPECT_EQ(tip.TipText(), QStringLiteral("Pick the book"));

    // Replaces the text stored above. With a title the tip becomes rich text, so the line break
    // has to turn into <br> and the angle brackets have to be escaped to show as typed.
    tip.CreateBalloon(&control, QStringLiteral("Line one\nLine <two>"), QStringLiteral("Books"), clsTooltips::WarningIcon);
    EXPECT_TRUE(tip.hasTip());
    EXPECT_TRUE(control.toolTip().contains(QStringLiteral("<b>Books</b>")));
    EXPECT_TRUE(control.toolTip().contains(QStringLiteral("Line one<br>Line &lt;two&gt;")));

    // Without a title the control gets the text exactly as given, with its newline and brackets
    // unescaped.
    tip.setTitle(QString());
    EXPECT_EQ(control.toolTip(), QStringLiteral("Line one\nLine <two>"));
    // Switching off brings back the tip the control had before CreateBalloon, so that tip must be
    // remembered while the other one shows.
    tip.setActive(false);
    EXPECT_EQ(control.toolTip(), QStringLiteral("Own tip"));
    // Switched on again first, since otherwise the control would already carry its own tip and
    // Remove() would have nothing to undo.
    tip.setActive(true);
    tip.Remove();
    EXPECT_FALSE(tip.hasTip());
    EXPECT_EQ(control.toolTip(), QStringLiteral("Own tip"));

    // Reuses the object after a removal. With no title the icon asked for is dropped, and neither
    // the warning icon nor the balloon style of the earlier tip may linger.
    tip.CreateTip(&control, QStringLiteral("Plain"), {}, clsTooltips::InformationIcon);
    EXPECT_EQ(tip.Icon(), clsTooltips::NoIcon);
    EXPECT_EQ(tip.Style(), clsTooltips::Plain);
}

} // namespace

} // namespace tool_tips_test
