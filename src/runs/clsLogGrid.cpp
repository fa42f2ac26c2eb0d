// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/clsLogGrid.h"
#include "core/CommonLookups.h"
#include "logging/MobileRunGrid.h"
#include "qso/clsQSO.h"

#include <algorithm>

namespace {

QString frequencyText(const QString& stored)
{
    bool ok = false;
    const double mhz = stored.trimmed().toDouble(&ok);
    return ok ? QString::number(mhz, 'f', 4) : stored.trimmed();
}

QString timeText(const QString& stored)
{
    return stored.trimmed().left(5);
}

// A row's time of day from its "HH:MM" text, as QTime reads that text in the format "HH:mm".
// A year's rows are read by the thousand: two digits, a colon and two digits are read here,
// every other text by Qt.
QTime timeOf(const QString& text)
{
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

void clsLogGrid::LoadGrid()
{
    ++m_changes;
    m_rows.clear();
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
    const int width = idColumnsShown() ? 0 : IdColumnWidth;
    for (int column : {ColHisCountyId, ColMyCountyId, ColCallId})
        m_columns[column].width = width;
}

clsLogGrid::CellColour clsLogGrid::colour(int index, int column) const
{
    const Row& r = m_rows.at(index);
    if (r.kind != RowKind::Entry || column == ColDummy)
        return CellColour::Plain;
    if (column == ColCall && r.entry.callId == -1)
        return CellColour::UnknownCall;
    return CellColour::Entry;
}

clsLogGrid::Row& clsLogGrid::insertRow(int index, Row row)
{
    ++m_changes;
    row.sequence = ++m_sequence;
    while (row.cells.size() < ColumnCount)
        row.cells << QString();
    index = std::clamp(index, 0, int(m_rows.size()));
    m_rows.insert(index, std::move(row));
    return m_rows[index];
}

void clsLogGrid::AddLoadedRow(const clsQSO& qso)
{
    Row row;
    row.kind = RowKind::Loaded;
    row.qsoId = qso.QSOID();
    row.at = QDateTime(qso.LogDate(), timeOf(timeText(qso.LogTime())), Qt::UTC);
    Entry& e = row.entry;
    e.calls = qso.LogCall().trimmed();
    e.hisState = qso.State().trimmed();
    e.hisCounty = qso.County().trimmed();
    e.myState = qso.StateMine().trimmed();
    e.myCounty = qso.CountyMine().trimmed();
    e.rstHis = qso.RSTHis();
    e.rstMine = qso.RSTMine();
    e.band = qso.Band();
    e.frequency = frequencyText(qso.Frequency());
    e.mode = qso.Mode().trimmed();
    e.subMode = qso.SubMode().trimmed();
    e.operationHis = qso.OperationHis();
    e.operationMine = qso.OperationMine();
    e.bigRig = qso.BigRig() == QLatin1String("Yes");
    e.hisCountyId = qso.CountyIDHis();
    e.myCountyId = qso.CountyIDMine();
    e.callId = qso.CallID();
    row.cells = {QString(),
                 ShortDateText(qso.LogDate(), m_shortDateFormat),
                 timeText(qso.LogTime()),
                 e.calls,
                 e.hisState,
                 e.hisCounty,
                 e.myState,
                 e.myCounty,
                 e.rstHis,
                 e.rstMine,
                 e.band,
                 e.frequency,
                 e.mode,
                 e.subMode,
                 e.operationHis,
                 e.operationMine,
                 QString(),
                 QString(),
                 qso.BigRig().trimmed().isEmpty() ? QStringLiteral("N/A") : qso.BigRig().trimmed(),
                 QString::number(qso.QSOID()),
                 QString::number(e.hisCountyId),
                 QString::number(e.myCountyId),
                 QString::number(e.callId)};
    insertRow(int(m_rows.size()), std::move(row));
}

void clsLogGrid::AddPostedRow(const clsQSO& qso, bool stationIsBigRig)
{
    // The same cells as a loaded row; only the big-rig text follows the entry's box.
    AddLoadedRow(qso);
    Row row = m_rows.takeLast();
    row.kind = RowKind::Posted;
    const QString flag = qso.BigRig().trimmed();
    row.cells[ColBigRig] = flag == QLatin1String("Yes")                    ? QStringLiteral("Yes")
                           : flag == QLatin1String("No") && stationIsBigRig ? QStringLiteral("No")
                                                                             : QStringLiteral("N/A");
    insertRow(0, std::move(row));
}

void clsLogGrid::AddRowsOnTop(const clsLogGrid& newer)
{
    for (int i = newer.rowCount() - 1; i >= 0; --i)
        insertRow(0, newer.row(i));
}

void clsLogGrid::AddEntryRow(const Entry& entry)
{
    Row row;
    row.kind = RowKind::Entry;
    row.entry = entry;
    row.cells = {QString(),
                 QString(),
                 QString(),
                 entry.calls,
                 entry.hisState,
                 entry.hisCounty,
                 entry.myState,
                 entry.myCounty,
                 entry.rstHis,
                 entry.rstMine,
                 entry.band,
                 entry.frequency,
                 entry.mode,
                 entry.subMode,
                 entry.operationHis,
                 entry.operationMine,
                 QString(),
                 QString(),
                 yesNo(entry.bigRig),
                 QString(),
                 QString::number(entry.hisCountyId),
                 QString::number(entry.myCountyId),
                 QString::number(entry.callId)};
    insertRow(0, std::move(row));
}

void clsLogGrid::InsertEmptyRowAbove(int index)
{
    insertRow(index, Row{});
}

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

void clsLogGrid::writeTime(Row& row) const
{
    row.cells[ColDate] = ShortDateText(row.at.date(), m_shortDateFormat);
    row.cells[ColTime] = row.at.time().toString(QStringLiteral("HH:mm"));
}

void clsLogGrid::SpreadTimes(const QDateTime& start, const QDateTime& stop)
{
    if (m_rows.isEmpty() || !start.isValid() || !stop.isValid())
        return;
    ++m_changes;
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        if (a.at.isValid() != b.at.isValid())
            return a.at.isValid();
        if (a.at.isValid() && a.at != b.at)
            return a.at < b.at;
        return a.sequence < b.sequence;
    });
    const QList<QDateTime> instants = MobileRunGrid::SpreadInstants(start, stop, int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i].at = instants.at(i);
        writeTime(m_rows[i]);
    }
}

QString clsLogGrid::StopTimeAfter(const QString& startTime)
{
    const QTime start = QTime::fromString(startTime.trimmed().left(5), QStringLiteral("HH:mm"));
    return start.isValid() ? start.addSecs(10 * 60).toString(QStringLiteral("HH:mm")) : QString();
}
