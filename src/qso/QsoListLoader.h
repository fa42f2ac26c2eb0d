// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/QsoLookups.h"

#include <QString>
#include <QVariantList>

class colQSO;
class ProgressReporter;
class Session;

// The one query behind every QSO list: [QSO - Master] with both counties, the station's first
// name and the QRP, big-rig and YL texts, under a selection's condition and order, stepped
// straight into QSO records. Values are bound, never written into the text.
class QsoListLoader
{
public:
    struct Selection
    {
        QString where;   // over q, the [QSO - Master] row; empty for none
        QVariantList params;
        // Empty: newest first (date, time, then QSO ID, all descending), sorted here after the
        // rows are read in file order. Letting SQLite sort a large log makes it spill to a
        // temporary file, and walking the date index instead reads the table at random.
        QString orderBy;
        int limit = 0;   // 0 for none
        // A small part of the log (a contest's QSOs): the directory's first names and the marks
        // of QSOs and stations are read for the selected rows alone, by their keys, instead of
        // whole tables, which cost far more than such a selection.
        bool fewRows = false;
        // False for a list that shows neither the QRP and YL marks nor the stations' first names
        // (the contest grid): they are not read, QRP and YL read "No" and first names are empty.
        bool namesAndMarks = true;
        // The county list as ReadListedCounties gives it, when the caller holds it already;
        // else the load reads it.
        const QHash<qint64, ListedCounty>* counties = nullptr;
    };

    explicit QsoListLoader(Session& session);

    // The band and mode filter of the log screen's combos, joined to the selection's condition.
    // A band of "All" (or none) adds no band condition; "70 CM" matches the stored "70CM". The
    // mode groups ("Data (All)", "Digital", "Data": every mode but AM, CW, FM and SSB;
    // "PHONE (All)", "Phone": AM, FM and SSB) mean the same in every selection; "All" or none
    // adds nothing; any other mode is compared by name.
    static void addBandModeFilter(Selection& selection, const QString& band, const QString& mode);

    qint64 count(const Selection& selection);
    // Adds the rows to the list in query order. With a progress panel, which the caller has
    // started (starting it again would drop a Cancel pressed before the load), shows the load
    // as "Step 2 of 3"; when the user cancels, stops early, leaves the list empty and returns
    // false. True when every row was loaded.
    bool load(const Selection& selection, colQSO& list, ProgressReporter* progress = nullptr, qint64 expectedRows = 0);

private:
    Session& m_session;
};
