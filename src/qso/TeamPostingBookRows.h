// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/QsoBookPosting.h"

#include <QList>
#include <QPair>
#include <QString>

// The text each book row saved before a posting for the team mate is kept in, in his log, and
// its reading back when the posting is taken back. The row with an empty table name lists the
// counties and stations; every other row is one book row, each value with its storage class.
namespace TeamPostingBookRows {

struct Saved
{
    bool found = false;  // the row of counties and stations was there
    QList<qint64> counties;
    QList<qint64> stations;
    QList<QsoBookPosting::SavedRow> rows;
};

// The text of the row of counties and stations.
QString keysText(const QList<qint64>& counties, const QList<qint64>& stations);
// The text of one book row.
QString rowText(const QsoBookPosting::SavedRow& row);

// The rows of one posting as read back from the log, (book table, text) in the order they were
// written. Throws std::runtime_error when a row is damaged.
Saved read(const QList<QPair<QString, QString>>& rows);

} // namespace TeamPostingBookRows
