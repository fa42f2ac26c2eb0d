// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "platform/SettingsStore.h"
#include "support/TestSession.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace color_test {

namespace {
// QColor takes red, green, blue, while the stored numbers hold blue in the high byte, so Teal here
// is 0x808000 in the settings and Yellow is 0xFFFF.
const QColor Aqua(0, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor Teal(0, 128, 128);
const QColor White(255, 255, 255);

// The colour a control paints its background with.
QColor backOf(const QWidget* w)
{
    // Line edits and scroll areas, which include table widgets, fill themselves from Base; labels,
    // group boxes and check boxes fall through to Window. A combo box would fall through as well,
    // so the test that checks one reads its Base role directly.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w))
        return w->palette().color(QPalette::Base);
    return w->palette().color(QPalette::Window);
}

// The parent must already have a layout, because the new widget is added through parent->layout()
// without a null check. The parent owns the widget, so callers keep plain pointers.
template <typename T>
T* add(QWidget* parent, const char* name, const char* tag = nullptr)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    if (tag)
        w->setProperty("Tag", QLatin1String(tag));
    parent->layout()->addWidget(w);
    return w;
}

void sendFocus(QWidget* w, QEvent::Type type)
{
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the result can be checked on the next line. No visible or active window is needed.
    QFocusEvent e(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

class ColorTest : public ::testing::Test
{
protected:
    // The applier is bound to the session's settings before the current call is set in the body,
    // so the colours have to follow the call that is current when they are applied.
    ColorTest() : applier(m_ts.session().userSettings())
    {
        m_ts.session().setCurrentCall(QStringLiteral("K1ABC"));
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmTest"));
        // A layout constructed with a widget as its parent installs itself there; add() depends on
        // that for both the form and the frame.
        new QVBoxLayout(form.get());
        frame = add<QGroupBox>(form.get(), "fraDisplay");
        new QVBoxLayout(frame);
        cmd = add<QPushButton>(frame, "cmdButtons_0");
        lbl = add<QLabel>(form.get(), "lblCall");
        txt = add<QLineEdit>(form.get(), "txtCalls");
        locked = add<QLineEdit>(form.get(), "txtCounty", "Locked");
        upper = add<QLineEdit>(form.get(), "TXTNotes");
        ckb = add<QCheckBox>(form.get(), "ckbBigRig", "locked");
        opt = add<QRadioButton>(form.get(), "optFixed", "Locked");
        cmb = add<QComboBox>(form.get(), "cmbState");
        grid = add<QTableWidget>(form.get(), "msgNeedsGrid");
    }

    // Members are built in this order and destroyed in reverse: the applier needs the session's
    // settings, and the form goes first, taking with it the widgets that the raw pointers below
    // refer to.
    TestSession m_ts;
    ColorApplier applier;
    std::unique_ptr<QWidget> form;
    QGroupBox* frame;
    QPushButton* cmd;
    QLabel* lbl;
    QLineEdit* txt;
    QLineEdit* locked;
    QLineEdit* upper;
    QCheckBox* ckb;
    QRadioButton* opt;
    QComboBox* cmb;
    QTableWidget* grid;
};
} // namespace

TEST(ColorKindTest, PrefixDecidesTheKindWithoutRegardToCase)
{
    using K = ColorApplier::Kind;
    const std::pair<const char*, K> cases[] = {
        {"lblCall", K::Screen},    {"fraHeader", K::Screen},   {"picLogo", K::Screen},     {"optFixed", K::Option},
        {"ckbBigRig", K::CheckBox}, {"txtCalls", K::TextInput}, {"TXTCalls", K::TextInput}, {"cmbState", K::TextInput},
        {"lstAward", K::List},     {"msgGrid", K::Grid},       {"filFiles", K::DataInput}, {"datLog", K::DataInput},
        {"DBGrid1", K::DataInput}, {"cmdButtons_0", K::Other}, {"tmrPoll", K::Other},      {"", K::Other},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(ColorApplier::KindOf(QLatin1String(name)), kind) << name;
}

TEST(ColorKindTest, ConvertsTheStoredColourOrder)
{
    // The lowest byte is red: 0x0000FF gives red 255, and 0x808000 gives red 0, green 128, blue
    // 128. In the other direction 1, 2, 3 becomes 0x030201.
    EXPECT_EQ(ColorApplier::ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorApplier::ToQColor(0x808000), Teal);
    EXPECT_EQ(ColorApplier::FromQColor(QColor(1, 2, 3)), 0x030201u);
}

TEST_F(ColorTest, WithoutAStoredSectionTheScreenShowsTheBuiltInScheme)
{
    // The untouched button colour comes from the running style, so it is read before applying
    // instead of being written down as a constant.
    const QColor buttonBefore = cmd->palette().color(QPalette::Button);
    applier.ApplyColor(form.get());
    EXPECT_EQ(backOf(form.get()), Teal);
    EXPECT_EQ(backOf(lbl), Teal);
    EXPECT_EQ(lbl->palette().color(QPalette::WindowText), Yellow);
    EXPECT_EQ(backOf(frame), Teal);
    EXPECT_EQ(backOf(txt), Yellow);
    EXPECT_EQ(backOf(upper), Yellow);
    EXPECT_EQ(txt->palette().color(QPalette::Text), QColor(0, 0, 0));
    // One widget is tagged "Locked" and the check box "locked"; both must turn Aqua, so the tag is
    // matched without regard to case.
    EXPECT_EQ(backOf(locked), Aqua);
    EXPECT_EQ(backOf(ckb), Aqua);
    EXPECT_EQ(backOf(opt), Yellow) << "option buttons never take the locked colour";
    EXPECT_EQ(backOf(grid), Yellow);
    EXPECT_EQ(cmb->palette().color(QPalette::Base), Yellow);
    EXPECT_EQ(cmd->palette().color(QPalette::Button), buttonBefore) << "command buttons are not coloured";
}

TEST_F(ColorTest, StoredColoursOfTheCurrentCallAreUsed)
{
    // The colour is stored as decimal text, here "255", under a section named after the current
    // call. Read back, 255 is pure red.
    m_ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Color - K1ABC"),
                             QStringLiteral("Input Box Back Color"), QString::number(0x0000FF));
    applier.ApplyColor(form.get());
    EXPECT_EQ(backOf(txt), QColor(255, 0, 0));
    EXPECT_EQ(m_ts.session().userSettings().InputBoxBackColor(), 0x0000FFu);
}

TEST_F(ColorTest, LockedTextBoxTurnsWhiteOnFocusAndBackOnLeaving)
{
    applier.ApplyColor(form.get());
    applier.WireFocusColors(form.get());
    locked->setText(QStringLiteral("Barnstable"));

    sendFocus(locked, QEvent::FocusIn);
    EXPECT_EQ(backOf(locked), White);
    EXPECT_EQ(locked->selectedText(), QStringLiteral("Barnstable"));

    sendFocus(locked, QEvent::FocusOut);
    EXPECT_EQ(backOf(locked), Aqua);
}

TEST_F(ColorTest, LockedCheckBoxTakesTheOptionColourAfterLosingFocus)
{
    applier.ApplyColor(form.get());
    EXPECT_EQ(backOf(ckb), Aqua);
    // The handlers are called directly, so WireFocusColors is not needed. Unlike the locked text
    // box, which returns to Aqua, the check box ends in Yellow.
    applier.ControlGotFocus(ckb);
    EXPECT_EQ(backOf(ckb), White);
    applier.ControlLostFocus(ckb);
    EXPECT_EQ(backOf(ckb), Yellow);
}

TEST_F(ColorTest, DisabledTextBoxKeepsItsColourButSelectsItsText)
{
    applier.ApplyColor(form.get());
    txt->setText(QStringLiteral("K1ABC"));
    txt->setEnabled(false);
    applier.ControlGotFocus(txt);
    EXPECT_EQ(backOf(txt), Yellow);
    EXPECT_EQ(txt->selectedText(), QStringLiteral("K1ABC"));
}

TEST_F(ColorTest, DefaultsLeaveGridsAloneAndResetEveryColourProperty)
{
    clsSettings& s = m_ts.session().userSettings();
    const QColor gridBefore = backOf(grid);
    // Both values differ from the built-in ones, so the checks below can only pass if the defaults
    // really overwrite the settings as well as the widgets.
    s.setInputBoxBackColor(0x00FF00);
    s.setScreenBackColor(0x000001);
    applier.ApplyColorDefaults(form.get());
    EXPECT_EQ(backOf(grid), gridBefore);
    EXPECT_EQ(backOf(txt), Yellow);
    EXPECT_EQ(backOf(form.get()), Teal);
    EXPECT_EQ(s.ScreenBackColor(), 0x808000u);
    EXPECT_EQ(s.InputBoxBackColor(), 0xFFFFu);
}

} // namespace color_test
