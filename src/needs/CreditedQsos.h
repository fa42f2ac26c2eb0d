// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class SqliteDatabase;

// The calls and modes of the QSOs that the 5 Mode and Star XX needs name, looked up in one pass
// of the log for a whole load of needs: a QSO credited in both books is read once.
class CreditedQsos
{
public:
    struct Qso
    {
        QString call;
        QString mode;
    };

    // Looks up the QSOs of these IDs that were not looked up yet.
    void fetch(SqliteDatabase& log, const std::vector<qint64>& ids);
    // The QSO of the ID, if one was looked up and found; nullptr otherwise.
    const Qso* find(qint64 id) const;

private:
    struct Entry
    {
        Qso qso;
        bool found = false;
    };
    // IDs below this are found by position (a log's QSO IDs count up from 1); others by m_sparse.
    static constexpr qint64 DenseLimit = 1 << 21;

    // The place in m_entries of the ID; -1 when it was never asked for.
    int entryOf(qint64 id) const;
    // The mode as a text kept already: a log holds a few modes over thousands of QSOs.
    QString modeOf(const char* utf8, int bytes);

    // Every ID asked for, in the order first asked; those the log has no QSO of stay not found.
    std::vector<Entry> m_entries;
    std::vector<qint32> m_dense; // entry + 1 by ID, 0 where none
    QHash<qint64, qint32> m_sparse;
    std::vector<std::pair<QByteArray, QString>> m_modes;
};
