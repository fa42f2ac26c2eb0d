// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotPages.h"
#include "spots/ClusterLines.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "platform/HttpClient.h"
#include "platform/HttpError.h"
#include "platform/Prompt.h"
#include "spots/SpotSites.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "spots/colSpots.h"

#include <QEventLoop>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <charconv>
#include <initializer_list>
#include <vector>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr Qt::CaseSensitivity NoCase = Qt::CaseInsensitive;
// The whole MHz of a frequency with decimals stay below this; from it on the figure is kHz.
constexpr int MaxMegahertzWhole = 1800;

enum class PageProblem { None, Empty, NotFound };

// Puts the site's name for every PENDRAKE and the other site's for every FALWICK.
QString forSites(QString text, const QString& site, const QString& otherSite)
{
    text.replace(QStringLiteral("PENDRAKE"), site, NoCase);
    text.replace(QStringLiteral("FALWICK"), otherSite, NoCase);
    return text;
}

QStringList lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* part : parts)
        out << QString::fromLatin1(part);
    return out;
}

// Plain figures ("7188", "14.0565"), as nearly every page writes them, read without a locale;
// anything else as the C locale reads it. Both round a figure to the nearest double.
std::optional<double> plainFigure(QStringView t)
{
    constexpr qsizetype Longest = 32;
    if (t.isEmpty() || t.size() > Longest)
        return std::nullopt;
    char figure[Longest];
    qsizetype dot = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c == u'.' && dot < 0)
            dot = i;
        else if (c < u'0' || c > u'9')
            return std::nullopt;
        figure[i] = char(c);
    }
    if (dot == 0 || dot == t.size() - 1)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(figure, figure + t.size(), value);
    if (error != std::errc() || end != figure + t.size())
        return std::nullopt;
    return value;
}

std::optional<double> frequencyValue(const QString& text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (const std::optional<double> plain = plainFigure(t))
        return plain;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A frequency written with digits after its dot is in MHz ("7.0565", "14.336", "14.2"): the dot
// moves three places to the right, exactly, without a detour through floating point. A text
// with only a trailing dot ("7188.") or none is kHz already, and so is a figure with decimals
// that is no MHz frequency any band could have ("14074.5", a cluster's "14336.0"), which loses
// only the zeros at its end. Anything else stays as it is.
QString frequencyInKiloHertz(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 >= text.size())
        return text;
    const QString whole = text.left(dot);
    QString fraction = text.mid(dot + 1);
    const auto digitsOnly = [](const QString& part) {
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!digitsOnly(whole) || !digitsOnly(fraction))
        return text;
    if (whole.size() > 4 || whole.toInt() >= MaxMegahertzWhole) {
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        return whole + QLatin1Char('.') + fraction;
    }
    while (fraction.size() < 3)
        fraction += QLatin1Char('0');
    QString kHz = whole + fraction.left(3);
    while (kHz.size() > 1 && kHz.startsWith(QLatin1Char('0')))
        kHz.remove(0, 1);
    QString rest = fraction.mid(3);
    while (rest.endsWith(QLatin1Char('0')))
        rest.chop(1);
    return kHz + QLatin1Char('.') + rest;
}


// Whether the ASCII marker stands at the place, without regard to case: ASCII letters compared
// as they are, any other character by Qt's case folding.
bool markerAt(QStringView page, qsizetype at, QStringView marker)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t* text = page.utf16() + at;
    for (qsizetype k = 0; k < marker.size(); ++k) {
        const char16_t c = text[k];
        if (c >= 0x80)
            return page.sliced(at, marker.size()).compare(marker, Qt::CaseInsensitive) == 0;
        if (lower(c) != lower(marker.at(k).unicode()))
            return false;
    }
    return true;
}

