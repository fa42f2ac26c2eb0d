// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMap>
#include <QString>

class SqliteDatabase;

// A book built in memory before it is written: one QSO ID per key (a County ID, or a Call ID for
// the call-keyed books), the first one given staying. Written to its table in one pass, in key
// order, so a rebuild needs no existence query per county.
class colGenericBook
{
public:
    // Adds the entry unless the key has one; true when added.
    bool Add(qint64 key, qint64 qsoId);
    bool contains(qint64 key) const { return m_entries.contains(key); }
    qint64 Item(qint64 key) const { return m_entries.value(key); }
    int Count() const { return int(m_entries.size()); }
    const QMap<qint64, qint64>& entries() const { return m_entries; }

    // Inserts every entry into the table (named by the catalogue) as keyColumn and [QSO ID].
    void GenericBookStoreQSOs(SqliteDatabase& log, const QString& table, const QString& keyColumn = QStringLiteral("County ID")) const;

private:
    QMap<qint64, qint64> m_entries;
};
