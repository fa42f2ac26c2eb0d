// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/FixedEntryRules.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"

#include <QStringList>

namespace FixedEntryRules {

// A separator is kept wherever it follows the first letter or digit, and neighbouring ones are not
// merged: "w1abc, k2xyz" becomes "W1ABC//K2XYZ", one slash for the comma and one for the blank.
QString CleanCalls(const QString& typed)
{
    QString out;
    for (QChar c : typed) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' '))
            c = QLatin1Char('/');
        // Separators have become "/" by now, so only letters are left to raise. The limit of 128
        // keeps the change to ASCII.
        if (c.isLetter() && c.unicode() < 128)
            c = c.toUpper();
        // isLetterOrNumber also accepts accented letters and the digits of other scripts, so the
        // range test is what drops them.
        const bool letterOrDigit = c.unicode() < 128 && c.isLetterOrNumber();
        if (!letterOrDigit && c != QLatin1Char('/'))
            continue;
        // The first character names a call, so it cannot be a separator.
        if (out.isEmpty() && !letterOrDigit)
            continue;
        out.append(c);
    }
    return out;
}

QString DefaultRST(const QString& mode)
{
    // The mode is compared without outer blanks or case, so " ssb" still gives "59"; an empty mode
    // is in no list and gives "599".
    static const QStringList phone = {QStringLiteral("SSB"), QStringLiteral("FM"), QStringLiteral("AM")};
    return phone.contains(mode.trimmed(), Qt::CaseInsensitive) ? QStringLiteral("59") : QStringLiteral("599");
}

QString HisOperationForState(const QString& state)
{
    return state.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0 ? QStringLiteral("U") : QStringLiteral("M");
}

