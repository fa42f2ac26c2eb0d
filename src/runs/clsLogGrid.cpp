// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/clsLogGrid.h"
#include "core/CommonLookups.h"
#include "logging/MobileRunGrid.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <vector>

namespace {

// A plain decimal of at most nine whole digits (no leading zero) and four decimals, written as
// four decimals without reading it as a number: a double holds such a value far closer than the
// fourth decimal's half, so reading and writing it back gives these digits. Empty for any other.
QString plainFourDecimals(const QString& text)
{
    // Compares code units, so just the ASCII digits 0 to 9 pass; digits of other scripts fail here
    // and fall through to Qt's reading.
    const auto digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? text.size() : point;
    const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    // Without a point the whole text counts as the whole part. "0.5" passes, while "007", ".5",
    // "14." and "7.03355" are refused and left to the caller's slower path.
    if (whole < 1 || whole > 9 || (whole > 1 && text.at(0) == QLatin1Char('0')) || (point >= 0 && (decimals < 1 || decimals > 4)))
        return {};
    // A sign, an exponent letter, an inner space or a second point ends the fast path here, since
    // one position alone may hold a non-digit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != point && !digit(text.at(i)))
            return {};
    }
    QString shown = text;
    if (point < 0)
        shown += QLatin1Char('.');
    // The check above caps decimals at 4, so the pad count cannot go below zero: "14" becomes
    // "14." plus "0000", and "7.03" gets "00".
    return shown + QString(4 - decimals, QLatin1Char('0'));
}

// Tries the digit-only path first and falls back to a double for the rest: "14.03512" is rounded
// to "14.0351". Text that is no number, an empty one included, comes back trimmed instead of as a
// zero.
QString frequencyText(const QString& stored)
{
    const QString trimmed = stored.trimmed();
    if (QString plain = plainFourDecimals(trimmed); !plain.isEmpty())
        return plain;
    bool ok = false;
    const double mhz = trimmed.toDouble(&ok);
    return ok ? QString::number(mhz, 'f', 4) : trimmed;
}

// Cuts a stored time to its first five characters, so "14:05:30" shows as "14:05"; timeOf counts
// on this length for its quick reading.
QString timeText(const QString& stored)
{
    return stored.trimmed().left(5);
}

