// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/clsRecord.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QsoGridSource;

// The values colRecords::Add takes, as the filler has them: grid cell values or a QSO's.
struct RecordValues
{
    QVariant band, callId, countyId, frequency, hisCounty, hisOperation, hisRst, hisState, logCall, firstName, logDate, logTime,
        mode, subMode, myCounty, myOperation, myRst, myState, yl, bigRig, qrp, qsoId;
};

// An exporter's own list of export records, in the order they were added, optionally keyed.
// The list owns its records.
class colRecords
{
public:
    colRecords() = default;
    colRecords(const colRecords&) = delete;
    colRecords& operator=(const colRecords&) = delete;

    // Makes a record from the values (a null first name becomes one blank, the DXCC code comes
    // from his state), files it at the end under the key (none when the key is empty) and
    // returns it. A key the list holds already throws std::invalid_argument and adds nothing.
    clsRecord& Add(const RecordValues& values, const QString& key = {});
    // By position from 0, or by key; std::out_of_range when there is none.
    clsRecord& Item(int index) const;
    clsRecord& Item(const QString& key) const;
    int Count() const { return int(m_items.size()); }
    // Throws std::out_of_range when there is no such record.
    void Remove(int index);
    void Remove(const QString& key);
    void Clear();

    // Empties the list, then adds one record per grid row (row 0 is the header) in grid order,
    // keyed by the row's QSO ID text when keyed is set. Returns the number of records.
    int FillFromGrid(const QsoGridSource& grid, bool keyed);
    // The date a record takes from a grid's date cell: a date, a date and time, or ISO text.
    static QDate CellDate(const QVariant& value);

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    std::vector<std::unique_ptr<clsRecord>> m_items;
    std::vector<QString> m_keys; // parallel to m_items; empty for none
    QHash<QString, int> m_index; // key -> position
};
