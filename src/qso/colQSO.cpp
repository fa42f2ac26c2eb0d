#include "qso/colQSO.h"
#include "qso/clsQSO.h"

#include <stdexcept>

namespace {

QString textOrEmpty(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QDate dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Stored as ISO text; a time part after the date is ignored.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// The QSO ID a key names; -1 (no QSO's ID) for a text that is no number.
qint64 keyOf(const QString& key)
{
    bool ok = false;
    const qint64 id = key.trimmed().toLongLong(&ok);
    return ok ? id : -1;
}

} // namespace

std::shared_ptr<clsQSO> colQSO::Add(const QsoListFields& fields)
{
    auto record = Make(fields);
    Add(record);
    return record;
}

std::shared_ptr<clsQSO> colQSO::Make(const QsoListFields& f)
{
    auto record = std::make_shared<clsQSO>();
    record->setQSOID(f.qsoId.toLongLong());
    record->setCallID(f.callId.toLongLong());
    record->setCountyIDHis(f.countyIdHis.toLongLong());
    record->setCountyIDMine(f.countyIdMine.toLongLong());
    record->setRSTHis(textOrEmpty(f.rstHis));
    record->setRSTMine(textOrEmpty(f.rstMine));
    record->setLogTime(textOrEmpty(f.time));
    record->setOperationHis(textOrEmpty(f.operationHis));
    record->setOperationMine(textOrEmpty(f.operationMine));
    record->setMode(f.mode);
    if (!f.subMode.isNull())
        record->setSubMode(f.subMode);
    record->setFrequency(textOrEmpty(f.frequency));
    record->setLogDate(dateOf(f.date));
    record->setLogCall(textOrEmpty(f.call));
    record->setFirstName(textOrEmpty(f.firstName));
    record->setBand(textOrEmpty(f.band));
    record->setCounty(textOrEmpty(f.countyHis));
    record->setState(textOrEmpty(f.stateHis));
    record->setCountyMine(textOrEmpty(f.countyMine));
    record->setStateMine(textOrEmpty(f.stateMine));
    record->setQRP(textOrEmpty(f.qrp));
    record->setBigRig(textOrEmpty(f.bigRig));
    record->setYL(textOrEmpty(f.yl));
    return record;
}

void colQSO::Add(std::shared_ptr<clsQSO> record)
{
    const qint64 key = record->QSOID();
    if (m_index.contains(key))
        throw std::invalid_argument("The QSO list holds QSO ID " + std::to_string(key) + " already");
    m_index.insert(key, int(m_items.size()));
    m_items.append(std::move(record));
}

std::shared_ptr<clsQSO> colQSO::Item(int index) const
{
    if (index < 0 || index >= m_items.size())
        throw std::out_of_range("No QSO at that position of the list");
    return m_items.at(index);
}

std::shared_ptr<clsQSO> colQSO::Item(const QString& key) const
{
    const auto it = m_index.constFind(keyOf(key));
    if (it == m_index.constEnd())
        throw std::out_of_range("The QSO list holds no QSO ID " + key.toStdString());
    return m_items.at(*it);
}

void colQSO::Remove(int index)
{
    const std::shared_ptr<clsQSO> record = Item(index);
    m_index.remove(record->QSOID());
    m_items.removeAt(index);
    reindexFrom(index);
}

void colQSO::Remove(const QString& key)
{
    const auto it = m_index.constFind(keyOf(key));
    if (it == m_index.constEnd())
        throw std::out_of_range("The QSO list holds no QSO ID " + key.toStdString());
    Remove(*it);
}

bool colQSO::Contains(const QString& key) const
{
    return m_index.contains(keyOf(key));
}

void colQSO::Clear()
{
    m_items.clear();
    m_index.clear();
}

void colQSO::Reserve(int size)
{
    m_items.reserve(size);
    m_index.reserve(size);
}

void colQSO::reindexFrom(int position)
{
    for (int i = position; i < m_items.size(); ++i)
        m_index[m_items.at(i)->QSOID()] = i;
}
