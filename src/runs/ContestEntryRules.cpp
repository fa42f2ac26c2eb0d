// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/ContestEntryRules.h"
#include "core/FieldValidation.h"
#include "core/Session.h"

namespace ContestEntryRules {

// The trimmed, upper-cased text must match whole, so " p " counts as P. An empty or unknown
// operation gives nullopt, which a caller can tell apart from a HisFields with all flags false.
std::optional<HisFields> HisOperationFields(const QString& operation, bool chosenFromList)
{
    const QString op = operation.trimmed().toUpper();
    // A typed P shares the rule of M here; a P chosen from the list falls through to the next test
    // and gets no county line.
    if (op == QLatin1String("M") || (op == QLatin1String("P") && !chosenFromList))
        return HisFields{true, true, true, false, false};
    if (op == QLatin1String("P"))
        return HisFields{true, true, false, false, false};
    if (op == QLatin1String("F"))
        return HisFields{true, true, false, true, false};
    if (op == QLatin1String("U"))
        return HisFields{false, false, false, false, true};
    return std::nullopt;
}

bool StationComplete(Session& session, const Station& s)
{
    // Only the flag counts, the number itself is dropped: "7.2" passes, while empty text fails.
    bool numeric = false;
    s.frequency.trimmed().toDouble(&numeric);
    if (s.myState.trimmed().isEmpty() || s.myCounty.trimmed().isEmpty() || s.band.trimmed().isEmpty() || s.mode.trimmed().isEmpty()
        || !numeric)
        return false;
    if (s.runningClock)
        return true;
    // The validators get copies, so the station's own texts stay unchanged whatever happens to
    // these.
    QString date = s.startDate;
    QString start = s.startTime;
    QString stop = s.stopTime;
    return !date.trimmed().isEmpty() && ValidateDate(session, date) && !start.trimmed().isEmpty() && ValidateTime(start)
           && !stop.trimmed().isEmpty() && ValidateTime(stop);
}

bool EntryComplete(const QString& calls, const QString& names, const QString& hisState, const QString& hisCounty)
{
    // One "No Call" anywhere in the names refuses the whole entry.
    if (calls.trimmed().isEmpty() || names.trimmed().isEmpty() || names.contains(QLatin1String("No Call")))
        return false;
    // Compares two emptiness flags: a state without a county gives false == true and is refused.
    return hisState.trimmed().isEmpty() == hisCounty.trimmed().isEmpty();
}

QString ScreenName(const QString& mode)
{
    return QStringLiteral("Log Entry - ZELOR ") + mode + QStringLiteral(" Contest");
}

} // namespace ContestEntryRules
