// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotRowParser.h"

#include "core/CountyVariants.h"

#include "core/FieldValidation.h"
#include "core/RecordRunners.h"
#include "directory/AwardTests.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/RecordSet.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace SpotRowParser {

// Reads a grid row cell by cell. ParseRow is the main path: the calls are split before the
// directory look-up, the place text is cleaned before ParseCountyText matches it against the
// county tables, and the frequency's MHz text then picks the band. ParseMode,
// ShowSpotNamesAndStars and CannotParseSound stand outside that path and are called on their own.
// Results are returned as fresh values; only CannotParseSound carries something from one call to
// the next.
QString CleanCountyText(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QStringLiteral("[SSB]"), Qt::CaseInsensitive);
    cleaned.remove(QStringLiteral("[CW]"), Qt::CaseInsensitive);
    cleaned.replace(QLatin1Char('&'), QStringLiteral("and"));
    return cleaned;
}

// Only white space starts a new word, so a letter after a hyphen or an apostrophe stays small:
// "MAT-SU" becomes "Mat-su". The county matching ignores case, so this affects the look of the
// name and not whether it is found.
QString ProperCase(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

// lastState is read and written, so the order of calls matters: the part that names its state must
// be split before the part that borrows it. "weld, co (mobile)" gives "Weld" and "CO", since only
// two characters after the comma are kept and a remark behind them falls away.
void SplitCountyState(const QString& text, QString& lastState, QString& state, QString& county)
{
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        county = text.left(comma);
        state = text.mid(comma + 1).trimmed().left(2);
    } else {
        county = text;
        state = lastState;
    }
    county = ProperCase(county.trimmed());
    state = state.trimmed().toUpper();
    lastState = state;
}

// A nullopt state searches the misspellings of all states, while an empty string would search for
// rows whose state is empty. The values are bound to the placeholders, so an apostrophe in a
// county name cannot break the query.
std::optional<QString> LookUpCountyMisspelling(Session& session, const std::optional<QString>& state, const QString& county)
{
    RecordSet rs;
    if (state) {
        OpenLogRecordset(session, rs,
                         QStringLiteral("SELECT [County Name], [Possible Misspelling] FROM [County Misspellings] "
                                        "WHERE [State] = ? COLLATE NOCASE AND [Possible Misspelling] = ? COLLATE NOCASE"),
                         {*state, county});
    } else {
        OpenLogRecordset(session, rs,
                         QStringLiteral("SELECT [County Name], [Possible Misspelling] FROM [County Misspellings] "
                                        "WHERE [Possible Misspelling] = ? COLLATE NOCASE"),
                         {county});
    }
    rs.moveFirst();
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("County Name")).trimmed();
}

namespace {

// Gives the position of the first entry with this text, ignoring case, or -1, which CountyResult
// also uses for "nothing selected".
int indexOfText(const QList<CountyListItem>& items, const QString& text)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).text.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A name of the state's independent cities ("Alexandria, VA"), which no misspelling row needs to name.
bool isIndependentCity(Session& session, const QString& state, const QString& name)
{
    RecordSet rs;
    return OpenLogRecordset(session, rs,
                            QStringLiteral("SELECT [City ID] FROM [Independent Cities] WHERE [State ID] = ? COLLATE NOCASE AND [City] = ? COLLATE NOCASE"),
                            {state, name})
        == 1;
}

