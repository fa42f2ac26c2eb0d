// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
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
    // The mode as a text kept already: a log holds a few modes over thousands of QSOs.
    QString modeOf(const char* utf8, int bytes);

    // Every ID asked for, lowest first, and beside each its QSO; those the log has no QSO of
    // stay not found.
    std::vector<qint64> m_ids;
    std::vector<Entry> m_entries;
    std::vector<std::pair<QByteArray, QString>> m_modes;
};
