#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

// The UTC date and time texts of the main window's status bar. The date follows the user's
// locale order as "MM/DD/YY" or "DD/MM/YY".
class StatusClock
{
public:
    // "MM/DD/YY" when the locale's short date starts with the month, else "DD/MM/YY".
    static QString shortDateFormat(const QLocale& locale = QLocale());

    explicit StatusClock(QString shortDateFormat = StatusClock::shortDateFormat())
        : m_format(std::move(shortDateFormat))
    {
    }

    QString format() const { return m_format; }
    // The date with a two-digit year in the short date format.
    QString dateText(const QDateTime& utc) const;
    // "hh:mm:ss", 24-hour.
    static QString timeText(const QDateTime& utc);

private:
    QString m_format;
};
