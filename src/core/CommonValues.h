// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>

// The values the common look-ups and list fillers leave behind for the screens to read: the
// county names of the last look-ups, the UTC clock texts, the date formats and the county-name
// choice. One per session.
struct CommonValues
{
    // County name of the worked station's last looked-up County ID; empty when it has none.
    QString hisCounty;
    // County name of the last looked-up county line; empty when it has none.
    QString countyLine;

    // Refreshed from the session's clock by UpdateUTCClock.
    QDateTime utcNow;
    QString utcDate; // in the short date format, two-digit year
    QString utcTime; // "hh:mm:ss", 24-hour

    // Chosen by SetDateFormats from the user's locale.
    QString shortDateFormat = QStringLiteral("MM/DD/YY");
    QString longDateFormat = QStringLiteral("MM/DD/YYYY");

    // The fixed-station screen's his-county list holds the counties of an independent city.
    bool independentCityList = false;

    // The main window's County Name choice: 3, 4 or 5 for that abbreviation, 0 for the full name.
    int countyNameLength = 0;

    // The last frequency text the value checker refused, so one wrong value is reported once.
    QString lastInvalidFrequency;
};
