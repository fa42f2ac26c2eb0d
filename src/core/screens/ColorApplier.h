// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QString>

class QColor;
class QWidget;
class clsSettings;

// Colours a screen's controls by the first three letters of their names from the settings'
// colour scheme, and paints the input that has the focus white (an event filter on the inputs).
class ColorApplier : public QObject
{
    Q_OBJECT
public:
    // What a control is, told by its name's first three letters (without regard to case).
    enum class Kind { Screen, Option, CheckBox, TextInput, List, Grid, DataInput, Other };

    explicit ColorApplier(clsSettings& settings, QObject* parent = nullptr);

    static Kind KindOf(const QString& objectName);
    // A control whose Tag property reads "Locked" (without regard to case).
    static bool IsLocked(const QWidget* control);
    // The one conversion between stored 0x00BBGGRR numbers and QColor.
    static QColor ToQColor(quint32 bgr);
    static quint32 FromQColor(const QColor& color);

    // Reads the current call's colours, colours every control of the form and the form itself.
    void ApplyColor(QWidget* form);
    // Colours the form with the built-in scheme and resets the colour properties to it.
    void ApplyColorDefaults(QWidget* form);
    // Enabled text boxes, combos, lists and check boxes turn white; text boxes and combos
    // select their whole text, enabled or not.
    void ControlGotFocus(QWidget* control);
    // Restores the control's back colour from the current colour properties.
    void ControlLostFocus(QWidget* control);
    // Calls the two focus operations from every control of the form that reacts to focus.
    void WireFocusColors(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    clsSettings& m_settings;
};
