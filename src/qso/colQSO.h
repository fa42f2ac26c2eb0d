// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

class clsQSO;

// The values of one listed QSO as a selection returns them (the time as "HH:MM"), in the order
// colQSO::Add takes them.
struct QsoListFields
{
    QVariant qsoId, callId, countyIdHis, countyIdMine, rstHis, rstMine, time, operationHis, operationMine, mode, subMode,
        frequency, date, call, firstName, band, countyHis, stateHis, countyMine, stateMine, qrp, bigRig, yl;
};

// A QSO list: QSOs keyed by QSO ID (as text), in the order they were added, which is the order
// of the selection that filled it. A whole log is held as slim rows (numbers, a day, and numbers
// into one table of the list's distinct texts) and a record is made only when one is asked for,
// so a list of 200,000 QSOs costs tens of megabytes and no allocation per QSO. Copies share the
// rows until one of them changes.
class colQSO
{
public:
    // The texts of a listed QSO, as the record's getters give them (the band as stored).
    enum Text : quint8 {
        FirstName, YL, QRP, BigRig, StateMine, CountyMine, State, County, Band, LogCall, Frequency, Mode, SubMode,
        OperationHis, OperationMine, LogTime, RSTMine, RSTHis, TextCount
    };
    static constexpr qint32 NoDay = std::numeric_limits<qint32>::min();
    // One listed QSO. Text number 0 is the null text.
    struct Row
    {
        qint64 qsoId = 0, callId = 0, countyIdHis = 0, countyIdMine = 0;
        qint32 day = NoDay; // Julian day of the QSO's date, NoDay for none
        std::array<quint32, TextCount> texts{};
    };

    colQSO();
    colQSO(const colQSO&);
    colQSO& operator=(const colQSO&);
    ~colQSO();

    // Makes a record through the setters (so the record's rules apply), leaving sub mode, first
    // name, counties, states and flag texts empty where the value is null. A QSO ID the list
    // holds already throws std::invalid_argument and adds nothing.
    std::shared_ptr<clsQSO> Add(const QsoListFields& fields);
    // The record Add would make, without adding it.
    static std::shared_ptr<clsQSO> Make(const QsoListFields& fields);
    // Files a record's values under its QSO ID; the same duplicate rule. The list keeps the
    // values, not the record: a later change of the record is filed with Replace.
    void Add(const std::shared_ptr<clsQSO>& record);
    void Add(const clsQSO& record);
    // Files the record's values in place of the listed QSO with its QSO ID; std::out_of_range
    // when the list holds none.
    void Replace(const clsQSO& record);
    // A record of the listed values, by position from 0 or by QSO ID as text (a new record on
    // each call); std::out_of_range when there is none.
    std::shared_ptr<clsQSO> Item(int index) const;
    std::shared_ptr<clsQSO> Item(const QString& key) const;
    bool Contains(const QString& key) const;
    // Whether a listed QSO has this county as his; the answer is kept as the list changes.
    bool holdsHisCounty(qint64 countyId) const;
    int Count() const;
    // Throws std::out_of_range when there is no such entry.
    void Remove(int index);
    void Remove(const QString& key);
    // Takes out every listed QSO with one of the QSO IDs in one pass, the others keeping their
    // order; IDs the list does not hold are passed over. The number taken out.
    int RemoveQsos(const QList<qint64>& qsoIds);
    void Clear();
    void Reserve(int size);

    // The slim rows, for readers of a whole list (the log grid) that need no record per QSO.
    const Row& row(int index) const;
    const QString& text(const Row& row, Text which) const;
    // The number a row holds for one of its texts, and how many numbers the list has given:
    // a reader of the whole list can keep what it makes of a text by its number.
    static quint32 textNumber(const Row& row, Text which) { return row.texts[which]; }
    quint32 textCount() const;
    static QDate date(const Row& row) { return row.day == NoDay ? QDate() : QDate::fromJulianDay(row.day); }
    static qint32 dayOf(const QDate& date);

    // Filling a list straight from a statement: texts are added once each (the number to put in
    // a row comes back), then the rows, whose QSO IDs are checked against those already listed.
    quint32 addText(const QString& text);
    void appendRows(std::vector<Row>&& rows);

    // Walks the list in order, a record per QSO as Item gives it.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<clsQSO>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::shared_ptr<clsQSO>;

        const_iterator(const colQSO* list, int index)
            : m_list(list)
            , m_index(index)
        {
        }
        std::shared_ptr<clsQSO> operator*() const { return m_list->Item(m_index); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const colQSO* m_list;
        int m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, Count()); }

private:
    struct Data;
    // The row of a record; the texts it shares with `before` (the row it replaces) keep their
    // numbers.
    Row rowOf(const clsQSO& record, const Row* before = nullptr);
    int positionOf(qint64 qsoId) const; // -1 for none

    QSharedDataPointer<Data> d;
};