// "DX" and "XX" stand in the state's place but have no county to look up; ParseCountyText then
// takes the first entry of their list.
bool isNoCountyState(const QString& state)
{
    return state.compare(QStringLiteral("DX"), Qt::CaseInsensitive) == 0 || state.compare(QStringLiteral("XX"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Works in stages: split the text, match the county in the state's list, try other spellings, try
// an independent city, and last match the county line. Each early return leaves what was found so
// far in r, and parsed tells whether the row gets its mark. Blank text returns at once with parsed
// false.
CountyResult ParseCountyText(Session& session, const QString& text)
{
    CountyResult r;
    if (text.trimmed().isEmpty())
        return r;

    // The county part, and the county-line part after a "/" that comes before any remark.
    const int slash = text.indexOf(QLatin1Char('/'));
    // A "/" inside a remark must not start a county line: "Adams, CO (ex K1ABC/M)" is cut at the
    // "(" and has no line part. A remark without a "/" is not cut here; it drops out when the
    // state is shortened to two characters.
    const int paren = text.indexOf(QLatin1Char('('));
    QString countyPart = text;
    QString linePart;
    bool hasLine = false;
    if (slash >= 0 && (paren < 0 || slash < paren)) {
        countyPart = text.left(slash);
        linePart = text.mid(slash + 1);
        hasLine = true;
    } else if (paren >= 0 && slash > paren) {
        countyPart = text.left(paren);
    }

    // The line part first, so that "Adams/Weld, CO" gives both counties the state CO.
    QString lastState;
    QString lineState;
    QString lineCounty;
    if (hasLine)
        SplitCountyState(linePart, lastState, lineState, lineCounty);
    QString county;
    // lastState now holds the line part's state, which this part takes over if it has no comma;
    // with its own comma, as in "Adams, CO/Laramie, WY", it keeps its own state.
    SplitCountyState(countyPart, lastState, r.state, county);

    r.counties = PickLists::Counties(session, r.state, 0);
    r.countyIndex = indexOfText(r.counties, county);
    // CleanCountyText has already turned "&" into "and", so this applies to text that did not go
    // through it.
    if (r.countyIndex < 0 && county.contains(QLatin1Char('&'))) {
        // "Lewis & Clark" as people write "Lewis and Clark".
        const QString spelled = QString(county).replace(QLatin1Char('&'), QStringLiteral(" and ")).simplified();
        r.countyIndex = indexOfText(r.counties, spelled);
        if (r.countyIndex >= 0)
            county = spelled;
    }
    if (isNoCountyState(r.state) && !r.counties.isEmpty())
        r.countyIndex = 0;

    if (r.countyIndex < 0) {
        // The master's misspellings first, then the names as people write them ("Saint Louis
        // County", "Mat-Su", a renamed county).
        std::optional<QString> known = LookUpCountyMisspelling(session, r.state, county);
        // A city name must not be passed to the spelling variants or rejected as unknown; it keeps
        // its name and is resolved by the city query below.
        const bool city = !known && isIndependentCity(session, r.state, county);
        if (!known && !city)
            known = CountyVariants::of(session).countyName(r.state, county);
        if (known) {
            county = *known;
            // The corrected name may still be missing from the county list, for example when it is
            // a city's name, so the index can stay -1 and the city query gets its turn.
            r.countyIndex = indexOfText(r.counties, county);
        } else if (!city) {
            return r;
        }
    }

    if (r.countyIndex < 0) {
        // Not a county of the state: perhaps an independent city of it.
        RecordSet rs;
        OpenLogRecordset(session, rs,
                         QStringLiteral("SELECT [City], [City ID] FROM [Independent Cities] "
                                        "WHERE [State ID] = ? COLLATE NOCASE AND [City] = ? COLLATE NOCASE"),
                         {r.state, county});
        if (rs.recordCount() != 1) {
            r.parsed = true; // a name the tables know but cannot place: no county, no mark
            return r;
        }
        rs.moveFirst();
        r.independentCityId = rs.number(QStringLiteral("City ID"));
        // The city's possible counties replace the state's list, so countyIndex and countyId()
        // refer to the new list from here on. The first one is selected in advance, even when the
        // note asks for a choice.
        r.counties = PickLists::IndependentCityCounties(session, r.independentCityId);
        r.countyIndex = r.counties.isEmpty() ? -1 : 0;
        r.linesVisible = false;
        if (r.counties.size() > 1) {
            r.pendingNote = county + QStringLiteral(", ") + r.state + QStringLiteral(" is an Independet City\nWith ")
                + QString::number(r.counties.size()) + QStringLiteral(" possible counties \nYou must select the County you want to use");
        }
        if (r.countyIndex < 0) {
            r.parsed = true;
            return r;
        }
    }

    // Needs the final countyIndex, because the lines offered are those of the selected county.
    r.lines = PickLists::CountyLines(session, r.countyId(), 0);
    if (hasLine) {
        // Entries of this list read "County ST", so the state must be joined on: "Weld" and "CO"
        // are sought as "Weld CO".
        r.lineIndex = indexOfText(r.lines, lineCounty + QLatin1Char(' ') + lineState);
        if (r.lineIndex < 0) {
            std::optional<QString> known = LookUpCountyMisspelling(session, std::nullopt, lineCounty);
            if (!known)
                known = CountyVariants::of(session).countyName(lineState, lineCounty);
            if (!known)
                return r; // the county stays selected, the row is marked
            r.lineIndex = indexOfText(r.lines, *known + QLatin1Char(' ') + lineState);
        }
    }
    r.parsed = true;
    return r;
}

// Without a suffix the operation is "M" but operationHis stays empty, so the two cases can be told
// apart. "K1ABC/W2XYZ" keeps both calls for the look-up. "K1ABC/M" gives "K1ABC".
CallsResult ParseCalls(const QString& cell)
{
    CallsResult r;
    QString calls = cell.trimmed();
    calls.remove(QLatin1Char(' '));
    const int first = calls.indexOf(QLatin1Char('/'));
    const int last = calls.lastIndexOf(QLatin1Char('/'));
    const QString upper = calls.toUpper();
    r.operation = QStringLiteral("M");
    if (upper.endsWith(QLatin1String("/M")) || upper.endsWith(QLatin1String("/F")) || upper.endsWith(QLatin1String("/P"))) {
        r.operation = upper.right(1);
        r.operationHis = calls.right(1);
        // Cuts at the first "/", not the last: "K1ABC/W2XYZ/M" leaves "K1ABC". The positions in
        // first and last were taken before the cut and still fit, as the text in front of them is
        // unchanged.
        calls = calls.left(first);
    }
    r.calls = calls;
    // Two calls and a suffix: only the first is looked up.
    r.lookupCalls = (first >= 0 && first != last) ? calls.left(last).trimmed() : calls.trimmed();
    return r;
}

std::optional<NamesAndStars> ShowSpotNamesAndStars(Session& session, const QString& calls, const QDate& today)
{
    const colCountyHunters& directory = CountyHunterDirectory::of(session).directory();
    const auto nameOf = [&](const QString& call) {
        return directory.contains(call) ? directory.Item(call).FirstName() : QString();
    };
    const auto starsOf = [&](const QString& call) {
        // A call that is not in the directory gets -1, which skips the star query and shows 0.
        const qint64 callId = directory.contains(call) ? directory.Item(call).CallID() : -1;
        return QString::number(callId > 0 ? CountyHunters::HasStars(session, callId, today) : 0);
    };
    const QString s = calls.trimmed();
    const int slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return NamesAndStars{nameOf(s), starsOf(s) + QStringLiteral(" Stars")};
    // True for "K1ABC/M" and for a bare trailing "/": what follows is too short to be a second
    // call.
    if (slash + 2 >= s.size())
        return std::nullopt;
    const QString head = s.left(slash);
    const QString tail = s.mid(slash + 1);
    return NamesAndStars{nameOf(head) + QLatin1Char('/') + nameOf(tail),
                         starsOf(head) + QLatin1Char('/') + starsOf(tail) + QStringLiteral(" Stars")};
}

// A rejected cell keeps its own text as the label, yet still goes through the MHz step, so
// megahertz and band are filled from whatever number it holds.
FrequencyResult ParseFrequency(const QString& cell)
{
    FrequencyResult r;
    QString normalised = cell;
    const std::optional<double> value = NormaliseFrequency(normalised);
    r.valid = value && !BandOfMegahertz(*value).isEmpty();
    r.label = r.valid ? normalised : cell;
    bool numeric = false;
    const double labelValue = r.label.toDouble(&numeric);
    if (!numeric)
        r.megahertz = QStringLiteral("0000");
    else if (std::llround(labelValue) > 1000)
        r.megahertz = QString::number(labelValue / 1000.0, 'g', 12);
    else
        r.megahertz = r.label;
    // The band look-up gets a copy, so r.megahertz keeps its text whatever happens to the
    // argument.
    QString mhz = r.megahertz;
    r.band = BandFromFrequency(mhz);
    return r;
}

// Expects MHz, both edges included: "7.3" is still "40 Meters", while "7188" lies in no band. The
// ranges do not overlap, so their order does not matter. The "0000" of an unreadable frequency
// reads as 0 and gives no band.
QString SpotBandName(const QString& megahertz)
{
    struct Edge
    {
        const char* name;
        double low;
        double high;
    };
    static const Edge edges[] = {
        {"2 Meters", 144, 148},    {"6 Meters", 50, 54},       {"10 Meters", 28, 29.7},   {"12 Meters", 24.89, 24.99},
        {"15 Meters", 21, 21.45},  {"17 Meters", 18.068, 18.168}, {"20 Meters", 14, 14.35}, {"30 Meters", 10.1, 10.15},
        {"40 Meters", 7, 7.3},     {"60 Meters", 5.3305, 5.4035}, {"80 Meters", 3.5, 4},    {"160 Meters", 1.8, 2},
    };
    bool ok = false;
    QString text = megahertz;
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const double value = text.toDouble(&ok);
    if (!ok)
        return {};
    for (const Edge& e : edges) {
        if (value >= e.low && value <= e.high)
            return QString::fromLatin1(e.name);
    }
    return {};
}

ModeResult ParseMode(const QString& cell, const QList<ModeListItem>& modes, const QList<SubModeListItem>& subModes)
{
    ModeResult r;
    r.mode = FindModeInText(cell, modes);
    // Takes over the list's own spelling and ID. A mode that is not in the list keeps modeId 0,
    // which ends the parse below without sub-modes.
    for (const ModeListItem& m : modes) {
        if (!r.mode.isEmpty() && m.name.compare(r.mode, Qt::CaseInsensitive) == 0) {
            r.modeId = m.modeId;
            r.mode = m.name;
            break;
        }
    }
    const int blank = cell.indexOf(QLatin1Char(' '));
    if (blank < 0 || r.modeId == 0)
        return r;
    const QString wanted = cell.mid(blank + 1).trimmed();
    r.subModes = PickLists::SubModes(subModes, r.modeId);
    if (r.subModes.isEmpty())
        return r;
    const int index = PickLists::IndexOf(r.subModes, wanted);
    // An unknown sub-mode falls back to the first entry, so a visible list has a selection.
    r.subMode = r.subModes.at(index >= 0 ? index : 0);
    r.subModeVisible = true;
    return r;
}

// GetCallData fills the display object, so it must run before the fields are read. The keys and
// log calls are passed by position: first station, then second.
SpotCallData LookUpSpotCalls(Session& session, const QString& calls, const QDate& today)
{
    TextCallDisplay display(calls, CallDisplay::Kind::Spots);
    CountyHunters::GetCallData(session, display, calls, today);
    return SpotCallData{{display.str1stKeyCall, display.str1stLogCall, display.str2ndKeyCall, display.str2ndLogCall},
                        display.lblNames(),
                        display.lblInfo()};
}

RowResult ParseRow(Session& session, const QStringList& cells, const QDate& today)
{
    // A short row yields empty text for its missing columns instead of reading past the end.
    const auto cell = [&](int column) { return column < cells.size() ? cells.at(column) : QString(); };
    RowResult r;
    r.date = cell(0);
    r.time = cell(1);
    r.calls = ParseCalls(cell(2));
    r.callData = LookUpSpotCalls(session, r.calls.lookupCalls, today);
    r.countyStateText = CleanCountyText(cell(3));
    r.county = ParseCountyText(session, r.countyStateText);
    r.frequency = ParseFrequency(cell(7));
    r.bandName = SpotBandName(r.frequency.megahertz);
    // The mode stays unparsed here, as ParseMode needs the mode lists, which this function is not
    // given.
    r.modeText = cell(8);
    return r;
}

// The spot is remembered even when nothing sounds. If row 3 fails first, a later failure of row 1
// with the same newest spot stays silent; a new newest spot, or forget(), lets row 1 sound again.
void CannotParseSound::failed(SpotAlert* alert, int row, const QString& newestSpot)
{
    if (row == 1 && m_remembered != newestSpot && alert)
        alert->cannotParse();
    m_remembered = newestSpot;
}

} // namespace SpotRowParser
