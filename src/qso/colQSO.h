#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class clsQSO;

// The values of one listed QSO as a selection returns them (the time as "HH:MM"), in the order
// colQSO::Add takes them.
struct QsoListFields
{
    QVariant qsoId, callId, countyIdHis, countyIdMine, rstHis, rstMine, time, operationHis, operationMine, mode, subMode,
        frequency, date, call, firstName, band, countyHis, stateHis, countyMine, stateMine, qrp, bigRig, yl;
};

// A QSO list: records keyed by QSO ID (as text), in the order they were added, which is the
// order of the selection that filled it.
class colQSO
{
public:
    // Makes a record through the setters (so the record's rules apply), leaving sub mode, first
    // name, counties, states and flag texts empty where the value is null. A QSO ID the list
    // holds already throws std::invalid_argument and adds nothing.
    std::shared_ptr<clsQSO> Add(const QsoListFields& fields);
    // The record Add would make, without adding it.
    static std::shared_ptr<clsQSO> Make(const QsoListFields& fields);
    // Files a record made elsewhere under its QSO ID; the same duplicate rule.
    void Add(std::shared_ptr<clsQSO> record);
    // By position from 0, or by QSO ID as text; std::out_of_range when there is none.
    std::shared_ptr<clsQSO> Item(int index) const;
    std::shared_ptr<clsQSO> Item(const QString& key) const;
    bool Contains(const QString& key) const;
    int Count() const { return int(m_items.size()); }
    // Throws std::out_of_range when there is no such entry.
    void Remove(int index);
    void Remove(const QString& key);
    void Clear();
    void Reserve(int size);

    QList<std::shared_ptr<clsQSO>>::const_iterator begin() const { return m_items.cbegin(); }
    QList<std::shared_ptr<clsQSO>>::const_iterator end() const { return m_items.cend(); }

private:
    void reindexFrom(int position);

    QList<std::shared_ptr<clsQSO>> m_items;
    QHash<qint64, int> m_index; // QSO ID -> position
};
