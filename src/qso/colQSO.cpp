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
    // a list read only in order never builds it. A log's QSO IDs are mostly 1 to its size: while
    // they stay within a few times the list's length, the position (plus one) stands at the ID
    // in a plain array, filled in one pass; other IDs go to the hash.
    mutable std::vector<int> byId;
    mutable QHash<qint64, int> index;
    mutable size_t indexed = 0;
    // Text -> number, for the texts of records filed one by one. The texts a loaded list was
    // filled with are left out: hashing every one of them for the first record filed would cost
    // more than the few texts it files again.
    QHash<QString, quint32> byText;
    // His counties asked about, with whether a row holds one: kept through every change of the
    // rows (a count would cost each row a look-up; these are few), so a list that only lost rows
    // answers again without reading every row.
    mutable QHash<qint64, bool> hisCountyHeld;

    // A row comes in: a county it holds is held.
    void rowAdded(const Row& r)
    {
        if (auto it = hisCountyHeld.find(r.countyIdHis); it != hisCountyHeld.end())
            *it = true;
    }
    // A row goes: a county held may have been held by it alone.
    void rowGone(const Row& r)
    {
        if (auto it = hisCountyHeld.find(r.countyIdHis); it != hisCountyHeld.end() && *it)
            hisCountyHeld.erase(it);
    }

    void catchUp() const
    {
        if (indexed > rows.size())
            forgetKeys();
        if (indexed == rows.size())
            return;
        const size_t limit = std::max<size_t>(4 * rows.size(), 1u << 16);
        if (byId.empty() && index.isEmpty())
            byId.reserve(std::min(limit, rows.size() + rows.size() / 4 + 16));
        for (; indexed < rows.size(); ++indexed) {
            const qint64 id = rows[indexed].qsoId;
            if (id >= 0 && size_t(id) < limit) {
                if (size_t(id) >= byId.size())
                    byId.resize(std::max(size_t(id) + 1, byId.size() + byId.size() / 2));
                byId[size_t(id)] = int(indexed) + 1;
            } else {
                index.insert(id, int(indexed));
            }
        }
    }
    int positionOf(qint64 qsoId) const
    {
        catchUp();
        if (qsoId >= 0 && size_t(qsoId) < byId.size() && byId[size_t(qsoId)] > 0)
            return byId[size_t(qsoId)] - 1;
        const auto it = index.constFind(qsoId);
        return it == index.constEnd() ? -1 : *it;
    }
    // A filed row goes, or moves to another position (every row is filed: catchUp ran).
    void unfile(qint64 qsoId)
    {
        if (qsoId >= 0 && size_t(qsoId) < byId.size() && byId[size_t(qsoId)] > 0)
            byId[size_t(qsoId)] = 0;
        else
            index.remove(qsoId);
    }
    void refile(qint64 qsoId, size_t position)
    {
        if (qsoId >= 0 && size_t(qsoId) < byId.size() && byId[size_t(qsoId)] > 0)
            byId[size_t(qsoId)] = int(position) + 1;
        else
            index[qsoId] = int(position);
    }
    void forgetKeys() const
    {
        byId.clear();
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

colQSO::Row colQSO::rowOf(const clsQSO& q, const Row* before)
{
    Data& data = *d;
    // A text the row held before keeps its number; another is filed once.
    const auto number = [&](const QString& text, Text which) -> quint32 {
        if (text.isNull())
            return 0;
        if (before) {
            const QString& held = data.texts[before->texts[which]];
            if (held.isNull() == text.isNull() && held == text)
                return before->texts[which];
        }
        const auto it = data.byText.constFind(text);
        // The hash takes an empty text for the null one; keep an empty text as it was.
        if (it != data.byText.constEnd() && data.texts[*it].isNull() == text.isNull())
            return *it;
        data.texts.push_back(text);
        data.byText.insert(text, quint32(data.texts.size() - 1));
        return quint32(data.texts.size() - 1);
    };
    Row r;
    r.qsoId = q.QSOID();
    r.callId = q.CallID();
    r.countyIdHis = q.CountyIDHis();
    r.countyIdMine = q.CountyIDMine();
    r.day = dayOf(q.LogDate());
    r.texts[FirstName] = number(q.FirstName(), FirstName);
    r.texts[YL] = number(q.YL(), YL);
    r.texts[QRP] = number(q.QRP(), QRP);
    r.texts[BigRig] = number(q.BigRig(), BigRig);
    r.texts[StateMine] = number(q.StateMine(), StateMine);
    r.texts[CountyMine] = number(q.CountyMine(), CountyMine);
    r.texts[State] = number(q.State(), State);
    r.texts[County] = number(q.County(), County);
    r.texts[Band] = number(q.storedBand(), Band);
    r.texts[LogCall] = number(q.LogCall(), LogCall);
    r.texts[Frequency] = number(q.Frequency(), Frequency);
    r.texts[Mode] = number(q.Mode(), Mode);
    r.texts[SubMode] = number(q.SubMode(), SubMode);
    r.texts[OperationHis] = number(q.OperationHis(), OperationHis);
    r.texts[OperationMine] = number(q.OperationMine(), OperationMine);
    r.texts[LogTime] = number(q.LogTime(), LogTime);
    r.texts[RSTMine] = number(q.RSTMine(), RSTMine);
    r.texts[RSTHis] = number(q.RSTHis(), RSTHis);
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
    d->rowAdded(r);
}

void colQSO::Replace(const clsQSO& record)
{
    const int position = positionOf(record.QSOID());
    if (position < 0)
        throw std::out_of_range("The QSO list holds no QSO ID " + std::to_string(record.QSOID()));
    const Row r = rowOf(record, &d->rows[size_t(position)]);
    d->rowGone(d->rows[size_t(position)]);
    d->rows[size_t(position)] = r;
    d->rowAdded(r);
}

void colQSO::appendRows(std::vector<Row>&& rows)
{
    const auto added = [this](auto from) {
        if (!d->hisCountyHeld.isEmpty()) {
            for (auto r = from; r != d->rows.cend(); ++r)
                d->rowAdded(*r);
        }
    };
    if (d->rows.empty()) {
        d->rows = std::move(rows);
        d->forgetKeys();
        added(d->rows.cbegin());
        // A loaded list is filed by QSO ID with its load, so its first edit does not pay for it.
        d->catchUp();
        return;
    }
    {
        const Data& data = std::as_const(*d);
        QSet<qint64> adding;
        for (const Row& r : rows) {
            if (data.positionOf(r.qsoId) >= 0 || adding.contains(r.qsoId))
                throw std::invalid_argument("The QSO list holds QSO ID " + std::to_string(r.qsoId) + " already");
            adding.insert(r.qsoId);
        }
    }
    const size_t before = d->rows.size();
    d->rows.insert(d->rows.end(), rows.begin(), rows.end());
    added(d->rows.cbegin() + std::ptrdiff_t(before));
}

int colQSO::positionOf(qint64 qsoId) const
{
    return d->positionOf(qsoId);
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

quint32 colQSO::textCount() const
{
    return quint32(d->texts.size());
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
    d->rowGone(d->rows[size_t(index)]);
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
    // The rows that go are found by the list's QSO ID index, not by reading the rows before them.
    // Read first: a list that shares its rows and holds none of them stays shared.
    std::vector<size_t> going;
    {
        const Data& shared = *d.constData();
        for (const qint64 id : qsoIds) {
            const int position = shared.positionOf(id);
            if (position >= 0)
                going.push_back(size_t(position));
        }
    }
    if (going.empty())
        return 0;
    std::sort(going.begin(), going.end());
    going.erase(std::unique(going.begin(), going.end()), going.end());
    Data& data = *d;
    std::vector<Row>& rows = data.rows;
    // The rows between those that go move up a stretch at a time, each filed again at its new
    // position as it moves, so the index stays whole for the next edit instead of being made
    // again for the whole list. The rows before the first that goes are not touched.
    for (const size_t at : going) {
        data.rowGone(rows[at]);
        data.unfile(rows[at].qsoId);
    }
    size_t out = going.front();
    for (size_t k = 0; k < going.size(); ++k) {
        const size_t to = k + 1 < going.size() ? going[k + 1] : rows.size();
        for (size_t in = going[k] + 1; in < to; ++in, ++out) {
            rows[out] = rows[in];
            data.refile(rows[out].qsoId, out);
        }
    }
    rows.erase(rows.begin() + std::ptrdiff_t(out), rows.end());
    data.indexed = rows.size();
    return int(going.size());
}

bool colQSO::holdsHisCounty(qint64 countyId) const
{
    const Data& data = *d.constData();
    const auto known = data.hisCountyHeld.constFind(countyId);
    if (known != data.hisCountyHeld.constEnd())
        return *known;
    const bool held = std::any_of(data.rows.cbegin(), data.rows.cend(), [countyId](const Row& r) { return r.countyIdHis == countyId; });
    data.hisCountyHeld.insert(countyId, held);
    return held;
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
