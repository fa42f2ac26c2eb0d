// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/clsBookNeed.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

// The needs of one book for one call, in the order they were loaded, each filed under its County
// ID (as a number, or as decimal text: "0" for the placeholder). A look-up of a county that is not needed answers
// with the placeholder, whose CountyID is 0; so a county is needed exactly when Item(id).CountyID
// is above 0, and the book's needed counties number Count() - 1.
//
// A load files thousands of needs per book for every tracked book, so a record is kept as a row
// of small numbers into one list of the collection's texts (a text that row after row shares,
// such as the book's name or the state, is kept once) and one index by County ID; a record is
// made whole when it is asked for.
class colBookNeeds
{
public:
    // Files a copy of the record under the key (under none when the key is empty); a key
    // already filed throws std::invalid_argument and adds nothing.
    void Add(const clsBookNeed& need, const QString& key);
    // Files the record under its County ID; the same duplicate rule.
    void Add(const clsBookNeed& need, qint64 countyId);
    // A record's texts in clsBookNeed's order, for a load that files thousands of needs without
    // making each a whole record first. The county's three are texts as the caller holds them
    // (Fields) or their places in the shared texts below (SharedFields).
    template <class CountyText>
    struct FieldsOf
    {
        CountyText County;
        CountyText State;
        CountyText CountyCount;
        const QString& BookName;
        const QString& NeedType;
        const QString& MiscText;
        const QString& Modes5Mode;
        const QString& CallsStarXX;
    };
    using Fields = FieldsOf<const QString&>;
    using SharedFields = FieldsOf<quint32>;
    // Files a record of these texts with the County ID, under it; the same duplicate rule, and
    // a place past the shared texts throws std::out_of_range.
    void Add(qint64 countyId, const Fields& need);
    void Add(qint64 countyId, const SharedFields& need);
    // Files the record before the one at place `at` (at the end for Count()); the same
    // duplicate rule.
    void Insert(int at, qint64 countyId, const Fields& need);
    // The County ID of the record at the place (from 0, in loading order).
    qint64 countyIdAt(int row) const { return m_rows[size_t(row)].countyId; }

    // The texts that the needs of every book of a load hold alike (the county list's names,
    // states and counts), kept once for all of them: a record can name its county, state and
    // county count by their places in this list instead of holding copies. Set before such a
    // record is filed; another list while one is in use throws std::logic_error.
    using SharedTexts = std::shared_ptr<const std::vector<QString>>;
    void shareTexts(SharedTexts texts);
    // The record filed under the key, else the placeholder, else (a collection loaded without
    // one) an empty record with County ID 0.
    clsBookNeed Item(const QString& key) const;
    clsBookNeed Item(qint64 countyId) const;
    bool contains(const QString& key) const;
    bool contains(qint64 countyId) const { return rowOf(countyId) >= 0; }
    // Gives the record filed under the County ID new texts of what it still lacks; false (and
    // nothing changed) when none is filed there.
    bool setTexts(qint64 countyId, const QString& misc, const QString& modes5Mode, const QString& callsStarXX);
    // Takes the record out; a key that is not filed is ignored.
    void Remove(const QString& key);
    void Remove(qint64 countyId);
    int Count() const { return int(m_rows.size()); }
    // The counties needed, the placeholder left out.
    int neededCount() const { return Count() - (contains(qint64(0)) ? 1 : 0); }
    // The records (the placeholder among them) whose State is the state, without regard to case.
    int countOfState(const QString& state) const;
    void reserve(int count);

    // Records in loading order, each made whole as it is reached.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = clsBookNeed;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = clsBookNeed;

        const_iterator() = default;
        clsBookNeed operator*() const { return m_needs->record(m_row); }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_row;
            return was;
        }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row; }
        bool operator!=(const const_iterator& other) const { return m_row != other.m_row; }

    private:
        friend class colBookNeeds;
        const_iterator(const colBookNeeds* needs, int row)
            : m_needs(needs)
            , m_row(row)
        {
        }
        const colBookNeeds* m_needs = nullptr;
        int m_row = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }

private:
    // One record: its County ID, where its county's three texts stand in m_texts (or, with
    // SharedText set, in m_shared), and which of m_tails holds its other five.
    static constexpr quint32 SharedText = 0x80000000u;
    struct Row
    {
        qint32 countyId = 0;
        quint32 county = 0, state = 0, countyCount = 0;
        quint32 tail : 31 = 0;
        quint32 keyed : 1 = 0; // 0 for a record filed under no key
    };
    // The texts after the county's, as places in m_texts. The records of a book mostly share
    // them (its name and need type, a few texts of what is missing), so each row names one.
    struct Tail
    {
        quint32 bookName = 0, needType = 0, misc = 0, modes = 0, calls = 0;
        bool operator==(const Tail&) const = default;
    };
    // The texts of a record in the order of Row's and Tail's indexes, each with the index last
    // used for it.
    enum Field { County, State, CountyCount, BookName, NeedType, Misc, Modes, Calls, FieldCount };

    // A key is a County ID as decimal text; any other text names no county.
    static std::optional<qint64> countyOf(const QString& key);
    // County IDs below this are indexed by position; any other goes to m_sparse.
    static constexpr qint64 DenseLimit = 1 << 16;

    int rowOf(qint64 countyId) const;
    void index(qint64 countyId, int row);
    template <class CountyText>
    void append(qint32 countyIdField, const FieldsOf<CountyText>& need, std::optional<qint64> countyId);
    quint32 countyText(const QString& value, Field field) { return text(value, field); }
    quint32 countyText(quint32 shared, Field field) const;
    static Fields fieldsOf(const clsBookNeed& need);
    const QString& textAt(quint32 at) const { return at & SharedText ? (*m_shared)[at & ~SharedText] : m_texts[at]; }
    quint32 text(const QString& value, Field field);
    quint32 keep(const QString& value, Field field);
    // The place in m_tails of these texts: the last one made when it is the same.
    quint32 tailOf(const Tail& tail);
    clsBookNeed record(int row) const;

    std::vector<Row> m_rows;
    std::vector<Tail> m_tails;
    // Every text the records hold: 0 is the Null text, 1 the empty one.
    std::vector<QString> m_texts{QString(), QStringLiteral("")};
    quint32 m_lastText[FieldCount] = {};
    SharedTexts m_shared;
    // Row + 1 of each County ID from 0 up, 0 where none is filed.
    std::vector<qint32> m_dense;
    QHash<qint64, qint32> m_sparse;
};
