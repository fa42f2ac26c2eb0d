// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

class Session;
struct LogQsoEdit;

// The corrections of the import problems screen: a value written into one QSO or into every QSO
// of a problem group, a new call kept or replaced, a county kept, a QSO deleted. Each is one
// transaction over the user's log, the team mate's log and the directory: changed QSOs are taken
// out of their books and posted again, a deleted one leaves its books, cards and flags, and a
// failure leaves everything as it was and names the QSO. Group questions go through the
// session's prompt.
class ImportProblemFixes
{
public:
    // The screen's selection: the problem type (ImportProblems::Type), the problem data chosen in
    // the list, the number of rows in that group, and the QSO chosen in the Log Problems grid.
    struct Selection
    {
        int type = 0;
        QString data;
        int groupCount = 0;
        qint64 qsoId = 0;
    };

    struct Result
    {
        int changed = 0;       // QSOs changed or deleted
        QString message;       // why nothing was written, for the user; empty when it went through
        bool ok() const { return message.isEmpty(); }
    };

    // The value a field fix writes; for the county types the County ID and its "ST County" text.
    struct Value
    {
        QString text;
        qint64 countyId = 0;
    };

    explicit ImportProblemFixes(Session& session);

    // OK of the change panel for every type but New Call: a date in the short date format, a time
    // "HH:MM", a county, an RST, a frequency, a band or a mode. Asks whether to change the whole
    // group when it has more than one row (never for a date or a time).
    Result ChangeField(const Selection& selection, const Value& value);
    // The same without the question: the selected QSO, or every QSO of the group.
    enum class Reach { SelectedQso, Group };
    Result ApplyField(const Selection& selection, const Value& value, Reach reach);
    // OK for New Call (old call to new call) and Keep (the same call twice).
    Result ChangeCall(const Selection& selection, const QString& oldCall, const QString& newCall);
    // Keep for the county types: the selected QSO's problem row goes, the QSO keeps its county.
    Result KeepCounty(const Selection& selection);
    // Delete Record: the selected QSO with its problems, and its call when it was an added call
    // that no QSO uses any more.
    Result DeleteQso(const Selection& selection);

private:
    // The edit that writes the value, or why the value cannot be written.
    QString editOf(const Selection& selection, const Value& value, LogQsoEdit& edit) const;

    Session& m_session;
};
