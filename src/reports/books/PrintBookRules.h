#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class Session;

// What the Print Book screen shows and decides, without its widgets: the book list, the
// endorsements of a book, the net control dates and the awards secretary's mail link.
namespace PrintBookRules {

inline const QString NetControlTime = QStringLiteral("Net Control Time");
inline const QString XmittedRas = QStringLiteral("Xmitted Counties - RAS");
inline const QString XmittedMg = QStringLiteral("Xmitted Counties - MG");
inline const QString NoSecretaryMessage = QStringLiteral("No valid e-mail address is listed for the Awards Secretary.");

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

// The awards secretary's address when it is one plain address; nullopt otherwise or when no
// secretary is listed.
std::optional<QString> AwardsSecretaryAddress(Session& session);
// One address: local part, "@", domain, and none of "?", "&", "%", "#", ",", ";", blanks or
// control characters, which would add headers, attachments or recipients to the link.
bool IsPlainAddress(const QString& address);
// "mailto:" and the address, nothing else.
QUrl MailUrl(const QString& address);

// A stored phone number of digits as "000-000-0000"; any other text as it is.
QString PhoneText(const QString& stored);

} // namespace PrintBookRules
