// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// Small rules that the needs grid highlighting and the spot need check share: how a book text
// names its book and its missing bands, and what the directory knows of a key call.
namespace NeedRules {

// The book's name of a grid's book text: the text up to its first "(", trimmed.
QString bookNameOf(const QString& bookText);
// A band without blanks or "Meters", upper-cased: "70 CM" and "70CM" are one band.
QString bandKey(QString band);
// The book text needs the band: the band book of exactly that band, or a 5 Band text whose
// brackets name it as a whole band ("6" is not in "(160)").
bool bandFits(const QString& bookText, const QString& band);
// A list joined by ", " holds the item as a whole entry (without regard to case).
bool listHolds(const QString& list, const QString& item);

// What the directory holds for a key call; the placeholder's values (Call ID -1) for an empty
// key or a key it does not hold.
struct Station
{
    qint64 callId = -1;
    QString currentCall;
    bool isYl = false;
    bool bigRigActive = false;
    bool isBigRig = false;
    QString comboType;
};
Station stationOf(Session& session, const QString& key);

} // namespace NeedRules
