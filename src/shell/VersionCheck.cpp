// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/VersionCheck.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "platform/HttpClient.h"
#include "platform/HttpError.h"
#include "shell/ClubServer.h"

#include <QRegularExpression>
#include <QStringList>

namespace VersionCheck {

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool isUnknown(const QString& own)
{
    return own.trimmed().isEmpty() || own.contains(QStringLiteral("Unknown"), Qt::CaseInsensitive);
}

// Negative, 0 or positive as a is before, equal to or after b.
int compareComponents(const QString& a, const QString& b)
{
    // Both parts must convert whole to take the numeric path. A part such as "2b", an empty one or
    // one too large for 64 bits falls back to text, where "2b" comes after "10" because "2" sorts
    // after "1".
    bool aNumber = false;
    bool bNumber = false;
    const qulonglong aValue = a.toULongLong(&aNumber);
    const qulonglong bValue = b.toULongLong(&bNumber);
    if (aNumber && bNumber)
        return aValue < bValue ? -1 : (aValue > bValue ? 1 : 0);
    return a.compare(b, Qt::CaseInsensitive);
}

int compareVersions(const QString& own, const QString& latest)
{
    const QStringList a = own.trimmed().split(QLatin1Char('.'));
    const QStringList b = latest.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        // A missing component counts as 0, so 1.2 and 1.2.0 are the same version.
        const QString x = i < a.size() ? a.at(i).trimmed() : QStringLiteral("0");
        const QString y = i < b.size() ? b.at(i).trimmed() : QStringLiteral("0");
        if (const int c = compareComponents(x, y))
            return c;
    }
    return 0;
}

} // namespace

// The stored form is tried first because its order is fixed; shortDateFormat matters only for the
// slashed form. Numbers that fit a pattern but name no real day, such as month 13, still give an
// invalid date, so callers must test isValid.
QDate ReadDate(const QString& text, const QString& shortDateFormat)
{
    const QString t = text.trimmed();
    // A time after a blank or "T" is accepted and dropped.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"));
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The end anchor makes the year exactly two or four digits; a three-digit year does not match.
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const auto m = slashed.match(t);
    if (!m.hasMatch())
        return {};
    const bool dayFirst = shortDateFormat.trimmed().startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    const int first = m.captured(1).toInt();
    const int second = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // Two-digit years below 50 belong to the 2000s, the others to the 1900s: 49 becomes 2049 and
    // 50 becomes 1950. The size of the text is tested, not the value, so a four-digit year is left
    // as written.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    // "11/01/19" becomes 1 November 2019 with the month first and 11 January 2019 with the day
    // first.
    return dayFirst ? QDate(year, second, first) : QDate(year, first, second);
}

bool IsNewerVersion(const QString& own, const QString& latest, const QString& shortDateFormat)
{
    // This comes before any look at latest, so an unknown own version counts as outdated even when
    // latest is empty or unreadable.
    if (isUnknown(own))
        return true;
    if (latest.contains(QLatin1Char('/'))) {
        const QDate ownDate = ReadDate(own, shortDateFormat);
        const QDate latestDate = ReadDate(latest, shortDateFormat);
        if (!latestDate.isValid())
            return false;
        // An own date that cannot be read is as good as none.
        return !ownDate.isValid() || ownDate < latestDate;
    }
    if (latest.trimmed().isEmpty())
        return false;
    return compareVersions(own, latest) < 0;
}

// Narrows the text from the front, one cut per step, and then takes what stands before the closing
// tag. From "Master</td><td align=right>11/01/19</td>" the cuts leave "td
// align=right>11/01/19</td>", then "11/01/19</td>", and the result is "11/01/19". The closing tag
// has to be sought last, or the one ending the cell that holds "Master" would be found first.
std::optional<QString> MasterCellOf(const QString& page)
{
    if (page.isEmpty())
        return std::nullopt;
    QString text = page;
    const qsizetype master = text.indexOf(QStringLiteral("Master"), 0, Qt::CaseInsensitive);
    if (master >= 0)
        text = text.mid(master);
    const qsizetype cell = text.indexOf(QStringLiteral("<td"), 0, Qt::CaseInsensitive);
    if (cell >= 0)
        text = text.mid(cell + 1);
    const qsizetype close = text.indexOf(QLatin1Char('>'));
    if (close >= 0)
        text = text.mid(close + 1);
    const qsizetype end = text.indexOf(QStringLiteral("</td>"), 0, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    return text.left(end);
}

QString ErrorMessage(int errorNumber, const QString& description)
{
    switch (errorNumber) {
    case ErrorNoPage:
        return QStringList{QStringLiteral("Error: 5"), QStringLiteral("Internet connection Failed!"),
                           QStringLiteral("Internet Off Line or "), QStringLiteral("Web Site is down???")}
            .join(CrLf);
    case ErrorSiteUnavailable:
        return QStringList{QStringLiteral("Error: 6"), QStringLiteral("Internet connection Failed!"),
                           QStringLiteral("Web Site Not Available???")}
            .join(CrLf);
    case ErrorMasterUnavailable:
        return QStringList{QStringLiteral("Unable to download CountyHuntersMaster!"),
                           QStringLiteral("'CountyHuntersMaster.x' unavailable or "), QStringLiteral("Internet Off Line or "),
                           QStringLiteral("Web Site is down???")}
            .join(CrLf);
    default:
        return QStringLiteral("Error: ") + description;
    }
}

std::optional<QString> GetVersionNumbers(Session& session, HttpClient& client, Caller caller)
{
    const QString server = ClubServer::address(session.settings());
    if (server.isEmpty())
        return std::nullopt;
    // Stays 0 when the page was read and its cell found. A missing cell or an HttpError puts its
    // number here, and the steps after the catch go by it.
    int number = 0;
    QString description;
    std::optional<QString> cell;
    client.setRequestTimeout(RequestTimeoutSeconds);
    try {
        cell = MasterCellOf(client.OpenURL(ClubServer::urlOf(server, PagePath)));
        if (!cell)
            number = ErrorNoPage;
    } catch (const HttpError& error) {
        number = error.number();
        description = error.description();
    }
    // Stands after the catch so that the request is closed after a failed read as well as a good
    // one, and before any message is shown.
    client.Execute(QString(), QStringLiteral("CLOSE"));
    if (number == 0)
        return QStringLiteral("Master - ") + *cell;

    clsErrorHandler& reporter = session.errorHandler();
    reporter.setModuleName(QStringLiteral("GetVersionNumbers"));
    reporter.setCurrentError(number, description);
    reporter.setMessageUserError(ErrorMessage(number, description));
    // The reporter has been given the error by now in either case; this decides only whether the
    // user sees it. For the main window, other error numbers end silently in nullopt.
    const bool shown = caller == Caller::OtherScreen || number == ErrorNoPage || number == ErrorSiteUnavailable;
    if (shown)
        reporter.ReportUserError();
    return std::nullopt;
}

} // namespace VersionCheck
