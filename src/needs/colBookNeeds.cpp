// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/colBookNeeds.h"

#include <algorithm>
#include <stdexcept>

// Keeps the need records of a book in order and finds them by County ID. Every way of adding goes
// through append, which refuses a county already filed and then records its row with index. Rows
// hold numbers instead of texts: a number points into the collection's own list or, when marked
// with SharedText, into the shared list, and the five book texts sit together in a Tail that
// neighbouring rows can share. Insert and Remove shift rows, so they must also correct the
// positions in both m_dense and m_sparse.
std::optional<qint64> colBookNeeds::countyOf(const QString& key)
{
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    // Only the text QString::number gives names the county: "012" or " 12" never did.
    if (!ok || QString::number(id) != key)
        return std::nullopt;
    return id;
}

// Returns -1 when the county has no row. The dense table stores the row plus one so that 0 can
// mean none, while the sparse one stores the row itself.
int colBookNeeds::rowOf(qint64 countyId) const
{
    if (countyId >= 0 && countyId < DenseLimit)
        return size_t(countyId) < m_dense.size() ? m_dense[size_t(countyId)] - 1 : -1;
    const auto it = m_sparse.constFind(countyId);
    return it == m_sparse.constEnd() ? -1 : *it;
}

// A row of -1 takes the county out: it becomes 0 in the dense table and is removed from the sparse
// one.
void colBookNeeds::index(qint64 countyId, int row)
{
    if (countyId >= 0 && countyId < DenseLimit) {
        // Grows at least twofold, up to the limit, so rising IDs do not resize it each time. At
        // size 100, ID 150 gives 200.
        if (size_t(countyId) >= m_dense.size())
            m_dense.resize(std::min<size_t>(DenseLimit, std::max<size_t>(size_t(countyId) + 1, m_dense.size() * 2)));
        m_dense[size_t(countyId)] = row + 1;
    } else if (row < 0) {
        m_sparse.remove(countyId);
    } else {
        m_sparse.insert(countyId, row);
    }
}

quint32 colBookNeeds::keep(const QString& value, Field field)
{
    m_texts.push_back(value);
    m_lastText[field] = quint32(m_texts.size() - 1);
    return m_lastText[field];
}

// Made inline here, where every record's texts pass through it, and kept short for that.
inline quint32 colBookNeeds::text(const QString& value, Field field)
{
    // Null and empty have the fixed numbers 0 and 1, and returning them leaves the field's last
    // text in place for the next row.
    if (value.isNull())
        return 0;
    if (value.isEmpty())
        return 1;
    // Row after row hands in the same text (the book's name, the state of a run of counties):
    // the same characters in the same place are the text kept last for that field.
    const QString& last = m_texts[m_lastText[field]];
    // Only the last text of the field is compared, so the sequence A, B, A stores A twice.
    if (last.size() == value.size() && (last.constData() == value.constData() || last == value))
        return m_lastText[field];
    return keep(value, field);
}

// Reuses the newest tail only, so rows share one when they are added in succession with the same
// texts.
quint32 colBookNeeds::tailOf(const Tail& tail)
{
    if (m_tails.empty() || !(m_tails.back() == tail)) {
        // The row's field holds 31 bits.
        if (m_tails.size() >= (size_t(1) << 31))
            throw std::length_error("The needs hold too many texts");
        m_tails.push_back(tail);
    }
    return quint32(m_tails.size() - 1);
}

colBookNeeds::Fields colBookNeeds::fieldsOf(const clsBookNeed& need)
{
    return {need.County, need.State, need.CountyCount, need.BookName, need.NeedType, need.MiscText, need.Modes5Mode, need.CallsStarXX};
}

// Marks the number with SharedText so that a reader can tell which list it points into. The bound
// is checked here, before a row can hold the number.
quint32 colBookNeeds::countyText(quint32 shared, Field) const
{
    if (!m_shared || shared >= m_shared->size())
        throw std::out_of_range("The needs name a text past the shared ones");
    return SharedText | shared;
}

template <class CountyText>
void colBookNeeds::append(qint32 countyIdField, const FieldsOf<CountyText>& need, std::optional<qint64> countyId)
{
    // Checked before anything is stored, so a refused county leaves the collection as it was.
    if (countyId && contains(*countyId))
        throw std::invalid_argument("The needs of " + need.BookName.toStdString() + " hold the county " + std::to_string(*countyId) + " already");
    Row row;
    row.countyId = countyIdField;
    row.keyed = countyId.has_value();
    row.county = countyText(need.County, County);
    row.state = countyText(need.State, State);
    row.countyCount = countyText(need.CountyCount, CountyCount);
    row.tail = tailOf({text(need.BookName, BookName), text(need.NeedType, NeedType), text(need.MiscText, Misc), text(need.Modes5Mode, Modes),
                       text(need.CallsStarXX, Calls)});
    m_rows.push_back(row);
    if (countyId)
        index(*countyId, int(m_rows.size()) - 1);
}

void colBookNeeds::Add(const clsBookNeed& need, const QString& key)
{
    // A record without a key gets a row but no index entry, so it cannot be found or removed by
    // county.
    if (key.isEmpty()) {
        append(need.CountyID, fieldsOf(need), std::nullopt);
        return;
    }
    const std::optional<qint64> county = countyOf(key);
    if (!county)
        throw std::invalid_argument("The needs of " + need.BookName.toStdString() + " are filed by County ID, not by " + key.toStdString());
    append(need.CountyID, fieldsOf(need), county);
}

