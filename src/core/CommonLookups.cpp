// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CommonLookups.h"
#include "core/AppVersion.h"
#include "core/BookFilterSource.h"
#include "core/CallIds.h"
#include "core/CommonValues.h"
#include "core/CountyVariants.h"
#include "core/NewStations.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/Clock.h"

#include <iterator>
#include <optional>

namespace {

// Serves look-ups and small updates around the session: county names and IDs, book titles, the
// stored version, and date and clock texts. County names go into the session's CommonValues, where
// an unknown ID leaves an empty name. ResolveCountyID works from the fixed spellings through
// CountyVariants to the database, and the first match wins. SetDateFormats must run before
// UpdateUTCClock for the clock's date to follow the locale, because the format is read from
// CommonValues.
QString countyNameOf(Session& session, qint64 countyId)
{
    RecordSet rs;
    if (OpenLogRecordset(session, rs, QStringLiteral("SELECT [County] FROM [List Of Counties] WHERE [County ID] = ?"), {countyId}) == 0)
        return {};
    return rs.text(QStringLiteral("County"));
}

bool equalsNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Spellings that other programs write and the county list does not hold.
struct FixedSpelling
{
    const char* state;
    bool contains; // the county contains the text; otherwise equals one of the texts
    std::initializer_list<const char*> counties;
    qint64 countyId;
};

// The IDs are returned as they stand, without a look at [List Of Counties], so they must agree
// with its [County ID] values.
const FixedSpelling FixedSpellings[] = {
    {"AK", true, {"First"}, 1},
    {"AK", true, {"Second"}, 3},
    {"AK", true, {"Third"}, 4},
    {"AK", true, {"Fourth"}, 2},
    {"FL", false, {"Dade"}, 306},
    {"IA", false, {"O'Brien", "O Brien", "OBrien"}, 595},
    {"IL", false, {"Saint Claire"}, 754},
    {"LA", true, {"E. Baton"}, 1103},
    {"LA", true, {"W. Baton"}, 1147},
    {"LA", true, {"St.John"}, 1138},
    {"NH", false, {"Hillsboro"}, 1879},
    {"CO", false, {"Conejas"}, 230},
    {"MD", false, {"St. Mary's"}, 1184},
    {"MD", false, {"Prince Georges", "Prince George's"}, 1181},
    {"MN", true, {"L. OF THE"}, 1326},
    {"MN", false, {"Olmstead"}, 1342},
    {"MO", false, {"De Kalb"}, 1406},
    {"MS", true, {"De Soto"}, 1506},
    {"MT", false, {"Crook"}, 3059},
    {"NY", false, {"Staten Island"}, 1996},
    {"WI", false, {"Forrest"}, 2947},
    {"VA", false, {"Faquier"}, 2808},
    {"VT", false, {"Chittenden"}, 2877},
    {"WV", false, {"Amherst"}, 2783},
    {"WV", false, {"Nelson"}, 2839},
};

std::optional<qint64> fixedSpelling(const QString& state, const QString& county)
{
    for (const FixedSpelling& fix : FixedSpellings) {
        if (!equalsNoCase(state, QLatin1String(fix.state)))
            continue;
        for (const char* text : fix.counties) {
            const QString t = QLatin1String(text);
            // A containing entry accepts longer names: LA with "E. Baton Rouge" gives 1103, while
            // FL with "Dade City" does not equal "Dade" and goes on.
            if (fix.contains ? county.contains(t, Qt::CaseInsensitive) : equalsNoCase(county, t))
                return fix.countyId;
        }
    }
    return std::nullopt;
}

} // namespace

void GetCountyName(Session& session, qint64 countyId)
{
    session.commonValues().hisCounty = countyNameOf(session, countyId);
}

void GetCountyLineName(Session& session, qint64 countyId)
{
    session.commonValues().countyLine = countyNameOf(session, countyId);
}

