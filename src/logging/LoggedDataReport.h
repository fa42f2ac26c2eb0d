// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The logged-data report of the log screen's current view, read from [Temp - Log] (which the
// log screen fills from its grid): by date, newest first, with a total per date for the
// year-to-date and date-range views; as listed, with both operations, for the others.
class LoggedDataReport
{
public:
    struct Row
    {
        QStringList cells; // in the order of columns()
        bool hasCounty = false;
    };
    struct Group
    {
        QString date; // empty when the report has no date groups
        QList<Row> rows;
        int worked() const;
    };

    // Reads the session's report switch and log-type text and the current call.
    static LoggedDataReport load(Session& session);

    bool groupedByDate() const { return m_grouped; }
    // "<call>'s Log"
    QString callCaption() const { return m_callCaption; }
    QString logType() const { return m_logType; }
    QStringList columns() const;
    const QList<Group>& groups() const { return m_groups; }
    int rowCount() const;
    // "Total Worked:": the rows that name a county.
    int totalWorked() const;

private:
    bool m_grouped = false;
    QString m_callCaption;
    QString m_logType;
    QList<Group> m_groups;
};
