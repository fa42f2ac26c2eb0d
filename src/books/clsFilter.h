// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookFilterRules.h"

#include <QString>

class Session;
class colFilters;

// A book's band and mode filter: "All" or a band such as "40" or "70 CM"; "All", a mode or a
// group of modes ("Data (All)", "Phone (All)", "Digital (All)", "30M (All)"). Kept per call and
// book in the settings section "Filter - " + call.
class clsFilter
{
public:
    QString Book() const { return m_book; }
    void setBook(const QString& book) { m_book = book.trimmed(); }
    QString Band() const { return m_band; }
    void setBand(const QString& band) { m_band = band; }
    QString Mode() const { return m_mode; }
    void setMode(const QString& mode) { m_mode = mode; }

    // Band and Mode of Book as stored for the current call, with the defaults and the fixed
    // filters of the band, 5 Band, 5 Star and 70 CM books.
    void GetFilterSettings(Session& session);
    // Puts the fixed filters of the band, 5 Band, 5 Star and 70 CM books, and the 30 Meters
    // book's "All" mode, over Band and Mode, as reading them from the settings does.
    void ApplyFixedFilters();
    // Stores Band and Mode of Book for the current call and copies them into the collection of
    // the current log's owner.
    void SaveFilterSettings(Session& session);

    // Rebuilds the user's collection from the current call's book list and settings, and, when
    // the user's own record names a team mate, the team mate's from his.
    void LoadFilters(Session& session);

    // The condition of the book's filter in the collection of the current log's owner (see
    // BookFilterRules), to stand ahead of a rebuild's own conditions. Throws std::out_of_range
    // for a book the collection does not hold.
    static SqlCondition GetBookFilterSQL(Session& session, const QString& book);

    // The filters of the current log's owner, which posting, Recalculate and the edits all
    // apply: the team mate's in his log (read from his settings when not loaded yet), else the
    // user's.
    static colFilters& LogOwnerFilters(Session& session);
    // The book's filter in that collection; a book it does not hold has its default for the
    // current call.
    static clsFilter LogOwnerFilter(Session& session, const QString& book);

private:
    QString m_book;
    QString m_band;
    QString m_mode;
};
