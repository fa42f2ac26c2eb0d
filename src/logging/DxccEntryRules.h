// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// The rules of the DXCC entry screen without its widgets: when Post To Log is offered and how a
// DXCC contact is stored.
namespace DxccEntryRules {

// The maintainer's call: the DXCC part of the screen works for it alone.
inline const QString MaintainerCall = QStringLiteral("BRENVIK");
bool IsMaintainer(const QString& call);

// Everything the data check reads from the screen.
struct Snapshot
{
    QString selectedCountry;
    QString band;
    QString mode;
    QString hisRst;
    QString myRst;
    QString calls;
    QString frequency;
    QString date;
    QString time;
    bool realTime = false;
};

// True exactly when every field Post To Log needs is valid: a chosen entity, band, mode, both
// reports and the call filled in, a numeric frequency, a date the date check accepts and a time
// the time check accepts (with Real Time Mode its first five characters).
bool PostAllowed(Session& session, const Snapshot& entry);

// One DXCC contact as the screen hands it over; date and time as the fields show them.
struct Contact
{
    QString call;
    qint64 entityId = 0;
    QString date;
    QString time;
    QString frequency;
    QString mode;
    QString band;
    QString myRst;
    QString hisRst;
};

// Why the contact's reports are refused ("Invalid my RST: ..." or "Invalid His RST: ..."), or
// empty; the reports are checked for the mode.
QString RstRefusal(const Contact& contact);

// Stores the contact as a DXCC QSO and returns its QSO ID. Throws std::exception with the reason
// when the contact cannot be stored; nothing is written then.
qint64 PostDXCCQSO(Session& session, const Contact& contact);

} // namespace DxccEntryRules
