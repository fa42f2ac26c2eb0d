// SPDX-License-Identifier: GPL-3.0-or-later
// The book rows a posting for the team mate saved in the log, as the sign-in's recovery reads
// them back: one row per input line, "<book table> TAB <saved text>". A damaged row is refused
// with its error, never read half; a row read is saved again as the same text.
#include "qso/TeamPostingBookRows.h"

#include <QString>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QPair<QString, QString>> rows;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        rows << (tab < 0 ? qMakePair(QString(), line) : qMakePair(line.left(tab), line.mid(tab + 1)));
    }
    TeamPostingBookRows::Saved saved;
    try {
        saved = TeamPostingBookRows::read(rows);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Book rows come with the row that names their counties.
    if (!saved.rows.isEmpty() && !saved.found)
        std::abort();
    QList<QPair<QString, QString>> again{qMakePair(QString(), TeamPostingBookRows::keysText(saved.counties, saved.stations))};
    for (const QsoBookPosting::SavedRow& row : saved.rows) {
        if (row.table.isEmpty())
            std::abort();
        again << qMakePair(row.table, TeamPostingBookRows::rowText(row));
    }
    const TeamPostingBookRows::Saved reread = TeamPostingBookRows::read(again);
    if (reread.counties != saved.counties || reread.stations != saved.stations || reread.rows.size() != saved.rows.size())
        std::abort();
    for (qsizetype i = 0; i < saved.rows.size(); ++i)
        if (TeamPostingBookRows::rowText(reread.rows.at(i)) != again.at(i + 1).second || reread.rows.at(i).columns != saved.rows.at(i).columns)
            std::abort();
    return 0;
}
