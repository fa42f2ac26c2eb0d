// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/BookEntryEdits.h"

#include "books/BookCatalogue.h"
#include "books/clsBook.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "qso/clsQSO.h"

#include <QStringList>
#include <memory>

namespace {

// Trims both sides and ignores case, so " book - usa-pa" still equals "Book - USA-PA". The
// trimming matters because callers pass the entry's table name as it came in.
bool sameText(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Drops the blanks and folds to upper case so two spellings of a band compare equal: "20 m" and
// "20M" both give "20M".
QString bandKey(const QString& band)
{
    return QString(band).remove(QLatin1Char(' ')).toUpper();
}

const QString UsaPaTable = QStringLiteral("Book - USA-PA");
// The order is significant: a letter's position plus one is the number of its slot column in the
// combined table, so N, at position 2, belongs to "QSO ID - 3". Reordering would make deletes look
// in the wrong column.
const QString UsaPaLetters = QStringLiteral("AKNW");

// The book's slots named prefix + 1 .. prefix + count, quoted.
QStringList slotColumns(const QString& prefix, int count)
{
    QStringList columns;
    for (int n = 1; n <= count; ++n)
        columns << SchemaNames::QuoteColumnName(prefix + QString::number(n));
    return columns;
}

// Empties the slots that hold the QSO in the county's row, then drops the row when every slot is empty.
void clearSlots(SqliteDatabase& db, const QString& table, const QStringList& columns, qint64 countyId, qint64 qsoId)
{
    const QString quoted = SchemaNames::QuoteTableName(table);
    // Each slot is tested on its own, so a QSO held in two slots is cleared from both while slots
    // holding other QSOs stay untouched.
    for (const QString& column : columns)
        db.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ? AND [County ID] = ?").arg(quoted, column), {qsoId, countyId});
    // The join puts " IS NULL AND " between the columns and the pattern supplies the last " IS
    // NULL": for columns a and b it reads "a IS NULL AND b IS NULL". One filled slot is therefore
    // enough to keep the row.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ? AND %2 IS NULL").arg(quoted, columns.join(QStringLiteral(" IS NULL AND "))),
            {countyId});
}

} // namespace

BookEntryEdits::BookEntryEdits(Session& session)
    : m_session(session)
{
}

bool BookEntryEdits::confirm(Action action)
{
    const QString text = action == Action::Delete ? QStringLiteral("Are you sure you want to delete this entry")
                                                  : QStringLiteral("Are you sure you want to replace this entry");
    // Only an explicit Yes passes; any other answer from the prompt counts as a No.
    return m_session.prompt().ask(m_session.appTitle(), text, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::No) == Prompt::Yes;
}

