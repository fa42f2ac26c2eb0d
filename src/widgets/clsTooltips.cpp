// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/clsTooltips.h"
#include "core/screens/ColorApplier.h"

#include <QColor>
#include <QWidget>

// Shows a composed hint as a control's tool tip and gives the control its earlier tip back
// afterwards. The property setters store their value and go through rebuild, which saves the
// control's own tip on first attachment and then lets apply write the text. The built flag means
// that the saved tip belongs to the current owner, so Remove has to run before the owner changes.
// The owner is a guarded pointer that turns null when the widget is destroyed, which makes the
// destructor's Remove skip a control that went first.
clsTooltips::~clsTooltips()
{
    Remove();
}

void clsTooltips::CreateBalloon(QWidget* control, const QString& text, const QString& title, int icon)
{
    create(control, text, title, icon, Balloon);
}

void clsTooltips::CreateTip(QWidget* control, const QString& text, const QString& title, int icon)
{
    if (icon == InformationIcon || icon > ErrorIcon)
        icon = NoIcon;
    create(control, text, title, icon, Plain);
}

void clsTooltips::create(QWidget* control, const QString& text, const QString& title, int icon, int style)
{
    // This must run while m_owner is still the old control; otherwise that control would keep this
    // hint and its saved tip would pass to the new one.
    Remove();
    m_owner = control;
    m_tipText = text;
    m_title = title;
    m_icon = icon;
    m_style = style;
    // A new tip starts switched on, even if setActive(false) was called for the one before.
    m_active = true;
    rebuild();
}

void clsTooltips::setActive(bool active)
{
    m_active = active;
    if (m_built)
        apply();
}

void clsTooltips::setParentControl(QWidget* control)
{
    Remove();
    m_owner = control;
    rebuild();
}

void clsTooltips::setStyle(int style)
{
    m_style = style;
    rebuild();
}

void clsTooltips::setCentered(bool centered)
{
    m_centered = centered;
    rebuild();
}

void clsTooltips::setIcon(int icon)
{
    m_icon = icon;
    rebuild();
}

void clsTooltips::setForeColor(quint32 color)
{
    m_foreColor = color;
    rebuild();
}

void clsTooltips::setBackColor(quint32 color)
{
    m_backColor = color;
    rebuild();
}

void clsTooltips::setTitle(const QString& title)
{
    m_title = title;
    rebuild();
}

void clsTooltips::setTipText(const QString& text)
{
    m_tipText = text;
    rebuild();
}

void clsTooltips::rebuild()
{
    if (!m_owner) {
        m_built = false;
        return;
    }
    // Saving happens once per attachment. On a second pass toolTip() would return the composed
    // hint, and the control's own text would be lost.
    if (!m_built) {
        m_ownTip = m_owner->toolTip();
        m_built = true;
    }
    apply();
}

void clsTooltips::apply()
{
    if (!m_owner)
        return;
    m_owner->setToolTip(m_active ? composedText() : m_ownTip);
}

void clsTooltips::Remove()
{
    if (m_built && m_owner)
        m_owner->setToolTip(m_ownTip);
    // The owner is kept, so a later property change attaches the tip again and saves the control's
    // text afresh.
    m_built = false;
}

QString clsTooltips::composedText() const
{
    if (m_title.isEmpty() && m_foreColor == 0 && m_backColor == 0)
        return m_tipText;
    // Rich text for the title line and colours; the tip's own line breaks stay line breaks.
    QString body = m_tipText.toHtmlEscaped();
    // Pairs go first, so "a\r\nb" becomes "a<br>b" with no stray carriage return left by the next
    // replacement.
    body.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    body.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    QString style;
    if (m_foreColor != 0)
        style += QStringLiteral("color:%1;").arg(ColorApplier::ToQColor(m_foreColor).name());
    if (m_backColor != 0)
        style += QStringLiteral("background-color:%1;").arg(ColorApplier::ToQColor(m_backColor).name());
    QString html = QStringLiteral("<div style=\"%1\">").arg(style);
    if (!m_title.isEmpty())
        html += QStringLiteral("<b>") + m_title.toHtmlEscaped() + QStringLiteral("</b><br>");
    return html + body + QStringLiteral("</div>");
}