// Returns 0 for DX and 9999 where no county applies or none is found, so callers must tell these
// two from the IDs of listed counties.
qint64 ResolveCountyID(Session& session, const QString& stateText, const QString& countyText)
{
    constexpr qint64 NoCounty = 9999;
    const QString state = stateText.trimmed();
    QString county = countyText.trimmed();

    if (state.isEmpty() && county.contains(QStringLiteral("No County"), Qt::CaseInsensitive))
        return NoCounty;
    if (equalsNoCase(state, QStringLiteral("DX")))
        return 0;
    if (equalsNoCase(state, QStringLiteral("DC")) || equalsNoCase(state, QStringLiteral("TC")))
        return NoCounty;
    // Runs before apostrophes are removed, which is why the table lists "O'Brien" and "OBrien"
    // separately.
    if (const std::optional<qint64> fixed = fixedSpelling(state, county))
        return *fixed;
    // Past this point the state must begin with an ASCII letter; an empty state or "1X" gives 9999
    // without a query.
    if (state.isEmpty() || !state.at(0).isLetter() || state.at(0).unicode() > 127)
        return NoCounty;

    // The names people and sites write: "Harris County", "St Louis", "De Kalb", Alaska's
    // boroughs, renamed counties. A name that fits two counties of the state is none of them.
    if (const std::optional<qint64> id = CountyVariants::of(session).countyId(state, county))
        return *id;

    // "Saint Mary's" becomes "St. Marys" here. Both queries below compare with this form, so a
    // [Possible Misspelling] written with "Saint" cannot match.
    county.remove(QLatin1Char('\''));
    county.replace(QStringLiteral("Saint"), QStringLiteral("St."), Qt::CaseInsensitive);

    // Apostrophes are left out on both sides, so "Queen Annes" and "Queen Anne's" both find
    // the county the list writes with one.
    RecordSet rs;
    // The SQL text '''' is a single apostrophe. The county list is asked before the misspellings,
    // so a listed name wins over a misspelling row with the same text.
    if (OpenLogRecordset(session, rs,
                         QStringLiteral("SELECT [State ID], [County], [County ID] FROM [List Of Counties] "
                                        "WHERE [State ID] = ? AND Replace([County], '''', '') = ? COLLATE NOCASE"),
                         {state, county})
        > 0)
        return rs.number(QStringLiteral("County ID"));

    if (OpenLogRecordset(session, rs,
                         QStringLiteral("SELECT [County Name], [Possible Misspelling], [County ID] FROM [County Misspellings] "
                                        "WHERE ([State] = ?) AND (Replace([Possible Misspelling], '''', '') = ? COLLATE NOCASE)"),
                         {state, county})
        > 0)
        return rs.number(QStringLiteral("County ID"));
    return NoCounty;
}

// The ID is returned only after finish has run, so an exception from finish leaves the caller
// without it.
qint64 AddNewCallID(Session& session, const QString& call)
{
    NewStations station(session);
    const qint64 callId = station.add(call);
    station.finish();
    return callId;
}

QString GetBookTitle(QString& bookName, const BookFilterSource& filters)
{
    const QString trimmed = bookName.trimmed();
    if (equalsNoCase(trimmed, QStringLiteral("Xmitted Counties - MG")) || equalsNoCase(trimmed, QStringLiteral("Xmitted Counties - MD")))
        return {};
    // Changes the caller's own string, and the look-up below uses the changed name. A second call
    // finds nothing to replace, as "1.25 Meters" does not hold "125 Meters".
    bookName.replace(QStringLiteral("125 Meters"), QStringLiteral("1.25 Meters"), Qt::CaseInsensitive);

    QString key = bookName.trimmed();
    // Only the look-up key changes: RAS books share the filter of "Xmitted Counties", and bookName
    // keeps its RAS ending.
    if (key.contains(QStringLiteral("Xmitted Counties - RAS"), Qt::CaseInsensitive))
        key = QStringLiteral("Xmitted Counties");
    const std::optional<BookFilterSource::Filter> filter = filters.filterOf(key);
    if (!filter)
        return {};

    const QString band = filter->band.trimmed();
    QString bandPart;
    // A band "20" becomes "20 Meters", while one holding "70" is shown as it stands, without
    // "Meters".
    if (equalsNoCase(band, QStringLiteral("All")) || equalsNoCase(band, QStringLiteral("All Bands")))
        bandPart = QStringLiteral("All Bands");
    else if (band.contains(QStringLiteral("70")))
        bandPart = band;
    else
        bandPart = band + QStringLiteral(" Meters");

    const QString mode = filter->mode.trimmed();
    QString modePart;
    if (equalsNoCase(mode, QStringLiteral("All")) || equalsNoCase(mode, QStringLiteral("All Modes")))
        modePart = QStringLiteral(", All Modes");
    else
        modePart = QStringLiteral(", ") + mode;

    // The leading blank lets the text follow a book name directly: band "20" and mode "CW" give "
    // (20 Meters, CW)".
    return QStringLiteral(" (") + bandPart.trimmed() + modePart.trimmed() + QLatin1Char(')');
}

