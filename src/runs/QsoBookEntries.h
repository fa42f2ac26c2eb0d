// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class SqliteDatabase;

// The book entries one QSO holds in the log, as keys that can be compared before and after the
// QSO is taken out of the books and posted again: the table, the row (its columns other than the
// QSO slots), the sign (self credit is stored negated) and, where each slot belongs to one band or
// prefix, the slot. A slot of a book that closes its gaps is no part of the key, since posting
// again may put the QSO into another slot of the same row; the number of slots it fills there is.
class QsoBookEntries
{
public:
    // Reads the log's book tables and their columns once.
    explicit QsoBookEntries(SqliteDatabase& log);

    QSet<QString> held(qint64 qsoId);

    // True when an entry of before is not among those of after.
    static bool givesUp(const QSet<QString>& before, const QSet<QString>& after);

private:
    struct Table
    {
        QString name;
        QString select; // the rows holding the QSO in any slot, either sign
        int keyCount = 0;
        QStringList slotColumns;
        bool fixedSlots = false;
        // What a slot stands for besides the county: the QSO's mode (5 Mode keeps one QSO a
        // mode) or its station (the star books and BINGO - Cinco count slots per station).
        enum class Stands { County, Mode, Station } stands = Stands::County;
    };

    SqliteDatabase& m_log;
    QList<Table> m_tables;
};
