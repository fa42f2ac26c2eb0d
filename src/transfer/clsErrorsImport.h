// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SqliteStatement.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

class Session;

// The import's problem counters, in the order the import screen shows them.
struct ImportCounters {
    enum Box { NewCalls, HisCounties, MyCounties, Dates, Times, HisRst, MyRst, Frequencies, Bands, Modes, Count };
    std::array<int, Count> values{};
    int& operator[](Box b) { return values[b]; }
    int operator[](Box b) const { return values[b]; }
};

// Checks the values of an imported row: each comes back as the value to store, and a bad one as
// a fixed default with a [QSO - Problems] row and its counter raised. Problem rows are written to
// the current log with bound values.
class clsErrorsImport
{
public:
    explicit clsErrorsImport(Session& session);

    // The row being checked.
    qint64 QSOID = 0;
    QString ProblemSource;
    QString LogCall;
    QString HisState, HisCounty, MyState, MyCounty;

    ImportCounters& counters() { return m_counters; }
    // A new import: counters at 0, and the modes asked of the log afresh.
    void resetCounters()
    {
        m_counters = {};
        m_knownModes.clear();
        m_frequencies.clear();
        m_reports.clear();
        m_bands.clear();
        m_problemQsos.clear();
        ReleaseStatements();
    }
    // Lets go of the statement problems are written with (before the log may close).
    void ReleaseStatements()
    {
        m_problemInsert.reset();
        m_problemDb = nullptr;
    }
    // Called whenever a counter changes, so a screen can show it.
    void setCountersChanged(std::function<void(const ImportCounters&)> f) { m_changed = std::move(f); }

    // Field types: "Time", "Date", "Call ID", "His County ID", "My County ID", "Band", "Mode",
    // "Sub Mode", "Frequency", "My RST", "His RST", "Operation - Mine", "Operation - His".
    // Dates come and go as ISO text ("3000-01-01" for a bad one), times as "HH:MM".
    QVariant CheckData(const QVariant& value, const QString& fieldType);
    // The same checks with the field type known, as the import runs them for every row.
    QString CheckTime(const QString& value);
    QString CheckDate(const QString& value);
    // The date CheckDate stores for the text, without noting a problem.
    QString DateStored(const QString& value) const;
    qint64 CheckCallID(qint64 id);
    qint64 CheckHisCountyID(qint64 id);
    qint64 CheckMyCountyID(qint64 id);
    QString CheckBand(const QString& value);
    QString CheckMode(const QString& value);
    QString CheckFrequency(const QString& value);
    int CheckRST(const QString& value, bool his);
    static QString CheckOperation(const QString& value);
    // Records a problem of a report that does not fit the mode: "SSB 599", "CW 59".
    void ReportModeMismatch(bool his, const QString& mode, const QString& report);
    // Takes back every problem of the QSO ID (a duplicate row) and lowers its counters. The
    // import clears the problem rows of the QSO IDs it gives out before its first row, so a QSO
    // ID this checker wrote no problem for has none to take back.
    void UndoErrorCount(qint64 qsoId);
    void AddImportProblem(const QString& type, const QString& data);

    // How many problem rows this checker has written: a check that leaves it as it was found its
    // value good.
    qint64 ProblemsWritten() const { return m_written; }

    // The problem type's counter, or Count for a type that has none.
    static ImportCounters::Box boxOf(const QString& problemType);

private:
    void raise(ImportCounters::Box box);

    Session& m_session;
    ImportCounters m_counters;
    std::function<void(const ImportCounters&)> m_changed;
    // An import holds few distinct modes, frequencies and reports: each is judged once.
    QHash<QString, bool> m_knownModes;                   // mode text as read -> in [Modes]
    QHash<QString, std::optional<QString>> m_frequencies; // text as read -> as normalised, when good
    QHash<QString, int> m_reports;                        // trimmed report -> its good value
    struct Band {
        QString band; // as stored, or as the problem shows it when bad
        bool bad;
    };
    QHash<QString, Band> m_bands; // band text as read -> its judgement
    QSet<qint64> m_problemQsos;                           // QSO IDs with a problem written
    qint64 m_written = 0;
    // An import writes many problems: one statement of the log they go to.
    std::optional<SqliteStatement> m_problemInsert;
    const void* m_problemDb = nullptr;
};
