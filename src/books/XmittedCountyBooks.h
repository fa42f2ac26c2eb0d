// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariant>

class Session;
class clsQSO;
class SqliteDatabase;

// The transmitted-county books: what the book summary reads of "Xmitted Counties - DD".
namespace XmittedCountyBooks {

struct Counts
{
    int worked = 0; // complete counties
    int needed = 0; // of the 500 the award asks, never below 0
};

// Counts the complete counties of "Xmitted Counties - DD" (6 contacts, 3 in a row on one band,
// a Mobile Diamond holder) over the book's QSOs made mobile. In Test Mode the count is traced to
// "Xmitted Counties.txt" in the data folder.
Counts CountXmittedCountiesDD(Session& session);

// The Test Mode trace: with create, a new empty file; else one numbered line for the county.
void WriteXmittedCountiesTrace(Session& session, bool create, const QString& text, qint64 countyId);

// What "Xmitted Counties" holds, as a posting run asks it. A run that posts few QSOs asks the
// book QSO by QSO, as a single posting does; one that asks many (an import's) reads the book once,
// when it has asked more QSOs than a sixteenth of the book's rows, and then keeps it as its own
// postings add to it: the QSOs it holds and the keys of their entries (XmittedEntryRule).
class HeldEntries
{
public:
    // The book holds the QSO, or an entry of its key.
    bool holds(SqliteDatabase& log, const clsQSO& q);
    // The QSO was entered: its row is read as the book reads its entries.
    void added(SqliteDatabase& log, qint64 qsoId);

    // The book asked of the QSO alone, as a posting outside a run asks it.
    static bool heldInBook(SqliteDatabase& log, const clsQSO& q);

    // Asked QSO by QSO this many times before the book's rows are counted.
    static constexpr int AskedBeforeCount = 64;

private:
    void readWhole(SqliteDatabase& log);
    void read(SqliteDatabase& log, const QString& where, const QVariantList& values);
    int m_asked = 0;
    qint64 m_rowCount = -1;
    bool m_read = false;
    QSet<qint64> m_qsoIds;
    QSet<QByteArray> m_keys;
};

} // namespace XmittedCountyBooks
