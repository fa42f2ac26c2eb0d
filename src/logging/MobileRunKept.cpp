// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/MobileRunKept.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// Turns a kept mobile run into a JSON object and back, field by field under matching key names.
// toJson writes the run's fields with a "kind" marker and passes each grid row through rowToJson
// into the "rows" array, in list order. fromJson checks the marker and the array first, then
// rebuilds the rows through rowFromJson. The key strings are spelled out in both the writer and
// the reader, so a key changed in one must be changed in the other.
const QString Kind = QStringLiteral("mobile run");

// An unset ID becomes JSON null, so it reads back as unset and not as -1, the mark of an unknown
// call.
QJsonValue optionalId(const std::optional<qint64>& id)
{
    // The number is held as a double, so whole IDs are exact only up to 2^53 in size.
    return id ? QJsonValue(double(*id)) : QJsonValue();
}

// Null, a missing key and text give no ID; a fraction is cut off, so 12.7 would give 12.
std::optional<qint64> idOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return qint64(value.toDouble());
}

QJsonObject rowToJson(const MobileRunRow& row)
{
    QJsonObject o;
    // An invalid date is kept as empty text, which rowFromJson parses back to an invalid date
    // without refusing the row.
    o[QStringLiteral("date")] = row.date.isValid() ? row.date.toString(Qt::ISODate) : QString();
    o[QStringLiteral("time")] = row.time.isValid() ? row.time.toString(QStringLiteral("HH:mm:ss")) : QString();
    o[QStringLiteral("calls")] = row.calls;
    o[QStringLiteral("callId1")] = double(row.callId1);
    o[QStringLiteral("callId2")] = optionalId(row.callId2);
    o[QStringLiteral("rstHis")] = row.rstHis;
    o[QStringLiteral("rstMine")] = row.rstMine;
    // Three states are kept: true, false, and null for a row whose team mate box was not shown.
    o[QStringLiteral("teamMate")] = row.teamMate ? QJsonValue(*row.teamMate) : QJsonValue();
    o[QStringLiteral("operationHis")] = row.operationHis;
    o[QStringLiteral("bigRig")] = row.bigRig;
    o[QStringLiteral("hisState")] = row.hisState;
    o[QStringLiteral("hisCounty")] = row.hisCounty;
    o[QStringLiteral("hisCountyLine")] = row.hisCountyLine;
    o[QStringLiteral("hisCountyId")] = optionalId(row.hisCountyId);
    o[QStringLiteral("hisCountyLineId")] = optionalId(row.hisCountyLineId);
    return o;
}

std::optional<MobileRunRow> rowFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    MobileRunRow row;
    row.calls = o.value(QStringLiteral("calls")).toString();
    // A row without calls is refused, unlike one with other fields missing.
    if (row.calls.trimmed().isEmpty())
        return std::nullopt;
    row.date = QDate::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODate);
    row.time = QTime::fromString(o.value(QStringLiteral("time")).toString(), QStringLiteral("HH:mm:ss"));
    // A missing first ID reads as -1, so the row counts as holding an unknown call; a missing
    // second ID stays unset, as for a single call.
    row.callId1 = idOf(o.value(QStringLiteral("callId1"))).value_or(-1);
    row.callId2 = idOf(o.value(QStringLiteral("callId2")));
    row.rstHis = o.value(QStringLiteral("rstHis")).toString();
    row.rstMine = o.value(QStringLiteral("rstMine")).toString();
    // Only a real boolean sets the mark; null leaves it unset, which keeps "not shown" apart from
    // "No".
    if (o.value(QStringLiteral("teamMate")).isBool())
        row.teamMate = o.value(QStringLiteral("teamMate")).toBool();
    row.operationHis = o.value(QStringLiteral("operationHis")).toString();
    row.bigRig = o.value(QStringLiteral("bigRig")).toString();
    row.hisState = o.value(QStringLiteral("hisState")).toString();
    row.hisCounty = o.value(QStringLiteral("hisCounty")).toString();
    row.hisCountyLine = o.value(QStringLiteral("hisCountyLine")).toString();
    row.hisCountyId = idOf(o.value(QStringLiteral("hisCountyId")));
    row.hisCountyLineId = idOf(o.value(QStringLiteral("hisCountyLineId")));
    return row;
}

} // namespace

QJsonObject MobileRunKept::toJson() const
{
    QJsonObject o;
    o[QStringLiteral("kind")] = Kind;
    o[QStringLiteral("myState")] = myState;
    o[QStringLiteral("myCounty")] = myCounty;
    o[QStringLiteral("myCountyLine")] = myCountyLine;
    o[QStringLiteral("band")] = band;
    o[QStringLiteral("mode")] = mode;
    o[QStringLiteral("subMode")] = subMode;
    o[QStringLiteral("frequency")] = frequency;
    o[QStringLiteral("myOperation")] = myOperation;
    o[QStringLiteral("realTimeMode")] = realTimeMode;
    o[QStringLiteral("startDate")] = startDate ? startDate->toString(Qt::ISODate) : QString();
    o[QStringLiteral("startTime")] = startTime;
    o[QStringLiteral("stopTime")] = stopTime;
    QJsonArray list;
    for (const MobileRunRow& row : rows)
        list.append(rowToJson(row));
    o[QStringLiteral("rows")] = list;
    return o;
}

std::optional<MobileRunKept> MobileRunKept::fromJson(const QJsonObject& o)
{
    // A missing "rows" key is refused, but an empty array is accepted and gives a run without
    // rows.
    if (o.value(QStringLiteral("kind")).toString() != Kind || !o.value(QStringLiteral("rows")).isArray())
        return std::nullopt;
    MobileRunKept kept;
    kept.myState = o.value(QStringLiteral("myState")).toString();
    kept.myCounty = o.value(QStringLiteral("myCounty")).toString();
    kept.myCountyLine = o.value(QStringLiteral("myCountyLine")).toString();
    kept.band = o.value(QStringLiteral("band")).toString();
    kept.mode = o.value(QStringLiteral("mode")).toString();
    kept.subMode = o.value(QStringLiteral("subMode")).toString();
    kept.frequency = o.value(QStringLiteral("frequency")).toString();
    kept.myOperation = o.value(QStringLiteral("myOperation")).toString();
    kept.realTimeMode = o.value(QStringLiteral("realTimeMode")).toBool();
    // An unset start date was written as empty text; that parses as invalid and leaves the field
    // unset.
    const QDate start = QDate::fromString(o.value(QStringLiteral("startDate")).toString(), Qt::ISODate);
    if (start.isValid())
        kept.startDate = start;
    kept.startTime = o.value(QStringLiteral("startTime")).toString();
    kept.stopTime = o.value(QStringLiteral("stopTime")).toString();
    for (const QJsonValue& value : o.value(QStringLiteral("rows")).toArray()) {
        const std::optional<MobileRunRow> row = rowFromJson(value);
        // One refused row refuses the whole run, so the caller gets either every row or nothing.
        if (!row)
            return std::nullopt;
        kept.rows.append(*row);
    }
    return kept;
}

QString MobileRunKept::summary() const
{
    // Zero rows take the plural: "0 contacts of a mobile run".
    return rows.size() == 1 ? QStringLiteral("1 contact of a mobile run")
                            : QStringLiteral("%1 contacts of a mobile run").arg(rows.size());
}
