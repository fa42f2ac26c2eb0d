// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/KwikLogRow.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// A record of a KwikLog state (book) file: one county of the state, its name in the first 15
// bytes and then the award slots of the file's layout. The layout is the record size: 40, 328,
// 397, 479 or 584 bytes. Each filled slot gives one book row.
namespace KwikLogStateRecord {

// What the rows of a state file take from outside the record.
struct Context {
    QString state;    // the state code that names the file, upper case
    QString userCall; // Master Gold rows of this call are the user's own county
    bool yearFix = false; // dates of 2090 to 2099 go to the 1990s
    int runYear = 0;  // the two-digit years' century is read against it
    // The dates read so far, by their field's bytes and how they were read: the slots of a
    // state file repeat a few thousand dates. Filled as records are read.
    mutable QHash<std::pair<quint64, qint64>, QString> dates;
    // The other short fields' texts (calls, bands, modes, card numbers) in the same way, by
    // their bytes and how they were read.
    mutable QHash<std::pair<quint64, qint64>, QString> texts;
};

// True for the five record sizes that are layouts.
bool IsLayout(qint64 size);

// Appends the book rows of one record (Record IDs left 0), in the order of the layout's slots,
// the USA - CA slot first. A record shorter than the layout reads as padded with blanks.
void rows(QByteArrayView record, int layout, const Context& context, QList<KwikLogRow>& out);

} // namespace KwikLogStateRecord
