// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QHash>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SqliteDatabase;

// The USA-PA books: the prefix books "USA-PA - A", "- K", "- N", "- W" and the combined book
// "USA-PA" whose slot n mirrors prefix book n. What posting and rebuilding share.
namespace UsaPaBooks {

// "A", "K", "N" or "W"; empty for anything else.
QString PrefixLetter(const QString& text);
// The table of the prefix book of a letter of PrefixLetter.
QString PrefixTable(const QString& letter);
// 1 to 4 for A, K, N, W; 0 otherwise.
int SlotOf(const QString& letter);
// Every table a prefix book's posting can write, whichever prefix books are listed: the A
// arbitration writes the A book, moves an A entry to the book of its call's prefix and takes a
// QSO out of the K, N and W books, and each entry is mirrored into the combined book. What takes
// a QSO or a county out of a prefix book takes it out of all of these (those the log has).
QStringList Tables(SqliteDatabase& log);

// One QSO offered to the prefix books.
struct Offer
{
    qint64 qsoId = 0;
    QString call;
    qint64 hisCounty = 0; // the county the A entry is looked up for
    qint64 rowCounty = 0; // the county the rows are written for
};

// A note for the saved-QSO list; may be empty.
using Lines = std::function<void(const QString&)>;

// What the A arbitration does with an offered call.
enum class Outcome { TakeA, ReplaceA, MoveAndReplace, Used, NotUsed };
// Decides by the call of the county's A entry (none: nullopt), the offered call and its prefix,
// and whether a prefix book holds the county.
Outcome Decide(const std::optional<QString>& aCall, const QString& call, const QString& prefix, const std::function<bool(const QString&)>& holds);
// The same by letters: the prefix as StandardLetter() gives it, and holds asked by such a letter.
Outcome Decide(const std::optional<QString>& aCall, const QString& call, char16_t prefix, const std::function<bool(char16_t)>& holds);
// The book letter a prefix stands for: "A", "K", "N" or "W" in either case, blanks around it
// trimmed, as the upper-case letter; 0 for any other text.
char16_t StandardLetter(const QString& prefix);
// The book letter of a call's first character after its blanks, as StandardLetter(); 0 when
// that character stands for none of the four books (or the call is blank).
char16_t FirstStandardLetter(const QString& call);

// Writes the value into the combined book's slot of the letter for the county (update or
// insert). Nothing when the log has no combined book.
void PostSlot(SqliteDatabase& log, const QString& letter, qint64 county, qint64 value, const Lines& lines);

// The A arbitration for the offer under the prefix (the call's first letter): true when the A
// book took the QSO or keeps it back, so nothing more is posted. Taking A also takes the QSO out
// of the K, N and W books and their slots of the combined book.
// wrote (when given) tells whether an entry was written. noEmptyRows (when given) is true while
// the combined book is known to hold no row with four empty slots: the sweep for such rows then
// runs only when clearing the QSO's slots emptied one. It is set once a sweep has run.
// ownCounty: the offered QSO is in these books, if at all, only in the rows of its own county
// (offer.hisCounty or offer.rowCounty), so taking it out looks at those rows alone.
// aEntries (when given) keeps, by county, the county's first A entry as read (its QSO ID and
// that QSO's call, Null when the log has no such QSO; none without a row): an entry kept is not
// read again, and the entries of the counties this writes are dropped. Whoever else writes the
// A book drops the county's entry too.
// knownHolds (when given) answers, where it can, whether the prefix book of a letter holds a row
// of offer.hisCounty, before the book is asked.
struct AEntry
{
    qint64 qsoId = 0;
    QVariant call;
};
using AEntries = QHash<qint64, std::optional<AEntry>>;
using KnownHolds = std::function<std::optional<bool>(const QString& letter)>;
bool UsedInA(SqliteDatabase& log, const Offer& offer, const QString& prefix, const Lines& lines, bool* wrote = nullptr,
             bool* noEmptyRows = nullptr, bool ownCounty = false, AEntries* aEntries = nullptr, const KnownHolds& knownHolds = {});
// The highest QSO ID any USA-PA book holds (the prefix books and every slot of the combined
// book); 0 when none.
qint64 HighestQsoId(SqliteDatabase& log);

// Self credit: my own county counts in the prefix book of my own call (the A book takes a call
// with an X or of another first letter than K, N and W), from a mobile or portable QSO after
// 15 February 2017.
bool OwnCallCounts(const QString& letter, const QString& ownCall);
bool SelfCreditQso(const QString& operationMine, const QDate& date);

// Makes the combined book's slot of the letter equal to its prefix book, rows left with four
// empty slots deleted.
void RefreshSlot(SqliteDatabase& log, const QString& letter);

} // namespace UsaPaBooks
