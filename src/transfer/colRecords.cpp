// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/colRecords.h"
#include "transfer/QsoGridSource.h"

#include <stdexcept>

namespace {

// Turns loosely typed cell values into export records and keeps them in a list that is read by
// position or by key. FillFromGrid empties the list and passes each data row to Add, which
// converts the values to text or a date before filing the record. m_items and m_keys run in
// parallel and m_index maps a key to its position, so code that adds or removes a record has to
// change all three together.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

QDate colRecords::CellDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Only the first ten characters count, so "2024-03-05 14:30" gives 5 March 2024. Null or
    // unreadable text gives an invalid QDate, not an exception.
    return QDate::fromString(textOf(value).left(10), Qt::ISODate);
}

clsRecord& colRecords::Add(const RecordValues& v, const QString& key)
{
    // The check comes before the record is built, so a refused key leaves the three containers as
    // they were.
    if (!key.isEmpty() && m_index.contains(key))
        throw std::invalid_argument("The record list holds the key " + key.toStdString() + " already");
    auto record = std::make_unique<clsRecord>();
    record->setBand(textOf(v.band));
    record->setCallID(textOf(v.callId));
    record->setCountyID(textOf(v.countyId));
    record->setFrequency(textOf(v.frequency));
    record->setHisCounty(textOf(v.hisCounty));
    record->setHisOperation(textOf(v.hisOperation));
    record->setHisRST(textOf(v.hisRst));
    record->setHisState(textOf(v.hisState));
    record->setLogCall(textOf(v.logCall));
    record->setFirstName(v.firstName.isNull() ? QStringLiteral(" ") : v.firstName.toString());
    record->setLogDate(CellDate(v.logDate));
    record->setLogTime(textOf(v.logTime));
    record->setMode(textOf(v.mode));
    record->setSubMode(textOf(v.subMode));
    record->setMyCounty(textOf(v.myCounty));
    record->setMyOperation(textOf(v.myOperation));
    record->setMyRST(textOf(v.myRst));
    record->setMyState(textOf(v.myState));
    record->setYL(textOf(v.yl));
    record->setBigRig(textOf(v.bigRig));
    record->setQRP(textOf(v.qrp));
    record->setQSOID(textOf(v.qsoId));
    // Reads the state back from the record, so it has to follow setHisState.
    record->setDXCC(clsRecord::DxccOfState(record->HisState()));
    record->setColRecords(this);
    // The size before the push is the new record's position: with three records held, the key maps
    // to 3.
    if (!key.isEmpty())
        m_index.insert(key, int(m_items.size()));
    m_keys.push_back(key);
    m_items.push_back(std::move(record));
    // The records live on the heap, so this reference stays good while the vector grows and ends
    // when the record is removed.
    return *m_items.back();
}

clsRecord& colRecords::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("No export record at that position of the list");
    return *m_items[size_t(index)];
}

clsRecord& colRecords::Item(const QString& key) const
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        throw std::out_of_range("No export record under the key " + key.toStdString());
    return *m_items[size_t(*it)];
}

void colRecords::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("No export record at that position of the list");
    m_items.erase(m_items.begin() + index);
    m_keys.erase(m_keys.begin() + index);
    // Records behind the removed one move down by one, so the stored positions are rebuilt.
    // Removing position 1 from A, B, C leaves C at 1, not 2.
    m_index.clear();
    for (int i = 0; i < Count(); ++i) {
        if (!m_keys[size_t(i)].isEmpty())
            m_index.insert(m_keys[size_t(i)], i);
    }
}

void colRecords::Remove(const QString& key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        throw std::out_of_range("No export record under the key " + key.toStdString());
    Remove(*it);
}

void colRecords::Clear()
{
    m_items.clear();
    m_keys.clear();
    m_index.clear();
}

int colRecords::FillFromGrid(const QsoGridSource& grid, bool keyed)
{
    Clear();
    using C = QsoGridSource;
    const int rows = grid.rowCount();
    // With no rows at all, rows - 1 is -1, which would become a huge size_t without the max.
    m_items.reserve(size_t(std::max(rows - 1, 0)));
    for (int row = 1; row < rows; ++row) {
        auto cell = [&](int column) { return grid.cell(row, column); };
        RecordValues v;
        v.band = cell(C::Band);
        v.callId = cell(C::CallID);
        v.countyId = cell(C::HisCountyID);
        v.frequency = cell(C::Freq);
        v.hisCounty = cell(C::HisCounty);
        v.hisOperation = cell(C::OprHis);
        v.hisRst = cell(C::HisRST);
        v.hisState = cell(C::HisState);
        v.logCall = cell(C::Call);
        v.firstName = cell(C::FirstName);
        v.logDate = cell(C::Date);
        v.logTime = cell(C::Time);
        v.mode = cell(C::Mode);
        v.subMode = cell(C::SubMode);
        v.myCounty = cell(C::MyCounty);
        v.myOperation = cell(C::OprMine);
        v.myRst = cell(C::MyRST);
        v.myState = cell(C::MyState);
        v.yl = cell(C::YL);
        v.bigRig = cell(C::BigRig);
        v.qrp = cell(C::QRP);
        v.qsoId = cell(C::QSOID);
        Add(v, keyed ? textOf(v.qsoId) : QString());
    }
    return Count();
}