void colBookNeeds::Add(const clsBookNeed& need, qint64 countyId)
{
    append(need.CountyID, fieldsOf(need), countyId);
}

void colBookNeeds::Add(qint64 countyId, const Fields& need)
{
    append(qint32(countyId), need, countyId);
}

// Appends first, so the duplicate check and text handling are the same as for Add, then rotates
// the new row into place. A place equal to Count() is a plain append.
void colBookNeeds::Insert(int at, qint64 countyId, const Fields& need)
{
    if (at < 0 || at > Count())
        throw std::out_of_range("The needs have no place " + std::to_string(at));
    append(qint32(countyId), need, countyId);
    const int last = Count() - 1;
    if (at == last)
        return;
    std::rotate(m_rows.begin() + at, m_rows.begin() + last, m_rows.end());
    // The records from that place on move down one.
    for (qint32& r : m_dense) {
        // The table stores row + 1, so r > at means a row at or after that place, and the 0 of an
        // absent county is never touched.
        if (r > at)
            ++r;
    }
    for (qint32& r : m_sparse) {
        if (r >= at)
            ++r;
    }
    // The loops also moved the new county's own entry, which append had set to the last row, so it
    // is set right at the end.
    index(countyId, at);
}

void colBookNeeds::shareTexts(SharedTexts texts)
{
    if (m_shared == texts)
        return;
    for (const Row& r : m_rows) {
        // A new list would give the numbers already held another meaning, so it is refused while
        // any row uses a shared text.
        if ((r.county | r.state | r.countyCount) & SharedText)
            throw std::logic_error("The needs hold records of other shared texts");
    }
    m_shared = std::move(texts);
}

void colBookNeeds::Add(qint64 countyId, const SharedFields& need)
{
    append(qint32(countyId), need, countyId);
}

clsBookNeed colBookNeeds::record(int row) const
{
    const Row& r = m_rows[size_t(row)];
    clsBookNeed need;
    need.CountyID = r.countyId;
    need.County = textAt(r.county);
    need.State = textAt(r.state);
    need.CountyCount = textAt(r.countyCount);
    const Tail& tail = m_tails[r.tail];
    need.BookName = textAt(tail.bookName);
    need.NeedType = textAt(tail.needType);
    need.MiscText = textAt(tail.misc);
    need.Modes5Mode = textAt(tail.modes);
    need.CallsStarXX = textAt(tail.calls);
    return need;
}

clsBookNeed colBookNeeds::Item(qint64 countyId) const
{
    int row = rowOf(countyId);
    // A county without a record gets the one filed under 0, and if there is none, a default
    // record.
    if (row < 0)
        row = rowOf(0);
    return row < 0 ? clsBookNeed() : record(row);
}

clsBookNeed colBookNeeds::Item(const QString& key) const
{
    // A key that names no county finds the placeholder.
    return Item(countyOf(key).value_or(-1));
}

bool colBookNeeds::contains(const QString& key) const
{
    const std::optional<qint64> county = countyOf(key);
    return county && contains(*county);
}

bool colBookNeeds::setTexts(qint64 countyId, const QString& misc, const QString& modes5Mode, const QString& callsStarXX)
{
    const int row = rowOf(countyId);
    if (row < 0)
        return false;
    Row& r = m_rows[size_t(row)];
    // Works on a copy because other rows may use the same tail. The book name and need type are
    // carried over unchanged.
    Tail tail = m_tails[r.tail];
    tail.misc = text(misc, Misc);
    tail.modes = text(modes5Mode, Modes);
    tail.calls = text(callsStarXX, Calls);
    r.tail = tailOf(tail);
    return true;
}

void colBookNeeds::Remove(qint64 countyId)
{
    const int row = rowOf(countyId);
    if (row < 0)
        return;
    // Done before the shift below, while the county's entry is still known to be the removed row.
    index(countyId, -1);
    m_rows.erase(m_rows.begin() + row);
    // The records after it move up one place.
    for (qint32& r : m_dense) {
        // Compares with row + 1 because of the stored offset: removing row 1 turns a stored 3 into
        // 2.
        if (r > row + 1)
            --r;
    }
    for (qint32& r : m_sparse) {
        if (r > row)
            --r;
    }
}

void colBookNeeds::Remove(const QString& key)
{
    if (const std::optional<qint64> county = countyOf(key))
        Remove(*county);
}

int colBookNeeds::countOfState(const QString& state) const
{
    // Each text kept is compared once, not once per record that holds it.
    std::vector<signed char> same(m_texts.size(), -1);
    std::vector<signed char> sameShared(m_shared ? m_shared->size() : 0, -1);
    int count = 0;
    for (const Row& r : m_rows) {
        // The mark picks the matching table and is then stripped to give the place in it. -1 means
        // not compared yet, 0 another state, 1 the same.
        signed char& known = r.state & SharedText ? sameShared[r.state & ~SharedText] : same[r.state];
        if (known < 0)
            known = textAt(r.state).compare(state, Qt::CaseInsensitive) == 0 ? 1 : 0;
        count += known;
    }
    return count;
}

void colBookNeeds::reserve(int count)
{
    // The texts are few for most books and grow as they come.
    m_rows.reserve(size_t(count));
}