// Runs inside the transaction its caller has opened and never commits. Both refusals return before
// the first statement, so a false result means this method has written nothing.
bool BookEntryEdits::deleteEntry(const BookEntry& entry)
{
    SqliteDatabase& db = m_session.logDb();
    const QString table = entry.bookTable.trimmed();
    const BookCatalogue::Book* book = BookCatalogue::find(table);
    using BookCatalogue::EntryDelete;

    // A table the catalogue does not find is treated as one row per county. Only that case can
    // meet a null book, which is why it works from the table name while the other cases use the
    // book or fixed names.
    switch (book ? book->traits().entryDelete : EntryDelete::CountyRow) {
    case EntryDelete::Slot:
        clearSlots(db, book->table, slotColumns(book->slotPrefix, book->slotCount), entry.countyId, entry.entryQsoId);
        // Has to follow the clearing, since it is the emptied slot that leaves the gap to close.
        clsBook::of(m_session).CompactBookQSOIDs(book->table, entry.countyId, book->slotCount);
        return true;
    case EntryDelete::PreferenceBandSlot: {
        const clsSettings& settings = m_session.userSettings();
        int slot = 0;
        // The slot number is the position of the entry's band among the user's five preferences,
        // and the first match ends the loop. A blank band is ruled out first, as it would
        // otherwise match a blank preference.
        for (int n = 1; n <= 5 && slot == 0; ++n) {
            if (!entry.entryBand.trimmed().isEmpty() && bandKey(settings.PreferenceBandN(n)) == bandKey(entry.entryBand))
                slot = n;
        }
        if (slot == 0) {
            m_session.prompt().tell(m_session.appTitle(),
                                    QStringLiteral("The band '") + entry.entryBand.trimmed()
                                        + QStringLiteral("' is none of your five 5 Band bands: this entry cannot be deleted here."),
                                    Prompt::Icon::Exclamation);
            return false;
        }
        const QString quoted = SchemaNames::QuoteTableName(book->table);
        const QString column = SchemaNames::QuoteColumnName(book->slotColumn(slot));
        // The slot is emptied only if it holds this very QSO. The row goes afterwards, and only
        // when all five slots are null.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ? AND [County ID] = ?").arg(quoted, column),
                {entry.entryQsoId, entry.countyId});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ? AND %2 IS NULL")
                    .arg(quoted, slotColumns(book->slotPrefix, 5).join(QStringLiteral(" IS NULL AND "))),
                {entry.countyId});
        return true;
    }
    case EntryDelete::UsaPaLetter: {
        const QString letter = entry.paLetter.trimmed().toUpper();
        // The length test is needed because indexOf finds an empty string at position 0, which
        // would pass a missing letter off as A.
        const qsizetype slot = letter.size() == 1 ? UsaPaLetters.indexOf(letter) : -1;
        if (slot < 0) {
            m_session.prompt().tell(m_session.appTitle(),
                                    QStringLiteral("This entry has no prefix letter (A, K, N or W): it cannot be deleted here."),
                                    Prompt::Icon::Exclamation);
            return false;
        }
        const QString column = SchemaNames::QuoteColumnName(QStringLiteral("QSO ID - ") + QString::number(slot + 1));
        const QString quoted = SchemaNames::QuoteTableName(UsaPaTable);
        db.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ? AND [County ID] = ?").arg(quoted, column),
                {entry.entryQsoId, entry.countyId});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ? AND %2 IS NULL")
                    .arg(quoted, slotColumns(QStringLiteral("QSO ID - "), 4).join(QStringLiteral(" IS NULL AND "))),
                {entry.countyId});
        // A USA-PA entry stands in two places, the combined table and the table of its letter, so
        // the county's row in the latter has to go too.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?")
                    .arg(SchemaNames::QuoteTableName(BookCatalogue::TableOf(QStringLiteral("USA-PA - ") + letter))),
                {entry.countyId});
        return true;
    }
    case EntryDelete::QsoRow:
        // Matching on county and QSO together leaves the county's rows for other contacts in
        // place.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ? AND [QSO ID] = ?").arg(SchemaNames::QuoteTableName(book->table)),
                {entry.countyId, entry.entryQsoId});
        return true;
    case EntryDelete::CountyRow:
        db.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(SchemaNames::QuoteTableName(BookCatalogue::TableOf(table))),
                {entry.countyId});
        return true;
    }
    return false;
}

QString BookEntryEdits::postedBook(const BookEntry& entry) const
{
    // The combined table's name does not say which prefix is meant, so the letter completes the
    // book name: "k" gives "USA-PA - K".
    if (sameText(entry.bookTable, UsaPaTable))
        return QStringLiteral("USA-PA - ") + entry.paLetter.trimmed().toUpper();
    return BookCatalogue::BookNameOf(entry.bookTable.trimmed());
}

bool BookEntryEdits::addEntry(const BookEntry& entry)
{
    const BookCatalogue::Book* book = BookCatalogue::find(entry.bookTable.trimmed());
    if (book && book->traits().pairs) {
        // Exactly two parts are required: "123/456" is accepted, while an empty string splits into
        // one part and is refused.
        const QStringList ids = entry.pairQsoIds.split(QLatin1Char('/'));
        if (ids.size() != 2)
            return false;
        SqliteDatabase& db = m_session.logDb();
        const QString quoted = SchemaNames::QuoteTableName(book->table);
        // One row per county: a county that has its pair keeps it.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE [County ID] = ?").arg(quoted), {entry.countyId}).toLongLong() > 0)
            return false;
        db.exec(QStringLiteral("INSERT INTO %1 ([QSO ID - 1], [QSO ID - 2], [County ID]) VALUES (?, ?, ?)").arg(quoted),
                {ids[0].trimmed().toLongLong(), ids[1].trimmed().toLongLong(), entry.countyId});
        return true;
    }
    clsQSO replacement;
    // A contact that cannot be read from the log is reported like a refusal by the book's rule;
    // both reach the caller as false.
    if (!replacement.ReadStored(m_session, entry.replacementQsoId))
        return false;
    return clsBook::of(m_session).PostBook(replacement, postedBook(entry), false);
}

