// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/FixedEntryKept.h"

namespace {
// Written by toJson and demanded by fromJson: with another text here, entries already kept would
// no longer be read back.
const QString Kind = QStringLiteral("fixed entry");
}

// The keys must stay the same as those in fromJson, where a misspelt one would silently give an
// empty or default value.
QJsonObject FixedEntryKept::toJson() const
{
    QJsonObject o;
    o[QStringLiteral("kind")] = Kind;
    o[QStringLiteral("calls")] = calls;
    o[QStringLiteral("hisState")] = hisState;
    o[QStringLiteral("hisCounty")] = hisCounty;
    // JSON numbers are doubles, so an ID comes back exactly up to 2^53.
    o[QStringLiteral("hisCountyId")] = double(hisCountyId);
    o[QStringLiteral("hisCountyLine")] = hisCountyLine;
    o[QStringLiteral("operationHis")] = operationHis;
    o[QStringLiteral("rstHis")] = rstHis;
    o[QStringLiteral("rstMine")] = rstMine;
    o[QStringLiteral("frequency")] = frequency;
    o[QStringLiteral("mode")] = mode;
    o[QStringLiteral("subMode")] = subMode;
    o[QStringLiteral("runningClock")] = runningClock;
    // An unset date is kept as empty text, which fromJson parses to an invalid date and so leaves
    // unset again.
    o[QStringLiteral("date")] = date ? date->toString(Qt::ISODate) : QString();
    o[QStringLiteral("time")] = time;
    return o;
}

std::optional<FixedEntryKept> FixedEntryKept::fromJson(const QJsonObject& o)
{
    if (o.value(QStringLiteral("kind")).toString() != Kind)
        return std::nullopt;
    FixedEntryKept kept;
    kept.calls = o.value(QStringLiteral("calls")).toString();
    // An entry without calls is treated as none at all; the other fields may be missing and then
    // take empty or default values.
    if (kept.calls.trimmed().isEmpty())
        return std::nullopt;
    kept.hisState = o.value(QStringLiteral("hisState")).toString();
    kept.hisCounty = o.value(QStringLiteral("hisCounty")).toString();
    kept.hisCountyId = qint64(o.value(QStringLiteral("hisCountyId")).toDouble());
    kept.hisCountyLine = o.value(QStringLiteral("hisCountyLine")).toString();
    kept.operationHis = o.value(QStringLiteral("operationHis")).toString();
    kept.rstHis = o.value(QStringLiteral("rstHis")).toString();
    kept.rstMine = o.value(QStringLiteral("rstMine")).toString();
    kept.frequency = o.value(QStringLiteral("frequency")).toString();
    kept.mode = o.value(QStringLiteral("mode")).toString();
    kept.subMode = o.value(QStringLiteral("subMode")).toString();
    // A missing or non-boolean value gives running-clock mode, the same as the member's default.
    kept.runningClock = o.value(QStringLiteral("runningClock")).toBool(true);
    const QDate date = QDate::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODate);
    if (date.isValid())
        kept.date = date;
    kept.time = o.value(QStringLiteral("time")).toString();
    return kept;
}

QString FixedEntryKept::summary() const
{
    // Only the text shown is tidied: calls of " w2def " gives "the entry for W2DEF" and stays as
    // typed.
    return QStringLiteral("the entry for %1").arg(calls.trimmed().toUpper());
}
