// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <optional>

class HttpClient;
class Session;

// The web version check: the versions page of the club's server, of which only the first table
// cell after the word "Master" is read (the date of the latest master), and the comparison of an
// own version with a latest one.
namespace VersionCheck {

inline const QString PagePath = QStringLiteral("versions.html");
// The request time-out of the page read, in seconds.
constexpr int RequestTimeoutSeconds = 60;

// Error numbers with texts of their own: 5 a page without the master's cell, 6 a site that is
// not available, 13 a master that cannot be downloaded.
constexpr int ErrorNoPage = 5;
constexpr int ErrorSiteUnavailable = 6;
constexpr int ErrorMasterUnavailable = 13;

// True when latest is an update of own: always when own is empty or "Unknown" (in any case);
// as dates in the given short date form ("MM/DD/YY" or "DD/MM/YY") when latest holds "/";
// otherwise component by component, numerically where both components are numbers
// (1.9.0 < 1.10.0) and as text without regard to case where not. An empty latest is never newer
// than a known own version.
bool IsNewerVersion(const QString& own, const QString& latest, const QString& shortDateFormat = QStringLiteral("MM/DD/YY"));

// A date written as the user writes it ("11/01/19", "11/01/2019" in the given order) or as
// stored ("2019-11-01"); an invalid date when the text is none of these.
QDate ReadDate(const QString& text, const QString& shortDateFormat);

// The text of the first table cell after the first "Master" (without regard to case; the whole
// page when the word is missing). nullopt for an empty page or a cell that never closes.
std::optional<QString> MasterCellOf(const QString& page);

// The message lines the error reporter shows for an error number, lines joined by CR LF.
QString ErrorMessage(int errorNumber, const QString& description);

// Who asked: the main window shows only the messages of errors 5 and 6.
enum class Caller { MainWindow, OtherScreen };

// Reads the versions page from the club's server and returns the master menu item's caption
// ("Master - " + cell). nullopt when no server is set (nothing is asked, nothing is said) or the
// read failed (reported once through the error reporter, as the caller calls for).
std::optional<QString> GetVersionNumbers(Session& session, HttpClient& client, Caller caller);

} // namespace VersionCheck
