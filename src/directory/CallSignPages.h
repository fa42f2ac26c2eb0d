// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// Reading a station's name and address from the call-sign look-up site's page, and splitting
// that text (or text the user pasted) into the directory's fields. Plain text in, plain text
// out: nothing here touches a screen or the network.
namespace CallSignPages {

// What the site's page of a call holds: the name and address start after StartMarker, lines
// end at "<br>", the county follows CountyMarker; a call the site does not know gets a page
// with NotFoundSentence.
inline const QString StartMarker = QStringLiteral("TD ALIGN=\"LEFT\"><font face=\"arial\" size=3 color=\"#000000\"><b>");
inline const QString CountyMarker = QStringLiteral("<b>County:");
inline const QString LineEnd = QStringLiteral("<br>");
inline const QString NotFoundSentence = QStringLiteral("was not found in our database");
inline const QString CrLf = QStringLiteral("\r\n");

bool IsNotFoundPage(const QString& page);

// The five lines of the look-up text (name; street; city, state and ZIP; an empty line;
// "County: " and the county), each ending in CR LF, read from the page between its markers with
// tags stripped; nullopt when the page lacks the start marker or a line end after it.
std::optional<QString> ParseCallSignPage(const QString& page);

// Each word with a capital first letter and the rest in lower case.
QString ProperCase(const QString& text);
// "Fond Du Lac" (and "Fond DuLac") as the county writes itself, "Fond du Lac".
QString FondDuLac(const QString& text);
// The first " SE ", " SW ", " NE " and " NW " in capitals; "P.o. ", "Po " and "P o " at the
// start of a word become "P.O. ".
QString TidyAddressText(const QString& text);

// The fields the paste parser fills from the look-up text; a field it cannot read stays unset.
struct PastedCallData
{
    std::optional<QString> firstName;
    std::optional<QString> middleInitial;
    std::optional<QString> lastName;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> zip;
    std::optional<QString> county;
    // The name line has more than one blank and its middle part is not one letter.
    bool nameNeedsTyping = false;
};
PastedCallData ParsePastedText(const QString& text);

} // namespace CallSignPages