// Where an ASCII marker first stands at or after from, without regard to case, as
// QStringView::indexOf finds it: a marker with a character other than a letter is found by that
// character; one of letters only where a character's case folding gives its first.
qsizetype findNoCase(QStringView page, QStringView marker, qsizetype from)
{
    if (from < 0)
        from = qMax<qsizetype>(from + page.size(), 0);
    const qsizetype last = page.size() - marker.size();
    // A character of the marker that no other character folds to (no letter) is sought with
    // the fast search of one character, and the marker tried where it would stand around it.
    for (qsizetype k = 0; k < marker.size(); ++k) {
        const char16_t c = marker.at(k).unicode();
        if (c >= 0x80 || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            continue;
        for (qsizetype hit = page.indexOf(QChar(c), from + k); hit >= 0 && hit - k <= last; hit = page.indexOf(QChar(c), hit + 1)) {
            if (markerAt(page, hit - k, marker))
                return hit - k;
        }
        return -1;
    }
    const char16_t first = marker.at(0).unicode();
    const char16_t lower = first >= u'A' && first <= u'Z' ? char16_t(first + 32) : first;
    const char16_t upper = lower >= u'a' && lower <= u'z' ? char16_t(lower - 32) : lower;
    const char16_t* data = page.utf16();
    for (qsizetype at = from; at <= last; ++at) {
        const char16_t c = data[at];
        if (c != lower && c != upper && (c < 0x80 || QChar::toCaseFolded(char32_t(c)) != lower))
            continue;
        if (markerAt(page, at, marker))
            return at;
    }
    return -1;
}

// The same search for a marker sought over a long stretch of the page: the place tried moves on
// by as much as the character under the marker's last one allows (Horspool), so most of the page
// is never looked at; characters are told apart as findNoCase tells them.
qsizetype findNoCaseFar(QStringView page, QStringView marker, qsizetype from)
{
    if (from < 0)
        from = qMax<qsizetype>(from + page.size(), 0);
    const qsizetype length = marker.size();
    if (length == 0)
        return from <= page.size() ? from : -1;
    // A character as the marker's are compared: ASCII letters in small, any other character by
    // Qt's case folding; NoAscii for one that folds to no ASCII character, which no marker holds.
    constexpr char16_t NoAscii = 0x80;
    const auto folded = [](char16_t c) -> char16_t {
        if (c >= 0x80) {
            const char32_t f = QChar::toCaseFolded(char32_t(c));
            if (f >= 0x80)
                return NoAscii;
            c = char16_t(f);
        }
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    };
    qsizetype shift[NoAscii + 1];
    for (qsizetype& s : shift)
        s = length;
    for (qsizetype k = 0; k + 1 < length; ++k)
        shift[folded(marker.at(k).unicode())] = length - 1 - k;
    const char16_t last = folded(marker.at(length - 1).unicode());
    const char16_t* data = page.utf16();
    for (qsizetype at = from; at + length <= page.size();) {
        const char16_t c = folded(data[at + length - 1]);
        if (c == last && markerAt(page, at, marker))
            return at;
        at += shift[c];
    }
    return -1;
}

// Every "</a>" taken out, in any case, as QString::remove takes it out.
void removeLinkEnds(QString& text)
{
    if (!text.contains(QLatin1Char('<')))
        return;
    for (qsizetype at = findNoCase(text, u"</a>", 0); at >= 0; at = findNoCase(text, u"</a>", at))
        text.remove(at, 4);
}

// A page's frequency cell as a spot keeps it: with the "." rule, "0000." when it reads as no number.
QString pageFrequency(const QString& cell)
{
    clsSpot spot;
    spot.setFrequency(cell);
    if (!SpotPages::IsNumericFrequency(spot.Frequency()))
        spot.setFrequency(QStringLiteral("0000"));
    return spot.Frequency();
}

// The second site's fields in the order a row holds them, by the markers that find them.
const char16_t* const OrsemayMarkers[] = {u"Spotter=", u"fqmax=", u"call=", u"County", u"Time", u"Date"};

// A second-site time cell ("0905") as a time ("09:05").
QString timeText(QStringView cell)
{
    QString time;
    time.reserve(5);
    return time.append(cell.left(2)).append(QLatin1Char(':')).append(cell.right(2));
}

// The values of cells met before on the page, by their text as written: a page repeats its
// dates, spotters, places and frequencies row after row, and each is read once.
template <typename T>
class CellMemo
{
public:
    template <typename Make>
    const T& get(QStringView written, Make make)
    {
        if (m_last && m_lastWritten == written)
            return *m_last;
        auto found = m_values.find(written);
        if (found == m_values.end())
            found = m_values.emplace(written, make());
        m_lastWritten = written;
        m_last = &found.value();
        return *m_last;
    }

private:
    QHash<QStringView, T> m_values; // the keys are views of the page, which outlives the memo
    QStringView m_lastWritten;
    const T* m_last = nullptr;
};

// A page spot's frequency in kHz and its modes, as SetSpotModeFromFrequency reads them from its
// frequency and place, for each pair met on the page.
class SpotModeMemo
{
public:
    struct Values
    {
        QString frequency, mode, subMode, modeParsed;
    };

    explicit SpotModeMemo(const QList<ModeListItem>& modes)
        : m_modes(modes)
    {
    }

    const Values& get(const QString& frequency, const QString& countyState)
    {
        // The memos above hand out the same text for the same cell: most rows are found here.
        const auto sameText = [](const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); };
        if (m_last && sameText(frequency, m_lastKey.first) && sameText(countyState, m_lastKey.second))
            return *m_last;
        m_lastKey = {frequency, countyState};
        auto found = m_values.find(m_lastKey);
        if (found == m_values.end()) {
            clsSpot spot;
            spot.setFrequency(frequency);
            spot.setCountyState(countyState);
            SpotPages::SetSpotModeFromFrequency(spot, m_modes);
            found = m_values.emplace(m_lastKey, Values{spot.Frequency(), spot.Mode(), spot.SubMode(), spot.ModeParsed()});
        }
        m_last = &found.value();
        return *m_last;
    }

private:
    const QList<ModeListItem>& m_modes;
    QHash<std::pair<QString, QString>, Values> m_values;
    std::pair<QString, QString> m_lastKey;
    const Values* m_last = nullptr;
};

const QRegularExpression& tallowinStamp()
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2} GMT$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return stamp;
}

