#include "spots/SpotPages.h"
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
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr Qt::CaseSensitivity NoCase = Qt::CaseInsensitive;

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

std::optional<double> frequencyValue(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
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
        PageProblem problem = PageProblem::None;
        if (m_notFound)
            problem = PageProblem::NotFound;
        else if (text.isEmpty())
            problem = PageProblem::Empty;
        else if (text.contains(QStringLiteral("404 Not Found"), NoCase))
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
    try {
        const QString text = m_http.OpenURL(address);
        m_pageSuccess = true;
        return text;
    } catch (const HttpError& error) {
        switch (error.number()) {
        case HttpError::HostNotFound:
        case HttpError::ConnectFailed:
        case HttpError::Timeout:
            // Nothing came: the same as an empty page, which is tried again.
            m_pageSuccess = true;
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

std::optional<QString> SpotPages::GetTableCell(QString& text)
{
    const qsizetype p = text.indexOf(QStringLiteral("<td>"), 0, NoCase);
    const qsizetype q = text.indexOf(QStringLiteral("</td>"), 0, NoCase);
    if (p < 0 || q < 0 || p > q)
        return std::nullopt;
    const QString value = text.mid(p + 4, q - p - 4);
    text = text.mid(q + 5);
    return value;
}

std::optional<QString> SpotPages::GetORSEMAYField(QString& text, const QString& marker)
{
    const QString tdEnd = QStringLiteral("</td>");
    const QString linkEnd = QStringLiteral("</a>");
    QString work = text;
    qsizetype a = -1;
    qsizetype e = -1;
    if (marker.compare(QStringLiteral("Spotter="), NoCase) == 0 || marker.compare(QStringLiteral("Call="), NoCase) == 0) {
        const qsizetype at = work.indexOf(marker, 0, NoCase);
        if (at < 0)
            return std::nullopt;
        work = work.mid(at);
        a = marker.size();
        e = work.indexOf(QLatin1Char('>'));
    } else if (marker.compare(QStringLiteral("fqmax="), NoCase) == 0) {
        const qsizetype at = work.indexOf(marker, 0, NoCase);
        if (at < 0)
            return std::nullopt;
        work = work.mid(at);
        const qsizetype tagEnd = work.indexOf(QLatin1Char('>'));
        if (tagEnd < 0)
            return std::nullopt;
        work = work.mid(tagEnd);
        a = 1;
        e = work.indexOf(tdEnd, 0, NoCase);
    } else if (marker.compare(QStringLiteral("County"), NoCase) == 0) {
        work.remove(linkEnd, NoCase);
        e = work.indexOf(tdEnd, 0, NoCase);
        if (e < 0)
            return std::nullopt;
        a = e > 0 ? work.lastIndexOf(QLatin1Char('>'), e - 1) + 1 : 0;
    } else if (marker.compare(QStringLiteral("Time"), NoCase) == 0 || marker.compare(QStringLiteral("Date"), NoCase) == 0) {
        const qsizetype p = work.indexOf(QStringLiteral("<td>"), 0, NoCase);
        if (p < 0)
            return std::nullopt;
        a = p + 4;
        e = work.indexOf(tdEnd, 0, NoCase);
    } else {
        return std::nullopt;
    }
    // An empty cell or parameter reads as empty; a value that would end before it starts is not there.
    if (e < 0 || a > e)
        return std::nullopt;
    QString value = work.mid(a, e - a);
    value.remove(linkEnd, NoCase);
    const qsizetype cellEnd = work.indexOf(tdEnd, 0, NoCase);
    if (cellEnd >= 0)
        work = work.mid(cellEnd + tdEnd.size());
    else
        work = work.mid(work.lastIndexOf(QLatin1Char('<')) + 1);
    if (marker.compare(QStringLiteral("Time"), NoCase) == 0)
        value = value.left(2) + QLatin1Char(':') + value.right(2);
    text = work;
    return value;
}

QString SpotPages::cell(QString& text, int number, const char* what)
{
    if (const std::optional<QString> value = GetTableCell(text))
        return *value;
    throw ParseFailure{QStringLiteral("Spot %1 of the page has no %2 cell.").arg(number).arg(QLatin1String(what))};
}

QString SpotPages::field(QString& text, const QString& marker, int number)
{
    if (const std::optional<QString> value = GetORSEMAYField(text, marker))
        return *value;
    throw ParseFailure{QStringLiteral("Spot %1 of the page has no \"%2\" field.").arg(number).arg(marker)};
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
    if (within(1801, 2000))
        return QStringLiteral("SSB");
    if (within(28000, 28300) || within(24890, 24930) || within(21000, 21200) || within(18068, 18110)
        || within(14000, 14150) || within(10100, 10150) || within(7000, 7150) || within(3500, 3600))
        return QStringLiteral("CW");
    if (within(1800, 1900))
        return QStringLiteral("CW");
    return {};
}

void SpotPages::SetSpotModeFromFrequency(clsSpot& spot, const QList<ModeListItem>& modes)
{
    spot.setSubMode({});
    // MHz texts of the usual shapes become kHz; anything else is taken as it stands.
    const QString frequency = spot.Frequency();
    const qsizetype length = frequency.size();
    const qsizetype dot = frequency.indexOf(QLatin1Char('.')) + 1; // counted from 1
    QString digits = frequency;
    digits.remove(QLatin1Char('.'));
    if (length == 3 && dot < 3)
        spot.setFrequency(digits + QStringLiteral("00"));
    else if (length == 4 && dot < 3)
        spot.setFrequency(digits + QStringLiteral("0"));
    else if ((length == 5 && dot < 3) || (length == 6 && dot < 4))
        spot.setFrequency(digits);
    spot.setMode(BandPlanMode(frequencyValue(spot.Frequency()).value_or(0)));
    spot.setModeParsed(GetSpotModeParsed(spot, modes));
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

void SpotPages::parseTallowinSpot(QString& text, int number)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2} GMT$"),
                                          QRegularExpression::CaseInsensitiveOption);
    clsSpot& spot = SpotsState::of(m_session).objWebSpot();
    spot.setSpotNumber(number);
    spot.setCountyState({});
    const QString when = cell(text, number, "date and time");
    if (!stamp.match(when).hasMatch())
        throw ParseFailure{QStringLiteral("The date and time of spot %1 reads '%2', not YYYY-MM-DD HH:MM GMT.").arg(number).arg(when.left(40))};
    spot.setSpotDate(when.left(10));
    spot.setSpotTime(when.mid(11, 5));
    spot.setCalls(cell(text, number, "call"));
    spot.setCountyState(cell(text, number, "county").trimmed());
    spot.setFrequency(cell(text, number, "frequency"));
    if (!IsNumericFrequency(spot.Frequency()))
        spot.setFrequency(QStringLiteral("0000"));
    spot.setMode(cell(text, number, "mode"));
    spot.setSubMode({});
    SetSpotModeFromFrequency(spot, ModeLists::of(m_session).modes.colModes().listItems());
    spot.setSpotter(cell(text, number, "spotter"));
    SpotsState::of(m_session).colWebSpots().Add(spot.Calls(), spot.SpotDate(), spot.SpotTime(), spot.CountyState(),
                                                spot.Frequency(), spot.Mode(), spot.SubMode(), spot.ModeParsed(),
                                                spot.Spotter(), number);
}

bool SpotPages::ParseSpotsTALLOWIN(const QString& page)
{
    SpotsState& state = SpotsState::of(m_session);
    // Every page starts a list of its own, so spots of a page that failed part-way never stay.
    state.setColWebSpots(std::make_shared<colSpots>());
    state.objWebSpot().setSpotNumber(0);
    const QString gmt = QStringLiteral("GMT");

    // The first "GMT" is the title of the time column; the first spot's date cell begins 21
    // characters before the next one ("<td>" and "YYYY-MM-DD HH:MM ").
    QString text = page.mid(page.indexOf(gmt, 0, NoCase) + gmt.size() + 1);
    if (const qsizetype first = text.indexOf(gmt, 0, NoCase); first >= 21)
        text = text.mid(first - 21);

    bool recovered = false;
    int number = 0;
    do {
        ++number;
        try {
            parseTallowinSpot(text, number);
        } catch (const ParseFailure& failure) {
            // One recovery: go on from the next spot's date cell when there is one.
            const qsizetype next = text.indexOf(gmt, 0, NoCase);
            if (recovered || next + 1 < 23) {
                state.setColWebSpots(std::make_shared<colSpots>());
                reportParseFailure(QStringLiteral("ParseSpotsTALLOWIN"), failure, true, 0);
                return false;
            }
            recovered = true;
            text = text.mid(next - 21);
        }
    } while (text.indexOf(gmt, 0, NoCase) + 1 >= 19);
    return true;
}

void SpotPages::parseOrsemaySpot(QString& text, int number)
{
    clsSpot& spot = SpotsState::of(m_session).objWebSpot();
    spot.setSpotNumber(number);
    spot.setSpotter(field(text, QStringLiteral("Spotter="), number));
    spot.setFrequency(field(text, QStringLiteral("fqmax="), number));
    if (!IsNumericFrequency(spot.Frequency()))
        spot.setFrequency(QStringLiteral("0000"));
    spot.setCalls(field(text, QStringLiteral("call="), number));
    spot.setCountyState(field(text, QStringLiteral("County"), number));
    spot.setSpotTime(field(text, QStringLiteral("Time"), number));
    spot.setSpotDate(field(text, QStringLiteral("Date"), number));
    SetSpotModeFromFrequency(spot, ModeLists::of(m_session).modes.colModes().listItems());
    SpotsState::of(m_session).colWebSpots().Add(spot.Calls(), spot.SpotDate(), spot.SpotTime(), spot.CountyState(),
                                                spot.Frequency(), spot.Mode(), spot.SubMode(), spot.ModeParsed(),
                                                spot.Spotter(), number);
}

bool SpotPages::ParseSpotsORSEMAY(const QString& page)
{
    SpotsState& state = SpotsState::of(m_session);
    state.setColWebSpots(std::make_shared<colSpots>());
    state.objWebSpot().setSpotNumber(0);
    QString text = page;
    int number = 0;
    try {
        do {
            parseOrsemaySpot(text, ++number);
        } while (text.indexOf(QStringLiteral("</table>"), 0, NoCase) + 1 >= 201);
    } catch (const ParseFailure& failure) {
        state.setColWebSpots(std::make_shared<colSpots>());
        reportParseFailure(QStringLiteral("ParseSpotsORSEMAY"), failure, false, 1);
        return false;
    }
    return true;
}
