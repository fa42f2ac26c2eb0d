// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <optional>

// An entry of the fixed-station screen kept while not yet posted: what the user typed and chose
// for the worked station, to and from the form it is kept in (the date as ISO-8601 text).
struct FixedEntryKept
{
    // The screen's name in its kept file's name (the file's own "kind" is another text).
    static constexpr const char* StoreName = "Fixed Station";

    QString calls;
    QString hisState;
    QString hisCounty;
    qint64 hisCountyId = 0;
    QString hisCountyLine;
    QString operationHis;
    QString rstHis;
    QString rstMine;
    QString frequency;
    QString mode;
    QString subMode;
    // Running-clock mode; otherwise the contact's date and time as typed.
    bool runningClock = true;
    std::optional<QDate> date;
    QString time;

    QJsonObject toJson() const;
    // Nothing when the object is not a kept entry.
    static std::optional<FixedEntryKept> fromJson(const QJsonObject& json);
    // "the entry for W2DEF" (as the questions name it).
    QString summary() const;
};
