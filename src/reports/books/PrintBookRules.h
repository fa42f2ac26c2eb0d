// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// What the Print Book screen shows and decides, without its widgets: the book list, the
// endorsements of a book, and the net control dates.
namespace PrintBookRules {

inline const QString NetControlTime = QStringLiteral("Net Control Time");
inline const QString XmittedRas = QStringLiteral("Xmitted Counties - RAS");
inline const QString XmittedMg = QStringLiteral("Xmitted Counties - MG");

// The books of the log as the screen lists them ("Xmitted Counties" as "Xmitted Counties - RAS",
// no "DX Mobile").
QStringList BookList(Session& session);

// The band, mode and band/mode endorsement the screen shows for a book; a part left unset
// keeps what the screen shows.
struct Endorsements
{
    std::optional<QString> band;
    std::optional<QString> mode;
    std::optional<QString> endorsement1;
};
// filterBand and filterMode: the book's filter, or for Xmitted Counties - RAS the screen's
// band and mode choices.
Endorsements ShowEndorsements(const QString& book, const QString& filterBand, const QString& filterMode);
// The band and mode of the book's filter in the user's loaded filters ("All" for a book that
// has none).
std::pair<QString, QString> BookFilter(Session& session, const QString& book);
// For Xmitted Counties - RAS: the band or mode chosen becomes that of the loaded filter of
// "Xmitted Counties" (not saved).
void SetXmittedFilterBand(Session& session, const QString& band);
void SetXmittedFilterMode(Session& session, const QString& mode);

// The days of [Net Control - Times], newest first.
QList<QDate> NetControlDates(Session& session);

// A stored phone number of digits as "000-000-0000"; any other text as it is.
QString PhoneText(const QString& stored);

} // namespace PrintBookRules