void BookEntryEdits::tellRefused(const BookEntry& entry)
{
    const QString table = entry.bookTable.trimmed();
    const bool xmitted = sameText(table, QStringLiteral("Book - Xmitted Counties"));
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("This Contact is not a valid contact for your '") + table
                                                      + (xmitted ? QStringLiteral("Only one 'Xmitted County' entry per date")
                                                                 : QStringLiteral("'")));
}

void BookEntryEdits::reloadNeeds(const BookEntry& entry)
{
    NeedsEngine& engine = NeedsState::of(m_session).engine();
    const QString call = m_session.currentCall();
    // The engine needs a call of its own before any book is loaded, but one already set is left
    // alone.
    if (engine.MyCall().isEmpty())
        engine.setMyCall(call);
    QStringList books{BookCatalogue::BookNameOf(entry.bookTable.trimmed())};
    // A USA-PA edit concerns the letter's book as well as the combined one, so both are loaded
    // again.
    if (sameText(entry.bookTable, UsaPaTable) && !entry.paLetter.trimmed().isEmpty())
        books << QStringLiteral("USA-PA - ") + entry.paLetter.trimmed().toUpper();
    for (const QString& name : books) {
        // Looked up separately for each name, because the bank may hold the combined book and not
        // the letter's.
        const bool listed = engine.bankOf(call).neededBooks().holds(name);
        engine.LoadBookNeeds(name, call, !listed);
    }
}

bool BookEntryEdits::DeleteBookEntry(const BookEntry& entry)
{
    // Asked before the transaction opens, so a No leaves the log untouched and no transaction
    // waits on the user.
    if (!confirm(Action::Delete))
        return false;
    Transaction tx(m_session.logDb());
    if (!deleteEntry(entry))
        return false;
    tx.commit();
    // Comes after the commit so that the needs are worked out from the stored result.
    reloadNeeds(entry);
    return true;
}

bool BookEntryEdits::AddBookEntry(const BookEntry& entry)
{
    Transaction tx(m_session.logDb());
    if (!addEntry(entry)) {
        // Undoes the posting before the notice is shown, so the transaction is not held open while
        // the user reads it.
        tx.rollback();
        tellRefused(entry);
        return false;
    }
    tx.commit();
    reloadNeeds(entry);
    return true;
}

// Delete and add share one transaction, in that order: a pair book refuses a county that still has
// a row, so the old one must be gone before the add counts rows.
BookEntryEdits::ReplaceOutcome BookEntryEdits::ReplaceBookEntry(const BookEntry& entry)
{
    if (!confirm(Action::Replace))
        return ReplaceOutcome::Declined;
    Transaction tx(m_session.logDb());
    // No call to tellRefused here, since deleteEntry has already told the user why the slot could
    // not be named.
    if (!deleteEntry(entry))
        return ReplaceOutcome::Refused;
    if (!addEntry(entry)) {
        // Brings back the entry deleted a moment ago, which is what keeps a refused replacement
        // from costing the user the old contact.
        tx.rollback();
        tellRefused(entry);
        return ReplaceOutcome::Refused;
    }
    tx.commit();
    reloadNeeds(entry);
    return ReplaceOutcome::Replaced;
}

void BookEntryEdits::ShiftFiveStar(qint64 countyId)
{
    Transaction tx(m_session.logDb());
    clsBook::of(m_session).CompactBookQSOIDs(QStringLiteral("Book - 5 Star"), countyId, 5);
    tx.commit();
}

bool BookEntryEdits::FiveStarRowIsCompact(qint64 countyId)
{
    const BookCatalogue::Book* book = BookCatalogue::find(QStringLiteral("5 Star"));
    SqliteStatement st = m_session.logDb().prepare(QStringLiteral("SELECT %1 FROM %2 WHERE [County ID] = ?")
                                                       .arg(slotColumns(book->slotPrefix, 5).join(QStringLiteral(", ")),
                                                            SchemaNames::QuoteTableName(book->table)));
    st.bindAll({countyId});
    if (!st.step())
        return true;
    // Four comparisons of neighbours cover the five slots. With 11, null, 13, null, null the
    // second slot is null before a filled third, so the answer is false; 11, 13, null, null, null
    // passes. A 0 on the right does not count as filled.
    for (int n = 0; n < 4; ++n) {
        if (st.value(n).isNull() && !st.value(n + 1).isNull() && st.integer(n + 1) > 0)
            return false;
    }
    return true;
}
