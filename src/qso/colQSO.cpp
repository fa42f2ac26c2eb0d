// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/colQSO.h"
#include "qso/clsQSO.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

QString textOrEmpty(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QDate dateOf(const QVariant& value)
{
    // Read as every other reader of a stored QSO reads it.
    return clsQSO::StoredDay(value);
}

// The QSO ID a key names; -1 (no QSO's ID) for a text that is no number.
qint64 keyOf(const QString& key)
{
    bool ok = false;
    const qint64 id = key.trimmed().toLongLong(&ok);
    return ok ? id : -1;
}

} // namespace

struct colQSO::Data : QSharedData
{
    std::vector<Row> rows;
    std::vector<QString> texts{QString()};
    // QSO ID -> position, for the first `indexed` rows; extended when a key is asked for, so
    // a list read only in order never builds it.
    mutable QHash<qint64, int> index;
    mutable size_t indexed = 0;
    // Text -> number, for records filed one by one; covers the first `interned` texts.
    QHash<QString, quint32> byText;
    size_t interned = 1;

    const QHash<qint64, int>& keys() const
    {
        if (indexed > rows.size()) {
            index.clear();
            indexed = 0;
        }
        if (indexed < rows.size()) {
            index.reserve(qsizetype(rows.size()));
            for (; indexed < rows.size(); ++indexed)
                index.insert(rows[indexed].qsoId, int(indexed));
        }
        return index;
    }
    void forgetKeys()
    {
        index.clear();
        indexed = 0;
    }
};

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

colQSO::colQSO()
    : d(new Data)
{
}

colQSO::colQSO(const colQSO&) = default;
colQSO& colQSO::operator=(const colQSO&) = default;
colQSO::~colQSO() = default;

qint32 colQSO::dayOf(const QDate& date)
{
    if (!date.isValid())
        return NoDay;
    const qint64 day = date.toJulianDay();
    return day > NoDay && day <= std::numeric_limits<qint32>::max() ? qint32(day) : NoDay;
}

quint32 colQSO::addText(const QString& text)
{
    if (text.isNull())
        return 0;
    d->texts.push_back(text);
    return quint32(d->texts.size() - 1);
}

colQSO::Row colQSO::rowOf(const clsQSO& q)
{
    Data& data = *d;
    for (; data.interned < data.texts.size(); ++data.interned)
        data.byText.insert(data.texts[data.interned], quint32(data.interned));
    const auto number = [&](const QString& text) -> quint32 {
        if (text.isNull())
            return 0;
        const auto it = data.byText.constFind(text);
        // The hash takes an empty text for the null one; keep an empty text as it was.
        if (it != data.byText.constEnd() && data.texts[*it].isNull() == text.isNull())
            return *it;
        data.texts.push_back(text);
        data.byText.insert(text, quint32(data.texts.size() - 1));
        data.interned = data.texts.size();
        return quint32(data.texts.size() - 1);
    };
    Row r;
    r.qsoId = q.QSOID();
    r.callId = q.CallID();
    r.countyIdHis = q.CountyIDHis();
    r.countyIdMine = q.CountyIDMine();
    r.day = dayOf(q.LogDate());
    r.texts[FirstName] = number(q.FirstName());
    r.texts[YL] = number(q.YL());
    r.texts[QRP] = number(q.QRP());
    r.texts[BigRig] = number(q.BigRig());
    r.texts[StateMine] = number(q.StateMine());
    r.texts[CountyMine] = number(q.CountyMine());
    r.texts[State] = number(q.State());
    r.texts[County] = number(q.County());
    r.texts[Band] = number(q.storedBand());
    r.texts[LogCall] = number(q.LogCall());
    r.texts[Frequency] = number(q.Frequency());
    r.texts[Mode] = number(q.Mode());
    r.texts[SubMode] = number(q.SubMode());
    r.texts[OperationHis] = number(q.OperationHis());
    r.texts[OperationMine] = number(q.OperationMine());
    r.texts[LogTime] = number(q.LogTime());
    r.texts[RSTMine] = number(q.RSTMine());
    r.texts[RSTHis] = number(q.RSTHis());
    return r;
}

void colQSO::Add(const std::shared_ptr<clsQSO>& record)
{
    Add(*record);
}

void colQSO::Add(const clsQSO& record)
{
    const qint64 key = record.QSOID();
    if (positionOf(key) >= 0)
        throw std::invalid_argument("The QSO list holds QSO ID " + std::to_string(key) + " already");
    const Row r = rowOf(record);
    d->rows.push_back(r);
}

