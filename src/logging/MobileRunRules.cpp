// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/MobileRunRules.h"
#include "directory/CountyHunterDirectory.h"

namespace MobileRunRules {

namespace {
// Decides what the mobile-run screen may do and builds the row an entry makes, working from plain
// field values passed in. Only RowFromEntry reaches beyond them, to the directory for Call IDs.
// StationFieldsComplete is derived from MissingStationFields, so the two cannot disagree, and
// blank(), which treats spaces as empty, is their shared test for text fields.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}
} // namespace

MobileRunRow RowFromEntry(Session& session, const EntryFields& entry)
{
    const colCountyHunters& directory = CountyHunterDirectory::of(session).directory();
    // A blank key skips the search and gives -1, the same as a key the directory does not hold.
    const auto idOf = [&](const QString& key) -> qint64 {
        const colCountyHunters::Record found = blank(key) ? nullptr : directory.find(key.trimmed());
        return found ? found->CallID() : -1;
    };
    MobileRunRow row;
    row.calls = entry.calls;
    row.callId1 = idOf(entry.keyCall1);
    const qsizetype slash = entry.calls.indexOf(QLatin1Char('/'));
    // Text must follow the slash: "A/" counts as a single call and leaves callId2 unset, while
    // "A/B" sets it, to -1 if the second key is not found.
    if (slash >= 0 && !blank(entry.calls.mid(slash + 1)))
        row.callId2 = idOf(entry.keyCall2);
    row.rstHis = entry.rstHis;
    row.rstMine = entry.rstMine;
    if (entry.teamMateLogShown)
        row.teamMate = entry.teamMateLogChecked;
    if (entry.bigRigChecked) {
        row.bigRig = QStringLiteral("Yes");
        row.operationHis = QStringLiteral("M");
    } else {
        row.bigRig = entry.stationIsBigRig ? QStringLiteral("No") : QStringLiteral("N/A");
        row.operationHis = entry.operationHis;
    }
    row.hisState = entry.hisState.trimmed();
    if (!blank(entry.hisCounty)) {
        row.hisCounty = entry.hisCounty;
        // A county line entered without a county is dropped.
        if (!blank(entry.hisCountyLine))
            row.hisCountyLine = entry.hisCountyLine;
    }
    // The County IDs travel with the row only when his state is chosen.
    if (!row.hisState.isEmpty() && entry.hisCountyId) {
        row.hisCountyId = entry.hisCountyId;
        // Reached only with a county ID, so a line ID never stands alone in a row.
        row.hisCountyLineId = entry.hisCountyLineId;
    }
    return row;
}

bool ToGridAllowed(const ToGridCheck& entry)
{
    if (blank(entry.calls) || blank(entry.rstHis) || blank(entry.rstMine))
        return false;
    // Text typed into a county field without choosing its entry would leave the row without its
    // County ID, and the QSO would land at county 9999.
    if (!blank(entry.hisCountyText) && !entry.hisCountyChosen)
        return false;
    if (!blank(entry.hisCountyLineText) && !entry.hisCountyLineChosen)
        return false;
    // Comes after the two county checks, so even with "U" a typed but unchosen county still blocks
    // To Grid.
    if (entry.operationHis.trimmed().compare(QLatin1String("U"), Qt::CaseInsensitive) == 0)
        return true;
    return !blank(entry.operationHis) && !blank(entry.hisState) && entry.hisCountyChosen;
}

bool StationFieldsComplete(const StationCheck& station)
{
    return MissingStationFields(station).isEmpty();
}

QStringList MissingStationFields(const StationCheck& station)
{
    QStringList missing;
    const auto need = [&missing](bool filled, const char* caption) {
        if (!filled)
            missing << QLatin1String(caption);
    };
    need(!blank(station.myState), "My State");
    need(!blank(station.myCounty), "My County");
    need(!blank(station.band), "Band");
    need(!blank(station.mode), "Mode");
    bool numeric = false;
    station.frequency.trimmed().toDouble(&numeric);
    need(numeric, "Frequency");
    // Without captions passed in, all three run fields are named; adding nothing here would make
    // the station fields look complete.
    if (!station.realTimeMode && !station.runFieldsComplete)
        missing << (station.missingRunFields.isEmpty()
                        ? QStringList{QStringLiteral("Start Date"), QStringLiteral("Start Time"), QStringLiteral("Stop Time")}
                        : station.missingRunFields);
    return missing;
}

QString MissingStationFieldsText(const QStringList& missing)
{
    if (missing.isEmpty())
        return {};
    return QStringLiteral("To enter contacts, fill in: %1").arg(missing.join(QStringLiteral(", ")));
}

QString SpotRefusal(bool realTimeMode, bool spotsLoggedOn, bool gridHasRows)
{
    // The conditions are tested in this order and the first that fails gives the text, so one
    // reason is returned at a time.
    if (!realTimeMode)
        return QStringLiteral("You must have 'Real Time Mode' checked");
    if (!spotsLoggedOn)
        return QStringLiteral("You must be logged on to either the QUILLON or FARROWEL cluster");
    if (gridHasRows)
        return QStringLiteral("You cannot post a spot once you have logged contact to the grid");
    return {};
}

} // namespace MobileRunRules
