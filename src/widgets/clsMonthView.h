// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QDate;
class QLineEdit;
class QWidget;
class Session;

// The month-view date picker: a date clicked in a screen's mvMonthView calendar goes into the
// screen's date box in the short date order.
class clsMonthView
{
public:
    explicit clsMonthView(Session& session);

    // "MM/DD/YY" or "DD/MM/YY"; by default from the system's date order.
    void setShortDateFormat(const QString& format) { m_shortDateFormat = format; }
    QString shortDateFormat() const { return m_shortDateFormat; }
    static QString SystemShortDateFormat();

    // Nothing unless form is the active screen and its mvMonthView is visible.
    void Click(QWidget* form, QLineEdit* dateBox);

    // Day/month/four-digit year without leading zeros, in the order of the short date format.
    static QString DateText(const QDate& date, const QString& shortDateFormat);

private:
    Session& m_session;
    QString m_shortDateFormat;
};