// A first-site date and time cell written as the site writes it, "YYYY-MM-DD HH:MM GMT" in
// ASCII, which the stamp pattern takes without being asked.
bool plainStamp(QStringView cell)
{
    if (cell.size() != 20)
        return false;
    const char16_t* c = cell.utf16();
    const auto digits = [c](std::initializer_list<int> at) {
        for (int i : at)
            if (c[i] < u'0' || c[i] > u'9')
                return false;
        return true;
    };
    const auto letter = [c](int i, char16_t upper) { return c[i] == upper || c[i] == upper + 32; };
    return digits({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15}) && c[4] == u'-' && c[7] == u'-' && c[10] == u' ' && c[13] == u':'
        && c[16] == u' ' && letter(17, u'G') && letter(18, u'M') && letter(19, u'T');
}

} // namespace

SpotPages::SpotPages(Session& session, HttpClient& http)
    : m_session(session)
    , m_http(http)
{
    // An unanswered page must not hold the refresh up for longer than this.
    m_http.setRequestTimeout(PageTimeoutSeconds);
    m_http.setDeadline(PageTimeoutSeconds);
}

SpotPages::~SpotPages()
{
    Cancel();
}

// ---- Texts

QString SpotPages::EmptyListText(const QString& site)
{
    return forSites(lines({"After Several Re-Trys, The PENDRAKE Spotting Site Is Still Returning An",
                           "Empty Spots List.  Please Check Your Internet Connections And Wait",
                           "Several Minutes Before Re-Trying OR Try Again Using A Different", "Spots Server.", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF),
                    site, {});
}

QString SpotPages::NotFoundText(const QString& site)
{
    return forSites(lines({"The PENDRAKE Spots Server Is Reporting 'Not Found' At This Time",
                           "Recommend That You Try Again Using A Different Spots Server, OR",
                           "Wait For This Server To Come Back On Line", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF),
                    site, {});
}

QString SpotPages::TimeoutText(const QString& site, int seconds)
{
    return forSites(lines({"The PENDRAKE Spotting Site Did Not Answer Within %1 Seconds.",
                           "The Site May Be Busy Or Off Line.  Please Wait Several Minutes Before",
                           "Re-Trying OR Try Again Using A Different Spots Server.", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF)
                        .arg(seconds),
                    site, {});
}

QString SpotPages::TooLargeText(const QString& site, qint64 limitBytes)
{
    return forSites(lines({"The PENDRAKE Spotting Site Sent A Page Larger Than The %1 MB Vurida Reads,",
                           "So The Download Was Stopped And No Spots Were Read.  The Spots Shown",
                           "Are As They Were.  Please Wait Several Minutes Before Re-Trying OR",
                           "Try Again Using A Different Spots Server.", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF)
                        .arg(limitBytes / (1024 * 1024)),
                    site, {});
}

QString SpotPages::ParseText(const QString& site, const QString& otherSite)
{
    return forSites(lines({"This Problem Generally Occurs When Vurida Cannot Parse The ",
                           "Spotting Information Downloaded From The PENDRAKE Spotting Site.",
                           "This Error Could Be Caused By A Bad Router, Bad Modem, Or ",
                           "Incomplete Data Download, Etc.  These Problems Can Be Random, ",
                           "So First Try Re-Logging On To The PENDRAKE Site Several Times.",
                           "If This Fails, Try Logging On To The Alternate Site (FALWICK).", "",
                           "If The Problem Still Persist Or Causes Vurida To Shut Down, ",
                           "Please Notify A Vurida Team Member (With Complete Details).", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF),
                    site, otherSite);
}

QString SpotPages::GeneralText()
{
    return lines({"You Have Experienced A General System Error Which Could",
                  "Have Been Caused By Many Different Problems.  You May",
                  "Re-Try This Operation Several Times, But If The Error",
                  "Persists OR Shuts Vurida Down Please Notify A Vurida", "Team Member (With Complete Details).", "",
                  "[OK] Will Provide A 'Friendly' Exit (When Possible)"})
        .join(CRLF);
}

// ---- Download and check

void SpotPages::Cancel()
{
    m_cancelled = true;
    m_http.Cancel();
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

void SpotPages::pause(int ms)
{
    if (m_pause) {
        m_pause(ms);
        return;
    }
    // The screen stays responsive while it waits; Cancel ends the wait at once.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    m_pauseLoop = &loop;
    loop.exec();
    m_pauseLoop = nullptr;
}

bool SpotPages::GetSpotsZelor()
{
    m_cancelled = false;
    clsErrorHandler& errors = m_session.errorHandler();
    const int site = SpotsState::of(m_session).intSpotSite();
    const QString name = SpotSites::siteName(site);
    if (name.isEmpty()) {
        errors.setModuleName(QStringLiteral("GetSpotsZelor"));
        errors.setErrorFixAttempted(false);
        errors.setReportToTeam(false);
        errors.setCurrentError(clsErrorHandler::GenericErrorNumber, QStringLiteral("There is no spotting site %1.").arg(site));
        errors.setSpecialMessage(GeneralText());
        errors.ReportCodeError();
        return false;
    }
    const QString address = SpotSites::spotsPageUrl(m_session.settings(), site);
    if (address.isEmpty()) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("No address is set for the %1 spotting site, so no spots were read.").arg(name)
                                    + CRLF + CRLF + QStringLiteral("Enter the site's address (for example http://host/folder) in the settings")
                                    + CRLF + QStringLiteral("under \"%1\", key \"%2\", then try again.").arg(SpotSites::Section, SpotSites::keyOf(site)),
                                Prompt::Icon::Exclamation);
        return false;
    }

    QString text;
    for (int retries = 0;; ++retries) {
        text = GetHTMLFromURL(address);
        if (!m_pageSuccess || m_cancelled)
            return false; // reported by the page reader, or stopped
        if (m_timedOut) {
            // A site that keeps the page back for the whole time-out is not asked again: the
            // user would wait that long again for each try.
            m_session.prompt().tell(m_session.appTitle(), TimeoutText(name, m_http.Deadline()), Prompt::Icon::Critical);
            return false;
        }
        if (m_tooLarge) {
            // The same page would come again as large: not asked again.
            m_session.prompt().tell(m_session.appTitle(), TooLargeText(name, HttpClient::PageSizeLimit), Prompt::Icon::Critical);
            return false;
        }
        PageProblem problem = PageProblem::None;
        if (m_notFound)
            problem = PageProblem::NotFound;
        else if (text.isEmpty())
            problem = PageProblem::Empty;
        else if (findNoCaseFar(text, u"404 Not Found", 0) >= 0)
            problem = PageProblem::NotFound;
        if (problem == PageProblem::None)
            break;
        if (retries < Retries) {
            pause(RetryPauseMs);
            if (m_cancelled)
                return false;
            continue;
        }
        const bool empty = problem == PageProblem::Empty;
        const int number = empty ? (site == 1 ? 1001 : 1002) : (site == 1 ? 1003 : 1004);
        const QString description = empty ? QStringLiteral("String Returned From PENDRAKE Spotting Site Is Empty")
                                          : QStringLiteral("The PENDRAKE Server Reports As Being Not Available");
        errors.setModuleName(QStringLiteral("GetSpotsZelor"));
        errors.setLineNumber(0);
        errors.setErrorFixAttempted(true);
        errors.setReportToTeam(false);
        errors.setCurrentError(number, forSites(description, name, {}));
        errors.setSpecialMessage(empty ? EmptyListText(name) : NotFoundText(name));
        errors.ReportCodeError();
        return false;
    }
    return site == 0 ? ParseSpotsTALLOWIN(text) : ParseSpotsORSEMAY(text);
}

QString SpotPages::GetHTMLFromURL(const QString& address)
{
    m_notFound = false;
    m_timedOut = false;
    m_tooLarge = false;
    try {
        const QString text = m_http.OpenURL(address);
        m_pageSuccess = true;
        return text;
    } catch (const HttpError& error) {
        switch (error.number()) {
        case HttpError::HostNotFound:
        case HttpError::ConnectFailed:
            // Nothing came: the same as an empty page, which is tried again.
            m_pageSuccess = true;
            return {};
        case HttpError::Timeout:
            m_pageSuccess = true;
            m_timedOut = true;
            return {};
        case HttpError::BodyTooLarge:
            m_pageSuccess = true;
            m_tooLarge = true;
            return {};
        case HttpError::HttpStatus:
            if (error.statusCode() == 404) {
                m_pageSuccess = true;
                m_notFound = true;
                return {};
            }
            break;
        case HttpError::Canceled:
            if (m_cancelled) {
                m_pageSuccess = false;
                return QStringLiteral("  ");
            }
            break;
        default:
            break;
        }
        clsErrorHandler& errors = m_session.errorHandler();
        errors.setModuleName(QStringLiteral("GetHTMLFromURL"));
        errors.setLineNumber(0);
        errors.setErrorFixAttempted(false);
        errors.setReportToTeam(true);
        errors.setCurrentError(error.number(), error.description());
        errors.setSpecialMessage(GeneralText());
        errors.ReportCodeError();
        m_pageSuccess = false;
        return QStringLiteral("  ");
    }
}

// ---- Cells and fields
//
// The parsers walk the page from front to back with a position into it, never cutting or
// copying the rest: a page of thousands of rows is read in one pass.

QString SpotPages::DecodeEntities(QStringView text)
{
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    static const struct {
        const char* name;
        char16_t character;
    } named[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '}, {"#39", u'\''}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const qsizetype semicolon = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // An entity is short; an "&" without its ";" close by is an "&" as written.
        if (semicolon < 0 || semicolon - i > 10) {
            out += c;
            ++i;
            continue;
        }
        const QStringView name = text.mid(i + 1, semicolon - i - 1);
        std::optional<char32_t> decoded;
        for (const auto& entity : named) {
            if (name.compare(QLatin1String(entity.name), Qt::CaseInsensitive) == 0)
                decoded = entity.character;
        }
        if (!decoded && name.size() > 1 && name.at(0) == QLatin1Char('#')) {
            const bool hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
            bool ok = false;
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Only characters text can hold: no NUL, no surrogate halves, nothing past Unicode.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                decoded = char32_t(code);
        }
        if (!decoded) {
            out += c;
            ++i;
            continue;
        }
        const char32_t code = *decoded;
        out += QString::fromUcs4(&code, 1);
        i = semicolon + 1;
    }
    return out;
}

std::optional<QStringView> SpotPages::tableCellViewAt(QStringView page, qsizetype& pos)
{
    // The "<td>" and the "</td>" that follows it; a "</td>" before the "<td>" ends the search.
    qsizetype p = -1;
    qsizetype q = -1;
    for (qsizetype at = page.indexOf(QLatin1Char('<'), pos); at >= 0 && p < 0; at = page.indexOf(QLatin1Char('<'), at + 1)) {
        if (at + 5 <= page.size() && markerAt(page, at, u"</td>"))
            return std::nullopt;
        if (at + 4 <= page.size() && markerAt(page, at, u"<td>"))
            p = at;
    }
    if (p >= 0)
        q = findNoCase(page, u"</td>", p + 4);
    if (p < 0 || q < 0)
        return std::nullopt;
    pos = q + 5;
    return page.mid(p + 4, q - p - 4);
}

std::optional<QString> SpotPages::GetTableCell(QString& text)
{
    qsizetype pos = 0;
    const std::optional<QStringView> cell = tableCellViewAt(text, pos);
    if (!cell)
        return std::nullopt;
    QString value = cell->toString();
    text = text.mid(pos);
    return value;
}

namespace {

// The text from a to e with every "</a>" taken out: a view of the page when that takes out
// nothing or only a closing tag at its end, else a text of its own kept in kept.
QStringView withoutLinkEnds(QStringView page, qsizetype a, qsizetype e, QList<QString>& kept)
{
    const QStringView text = page.sliced(a, e - a);
    const qsizetype tag = text.indexOf(QLatin1Char('<'));
    if (tag < 0)
        return text;
    if (tag == text.size() - 4 && markerAt(text, tag, u"</a>"))
        return text.first(tag);
    QString own = text.toString();
    removeLinkEnds(own);
    kept.append(own);
    return kept.constLast();
}

// The visible text of a cell from its start to its "</td>": what follows the last tag once the
// links' closing tags are taken out. A view of the page when it is a link's text, or a text
// with no tag at all.
QStringView visibleCellText(QStringView page, qsizetype from, qsizetype e, QList<QString>& kept)
{
    const QStringView cell = page.sliced(from, e - from);
    qsizetype end = cell.size();
    if (end >= 4 && markerAt(cell, end - 4, u"</a>"))
        end -= 4;
    const qsizetype gt = cell.first(end).lastIndexOf(QLatin1Char('>'));
    const QStringView text = cell.sliced(gt + 1, end - gt - 1);
    // The tag before the text stays when it is no "</a>"; the text holds no tag to take out.
    if (!text.contains(QLatin1Char('<')) && !(gt >= 3 && markerAt(cell, gt - 3, u"</a>")))
        return text;
    QString own = cell.toString();
    removeLinkEnds(own);
    kept.append(own.mid(own.lastIndexOf(QLatin1Char('>')) + 1));
    return kept.constLast();
}

// A second-site field's name as the page reader takes it ("Call=" in any case as "call=").
std::optional<int> orsemayFieldIndex(QStringView marker)
{
    for (int i = 0; i < 6; ++i) {
        if (marker.compare(QStringView(OrsemayMarkers[i]), NoCase) == 0)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringView> SpotPages::orsemayFieldAt(QStringView page, qsizetype& pos, OrsemayField field, QList<QString>& kept)
{
    const QStringView tdEnd = u"</td>";
    qsizetype start = pos; // where the rest is cut to begin before the value is taken
    qsizetype a = -1;
    qsizetype e = -1;
    switch (field) {
    case OrsemayField::Spotter:
    case OrsemayField::Call:
        start = findNoCase(page, QStringView(OrsemayMarkers[int(field)]), pos);
        if (start < 0)
            return std::nullopt;
        a = start + QStringView(OrsemayMarkers[int(field)]).size();
        e = page.indexOf(QLatin1Char('>'), start);
        break;
    case OrsemayField::Frequency: {
        const qsizetype at = findNoCase(page, u"fqmax=", pos);
        if (at < 0)
            return std::nullopt;
        start = page.indexOf(QLatin1Char('>'), at);
        if (start < 0)
            return std::nullopt;
        a = start + 1;
        e = findNoCase(page, tdEnd, start);
        break;
    }
    case OrsemayField::County: {
        e = findNoCase(page, tdEnd, pos);
        if (e < 0)
            return std::nullopt;
        const QStringView text = visibleCellText(page, pos, e, kept);
        pos = e + tdEnd.size();
        return text;
    }
    case OrsemayField::Time:
    case OrsemayField::Date: {
        const qsizetype p = findNoCase(page, u"<td>", pos);
        if (p < 0)
            return std::nullopt;
        a = p + 4;
        e = findNoCase(page, tdEnd, pos);
        break;
    }
    }
    // An empty cell or parameter reads as empty; a value that would end before it starts is not there.
    if (e < 0 || a > e)
        return std::nullopt;
    const QStringView value = withoutLinkEnds(page, a, e, kept);
    const qsizetype cellEnd = findNoCase(page, tdEnd, start);
    if (cellEnd >= 0) {
        pos = cellEnd + tdEnd.size();
    } else {
        const qsizetype lastTag = page.lastIndexOf(QLatin1Char('<'));
        pos = lastTag >= start ? lastTag + 1 : start;
    }
    return value;
}

std::optional<QString> SpotPages::GetORSEMAYField(QString& text, const QString& marker)
{
    const std::optional<int> field = orsemayFieldIndex(marker);
    if (!field)
        return std::nullopt;
    qsizetype pos = 0;
    QList<QString> kept;
    const std::optional<QStringView> value = orsemayFieldAt(text, pos, OrsemayField(*field), kept);
    if (!value)
        return std::nullopt;
    QString out = OrsemayField(*field) == OrsemayField::Time ? timeText(*value) : value->toString();
    text = text.mid(pos);
    return out;
}

// ---- Frequency and mode

bool SpotPages::IsNumericFrequency(const QString& text)
{
    return frequencyValue(text).has_value();
}

QString SpotPages::BandPlanMode(double x)
{
    const auto within = [x](double low, double high) { return x >= low && x <= high; };
    if (within(28300, 29700) || within(24930, 24990) || within(21200, 21450) || within(14151, 14350)
        || within(18111, 18168) || within(7151, 7300) || within(3700, 4000))
        return QStringLiteral("SSB");
    // 160 m follows the band plan: CW to 1840 kHz, phone above it.
    if (within(1800, 1840))
        return QStringLiteral("CW");
    if (within(1800, 2000))
        return QStringLiteral("SSB");
    if (within(28000, 28300) || within(24890, 24930) || within(21000, 21200) || within(18068, 18110)
        || within(14000, 14150) || within(10100, 10150) || within(7000, 7150) || within(3500, 3600))
        return QStringLiteral("CW");
    return {};
}

void SpotPages::SetSpotModeFromFrequency(clsSpot& spot, const QList<ModeListItem>& modes, const QString& modeWord)
{
    spot.setSubMode({});
    spot.setFrequency(frequencyInKiloHertz(spot.Frequency()));
    spot.setMode(BandPlanMode(frequencyValue(spot.Frequency()).value_or(0)));
    const QString named = modeWord.trimmed();
    if (!named.isEmpty()) {
        spot.setMode(named);
        spot.setModeParsed(named);
        return;
    }
    spot.setModeParsed(GetSpotModeParsed(spot, modes));
}

std::shared_ptr<colSpots> SpotPages::ClusterSpotList(const QList<ClusterSpot>& spots, const QList<ModeListItem>& modes)
{
    auto list = std::make_shared<colSpots>();
    const int count = int(spots.size());
    for (int i = 0; i < count; ++i) {
        const ClusterSpot& c = spots.at(i);
        clsSpot spot;
        spot.setFrequency(c.frequency);
        spot.setCountyState(ClusterLines::PlaceText(c.countyState));
        SetSpotModeFromFrequency(spot, modes, c.mode);
        list->AddRow(SpotRow{c.calls, c.date, c.time, spot.CountyState(), spot.Frequency(), spot.Mode(), spot.SubMode(),
                             spot.ModeParsed(), c.spotter, qint32(count - i)});
    }
    return list;
}

QString SpotPages::GetSpotModeParsed(clsSpot& spot, const QList<ModeListItem>& modes)
{
    spot.setModeParsed(spot.Mode());
    QString candidate;
    const QString county = spot.CountyState();
    const qsizetype open = county.lastIndexOf(QLatin1Char('('));
    const qsizetype close = county.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && open < close) {
        const QString named = county.mid(open + 1, close - open - 1);
        spot.setModeParsed(named);
        const QString known = FindModeInText(named, modes);
        if (!known.isEmpty())
            spot.setMode(known);
        candidate = named;
    }
    const QString mode = spot.Mode();
    if (mode.isEmpty() || mode.compare(QStringLiteral("CW"), NoCase) == 0 || mode.compare(QStringLiteral("SSB"), NoCase) == 0
        || candidate.isEmpty())
        return mode;
    return candidate;
}

// ---- Parsers

void SpotPages::reportParseFailure(const QString& module, const ParseFailure& failure, bool fixAttempted, int site)
{
    clsErrorHandler& errors = m_session.errorHandler();
    errors.setModuleName(module);
    errors.setLineNumber(0);
    errors.setErrorFixAttempted(fixAttempted);
    errors.setReportToTeam(false);
    errors.setCurrentError(clsErrorHandler::GenericErrorNumber, failure.description);
    errors.setSpecialMessage(ParseText(SpotSites::siteName(site), SpotSites::siteName(1 - site)));
    errors.ReportCodeError();
}

bool SpotPages::ParseSpotsTALLOWIN(const QString& text)
{
    SpotsState& state = SpotsState::of(m_session);
    // Every page starts a list of its own, so spots of a page that failed part-way never stay.
    state.setColWebSpots(std::make_shared<colSpots>());
    state.objWebSpot().setSpotNumber(0);
    const QStringView page(text);
    const QStringView gmt = u"GMT";

    // The first "GMT" is the title of the time column; the first spot's date cell begins 21
    // characters before the next one ("<td>" and "YYYY-MM-DD HH:MM ").
    qsizetype pos = qMin(page.size(), findNoCase(page, gmt, 0) + gmt.size() + 1);
    if (const qsizetype first = findNoCase(page, gmt, pos); first >= 0 && first - pos >= 21)
        pos = first - 21;

    // The next "GMT" at or after pos, found again only once pos has passed it.
    qsizetype nextGmt = -2;
    const auto gmtFromPos = [&]() -> qsizetype {
        if (nextGmt == -2 || (nextGmt >= 0 && nextGmt < pos))
            nextGmt = findNoCase(page, gmt, pos);
        return nextGmt < 0 ? -1 : nextGmt - pos;
    };

    // A row's cells are read as views of the page, each cell's value made once for the page.
    const QList<ModeListItem> modes = ModeLists::of(m_session).modes.colModes().listItems();
    struct Stamp
    {
        bool ok = false;
        QString date, time;
    };
    CellMemo<Stamp> stamps;
    CellMemo<QString> places, frequencies, spotters;
    SpotModeMemo spotModes(modes);
    colSpots& list = state.colWebSpots();
    bool workingSpotBehind = false; // the working spot is left as the last row read leaves it
    // A plain stamp is read by its parts: the page's few dates, and its times by their figures.
    CellMemo<QString> dates;
    std::vector<QString> times(10000);
    Stamp plain{true, {}, {}};
    const auto stampOf = [&](QStringView written) -> const Stamp& {
        if (plainStamp(written)) {
            plain.date = dates.get(written.first(10), [&] { return written.first(10).toString(); });
            const char16_t* c = written.utf16() + 11;
            QString& time = times[(c[0] - u'0') * 1000 + (c[1] - u'0') * 100 + (c[3] - u'0') * 10 + (c[4] - u'0')];
            if (time.isNull())
                time = written.sliced(11, 5).toString();
            plain.time = time;
            return plain;
        }
        return stamps.get(written, [&] {
            Stamp s;
            const QString when = DecodeEntities(written);
            if (tallowinStamp().match(when).hasMatch())
                s = Stamp{true, when.left(10), when.mid(11, 5)};
            return s;
        });
    };
    const auto placeOf = [&](QStringView written) -> const QString& {
        return places.get(written, [&] { return DecodeEntities(written).trimmed(); });
    };
    const auto frequencyOf = [&](QStringView written) -> const QString& {
        return frequencies.get(written, [&] { return pageFrequency(DecodeEntities(written)); });
    };
    const auto readRow = [&](qsizetype& at, int number) {
        static const char* const names[] = {"date and time", "call", "county", "frequency", "mode", "spotter"};
        QStringView cells[6];
        qsizetype ends[6];
        int read = 0;
        for (qsizetype p = at; read < 6; ++read) {
            const std::optional<QStringView> cell = tableCellViewAt(page, p);
            if (!cell)
                break;
            cells[read] = *cell;
            ends[read] = p;
        }
        const Stamp* when = read > 0 ? &stampOf(cells[0]) : nullptr;
        if (read == 6 && when->ok) {
            const QString& county = placeOf(cells[2]);
            // The mode cell is read for its place only: the frequency and the place name the mode.
            const SpotModeMemo::Values& mode = spotModes.get(frequencyOf(cells[3]), county);
            const QString& spotter = spotters.get(cells[5], [&] { return DecodeEntities(cells[5]); });
            list.AddRow(SpotRow{DecodeEntities(cells[1]), when->date, when->time, county, mode.frequency, mode.mode, mode.subMode,
                                mode.modeParsed, spotter, number});
            at = ends[5];
            workingSpotBehind = true;
            return;
        }
        // A row that is not whole: the working spot takes the row's cells up to the one that
        // fails, over the row before, and the failure says which.
        clsSpot& spot = state.objWebSpot();
        if (workingSpotBehind)
            spot.setRow(list.Row(list.Count()));
        workingSpotBehind = false;
        spot.setSpotNumber(number);
        spot.setCountyState({});
        const auto take = [&](int cell) {
            if (cell >= read)
                throw ParseFailure{QStringLiteral("Spot %1 of the page has no %2 cell.").arg(number).arg(QLatin1String(names[cell]))};
            at = ends[cell];
        };
        take(0);
        if (!when->ok)
            throw ParseFailure{QStringLiteral("The date and time of spot %1 reads '%2', not YYYY-MM-DD HH:MM GMT.")
                                   .arg(number)
                                   .arg(DecodeEntities(cells[0]).left(40))};
        spot.setSpotDate(when->date);
        spot.setSpotTime(when->time);
        take(1);
        spot.setCalls(DecodeEntities(cells[1]));
        take(2);
        spot.setCountyState(placeOf(cells[2]));
        take(3);
        spot.setFrequency(frequencyOf(cells[3]));
        take(4);
        spot.setMode(DecodeEntities(cells[4]));
        SetSpotModeFromFrequency(spot, modes);
        take(5);
        Q_UNREACHABLE(); // six cells and a good stamp are a whole row
    };

    bool recovered = false;
    int number = 0;
    do {
        try {
            readRow(pos, ++number);
        } catch (const ParseFailure& failure) {
            // One recovery: go on from the next spot's date cell when there is one.
            const qsizetype next = gmtFromPos();
            if (recovered || next + 1 < 23) {
                state.setColWebSpots(std::make_shared<colSpots>());
                reportParseFailure(QStringLiteral("ParseSpotsTALLOWIN"), failure, true, 0);
                return false;
            }
            recovered = true;
            pos += next - 21;
        }
    } while (gmtFromPos() + 1 >= 19);
    if (workingSpotBehind)
        state.objWebSpot().setRow(list.Row(list.Count()));
    return true;
}

bool SpotPages::ParseSpotsORSEMAY(const QString& text)
{
    SpotsState& state = SpotsState::of(m_session);
    state.setColWebSpots(std::make_shared<colSpots>());
    state.objWebSpot().setSpotNumber(0);
    const QStringView page(text);
    const QStringView tableEnd = u"</table>";
    qsizetype pos = 0;
    // The next "</table>" at or after pos, found again only once pos has passed it, by the
    // search that skips ahead, where findNoCase would try the page's every tag.
    qsizetype nextEnd = findNoCaseFar(page, tableEnd, 0);
    const auto tableEndFromPos = [&]() -> qsizetype {
        if (nextEnd >= 0 && nextEnd < pos)
            nextEnd = findNoCaseFar(page, tableEnd, pos);
        return nextEnd < 0 ? -1 : nextEnd - pos;
    };
    // As the first site's rows: read as views of the page, each field's value made once.
    const QList<ModeListItem> modes = ModeLists::of(m_session).modes.colModes().listItems();
    QList<QString> kept; // the few fields that are no view of the page
    CellMemo<QString> spotters, frequencies, places, times, dates;
    SpotModeMemo spotModes(modes);
    colSpots& list = state.colWebSpots();
    bool workingSpotBehind = false;
    const auto readRow = [&](qsizetype& at, int number) {
        QStringView fields[6];
        int read = 0;
        for (qsizetype p = at; read < 6; ++read) {
            const std::optional<QStringView> field = orsemayFieldAt(page, p, OrsemayField(read), kept);
            if (!field)
                break;
            fields[read] = *field;
            if (read == 5)
                at = p;
        }
        const auto decodedOnce = [](CellMemo<QString>& memo, QStringView written) -> const QString& {
            return memo.get(written, [&] { return DecodeEntities(written); });
        };
        const auto spotter = [&]() -> const QString& { return decodedOnce(spotters, fields[0]); };
        const auto frequency = [&]() -> const QString& {
            return frequencies.get(fields[1], [&] { return pageFrequency(DecodeEntities(fields[1])); });
        };
        const auto place = [&]() -> const QString& { return decodedOnce(places, fields[3]); };
        const auto time = [&]() -> const QString& {
            return times.get(fields[4], [&] { return DecodeEntities(timeText(fields[4])); });
        };
        const auto date = [&]() -> const QString& { return decodedOnce(dates, fields[5]); };
        if (read == 6) {
            const QString& county = place();
            const SpotModeMemo::Values& mode = spotModes.get(frequency(), county);
            list.AddRow(SpotRow{DecodeEntities(fields[2]), date(), time(), county, mode.frequency, mode.mode, mode.subMode,
                                mode.modeParsed, spotter(), number});
            workingSpotBehind = true;
            return;
        }
        // A row that is not whole: the working spot takes its fields up to the one missing.
        clsSpot& spot = state.objWebSpot();
        if (workingSpotBehind)
            spot.setRow(list.Row(list.Count()));
        workingSpotBehind = false;
        spot.setSpotNumber(number);
        if (read > 0)
            spot.setSpotter(spotter());
        if (read > 1)
            spot.setFrequency(frequency());
        if (read > 2)
            spot.setCalls(DecodeEntities(fields[2]));
        if (read > 3)
            spot.setCountyState(place());
        if (read > 4)
            spot.setSpotTime(time());
        throw ParseFailure{QStringLiteral("Spot %1 of the page has no \"%2\" field.").arg(number).arg(QStringView(OrsemayMarkers[read]))};
    };
    try {
        int number = 0;
        do {
            readRow(pos, ++number);
        } while (tableEndFromPos() + 1 >= 201);
    } catch (const ParseFailure& failure) {
        state.setColWebSpots(std::make_shared<colSpots>());
        reportParseFailure(QStringLiteral("ParseSpotsORSEMAY"), failure, false, 1);
        return false;
    }
    if (workingSpotBehind)
        state.objWebSpot().setRow(list.Row(list.Count()));
    return true;
}
