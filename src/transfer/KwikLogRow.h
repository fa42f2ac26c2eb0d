// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// One row that the KwikLog steps write to [Temp - QSOs]: a contact of a QSO file ([QSO] true)
// or an award credit of a state file (a book row, [Award] set). A column left unset keeps the
// table's default (Null for text).
struct KwikLogRow {
    using Text = std::optional<QString>;

    qint64 recordId = 0;
    Text call;
    Text hisState, hisCounty, myState, myCounty;
    Text logDate, logTime;
    Text frequency, band, mode;
    Text hisRst, myRst;
    Text qsoFile;
    Text theyMobile, youMobile;
    Text cardNumber;
    Text award;
    Text special;
    bool qso = false;
    bool confirmed = false;
    bool bigRig = false;
};
