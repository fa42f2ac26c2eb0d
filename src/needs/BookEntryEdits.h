// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// The county entry of a book that the View/Edit Book screen is repairing, and the contact chosen
// to stand in it.
struct BookEntry
{
    QString bookTable;          // "Book - " + the book list's entry
    qint64 countyId = 0;
    qint64 entryQsoId = 0;      // the selected entry's QSO ID
    qint64 replacementQsoId = 0; // the contact to add
    QString pairQsoIds;         // YL/OM: the two QSO IDs of the pair joined by "/"
    QString paLetter;           // USA-PA books: the entry's prefix letter
    QString entryBand;          // the entry's band (5 Band)
};

// The edits of one county entry of a book: delete it, add a contact by the book's own rule,
// replace the one by the other, and close the gaps of a 5 Star county. Each edit is one
// transaction; after it the book's needs are loaded again. Questions and notices go through
// the session's prompt; a failing statement is thrown to the caller with nothing written.
class BookEntryEdits
{
public:
    explicit BookEntryEdits(Session& session);

    // Asks, then takes the entry out; false when the user said No or the entry has no slot.
    bool DeleteBookEntry(const BookEntry& entry);
    // Posts the contact to the book; false (and told) when the book's rule refuses it.
    bool AddBookEntry(const BookEntry& entry);
    // What a Replace came to: a No to the question leaves the screen as it was, a refusal by the
    // book's rule was told.
    enum class ReplaceOutcome { Replaced, Declined, Refused };
    // Asks, then deletes the entry and adds the contact together: when the rule refuses the
    // contact, the entry stays as it was and the user is told.
    ReplaceOutcome ReplaceBookEntry(const BookEntry& entry);
    // Moves the filled 5 Star slots of the county to the front.
    void ShiftFiveStar(qint64 countyId);

    // The county's 5 Star row has no empty slot before a filled one (or there is no row).
    bool FiveStarRowIsCompact(qint64 countyId);

private:
    enum class Action { Delete, Replace };
    bool confirm(Action action);
    // The delete's statements; false (and told) when the entry's slot cannot be named.
    bool deleteEntry(const BookEntry& entry);
    // The posting; false when the rule refused (nothing told).
    bool addEntry(const BookEntry& entry);
    void tellRefused(const BookEntry& entry);
    void reloadNeeds(const BookEntry& entry);
    QString postedBook(const BookEntry& entry) const;

    Session& m_session;
};
