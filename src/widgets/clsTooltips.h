// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPointer>
#include <QString>

class QWidget;

// A hint with a title attached to one control, shown as the control's tool tip. Screens keep one
// per control that has such a hint. Every change of a property rebuilds the tip; without an
// owning control the properties are only stored.
class clsTooltips
{
public:
    enum StyleKind { Plain = 0, Balloon = 1 };
    enum IconKind { NoIcon = 0, InformationIcon = 1, WarningIcon = 2, ErrorIcon = 3 };

    clsTooltips() = default;
    ~clsTooltips();
    clsTooltips(const clsTooltips&) = delete;
    clsTooltips& operator=(const clsTooltips&) = delete;

    void CreateBalloon(QWidget* control, const QString& text, const QString& title = {}, int icon = NoIcon);
    // The plain form; an icon of 1 or above 3 becomes none.
    void CreateTip(QWidget* control, const QString& text, const QString& title = {}, int icon = NoIcon);

    bool Active() const { return m_active; }
    void setActive(bool active);
    QWidget* ParentControl() const { return m_owner; }
    void setParentControl(QWidget* control);
    int Style() const { return m_style; }
    void setStyle(int style);
    bool Centered() const { return m_centered; }
    void setCentered(bool centered);
    int Icon() const { return m_icon; }
    void setIcon(int icon);
    // Colours as 0x00BBGGRR numbers; 0 means the system's colour.
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 color);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    QString Title() const { return m_title; }
    void setTitle(const QString& title);
    QString TipText() const { return m_tipText; }
    void setTipText(const QString& text);

    // Whether the tip is attached to a control (the tip window exists).
    bool hasTip() const { return m_built; }
    // Takes the tip off its control; the control's own tip comes back.
    void Remove();

private:
    void create(QWidget* control, const QString& text, const QString& title, int icon, int style);
    void rebuild();
    void apply();
    QString composedText() const;

    QPointer<QWidget> m_owner;
    QString m_ownTip; // the control's tip before this one
    QString m_title;
    QString m_tipText;
    quint32 m_foreColor = 0;
    quint32 m_backColor = 0;
    int m_style = Plain;
    int m_icon = NoIcon;
    bool m_centered = false;
    bool m_active = true;
    bool m_built = false;
};
