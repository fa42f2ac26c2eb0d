// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/clsMonthView.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "widgets/ScreenSwitching.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
// Puts the day picked in a screen's calendar into its date box as text. The constructor takes the
// date order from the system locale, and Click finds the calendar, checks that the screen is the
// active one and writes what DateText builds. When text is written, dayFirst settles the order: a
// format that begins with DD in either letter case puts the day first, and anything else, an empty
// format included, puts the month first.
bool dayFirst(const QString& shortDateFormat)
{
    return shortDateFormat.startsWith(QLatin1String("DD"), Qt::CaseInsensitive);
}

bool isActiveScreen(QWidget* form)
{
    // The nearest enclosing MDI subwindow decides, so a form in a subwindow counts as active only
    // while that is its area's current one. A form outside any subwindow falls back to the
    // window's own active state.
    for (QWidget* w = form->parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea() && sub->mdiArea()->currentSubWindow() == sub;
    return form->isActiveWindow();
}
} // namespace

clsMonthView::clsMonthView(Session& session)
    : m_session(session)
    , m_shortDateFormat(SystemShortDateFormat())
{
}

QString clsMonthView::SystemShortDateFormat()
{
    const QString pattern = QLocale::system().dateFormat(QLocale::ShortFormat).toLower();
    const qsizetype d = pattern.indexOf(QLatin1Char('d'));
    const qsizetype m = pattern.indexOf(QLatin1Char('m'));
    // A pattern of "d.m.yy" has d at 0 and m at 2 and gives DD/MM/YY; "yyyy-mm-dd" has m first and
    // gives MM/DD/YY, as does a pattern lacking either letter.
    return (d >= 0 && m >= 0 && d < m) ? QStringLiteral("DD/MM/YY") : QStringLiteral("MM/DD/YY");
}

QString clsMonthView::DateText(const QDate& date, const QString& shortDateFormat)
{
    const QString day = QString::number(date.day());
    const QString month = QString::number(date.month());
    const QString year = QString::number(date.year());
    return dayFirst(shortDateFormat) ? day + QLatin1Char('/') + month + QLatin1Char('/') + year
                                     : month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}

void clsMonthView::Click(QWidget* form, QLineEdit* dateBox)
{
    if (!form || !dateBox)
        return;
    auto* monthView = qobject_cast<QCalendarWidget*>(FindControl(form, QStringLiteral("mvMonthView")));
    if (!monthView || !monthView->isVisible() || !isActiveScreen(form))
        return;

    const QDate picked = monthView->selectedDate();
    const QString text = DateText(picked, m_shortDateFormat);
    // The text is built before this check because the message below needs it too; an invalid QDate
    // has zero for each part, so it reads 0/0/0.
    if (picked.isValid()) {
        dateBox->setText(text);
        monthView->setSelectedDate(picked);
        return;
    }
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Date: '") + text + QLatin1Char('\''),
                            Prompt::Icon::Exclamation);
    const QDate today = m_session.clock().nowUtc().date();
    dateBox->setText(today.toString(dayFirst(m_shortDateFormat) ? QStringLiteral("dd/MM/yy") : QStringLiteral("MM/dd/yy")));
    monthView->setSelectedDate(today);
    monthView->setFocus();
}