// A row's time of day from its "HH:MM" text, as QTime reads that text in the format "HH:mm".
// A year's rows are read by the thousand: two digits, a colon and two digits are read here,
// every other text by Qt.
QTime timeOf(const QString& text)
{
    // Returns the digit's value, or -1 for any other character. It does not check the position, so
    // the length test must come first in the condition below.
    const auto digit = [&text](int i) { return text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9' ? text.at(i).unicode() - u'0' : -1; };
    if (text.size() == 5 && text.at(2) == QLatin1Char(':') && digit(0) >= 0 && digit(1) >= 0 && digit(3) >= 0 && digit(4) >= 0) {
        // QTime is invalid past 23:59, as the format's reading is.
        return QTime(digit(0) * 10 + digit(1), digit(3) * 10 + digit(4));
    }
    return QTime::fromString(text, QStringLiteral("HH:mm"));
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

clsLogGrid::clsLogGrid(QString shortDateFormat)
    : m_shortDateFormat(std::move(shortDateFormat))
{
    LoadGrid();
}

// Resets the columns and drops the rows, which also hides the ID columns again. m_sequence is left
// running, so rows made later still get higher numbers than any made before.
void clsLogGrid::LoadGrid()
{
    ++m_changes;
    m_rows.clear();
    // The position in this list is the column's number, so the entries must stay in the order of
    // the Column enum: ShowFullGrid and idColumnsShown index the list by it. The two nameless
    // entries hold the places of ColSpare1 and ColSpare2.
    m_columns = {
        {QStringLiteral("Dummy"), 0},          {QStringLiteral("Date"), 800},         {QStringLiteral("Time"), 600},
        {QStringLiteral("Call"), 1000},        {QStringLiteral("His State"), 550},    {QStringLiteral("His County"), 1400},
        {QStringLiteral("My State"), 550},     {QStringLiteral("My County"), 1400},   {QStringLiteral("His RST"), 500},
        {QStringLiteral("My RST"), 500},       {QStringLiteral("Band"), 500},         {QStringLiteral("Freq."), 700},
        {QStringLiteral("Mode"), 1000},        {QStringLiteral("Sub Mode"), 0},       {QStringLiteral("Opr His"), 400},
        {QStringLiteral("Opr Mine"), 500},     {QString(), 0},                        {QString(), 0},
        {QStringLiteral("Big Rig"), 400},      {QStringLiteral("QSO ID"), 700},       {QStringLiteral("His County ID"), 0},
        {QStringLiteral("My County ID"), 0},   {QStringLiteral("Call ID"), 0},
    };
}

void clsLogGrid::ShowFullGrid()
{
    ++m_changes;
    // Read once before the loop, because the loop changes the very width that idColumnsShown looks
    // at; this way all three columns get the same width.
    const int width = idColumnsShown() ? 0 : IdColumnWidth;
    for (int column : {ColHisCountyId, ColMyCountyId, ColCallId})
        m_columns[column].width = width;
}

// Gives the cell's text from the row's own texts, its entry or its numbers. The dummy, the spares
// and unknown column numbers give an empty text, but the row index must be valid.
QString clsLogGrid::text(int index, int column) const
{
    const Row& r = m_rows.at(index);
    const Entry& e = r.entry;
    // An empty row shows no numbers, an entry row no QSO ID.
    const auto number = [&r](qint64 n) { return r.kind == RowKind::Empty ? QString() : QString::number(n); };
    switch (column) {
    case ColDate: return r.dateText;
    case ColTime: return r.timeText;
    case ColCall: return e.calls;
    case ColHisState: return e.hisState;
    case ColHisCounty: return e.hisCounty;
    case ColMyState: return e.myState;
    case ColMyCounty: return e.myCounty;
    case ColHisRst: return e.rstHis;
    case ColMyRst: return e.rstMine;
    case ColBand: return e.band;
    case ColFrequency: return e.frequency;
    case ColMode: return e.mode;
    case ColSubMode: return e.subMode;
    case ColOprHis: return e.operationHis;
    case ColOprMine: return e.operationMine;
    case ColBigRig: return r.bigRigText;
    case ColQsoId: return r.kind == RowKind::Loaded || r.kind == RowKind::Posted ? QString::number(r.qsoId) : QString();
    case ColHisCountyId: return number(e.hisCountyId);
    case ColMyCountyId: return number(e.myCountyId);
    case ColCallId: return number(e.callId);
    default: return QString();
    }
}

// Only entry rows are coloured. Within them the call cell stands out when the call ID is -1, and
// the dummy column stays plain.
clsLogGrid::CellColour clsLogGrid::colour(int index, int column) const
{
    const Row& r = m_rows.at(index);
    if (r.kind != RowKind::Entry || column == ColDummy)
        return CellColour::Plain;
    if (column == ColCall && r.entry.callId == -1)
        return CellColour::UnknownCall;
    return CellColour::Entry;
}

// Each row enters the grid through here, which keeps the change count and the sequence numbers
// right. A row copied from elsewhere loses its old sequence number and gets the next one. The
// returned reference holds only until the list changes again.
clsLogGrid::Row& clsLogGrid::insertRow(int index, Row row)
{
    ++m_changes;
    row.sequence = ++m_sequence;
    // An index out of range is pulled to the nearest end: -3 inserts at the top, one past the size
    // appends.
    index = std::clamp(index, 0, int(m_rows.size()));
    m_rows.insert(index, std::move(row));
    return m_rows[index];
}

// A loaded row's values: a QSO's values as its record gives them, and the texts the row makes
// of them.
struct clsLogGrid::Loaded
{
    qint64 qsoId = 0;
    QDate date;
    QTime time;
    QString dateText, timeText, bigRigText;
    Entry entry;

    // The texts a row makes of one stored text.
    void setTime(const QString& stored)
    {
        // The function needs the leading :: because the member of the same name hides it. The time
        // is then read from the shortened text, so this line must come first.
        timeText = ::timeText(stored);
        time = timeOf(timeText);
    }
    void setBigRig(const QString& stored)
    {
        // The box is on for exactly "Yes"; the cell shows whatever non-blank text is stored, and
        // "N/A" for a blank one.
        entry.bigRig = stored == QLatin1String("Yes");
        bigRigText = stored.trimmed().isEmpty() ? QStringLiteral("N/A") : stored.trimmed();
    }
};

// The common end of AddLoadedRow and AddLoadedRows: it moves the gathered values into a row and
// appends it, leaving the argument's texts used up.
void clsLogGrid::addLoaded(Loaded&& qso)
{
    Row row;
    row.kind = RowKind::Loaded;
    row.qsoId = qso.qsoId;
    // Without a valid date the result is invalid, and SpreadTimes then treats the row as untimed.
    // With a valid date but an unreadable time, Qt takes midnight.
    row.at = QDateTime(qso.date, qso.time, Qt::UTC);
    row.dateText = std::move(qso.dateText);
    row.timeText = std::move(qso.timeText);
    row.bigRigText = std::move(qso.bigRigText);
    row.entry = std::move(qso.entry);
    insertRow(int(m_rows.size()), std::move(row));
}

// Copies one record into a Loaded value. Calls, places and modes are trimmed, while reports, band
// and operation are taken as the record gives them. AddLoadedRows builds the same row from a list,
// so a change to a field here belongs there too.
void clsLogGrid::AddLoadedRow(const clsQSO& qso)
{
    Loaded v;
    v.qsoId = qso.QSOID();
    v.entry.callId = qso.CallID();
    v.entry.hisCountyId = qso.CountyIDHis();
    v.entry.myCountyId = qso.CountyIDMine();
    v.date = qso.LogDate();
    v.dateText = ShortDateText(qso.LogDate(), m_shortDateFormat);
    v.setTime(qso.LogTime());
    v.entry.calls = qso.LogCall().trimmed();
    v.entry.hisState = qso.State().trimmed();
    v.entry.hisCounty = qso.County().trimmed();
    v.entry.myState = qso.StateMine().trimmed();
    v.entry.myCounty = qso.CountyMine().trimmed();
    v.entry.rstHis = qso.RSTHis();
    v.entry.rstMine = qso.RSTMine();
    v.entry.band = qso.Band();
    v.entry.frequency = frequencyText(qso.Frequency());
    v.entry.mode = qso.Mode().trimmed();
    v.entry.subMode = qso.SubMode().trimmed();
    v.entry.operationHis = qso.OperationHis();
    v.entry.operationMine = qso.OperationMine();
    v.setBigRig(qso.BigRig());
    addLoaded(std::move(v));
}

namespace {

// What rows make of the texts of a list, made once per text: a list files each of its texts
// under a number, and rows share the numbers.
template <typename Made>
class MadeOfText
{
public:
    // Sizes the table once from the list's text count, so each number passed to get must be below
    // that count.
    explicit MadeOfText(const colQSO& list)
        : m_slots(list.textCount(), 0)
    {
    }

    // Calls make only on the first request for a number and ignores it afterwards, so the result
    // may depend on nothing but that text. The reference lasts as long as this object.
    template <typename Make>
    const Made& get(quint32 number, Make make)
    {
        quint32& slot = m_slots[number];
        if (slot == 0) {
            m_made.push_back(make());
            // The size after the push is the place plus one: the first value made is filed as 1
            // and read back at 0.
            slot = quint32(m_made.size());
        }
        return m_made[slot - 1];
    }

private:
    std::vector<quint32> m_slots; // by text number: 0 for not made yet, else the made value's place + 1
    std::deque<Made> m_made;      // a deque: what was handed out stays in its place
};

} // namespace

// Each kind of derived value has its own store, because the same text number may serve several
// fields: "14.2" stays "14.2" when trimmed but becomes "14.2000" as a frequency.
void clsLogGrid::AddLoadedRows(const colQSO& list)
{
    // A year's rows repeat their days, times, frequencies and places: what a row makes of a
    // stored text or a day is made once and shared.
    MadeOfText<QString> trimmed(list), frequencies(list);
    MadeOfText<std::pair<QString, QTime>> times(list);
    MadeOfText<std::pair<bool, QString>> bigRigs(list);
    QHash<qint32, QString> days;
    m_rows.reserve(m_rows.size() + list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const colQSO::Row& r = list.row(i);
        Loaded v;
        // The spelled-out return type keeps this a reference; plain deduction would return a copy
        // of the text.
        const auto text = [&](colQSO::Text which) -> const QString& { return list.text(r, which); };
        const auto number = [&](colQSO::Text which) { return colQSO::textNumber(r, which); };
        const auto trimmedText = [&](colQSO::Text which) { return trimmed.get(number(which), [&] { return text(which).trimmed(); }); };
        v.qsoId = r.qsoId;
        v.entry.callId = r.callId;
        v.entry.hisCountyId = r.countyIdHis;
        v.entry.myCountyId = r.countyIdMine;
        v.date = colQSO::date(r);
        // The date text depends on the day alone, so it is formatted once per day number. The
        // iterator is used before the next insert, which could invalidate it.
        auto day = days.constFind(r.day);
        if (day == days.constEnd())
            day = days.insert(r.day, ShortDateText(v.date, m_shortDateFormat));
        v.dateText = *day;
        // The lambda runs only for the first row with this text. Later rows start with a fresh v,
        // so the two assignments from the stored pair are what give them their time.
        const auto& time = times.get(number(colQSO::LogTime), [&] {
            v.setTime(text(colQSO::LogTime));
            return std::pair(v.timeText, v.time);
        });
        v.timeText = time.first;
        v.time = time.second;
        v.entry.calls = trimmedText(colQSO::LogCall);
        v.entry.hisState = trimmedText(colQSO::State);
        v.entry.hisCounty = trimmedText(colQSO::County);
        v.entry.myState = trimmedText(colQSO::StateMine);
        v.entry.myCounty = trimmedText(colQSO::CountyMine);
        v.entry.rstHis = text(colQSO::RSTHis);
        v.entry.rstMine = text(colQSO::RSTMine);
        v.entry.band = clsQSO::ShownBand(text(colQSO::Band));
        v.entry.frequency = frequencies.get(number(colQSO::Frequency), [&] { return frequencyText(text(colQSO::Frequency)); });
        v.entry.mode = trimmedText(colQSO::Mode);
        v.entry.subMode = trimmedText(colQSO::SubMode);
        v.entry.operationHis = text(colQSO::OperationHis);
        v.entry.operationMine = text(colQSO::OperationMine);
        // As with the time, the flag and its text are made together once and must be copied from
        // the pair for each row.
        const auto& bigRig = bigRigs.get(number(colQSO::BigRig), [&] {
            v.setBigRig(text(colQSO::BigRig));
            return std::pair(v.entry.bigRig, v.bigRigText);
        });
        v.entry.bigRig = bigRig.first;
        v.bigRigText = bigRig.second;
        addLoaded(std::move(v));
    }
}

void clsLogGrid::AddPostedRow(const clsQSO& qso, bool stationIsBigRig)
{
    // The same cells as a loaded row; only the big-rig text follows the entry's box.
    AddLoadedRow(qso);
    // AddLoadedRow has just appended the row at the end; it is taken off there, given its new kind
    // and put back on top.
    Row row = m_rows.takeLast();
    row.kind = RowKind::Posted;
    const QString flag = qso.BigRig().trimmed();
    // "Yes" always shows. "No" shows only for a station listed as a big rig, otherwise "N/A", and
    // a blank flag gives "N/A" either way. The entry's own flag is not touched.
    row.bigRigText = flag == QLatin1String("Yes")                    ? QStringLiteral("Yes")
                           : flag == QLatin1String("No") && stationIsBigRig ? QStringLiteral("No")
                                                                             : QStringLiteral("N/A");
    insertRow(0, std::move(row));
}

void clsLogGrid::AddRowsOnTop(const clsLogGrid& newer)
{
    // Runs from the last row to the first because each insert lands on top: for A, B it puts in B,
    // then A, and the order A, B results.
    for (int i = newer.rowCount() - 1; i >= 0; --i)
        insertRow(0, newer.row(i));
}

// The row's date-time stays invalid and its date and time cells empty until SpreadTimes fills
// them.
void clsLogGrid::AddEntryRow(const Entry& entry)
{
    Row row;
    row.kind = RowKind::Entry;
    row.entry = entry;
    row.bigRigText = yesNo(entry.bigRig);
    insertRow(0, std::move(row));
}

void clsLogGrid::InsertEmptyRowAbove(int index)
{
    insertRow(index, Row{});
}

// With several rows, an index out of range removes nothing and still returns true. With one row or
// none the index is ignored, the grid is cleared and the result is false.
bool clsLogGrid::DeleteRow(int index)
{
    ++m_changes;
    if (m_rows.size() > 1 && index >= 0 && index < m_rows.size()) {
        m_rows.removeAt(index);
        return true;
    }
    if (m_rows.size() > 1)
        return true;
    m_rows.clear();
    return false;
}

// Rewrites both cells from row.at, so it has to be called after row.at is set.
void clsLogGrid::writeTime(Row& row) const
{
    row.dateText = ShortDateText(row.at.date(), m_shortDateFormat);
    row.timeText = row.at.time().toString(QStringLiteral("HH:mm"));
}

void clsLogGrid::SpreadTimes(const QDateTime& start, const QDateTime& stop)
{
    // An empty grid or an invalid bound leaves the rows and the change count as they are.
    if (m_rows.isEmpty() || !start.isValid() || !stop.isValid())
        return;
    ++m_changes;
    // Timed rows come first by time, then the untimed ones; equal or missing times go by sequence.
    // Entry rows added on top as 1, 2, 3 stand as 3, 2, 1 and are turned back to 1, 2, 3 here.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        if (a.at.isValid() != b.at.isValid())
            return a.at.isValid();
        if (a.at.isValid() && a.at != b.at)
            return a.at < b.at;
        return a.sequence < b.sequence;
    });
    // Instants are handed out by position, so the sort must be done by now, and the list must hold
    // one for each row. They replace any time a row had before.
    const QList<QDateTime> instants = MobileRunGrid::SpreadInstants(start, stop, int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i].at = instants.at(i);
        writeTime(m_rows[i]);
    }
}

QString clsLogGrid::StopTimeAfter(const QString& startTime)
{
    const QTime start = QTime::fromString(startTime.trimmed().left(5), QStringLiteral("HH:mm"));
    // QTime wraps at midnight, so "23:55" gives "00:05" with nothing to tell that the day has
    // changed.
    return start.isValid() ? start.addSecs(10 * 60).toString(QStringLiteral("HH:mm")) : QString();
}
