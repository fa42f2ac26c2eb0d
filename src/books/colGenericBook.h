// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <map>
#include <vector>

class SqliteDatabase;

// A book built in memory before it is written: one QSO ID per key (a County ID, or a Call ID for
// the call-keyed books), the first one given staying. Written to its table in one pass, in key
// order, so a rebuild needs no existence query per county.
class colGenericBook
{
public:
    // Adds the entry unless the key has one; true when added.
    bool Add(qint64 key, qint64 qsoId);
    bool contains(qint64 key) const;
    qint64 Item(qint64 key) const;
    int Count() const { return m_count; }

    // Inserts every entry into the table (named by the catalogue) as keyColumn and [QSO ID].
    void GenericBookStoreQSOs(SqliteDatabase& log, const QString& table, const QString& keyColumn = QStringLiteral("County ID")) const;

private:
    // A book is asked once or twice for every QSO of a rebuild: the keys a log has (counties,
    // calls) are places in a table, any other key is kept by order.
    static constexpr qint64 DenseKeys = 65536;
    std::vector<qint64> m_dense;  // by key, its QSO ID
    std::vector<bool> m_held;     // by key, whether it has an entry
    std::map<qint64, qint64> m_other;
    int m_count = 0;
};
