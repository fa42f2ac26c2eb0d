/*
 * Turns a UTC moment into the status bar's date and time texts. shortDateFormat reduces a locale
 * to one of two labels, and dateText looks only at the first letter of the stored label to pick
 * Qt's own pattern.
 */
#include "shell/StatusClock.h"

QString StatusClock::shortDateFormat(const QLocale& locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat).trimmed();
    if (pattern.startsWith(QLatin1Char('M'), Qt::CaseInsensitive))
        return QStringLiteral("MM/DD/YY");
    return QStringLiteral("DD/MM/YY");
}

QString StatusClock::dateText(const QDateTime& utc) const
{
    const QDate d = utc.toUTC().date();
    const QString qtFormat = m_format.startsWith(QLatin1Char('M'), Qt::CaseInsensitive) ? QStringLiteral("MM/dd/yy")
                                                                                          : QStringLiteral("dd/MM/yy");
    return d.toString(qtFormat);
}

QString StatusClock::timeText(const QDateTime& utc)
{
    return utc.toUTC().time().toString(QStringLiteral("HH:mm:ss"));
}
