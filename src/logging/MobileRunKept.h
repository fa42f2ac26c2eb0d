// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/MobileRunRow.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A mobile run kept while not yet posted: the station and run fields as the screen held them
// and every row of its grid, to and from the form it is kept in (dates as ISO-8601 text).
struct MobileRunKept
{
    // The screen's name in its kept file's name (the file's own "kind" is another text).
    static constexpr const char* StoreName = "Mobile Run";

    QString myState;
    QString myCounty;
    QString myCountyLine;
    QString band;
    QString mode;
    QString subMode;
    QString frequency;
    QString myOperation;
    bool realTimeMode = false;
    // The run fields of post-run logging; times as "HH:MM".
    std::optional<QDate> startDate;
    QString startTime;
    QString stopTime;
    QList<MobileRunRow> rows;

    QJsonObject toJson() const;
    // Nothing when the object is not a kept run.
    static std::optional<MobileRunKept> fromJson(const QJsonObject& json);
    // "3 contacts of a mobile run" (as the questions name them).
    QString summary() const;
};
