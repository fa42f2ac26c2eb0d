// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FieldValidation.h"
#include "core/BandPreferences.h"
#include "core/CommonLookups.h"
#include "core/CommonValues.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"

#include <QRegularExpression>
#include <cmath>

namespace {

bool equalsNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Accepts only the ASCII digits 0 to 9 and refuses an empty text, so callers may index the text or
// call toInt on it afterwards.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A plain decimal number, blanks allowed around it.
std::optional<double> numberOf(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

double round4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

struct BandEdges
{
    const char* band;
    double low;
    double high;
};

// Both edges inside the band, tried in this order.
const BandEdges AmateurBands[] = {
    {"160", 1.8, 2},      {"80", 3.5, 4},       {"60", 5.33, 5.405},  {"40", 7, 7.3},   {"30", 10.1, 10.15},
    {"20", 14, 14.35},    {"17", 18.068, 18.168}, {"15", 21, 21.45},  {"12", 24.89, 24.99}, {"10", 28, 29.7},
    {"6", 50, 54},        {"2", 144, 148},      {"1.25", 222, 225},   {"70CM", 320, 450},
};

// Both edges outside the band, by band index (position in the band list without "All").
struct StrictEdges
{
    int index;
    double low;
    double high;
};
// The 60 m edges are narrower than those in AmateurBands: 5.404 counts as 60 m there but is
// refused here.
const StrictEdges StrictBands[] = {
    {2, 144, 148},     {3, 50, 54},          {4, 28, 29.7},  {5, 24.89, 24.99}, {6, 21, 21.45},
    {7, 18.068, 18.168}, {8, 14, 14.35},     {9, 10.1, 10.15}, {10, 7, 7.3},    {11, 5.3305, 5.4035},
    {12, 3.5, 4},      {13, 1.8, 2},
};

bool isPhoneMode(const QString& mode)
{
    return equalsNoCase(mode, QStringLiteral("SSB")) || equalsNoCase(mode, QStringLiteral("FM"))
        || equalsNoCase(mode, QStringLiteral("AM"));
}

// Two-digit years as the short date writes them: 00 to 29 this century, 30 to 99 the last.
int fullYear(const QString& yearText)
{
    // A single digit takes the two-digit path too, so "5" gives 2005, "29" gives 2029 and "30"
    // gives 1930.
    const int year = yearText.toInt();
    if (yearText.size() <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

} // namespace

// Two results come back: the caller's text is only tidied and keeps the unit it was typed in,
// while the returned number is in MHz. "14,074" leaves the text "14074.0" and returns 14.074.
std::optional<double> NormaliseFrequency(QString& frequency)
{
    frequency.remove(QLatin1Char(','));
    // Points are taken off from the right, so the first one stays the decimal point: "14.074.5"
    // becomes "14.0745".
    while (frequency.count(QLatin1Char('.')) > 1)
        frequency.remove(frequency.lastIndexOf(QLatin1Char('.')), 1);
    const std::optional<double> number = numberOf(frequency);
    if (!number)
        return std::nullopt;
    if (!frequency.contains(QLatin1Char('.')))
        frequency += QStringLiteral(".0");
    double megahertz = round4(*number);
    // Exactly 1000 still counts as MHz. The second rounding is needed because dividing by 1000
    // brings up to three more decimals.
    if (megahertz > 1000)
        megahertz = round4(megahertz / 1000);
    return megahertz;
}

QString BandOfMegahertz(double megahertz)
{
    // Edges belong to the band, so 7.3 gives "40" while 7.31 falls through to the empty text.
    for (const BandEdges& band : AmateurBands) {
        if (megahertz >= band.low && megahertz <= band.high)
            return QLatin1String(band.band);
    }
    return {};
}

QString BandFromFrequency(QString& frequency)
{
    // For "14074" the check returns 14.074, which lies in 20 m, but the text now reads "14074.0"
    // and the second lookup, at 14074, finds no band.
    const std::optional<double> checked = NormaliseFrequency(frequency);
    if (!checked || BandOfMegahertz(*checked).isEmpty())
        return {};
    // The text's own number: a value typed in kHz lies in no band.
    return BandOfMegahertz(numberOf(frequency).value_or(0));
}

// The text is read as it stands: a comma makes it fail and kHz are not converted, so tidy it and
// bring it to MHz first. The unnamed last argument has no effect.
bool ValidateFrequencyForBand(const QString& frequency, const QString& mode, int bandIndex, bool)
{
    const std::optional<double> number = numberOf(frequency);
    if (!number)
        return false;
    // Single precision, as the frequency is stored.
    const double value = double(float(*number));
    // Only whether a mode is given matters here, not which one. With a mode and index 8, 14.05
    // passes, but 14 fails because it sits on the edge.
    if (!mode.isEmpty()) {
        for (const StrictEdges& band : StrictBands) {
            if (band.index == bandIndex)
                return value > band.low && value < band.high;
        }
        // An index without a row in the table, the default -1 among them, is refused as soon as a
        // mode is given.
        return false;
    }
    for (const StrictEdges& band : StrictBands) {
        if (value > band.low && value < band.high)
            return true;
    }
    return false;
}

// Turns the band text into a preference key, then the mode into one of three families, and reads
// the favourite stored for that pair. The caller must look at known first, since an unlisted band
// returns an otherwise empty result.
DefaultFrequency DefaultFrequencyFor(const clsSettings& settings, const QString& bandText, const QString& mode)
{
    using BP = BandPreferences;
    const QString band = bandText.trimmed();
    std::optional<BP::Band> key;
    static const QList<std::pair<const char*, BP::Band>> names{
        {"160", BP::Band160Meters}, {"80", BP::Band80Meters}, {"75", BP::Band80Meters}, {"60", BP::Band60Meters},
        {"40", BP::Band40Meters},   {"30", BP::Band30Meters}, {"20", BP::Band20Meters}, {"17", BP::Band17Meters},
        {"15", BP::Band15Meters},   {"12", BP::Band12Meters}, {"10", BP::Band10Meters}, {"6", BP::Band6Meters},
        {"2", BP::Band2Meters},     {"1.25", BP::Band125Meters}, {"70CM", BP::Band70CM}, {"70 CM", BP::Band70CM},
    };
    for (const auto& [name, value] : names) {
        if (equalsNoCase(band, QLatin1String(name)))
            key = value;
    }
    if (!key)
        return {};

    DefaultFrequency result;
    result.known = true;
    if (*key == BP::Band30Meters) {
        // No phone or image on 30 m: the CW favourite, and the mode becomes CW.
        static const QStringList refused{QStringLiteral("AM"), QStringLiteral("FM"), QStringLiteral("SSB"),
                                         QStringLiteral("ATV"), QStringLiteral("SSTV")};
        // This must come before the family is chosen below, or SSB on 30 m would fetch the phone
        // favourite and leave the mode unchanged.
        if (PickLists::IndexOf(refused, mode.trimmed()) >= 0) {
            result.frequency = settings.PreferenceFrequencyOf(*key, BP::CW);
            result.mode = QStringLiteral("CW");
            return result;
        }
    }
    const QString m = mode.trimmed();
    // Whatever is neither phone nor CW counts as digital, an empty mode included.
    const BP::Mode family = isPhoneMode(m) ? BP::SSB : equalsNoCase(m, QStringLiteral("CW")) ? BP::CW : BP::Digital;
    result.frequency = settings.PreferenceFrequencyOf(*key, family);
    return result;
}

long ValidateRST(QString& report, QString& mode)
{
    report.remove(QLatin1Char('+'));
    report = report.trimmed();
    report.remove(QLatin1Char('.'));
    report.remove(QLatin1Char(','));

    // The digit reader below indexes without a check of its own, so this test has to stay ahead of
    // it.
    if (!allDigits(report) || report.size() < 2)
        return 0;
    const auto digit = [&](int i) { return report.at(i).unicode() - '0'; };
    const int first = digit(0);
    const int last = digit(int(report.size()) - 1);
    // The first digit runs from 1 to 5 and the last may not be 0: "69" and "50" are both refused.
    if (first < 1 || first > 5 || last < 1)
        return 0;
    // The middle digit exists only in a three-digit report; "509" is refused here.
    if (report.size() == 3 && digit(1) < 1)
        return 0;

    // Without a mode the length is not matched against one. With a mode, "599" on SSB gives 0,
    // while "59" on RTTY gives 59 and changes the caller's mode to SSB.
    if (!mode.isEmpty()) {
        if (isPhoneMode(mode)) {
            if (report.size() != 2)
                return 0;
        } else if (equalsNoCase(mode, QStringLiteral("CW"))) {
            if (report.size() != 3)
                return 0;
        } else if (report.size() == 2) {
            mode = QStringLiteral("SSB");
        } else if (report.size() != 3) {
            return 0;
        }
    }
    return report.toLong();
}

bool ValidateTime(QString& time)
{
    // This writes to the caller's text before the ranges are checked, so "2560" is refused but
    // comes back as "25:60".
    if (time.size() == 4 && allDigits(time))
        time = time.left(2) + QLatin1Char(':') + time.right(2);
    if (time.isEmpty() || time.count(QLatin1Char(':')) != 1)
        return false;

    const int colon = int(time.indexOf(QLatin1Char(':')));
    const QString hoursText = time.left(colon);
    if (!allDigits(hoursText) || hoursText.toInt() > 23)
        return false;

    // A lone digit is read as the tens of the minutes, so "12:7" becomes 70 and fails the range
    // test below.
    QString minutes = time.mid(colon + 1);
    if (minutes.isEmpty())
        minutes = QStringLiteral("00");
    else if (minutes.size() == 1)
        minutes += QLatin1Char('0');
    else
        minutes = minutes.right(2);
    if (!allDigits(minutes) || minutes.toInt() > 59)
        return false;

    // Pads the hour to two digits, so "9:05" comes back as "09:05".
    time = QStringLiteral("%1:%2").arg(hoursText.toInt(), 2, 10, QLatin1Char('0')).arg(minutes);
    return true;
}

std::optional<QDate> ValidatedDate(QString& date, const QDate& utcToday, const QString& shortDateFormat)
{
    const int first = int(date.indexOf(QLatin1Char('/')));
    const int last = int(date.lastIndexOf(QLatin1Char('/')));
    if (first < 0)
        return std::nullopt;
    // A single slash at the very end, as in "3/", leaves no second number to read.
    if (first == last && last == date.size() - 1)
        return std::nullopt;
    // Two slashes side by side mean the middle part is empty, as in "3//2020".
    if (last == first + 1)
        return std::nullopt;

    QString text = date.trimmed();
    // The year is added to a copy, so the caller's text stays as typed if a later test fails.
    const int slashes = int(text.count(QLatin1Char('/')));
    if (slashes == 1)
        text += QLatin1Char('/') + QString::number(utcToday.year());
    else if (text.endsWith(QLatin1Char('/')))
        text += QString::number(utcToday.year());

    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    for (const QString& part : parts) {
        if (!allDigits(part.trimmed()))
            return std::nullopt;
    }
    const QString yearText = parts.at(2).trimmed();
    if (yearText.size() != 2 && yearText.size() != 4 && yearText.size() != 1)
        return std::nullopt;
    // Only a format that starts with D puts the day first; any other is read as month, then day.
    const bool dayFirst = shortDateFormat.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    const int month = parts.at(dayFirst ? 1 : 0).trimmed().toInt();
    const int day = parts.at(dayFirst ? 0 : 1).trimmed().toInt();
    const QDate parsed(fullYear(yearText), month, day);
    // An added year is not moved back: "12/31" typed in January becomes the coming December and is
    // refused as later than today. Impossible days such as 30 February fail here too.
    if (!parsed.isValid() || parsed > utcToday)
        return std::nullopt;

    date = ShortDateText(parsed, shortDateFormat);
    return parsed;
}

bool ValidateDate(QString& date, const QDate& utcToday, const QString& shortDateFormat)
{
    return ValidatedDate(date, utcToday, shortDateFormat).has_value();
}

bool ValidateDate(Session& session, QString& date)
{
    return ValidatedDate(session, date).has_value();
}

std::optional<QDate> ValidatedDate(Session& session, QString& date)
{
    // The limit is the UTC day, which around midnight can differ from the user's local date.
    return ValidatedDate(date, session.clock().nowUtc().toUTC().date(), session.commonValues().shortDateFormat);
}

QString FindModeInText(const QString& text, const QList<ModeListItem>& modes)
{
    // These two are found even when the list lacks them, and they go first because a substring
    // search for a name like "AM" would also hit "Amtor".
    if (text.contains(QStringLiteral("Amtor"), Qt::CaseInsensitive))
        return QStringLiteral("Amtor");
    if (text.contains(QStringLiteral("Contestia"), Qt::CaseInsensitive))
        return QStringLiteral("Contestia");
    // Empty names must be skipped, since every text contains the empty text and the search would
    // stop there.
    for (const ModeListItem& mode : modes) {
        // "Invalid" closes the loaded list; it is no mode a text can name.
        if (mode.name.isEmpty() || equalsNoCase(mode.name, QStringLiteral("Invalid")))
            continue;
        // A plain substring match, not a whole-word one: where one name is part of another, the
        // earlier in the list wins.
        if (text.contains(mode.name, Qt::CaseInsensitive))
            return mode.name;
    }
    return {};
}