void colQSO::Replace(const clsQSO& record)
{
    const int position = positionOf(record.QSOID());
    if (position < 0)
        throw std::out_of_range("The QSO list holds no QSO ID " + std::to_string(record.QSOID()));
    const Row r = rowOf(record);
    d->rows[size_t(position)] = r;
}

void colQSO::appendRows(std::vector<Row>&& rows)
{
    if (d->rows.empty()) {
        d->rows = std::move(rows);
        d->forgetKeys();
        return;
    }
    {
        const QHash<qint64, int>& keys = std::as_const(*d).keys();
        QSet<qint64> adding;
        for (const Row& r : rows) {
            if (keys.contains(r.qsoId) || adding.contains(r.qsoId))
                throw std::invalid_argument("The QSO list holds QSO ID " + std::to_string(r.qsoId) + " already");
            adding.insert(r.qsoId);
        }
    }
    d->rows.insert(d->rows.end(), rows.begin(), rows.end());
}

int colQSO::positionOf(qint64 qsoId) const
{
    const QHash<qint64, int>& keys = d->keys();
    const auto it = keys.constFind(qsoId);
    return it == keys.constEnd() ? -1 : *it;
}

int colQSO::Count() const
{
    return int(d->rows.size());
}

const colQSO::Row& colQSO::row(int index) const
{
    return d->rows[size_t(index)];
}

const QString& colQSO::text(const Row& row, Text which) const
{
    return d->texts[row.texts[which]];
}

std::shared_ptr<clsQSO> colQSO::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("No QSO at that position of the list");
    const Row& r = d->rows[size_t(index)];
    clsQSO::Listed v;
    v.firstName = text(r, FirstName);
    v.yl = text(r, YL);
    v.qrp = text(r, QRP);
    v.bigRig = text(r, BigRig);
    v.stateMine = text(r, StateMine);
    v.countyMine = text(r, CountyMine);
    v.state = text(r, State);
    v.county = text(r, County);
    v.band = text(r, Band);
    v.logCall = text(r, LogCall);
    v.frequency = text(r, Frequency);
    v.mode = text(r, Mode);
    v.subMode = text(r, SubMode);
    v.operationHis = text(r, OperationHis);
    v.operationMine = text(r, OperationMine);
    v.logTime = text(r, LogTime);
    v.rstMine = text(r, RSTMine);
    v.rstHis = text(r, RSTHis);
    v.logDate = date(r);
    v.countyIdMine = r.countyIdMine;
    v.countyIdHis = r.countyIdHis;
    v.callId = r.callId;
    v.qsoId = r.qsoId;
    return clsQSO::fromListed(std::move(v));
}

std::shared_ptr<clsQSO> colQSO::Item(const QString& key) const
{
    const int position = positionOf(keyOf(key));
    if (position < 0)
        throw std::out_of_range("The QSO list holds no QSO ID " + key.toStdString());
    return Item(position);
}

void colQSO::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("No QSO at that position of the list");
    d->rows.erase(d->rows.begin() + index);
    d->forgetKeys();
}

void colQSO::Remove(const QString& key)
{
    const int position = positionOf(keyOf(key));
    if (position < 0)
        throw std::out_of_range("The QSO list holds no QSO ID " + key.toStdString());
    Remove(position);
}

int colQSO::RemoveQsos(const QList<qint64>& qsoIds)
{
    if (qsoIds.isEmpty())
        return 0;
    const QSet<qint64> going(qsoIds.cbegin(), qsoIds.cend());
    const auto goes = [&going](const Row& r) { return going.contains(r.qsoId); };
    // Read first: a list that shares its rows and holds none of them stays shared.
    const std::vector<Row>& shared = d.constData()->rows;
    if (std::none_of(shared.cbegin(), shared.cend(), goes))
        return 0;
    std::vector<Row>& rows = d->rows;
    const auto kept = std::remove_if(rows.begin(), rows.end(), goes);
    const int removed = int(rows.end() - kept);
    rows.erase(kept, rows.end());
    d->forgetKeys();
    return removed;
}

bool colQSO::Contains(const QString& key) const
{
    return positionOf(keyOf(key)) >= 0;
}

void colQSO::Clear()
{
    d = QSharedDataPointer<Data>(new Data);
}

void colQSO::Reserve(int size)
{
    d->rows.reserve(size_t(std::max(0, size)));
}