void SaveVersionNumber(Session& session)
{
    const QString item = QStringLiteral("ZELOR Vurida - ") + session.currentCall();
    const QString version = AppVersion::text();
    RecordSet rs;
    // Each call has its own row. IS NOT also treats a null [Version] as different, where <> would
    // pass the row over.
    if (OpenLogRecordset(session, rs, QStringLiteral("SELECT * FROM [Versions - ZELOR Vurida] WHERE [Item] = ?"), {item}) > 0)
        // Only a version that differs is written: a sign-in of the same version writes nothing.
        OpenLogRecordset(session, rs, QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = ? WHERE [Item] = ? AND [Version] IS NOT ?"),
                         {version, item, version});
    else
        OpenLogRecordset(session, rs, QStringLiteral("INSERT INTO [Versions - ZELOR Vurida] ([Item], [Version]) VALUES (?, ?)"),
                         {item, version});
}

namespace {

// The digit writers rely on this range. An invalid date fails it and goes to Qt's toString, which
// returns an empty text.
bool hasFourDigitYear(const QDate& date) { return date.isValid() && date.year() >= 1 && date.year() <= 9999; }
char16_t digit(int n) { return char16_t(u'0' + n); }

} // namespace

QString ShortDateText(const QDate& date, const QString& shortDateFormat)
{
    // Only the first letter of the format counts, and an empty format gives month first. 7 March
    // 2024 is "03/07/24", or "07/03/24" with the day first.
    const bool dayFirst = shortDateFormat.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    // Reports show dates by the thousand: the digits are written directly rather than through a
    // format read anew for every date. Years before 1 or after 9999 take Qt's own way.
    if (!hasFourDigitYear(date))
        return date.toString(dayFirst ? QStringLiteral("dd/MM/yy") : QStringLiteral("MM/dd/yy"));
    const int first = dayFirst ? date.day() : date.month();
    const int second = dayFirst ? date.month() : date.day();
    const int year = date.year() % 100;
    const char16_t text[] = {digit(first / 10), digit(first % 10), u'/', digit(second / 10), digit(second % 10), u'/', digit(year / 10), digit(year % 10)};
    // The array has no terminating zero, so its length must be passed.
    return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

namespace {

// Year, month and day, four, two and two digits, with the separator between them.
QString yearFirstText(const QDate& date, char16_t separator)
{
    // Callers must have checked that the year is 1 to 9999. For 2024 the digits are 2, 20 % 10,
    // 202 % 10 and 2024 % 10; the year 987 gets a leading zero.
    const int year = date.year();
    const char16_t text[] = {digit(year / 1000),         digit(year / 100 % 10),     digit(year / 10 % 10), digit(year % 10), separator,
                             digit(date.month() / 10), digit(date.month() % 10), separator,           digit(date.day() / 10), digit(date.day() % 10)};
    return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

} // namespace

QString IsoDateText(const QDate& date)
{
    if (!hasFourDigitYear(date))
        return date.toString(Qt::ISODate);
    return yearFirstText(date, u'-');
}

// Fixed widths with the year first make text order equal date order for years 1 to 9999.
QString SortDateText(const QDate& date)
{
    if (!hasFourDigitYear(date))
        return date.toString(QStringLiteral("yyyy/MM/dd"));
    return yearFirstText(date, u'/');
}

void UpdateUTCClock(Session& session)
{
    CommonValues& values = session.commonValues();
    // The clock is read once, so time and date belong to the same moment, even around midnight.
    values.utcNow = session.clock().nowUtc().toUTC();
    values.utcTime = values.utcNow.time().toString(QStringLiteral("HH:mm:ss"));
    values.utcDate = ShortDateText(values.utcNow.date(), values.shortDateFormat);
}

void SetDateFormats(CommonValues& values, const QLocale& locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat).trimmed();
    // A pattern that begins with the year, such as "yyyy-MM-dd", also takes the day-first branch.
    if (pattern.startsWith(QLatin1Char('M'), Qt::CaseInsensitive)) {
        values.shortDateFormat = QStringLiteral("MM/DD/YY");
        values.longDateFormat = QStringLiteral("MM/DD/YYYY");
    } else {
        values.shortDateFormat = QStringLiteral("DD/MM/YY");
        values.longDateFormat = QStringLiteral("DD/MM/YYYY");
    }
}
