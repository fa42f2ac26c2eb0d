// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/CountyHunterScreen.h"

#include <QString>

class HttpClient;
class Session;

// The routines the county-hunter screens share: showing a directory entry, marking private
// fields, reading a call's name and address from the call-sign look-up site, and splitting
// that text (or pasted text) into the screen's fields.
namespace CountyHunters {

inline const QString CallLookUpSection = QStringLiteral("Web");
inline const QString CallLookUpKey = QStringLiteral("Call Look-up Server");
inline const QString NoLookUpServerMessage =
    QStringLiteral("No call look-up server is set.\r\nPut its address in the settings, section \"Web\", \"Call Look-up Server\".");
inline const QString PasteNotice = QStringLiteral("NOTICE     NOTICE    NOTICE     NOTICE\r\n"
                                                  "The parsing of the data is, at best, an approximation.\r\n"
                                                  "Be sure to Check the parsed data!!");
inline const QString NameNotParsedMessage = QStringLiteral("Name contains too many spaces to properly pasred or\r\n"
                                                           "The middle name is not a single initial !\r\n"
                                                           "Enter Name data by hand!!");
inline constexpr int WebTimeoutSeconds = 60;

// A stored phone number of digits as "000-000-0000"; any other text ("Private") as it is.
QString PhoneText(const QString& stored);

// Fills the screen from the directory entry of its str1stKeyCall.
void ShowCountyHunterData(Session& session, CountyHunterScreen& screen);
// txtEmailAddress and txtPhoneNumber reading "Private" take the locked colour and the Tag
// "Locked"; otherwise the input colour and no Tag.
void LockPrivateFields(Session& session, CountyHunterScreen& screen);

// The address of the call's page on the look-up site (empty when no site is set): the call
// without blanks, percent-encoded.
QString CallLookUpUrl(Session& session, const QString& call);
// Reads the page of the screen's txtCall into its txtQRZ; true when it was read and parsed.
// Every failure is shown in one box. Without a look-up site the screen says so and nothing is sent.
bool LookUpCallOnWeb(Session& session, CountyHunterScreen& screen, HttpClient& client);

// Splits the screen's txtQRZ into its name, address, city, state, ZIP and county fields after
// the notice; a name it cannot split is left for the user, with a box saying so.
void ParseCallSignText(Session& session, CountyHunterScreen& screen);
inline void ParsePastedCallData(Session& session, CountyHunterScreen& screen)
{
    ParseCallSignText(session, screen);
}

} // namespace CountyHunters