QString CallRefusal(const QString& entry, const QString& currentCall, const QString& names)
{
    // An empty entry skips this test; otherwise it would equal an empty current call and be
    // refused as the user's own.
    if (!entry.isEmpty() && entry.compare(currentCall, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Invalid Call - cannot log your own call");
    if (names.contains(QLatin1String("Invalid"), Qt::CaseInsensitive))
        return QStringLiteral("Invalid Call");
    return {};
}

QString MyRstRefusal(QString& report, const QString& mode)
{
    // The check works on a copy of the mode, so the message quotes the mode as the caller passed
    // it. The report itself goes in by reference, and the message quotes it as the check left it.
    QString checkedMode = mode;
    if (ValidateRST(report, checkedMode) != 0)
        return {};
    return QStringLiteral("Invalid My RST: '%1' for '%2'").arg(report, mode);
}

QString HisRstRefusal(const QString& report)
{
    bool ok = false;
    // Only whether the text parses matters, and the value is dropped: " 599 " passes, while "5NN"
    // and an empty report are refused.
    report.trimmed().toLong(&ok);
    return ok ? QString() : QStringLiteral("Invalid His RST: '%1'").arg(report);
}

FunctionKeyChoice FunctionKey(int number)
{
    switch (number) {
    case 2: return {QStringLiteral("20"), {}};
    case 3: return {QStringLiteral("30"), {}};
    case 4: return {QStringLiteral("40"), {}};
    case 6: return {{}, QStringLiteral("PSK")};
    case 7: return {{}, QStringLiteral("SSB")};
    case 8: return {{}, QStringLiteral("CW")};
    default: return {};
    }
}

bool CallsComplete(const QString& calls, const QString& names)
{
    // A call has at least three characters; the look-up leaves shorter entries without a name.
    if (calls.size() <= 2)
        return false;
    // Only the first slash is looked at. In "W1ABC/" it is at index 5, the last character, so the
    // second call is still to be typed and the entry is incomplete. Without a slash the index is
    // -1, which cannot match because the size is at least 3 here.
    const int slash = calls.indexOf(QLatin1Char('/'));
    if (slash == calls.size() - 1)
        return false;
    return !names.trimmed().contains(QLatin1String("No Call"), Qt::CaseInsensitive);
}

bool PostAllowed(const EntrySnapshot& e)
{
    // The cheap refusals come first: incomplete calls, a silent-key check still running, or
    // neither log chosen.
    if (!CallsComplete(e.calls, e.names) || e.silentKeyCheckBusy || !(e.teamOM || e.teamMate))
        return false;
    // A disabled his-state field (independent city) must stay empty; an enabled one must be filled.
    const bool hisStateOk = e.hisStateEnabled ? !e.hisState.trimmed().isEmpty() : e.hisState.trimmed().isEmpty();
    // Set by the conversion in the next step. The frequency's value is not used, and an empty text
    // leaves this false, so an empty frequency blocks the post.
    bool numeric = false;
    e.frequency.trimmed().toDouble(&numeric);
    const bool common = !e.myState.trimmed().isEmpty() && e.myCountyChosen && !e.myOperation.trimmed().isEmpty()
                        && hisStateOk && e.hisCountyChosen && !e.band.trimmed().isEmpty() && !e.mode.trimmed().isEmpty()
                        && !e.hisRst.trimmed().isEmpty() && !e.myRst.trimmed().isEmpty() && numeric;
    if (!common)
        return false;
    // In Running Clock Mode the date and time fields are not tested, since the QSO takes the
    // moment of the press; his operation and the resolved call are not demanded either.
    if (e.runningClock)
        return true;
    return !e.hisOperation.trimmed().isEmpty() && e.dateValid && e.timeValid && e.callResolved;
}

std::optional<QString> SilentKeyQuestion(const QString& call, qint64 callId, const std::optional<QDate>& silentKeyDate,
                                         const QDate& qsoDate, const QString& lastAskedCall, bool secondStation,
                                         const QString& shortDateFormat)
{
    // The last asked call is compared without case, so the same station does not raise the
    // question again in one entry.
    if (!silentKeyDate || !silentKeyDate->isValid() || callId < 0 || call.isEmpty()
        || call.compare(lastAskedCall, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // The unknown date is tested before the comparison with the QSO date, because it stands for no
    // real day. This question is therefore asked even while the QSO date is invalid.
    if (*silentKeyDate == clsCountyHunter::UnknownSilentKeyDate())
        return QStringLiteral("County Hunter: %1 is a SK with a \nUnknown SK Date \nDo you want to continue??").arg(call);
    // The silent-key date must be strictly earlier: a QSO on 1 May with a silent-key date of 1 May
    // raises no question, one on 2 May does.
    if (!qsoDate.isValid() || *silentKeyDate >= qsoDate)
        return std::nullopt;
    const QString tail = secondStation ? QStringLiteral("Do you want to continue??") : QStringLiteral("\nDo you want to continue??");
    // All four texts go in with a single arg call, so a percent sign and digit inside one of them
    // is not taken for a further placeholder.
    return QStringLiteral("County Hunter: %1 is a SK with a date of: \n%2\nWhich is before: \n%3%4")
        .arg(call, ShortDateText(*silentKeyDate, shortDateFormat), ShortDateText(qsoDate, shortDateFormat), tail);
}

namespace {

bool otherHomeCountyOn(Session& session)
{
    return session.userSettings().OtherHomeCountyOn() == QLatin1String("1");
}

} // namespace

// The option is read once and decides both state and county, so the two come from the same source
// and are not mixed.
HomeStation HomeStationFor(Session& session)
{
    const clsSettings& prefs = session.userSettings();
    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    const bool other = otherHomeCountyOn(session);
    const QString county = other ? prefs.OtherHomeCounty() : own.HomeCounty();
    const qsizetype slash = county.indexOf(QLatin1Char('/'));
    // The whole county text is the starting value and stays when it has no slash. "Adams/Brown" is
    // split below into county "Adams" and county line "Brown".
    HomeStation home{(other ? prefs.OtherHomeCountyState() : own.State()).trimmed(), county.trimmed(), QString()};
    if (slash >= 0) {
        home.county = county.left(slash).trimmed();
        home.countyLine = county.mid(slash + 1).trimmed();
    }
    return home;
}

// Serves two cases: something is blank, or both state and county are filled but do not belong
// together. The second is assumed whenever neither is blank, so call this only after the home
// could not be filled in.
QString HomeNotSetMessage(Session& session, const HomeStation& home)
{
    QStringList missing;
    if (home.state.isEmpty())
        missing << QStringLiteral("State");
    // With the state present the list is still empty, so the county is named even when it has a
    // text; that is the mismatch case. A blank state with a filled county names only "State", and
    // two blanks give "State and Home County".
    if (home.county.isEmpty() || missing.isEmpty())
        missing << QStringLiteral("Home County");
    const QString what = missing.join(QStringLiteral(" and "));
    const QString where = otherHomeCountyOn(session)
                              ? QStringLiteral("Set the %1 of your other home county in the settings, or turn the other home county off.").arg(what)
                              : QStringLiteral("Set the %1 of %2 in the county hunter directory (View/Edit County Hunters).")
                                    .arg(what, session.userCall().isEmpty() ? session.currentCall() : session.userCall());
    QString shown = home.county;
    if (!home.countyLine.isEmpty())
        shown += QLatin1Char('/') + home.countyLine;
    // Must use the same blank tests as the list above, or the opening words and the advice would
    // describe different cases.
    const QString known = home.state.isEmpty() || home.county.isEmpty()
                              ? QStringLiteral("Your %1 is not set").arg(what)
                              : QStringLiteral("Your Home County '%1' is not a county of %2").arg(shown, home.state);
    return known + QStringLiteral(", so My State and County cannot be filled in for the fixed station (Operation F).\r\n\r\n") + where
           + QStringLiteral("\r\nUntil then, choose My State and County on this screen.");
}

std::optional<QDate> EntryDate(Session& session, const QString& text)
{
    // The date check gets a copy that it may complete, for example by adding the year; the split
    // below reads that copy and needs all three parts.
    QString checked = text;
    if (checked.trimmed().isEmpty() || !ValidateDate(session, checked))
        return std::nullopt;
    const QStringList parts = checked.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    // The user's short date form decides the order: "03/04/24" is 3 April when the form starts
    // with DD, and 4 March otherwise.
    const bool dayFirst = session.commonValues().shortDateFormat.startsWith(QLatin1String("DD"), Qt::CaseInsensitive);
    const int month = parts[dayFirst ? 1 : 0].toInt();
    const int day = parts[dayFirst ? 0 : 1].toInt();
    int year = parts[2].toInt();
    // A two-digit year belongs to this century, so 24 becomes 2024.
    if (year < 100)
        year += 2000;
    const QDate date(year, month, day);
    // Catches days the calendar lacks, such as 31 February, and a month or day that is not a
    // number, which toInt turned into 0.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool LocksMyStation(const QString& myOperation)
{
    return myOperation.trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
}

QString SpotRefusal(bool runningClock, bool spotsLoggedOn)
{
    // The clock is tested first, so with both conditions unmet the user sees only this message.
    if (!runningClock)
        return QStringLiteral("You must have 'Running Clock Mode' checked");
    if (!spotsLoggedOn)
        return QStringLiteral("You must be logged on to either the QUILLON or FARROWEL cluster");
    return {};
}

QString InactiveBigRigNotice(const QString& calls)
{
    return QStringLiteral("Big Rig Call: %1\nHas been set to Inactive.\nGo to screen\n"
                          "View/Edit - County Hunters - Misc (Big Rig) to set Active.")
        .arg(calls);
}

QString IndependentCityEntryState(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    // Measured after trimming, so blanks around the entry do not count as part of a state.
    if (trimmed.size() < 2)
        return {};
    return trimmed.right(2).toUpper();
}

} // namespace FixedEntryRules
