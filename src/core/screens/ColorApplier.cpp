// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/screens/ColorApplier.h"
#include "core/clsSettings.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {
// Paints a control's text and back colour on the roles its class draws with. Only those roles:
// a frame's or the form's palette passes on to the command buttons inside, which keep theirs.
void paint(QWidget* w, const QColor* text, const QColor& back)
{
    // Widgets that match none of the casts below, such as labels, frames and check boxes, take
    // their back colour from Window. A child widget doesn't fill its own background unless told
    // to, so fill stays true for them.
    QList<QPalette::ColorRole> backRoles{QPalette::Window};
    QList<QPalette::ColorRole> textRoles{QPalette::WindowText};
    bool fill = true;
    if (qobject_cast<QComboBox*>(w)) {
        // Depending on the style and on whether it is editable, a combo draws on Base or on
        // Button, so both get the colour.
        backRoles = {QPalette::Base, QPalette::Button, QPalette::Window};
        textRoles = {QPalette::Text, QPalette::ButtonText, QPalette::WindowText};
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractScrollArea*>(w)) {
        // These classes fill their own entry area from Base, so they need no automatic background
        // fill.
        backRoles = {QPalette::Base};
        textRoles = {QPalette::Text};
        fill = false;
    }
    // Starts from a copy of the present palette, so roles outside the two lists keep their
    // colours.
    QPalette p = w->palette();
    for (QPalette::ColorRole role : backRoles)
        p.setColor(role, back);
    // A null text means the text colour stays as it is; paintBack relies on this when focus
    // changes only the background.
    if (text) {
        for (QPalette::ColorRole role : textRoles)
            p.setColor(role, *text);
    }
    w->setPalette(p);
    if (fill)
        w->setAutoFillBackground(true);
}

void paintBack(QWidget* w, quint32 bgr)
{
    paint(w, nullptr, ColorApplier::ToQColor(bgr));
}

void paintBoth(QWidget* w, quint32 textBgr, quint32 backBgr)
{
    const QColor text = ColorApplier::ToQColor(textBgr);
    paint(w, &text, ColorApplier::ToQColor(backBgr));
}

void selectWholeText(QWidget* control)
{
    // Only an editable combo has a line edit, so a list-only combo is left alone. QTextEdit and
    // QPlainTextEdit are unrelated classes and need separate casts.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->selectAll();
}

// Both callers fill this by position, and all members have the same type. A changed order here
// would compile and swap colours without a warning unless the two brace lists change with it.
struct Scheme {
    quint32 screenText, screenBack, optionText, optionBack, inputText, inputBack, locked;
};

// Colours every control of the form by its kind. Grids and data controls keep their colours
// when withData is false (the built-in scheme leaves them alone).
void colourControls(QWidget* form, const Scheme& s, bool withData)
{
    using Kind = ColorApplier::Kind;
    // The search goes through all levels of children but leaves out the form itself, so the
    // callers paint the form separately.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const Kind kind = ColorApplier::KindOf(w->objectName());
        const bool locked = ColorApplier::IsLocked(w);
        switch (kind) {
        case Kind::Screen:
            paintBoth(w, s.screenText, s.screenBack);
            break;
        case Kind::Option:
            paintBoth(w, s.optionText, s.optionBack);
            break;
        case Kind::CheckBox:
            paintBoth(w, s.optionText, locked ? s.locked : s.optionBack);
            break;
        case Kind::Grid:
        case Kind::DataInput:
            // With withData true, grids and data controls fall through and are coloured like text
            // boxes, the locked colour included.
            if (!withData)
                break;
            [[fallthrough]];
        case Kind::TextInput:
        case Kind::List:
            paintBoth(w, s.inputText, locked ? s.locked : s.inputBack);
            break;
        case Kind::Other:
            break;
        }
    }
}
} // namespace

// Keeps a reference to the settings rather than a copy, so the settings object must outlive this
// one and later colour changes are seen at the next repaint.
ColorApplier::ColorApplier(clsSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
}

ColorApplier::Kind ColorApplier::KindOf(const QString& objectName)
{
    // A name shorter than three letters is taken whole and ends as Other. "cmbHisState" gives
    // "cmb" and so TextInput, which means that combos and text boxes share one kind.
    const QString prefix = objectName.left(3).toLower();
    if (prefix == QLatin1String("lbl") || prefix == QLatin1String("fra") || prefix == QLatin1String("pic"))
        return Kind::Screen;
    if (prefix == QLatin1String("opt"))
        return Kind::Option;
    if (prefix == QLatin1String("ckb"))
        return Kind::CheckBox;
    if (prefix == QLatin1String("txt") || prefix == QLatin1String("cmb"))
        return Kind::TextInput;
    if (prefix == QLatin1String("lst"))
        return Kind::List;
    if (prefix == QLatin1String("msg"))
        return Kind::Grid;
    if (prefix == QLatin1String("fil") || prefix == QLatin1String("dat") || prefix == QLatin1String("dbg"))
        return Kind::DataInput;
    return Kind::Other;
}

