// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/QsoBookPosting.h"

#include <QList>
#include <QPair>
#include <QString>

// The text each book row saved before a posting for the team mate is kept in, in his log, and
// its reading back when the posting is taken back. The row with an empty table name lists the
// counties and stations, and with them the saved rows, each naming its table; records written
// before that hold one book row in each other row. Each value keeps its storage class.
namespace TeamPostingBookRows {

struct Saved
{
    bool found = false;  // the row of counties and stations was there
    QList<qint64> counties;
    QList<qint64> stations;
    QList<QsoBookPosting::SavedRow> rows;
    // Written by changesText: the book rows a posting changed, as they were and as it left them
    // (the counties and stations are then none).
    bool changes = false;
    QList<QsoBookPosting::SavedRow> before;
    QList<QsoBookPosting::SavedRow> after;
};

// The text of the row of counties and stations.
QString keysText(const QList<qint64>& counties, const QList<qint64>& stations);
// The text of one book row.
QString rowText(const QsoBookPosting::SavedRow& row);
// The text of the row of counties and stations that holds the saved rows as well (rows, then
// moreRows), each naming its table: a posting's rows saved in one row of the log.
QString keysAndRowsText(const QList<qint64>& counties, const QList<qint64>& stations, const QList<QsoBookPosting::SavedRow>& rows,
                        const QList<QsoBookPosting::SavedRow>& moreRows = {});

// The row of counties and stations for a posting that saved only the book rows it changed: none
// of either, the QSOs' rows as in keysAndRowsText, and the book rows as they were ("before") and
// as it left them ("after"), each naming its table.
QString changesText(const QList<QsoBookPosting::SavedRow>& before, const QList<QsoBookPosting::SavedRow>& after,
                    const QList<QsoBookPosting::SavedRow>& rows);

// The rows of one posting as read back from the log, (book table, text) in the order they were
// written. Throws std::runtime_error when a row is damaged.
Saved read(const QList<QPair<QString, QString>>& rows);

} // namespace TeamPostingBookRows
