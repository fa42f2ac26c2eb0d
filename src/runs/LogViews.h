// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <optional>

class Session;

// The log screen's roles, as its opener names them, and what each decides.
namespace LogRoles {

inline const QString ViewEdit = QStringLiteral("View/Edit/Print - Log");
inline const QString Today = QStringLiteral("View/Edit/Print - Today's QSOs");
inline const QString Print = QStringLiteral("Print - Log");
inline const QString ExportAdif = QStringLiteral("Export ADIF");
inline const QString ExportAccess = QStringLiteral("Export To Microsoft Access");

struct Rules
{
    // Button 1's caption and tool tip; empty: it keeps what it has.
    QString button1Caption;
    QString button1ToolTip;
    // The menu button 1 opens (empty: none) and the menu opened when the screen unloads.
    QString button1Opens;
    QString unloadOpens;
    // The export roles: "Export Full Log" shown, grid rows not selectable, Export Grid instead
    // of Print and Write To File.
    bool exportRole = false;
};

// Roles are compared without regard to case; an unknown role gets no menu on button 1.
Rules rulesFor(const QString& role);
bool isExportRole(const QString& role);

} // namespace LogRoles

// What the screen shares with the report and the exporters about the view it shows.
struct LogViewState
{
    QString viewCaption;        // the log type of the printed report
    QString exportDescription;  // three lines after "Exported Data: "
};

// One view of the log: which QSOs fill the session's QSO list, and the texts that describe them.
struct LogViewRequest
{
    enum Kind { Today, Date, Call, State, County, FromToDate, Last90Days, YearToDate };
    Kind kind = Today;
    QString call;
    QString state;
    qint64 countyId = 0;
    QString countyName;
    bool myCounty = false;
    QDate date;      // Date; From for FromToDate
    QDate toDate;
    // The request frame's texts of the dates, as the empty messages quote them.
    QString dateText;
    QString toDateText;
    // The filters; "All" (or empty) for none. Today, Last 90 Days and Year To Date use none.
    QString band = QStringLiteral("All");
    QString mode = QStringLiteral("All");
};

struct LogViewResult
{
    int count = 0;
    // Told to the user when the view is empty; empty when the query told him itself (Today, or
    // a date range over the grid's limit).
    QString emptyMessage;
};

class LogViews
{
public:
    explicit LogViews(Session& session);

    // Fills the session's QSO list for the request, sets the report's grouping and log type and
    // the state's texts. Typed values reach the queries as bound parameters.
    LogViewResult run(const LogViewRequest& request, LogViewState& state);

    // The caption, description prefix and grouping of a request (std::nullopt: unchanged).
    struct Texts
    {
        QString caption;
        QString prefix;
        std::optional<bool> groupByDate;
        QString emptyMessage;
    };
    Texts textsFor(const LogViewRequest& request) const;

    // The filters a view of that kind is described with: the request's, or "All" for the
    // views that take no filter.
    static bool usesFilters(LogViewRequest::Kind kind);

    // A date typed in the request frame in the short date order, not after the UTC date;
    // invalid otherwise.
    static QDate requestDate(const QString& text, const QString& shortDateFormat, const QDate& utcToday);
    // The check of the To date against the From date: empty when both pass, else the message.
    static QString toDateError(const QString& fromText, const QString& toText, const QString& shortDateFormat,
                               const QDate& utcToday);

private:
    Session& m_session;
};

// What the log screen keeps between its openings: the role its opener gave last, the screen
// that opened it in the Today role, and the view it showed.
struct LogScreenShared
{
    QString role = LogRoles::ViewEdit;
    // The "Log Entry" button: its caption, the screen it returns to, and the button the log
    // screen presses on every activation (0: none).
    QString returnCaption;
    QString returnForm;
    int startButton = 0;
    LogViewState view;
};
