// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class clsSettings;

// What a county still lacks in a book of several QSO slots, as the needs reports and the
// multi-book cross-reference word it. Both read the book's slots through these rules, so a
// county is needed in one exactly when it is in the other.
namespace SlotNeeds {

// A slot holds a credit when its QSO ID is neither Null nor 0; a negative ID is the user's own
// credit for his county and fills its slot all the same.
bool IsFilled(const QVariant& slot);
// The slots of a county's row, filled or not.
QList<bool> FilledSlots(const QList<QVariant>& cells);

// The book's county is still needed: for 5 Mode and Star XX while the last slot is empty, for
// every other slot book while any slot is, for a one-entry book while it has no row (slots is
// nullptr when the book has no row for the county).
bool Needed(const BookCatalogue::Book& book, const QList<bool>* cells);
// The same rule as a condition on the book's row under the alias (its slots, or its
// [County ID] for a one-entry book), for a statement that left-joins the book.
QString NeededCondition(const BookCatalogue::Book& book, const QString& alias);

// The slots filled before the first empty one.
int LeadingFilled(const QList<bool>& cells);

// The labels of USA-PA's slots: the prefixes A, K, N and W.
QStringList PrefixLabels();
// The labels of 5 Band's slots: the user's five bands, trimmed, without " Meters".
QStringList FiveBandLabels(const clsSettings& settings);
// The labels of the empty slots in slot order; every label when the book has no row.
QStringList MissingLabels(const QStringList& labels, const QList<bool>* cells);
// A needs entry: the county's name and the missing labels in brackets, "Adams (A N W)".
QString NeedsEntry(const QString& county, const QStringList& missing);

// A holder's needs entry: the call padded to six characters and the certificate number right
// -aligned in six; a longer call or number is written whole, one blank between the two.
QString HolderEntry(const QString& call, const QString& number);

// What the county still needs in one book of a multi-book choice; empty when it needs nothing.
// labels: the book's slot labels (5 Band's bands, USA-PA's prefixes), else unused.
QString CrossReferenceText(const BookCatalogue::Book& book, const QList<bool>* cells, const QStringList& labels);

} // namespace SlotNeeds
