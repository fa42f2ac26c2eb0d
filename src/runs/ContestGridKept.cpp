// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/ContestGridKept.h"

#include <QJsonArray>

namespace {

// Written by toJson and demanded by fromJson, so changing it makes JSON saved earlier unreadable.
const QString Kind = QStringLiteral("contest grid");

// The entry's fields by name, texts and numbers alike.
struct Field
{
    const char* name;
    // A pointer to member: entry.*f.text reaches the named text of whichever entry is at hand, for
    // reading and for writing.
    QString clsLogGrid::Entry::*text;
};
// Both directions loop over this table, so a text field added here is saved and restored alike.
// Renaming a key makes the old JSON value come back empty.
const Field TextFields[] = {
    {"calls", &clsLogGrid::Entry::calls},           {"hisState", &clsLogGrid::Entry::hisState},
    {"hisCounty", &clsLogGrid::Entry::hisCounty},   {"myState", &clsLogGrid::Entry::myState},
    {"myCounty", &clsLogGrid::Entry::myCounty},     {"rstHis", &clsLogGrid::Entry::rstHis},
    {"rstMine", &clsLogGrid::Entry::rstMine},       {"band", &clsLogGrid::Entry::band},
    {"frequency", &clsLogGrid::Entry::frequency},   {"mode", &clsLogGrid::Entry::mode},
    {"subMode", &clsLogGrid::Entry::subMode},       {"operationHis", &clsLogGrid::Entry::operationHis},
    {"operationMine", &clsLogGrid::Entry::operationMine},
};

} // namespace

QJsonObject ContestGridKept::toJson() const
{
    QJsonArray list;
    for (const clsLogGrid::Entry& entry : rows) {
        QJsonObject o;
        for (const Field& f : TextFields)
            o[QLatin1String(f.name)] = entry.*f.text;
        o[QStringLiteral("bigRig")] = entry.bigRig;
        // The ids are stored as doubles, which hold whole numbers exactly up to 2^53.
        o[QStringLiteral("hisCountyId")] = double(entry.hisCountyId);
        o[QStringLiteral("myCountyId")] = double(entry.myCountyId);
        o[QStringLiteral("callId")] = double(entry.callId);
        list.append(o);
    }
    QJsonObject o;
    o[QStringLiteral("kind")] = Kind;
    o[QStringLiteral("rows")] = list;
    return o;
}

// All or nothing: one bad row discards the rows already read. An empty rows array still gives a
// result, with no rows in it.
std::optional<ContestGridKept> ContestGridKept::fromJson(const QJsonObject& json)
{
    if (json.value(QStringLiteral("kind")).toString() != Kind || !json.value(QStringLiteral("rows")).isArray())
        return std::nullopt;
    ContestGridKept kept;
    for (const QJsonValue& value : json.value(QStringLiteral("rows")).toArray()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject o = value.toObject();
        clsLogGrid::Entry entry;
        // A missing or non-text value becomes an empty string; of these fields only calls must be
        // filled, as tested below.
        for (const Field& f : TextFields)
            entry.*f.text = o.value(QLatin1String(f.name)).toString();
        if (entry.calls.trimmed().isEmpty())
            return std::nullopt;
        entry.bigRig = o.value(QStringLiteral("bigRig")).toBool();
        // A missing id falls back to its own default: NoHisCounty here, 0 for my county and -1 for
        // the call.
        entry.hisCountyId = qint64(o.value(QStringLiteral("hisCountyId")).toDouble(clsLogGrid::NoHisCounty));
        entry.myCountyId = qint64(o.value(QStringLiteral("myCountyId")).toDouble());
        entry.callId = qint64(o.value(QStringLiteral("callId")).toDouble(-1));
        kept.rows.append(entry);
    }
    return kept;
}

// Only exactly one row takes the singular; no rows reads "0 contacts of the contest grid".
QString ContestGridKept::summary() const
{
    return rows.size() == 1 ? QStringLiteral("1 contact of the contest grid")
                            : QStringLiteral("%1 contacts of the contest grid").arg(rows.size());
}