bool ColorApplier::IsLocked(const QWidget* control)
{
    // A control without a Tag property gives an empty string here, so it counts as not locked, as
    // does a null control.
    return control && control->property("Tag").toString().compare(QLatin1String("Locked"), Qt::CaseInsensitive) == 0;
}

QColor ColorApplier::ToQColor(quint32 bgr)
{
    // Red sits in the lowest byte: 0x00FF8040 gives red 0x40 = 64, green 0x80 = 128 and blue 0xFF
    // = 255. The top byte is ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ColorApplier::FromQColor(const QColor& color)
{
    // Packs the bytes in the order ToQColor unpacks them: red 64, green 128 and blue 255 give
    // 0x00FF8040. Alpha is dropped.
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

void ColorApplier::ApplyColor(QWidget* form)
{
    if (!form)
        return;
    // Must come before the colour accessors are read, so that the scheme below is built from the
    // values just fetched.
    m_settings.GetColor();
    const clsSettings& s = m_settings;
    colourControls(form,
                   {s.ScreenTextColor(), s.ScreenBackColor(), s.OptionBoxTextColor(), s.OptionBoxBackColor(),
                    s.InputBoxTextColor(), s.InputBoxBackColor(), s.InputBoxLockedBackColor()},
                   true);
    // Only the form's back colour is set; its text colour stays as it was.
    paintBack(form, s.ScreenBackColor());
}

void ColorApplier::ApplyColorDefaults(QWidget* form)
{
    if (!form)
        return;
    colourControls(form,
                   {clsSettings::DefaultScreenTextColor, clsSettings::DefaultScreenBackColor,
                    clsSettings::DefaultOptionBoxTextColor, clsSettings::DefaultOptionBoxBackColor,
                    clsSettings::DefaultInputBoxTextColor, clsSettings::DefaultInputBoxBackColor,
                    clsSettings::DefaultInputBoxLockedBackColor},
                   false);
    // All eight, so that what the screen shows is what a following save keeps.
    m_settings.SetColorDefaults();
    paintBack(form, clsSettings::DefaultScreenBackColor);
}

void ColorApplier::ControlGotFocus(QWidget* control)
{
    if (!control)
        return;
    const Kind kind = KindOf(control->objectName());
    if (kind != Kind::TextInput && kind != Kind::List && kind != Kind::CheckBox)
        return;
    // Only the colour depends on the control being enabled. The selection below is made for a
    // disabled one too.
    if (control->isEnabled())
        paintBack(control, clsSettings::FocusColor);
    if (kind == Kind::TextInput)
        selectWholeText(control);
}

void ColorApplier::ControlLostFocus(QWidget* control)
{
    if (!control)
        return;
    // Reads the settings at the moment focus leaves, so a scheme changed in the meantime shows up
    // here without rewiring.
    const clsSettings& s = m_settings;
    switch (KindOf(control->objectName())) {
    case Kind::Screen:
        paintBack(control, s.ScreenBackColor());
        break;
    case Kind::Option:
    case Kind::CheckBox:
        paintBack(control, s.OptionBoxBackColor());
        break;
    case Kind::TextInput:
    case Kind::List:
    case Kind::Grid:
        paintBack(control, IsLocked(control) ? s.InputBoxLockedBackColor() : s.InputBoxBackColor());
        break;
    // Data controls are neither painted on focus nor wired by WireFocusColors, so there is nothing
    // to restore.
    case Kind::DataInput:
    case Kind::Other:
        break;
    }
}

void ColorApplier::WireFocusColors(QWidget* form)
{
    if (!form)
        return;
    // Covers only the controls that exist now; one added to the form later needs another call.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const Kind kind = KindOf(w->objectName());
        if (kind != Kind::Other && kind != Kind::DataInput) {
            // Removing first keeps a single filter per control when the form is wired again, so
            // each focus event is handled once.
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    }
}

bool ColorApplier::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (control && event->type() == QEvent::FocusIn) {
        ControlGotFocus(control);
        // A mouse click places the caret after focus arrives; select again once it has.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
            && KindOf(control->objectName()) == Kind::TextInput)
            QTimer::singleShot(0, control, [control] { selectWholeText(control); });
    } else if (control && event->type() == QEvent::FocusOut) {
        ControlLostFocus(control);
    }
    // The base class returns false, so the event still reaches the control and its normal focus
    // handling goes on.
    return QObject::eventFilter(watched, event);
}
