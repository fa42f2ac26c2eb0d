// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

class SqliteDatabase;
class SqliteStatement;

// Look-ups read once for work over many QSOs, then answered from memory: far cheaper on a large
// log than joining them QSO by QSO.

// A county of the county list; id 0 stands for a county the list lacks.
struct ListedCounty
{
    qint64 id = 0;
    QString state, name;
};

// The county list ([List of Counties]) by County ID, Null texts read as empty.
QHash<qint64, ListedCounty> ReadListedCounties(SqliteDatabase& db);
// Files the county of a row of the county list read by a caller's own statement (its County ID,
// State ID and County columns) as ReadListedCounties files it; a row without a County ID is
// passed over (null comes back).
const ListedCounty* AddListedCounty(QHash<qint64, ListedCounty>& counties, const SqliteStatement& s, int idColumn, int stateColumn,
                                    int countyColumn);

// The IDs the query's first column gives, Nulls left out (the QSO IDs of a flag table, say).
QSet<qint64> ReadIdSet(SqliteDatabase& db, const QString& sql, const QVariantList& params = {});
