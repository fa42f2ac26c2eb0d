// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <optional>

class CallDisplay;
class Session;
class clsCountyHunter;
class colCountyHunters;

// Tying a typed or imported call to one station: the database look-up that a QSO's Call ID
// comes from (a previous call resolves to the station that held it, a reassigned call to its
// holder on the contact date), the quick look-up, the phones, and the call display the entry
// screens run at each keystroke, which reads only the in-memory directory.
namespace CountyHunters {

// Fills the record with the station of the call and returns its Call ID, or clears it and
// returns -1 when the call is not found. A call that is one station's current call and another
// station's previous call goes to its present holder; with a contact date before a reassignment's
// starting date the earlier holder is returned. With a Call ID given, that station is read
// without clearing the record first (-1 and a cleared record when it does not exist).
qint64 GetCallInfo(Session& session, clsCountyHunter& record, const QString& call, const std::optional<QDate>& contactDate = {},
                   const std::optional<qint64>& callId = {});

// True when GetCallInfo finds the call; a directory that cannot be read does not hold it either.
// Reads into a record of its own, so the shared working record is left to the screens.
bool IsCallInDirectory(Session& session, const QString& call);

// A call of at least 3 characters, letters and digits only (a trailing "*" allowed), with a digit.
bool IsValidCallFormat(const QString& call);

// GetCallInfo of the call as of the date when the call passes the format test; else -1 with
// CallCaption "No Call" and Call ID -1.
qint64 GetIDByCallQuick(Session& session, clsCountyHunter& record, const QString& call, const std::optional<QDate>& date = {});

// Sets the record's cell and work phones from [Additional Phones]: 0 for a type without a row,
// both empty when the station has none.
void GetAdditionalPhones(Session& session, clsCountyHunter& record, qint64 callId);

// Resolves the form's call entry (or the call given) against the directory and fills the form's
// keys and labels; two calls are joined by "/", and a "/" just typed after a call completes its
// team mate's call. Without a date, 1/1/1900 (before any reassignment) is used. Returns 0.
int GetCallData(Session& session, CallDisplay& form, const std::optional<QString>& call = {}, const std::optional<QDate>& date = {});

// The directory key of the station worked under a logged call on a date: the call itself, the
// call followed by "*" for the earlier holder of a reassigned call (after the user confirms), the
// call followed by "_1" for a previous call, or empty. Sets OKToPost.
QString KeyCall(Session& session, const QString& loggedCall, const QDate& date);
// "Blank", the first name, "New Call", "Invalid", "No Call" or empty.
QString NameText(const colCountyHunters& directory, const QString& keyCall, const QString& loggedCall);
// "Stars n" with ", YL" and ", BR"; empty for an empty key.
QString InfoText(const colCountyHunters& directory, const QString& keyCall);

} // namespace CountyHunters
