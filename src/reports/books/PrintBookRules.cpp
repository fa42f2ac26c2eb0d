// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/PrintBookRules.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "directory/DirectoryScreenHelpers.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/StoredDayText.h"

namespace PrintBookRules {

// Passes each book's name and tracked flag to the shared pick list code, which decides for this
// form what is listed and under which name; only the names are kept.
QStringList BookList(Session& session)
{
    QList<BookListItem> books;
    const std::shared_ptr<colBooks> all = BookLists::GetAllBooks(session);
    for (int i = 0; i < all->Count(); ++i)
        books << BookListItem{all->Item(i).BookName, all->Item(i).isTracked()};
    QStringList names;
    for (const BookListEntry& entry : PickLists::BookListBox(QLatin1String(PickLists::PrintBookForm), books, false, false))
        names << entry.name;
    return names;
}

// The two Xmitted names are settled first because they bypass the general rule. For other books
// "All" means no restriction: the field shows "N/A" and the endorsement says "Mixed".
Endorsements ShowEndorsements(const QString& book, const QString& filterBand, const QString& filterMode)
{
    const QString name = book.trimmed();
    // Both fields are fixed here whatever the filter says, and the endorsement is left unset.
    if (name == XmittedMg)
        return {QStringLiteral("N/A"), QStringLiteral("N/A"), std::nullopt};
    // The choices go back unchanged, so "All" stays "All" here instead of turning into "N/A".
    if (name == XmittedRas)
        return {filterBand, filterMode, std::nullopt};
    Endorsements e;
    QString bandPart;
    QString modePart;
    if (filterBand != QLatin1String("All")) {
        e.band = filterBand;
        bandPart = QStringLiteral("All One Band");
    } else {
        e.band = QStringLiteral("N/A");
        bandPart = QStringLiteral("Mixed Bands");
    }
    if (filterMode != QLatin1String("All")) {
        e.mode = filterMode;
        modePart = QStringLiteral("All One Mode");
    } else {
        e.mode = QStringLiteral("N/A");
        modePart = QStringLiteral("Mixed Modes");
    }
    const QString mixed = QStringLiteral("Mixed");
    // Two mixed parts are merged into one phrase. A band with mode "All" gives "All One Band,
    // Mixed Modes"; "All" for both gives "Mixed Bands and Modes".
    e.endorsement1 = bandPart.contains(mixed) && modePart.contains(mixed) ? QStringLiteral("Mixed Bands and Modes")
                                                                          : bandPart + QStringLiteral(", ") + modePart;
    return e;
}

std::pair<QString, QString> BookFilter(Session& session, const QString& book)
{
    const QString all = QStringLiteral("All");
    const clsFilter* filter = AwardBookState::of(session).filters().find(book.trimmed());
    if (!filter)
        return {all, all};
    return {filter->Band(), filter->Mode()};
}

namespace {

// Returns the loaded filter itself, not a copy, so what the two setters change is what BookFilter
// reads next for that book. It is null when no such filter is loaded, and the setters then do
// nothing.
clsFilter* xmittedFilter(Session& session) { return AwardBookState::of(session).filters().find(QStringLiteral("Xmitted Counties")); }

} // namespace

void SetXmittedFilterBand(Session& session, const QString& band)
{
    if (clsFilter* filter = xmittedFilter(session))
        filter->setBand(band);
}

void SetXmittedFilterMode(Session& session, const QString& mode)
{
    if (clsFilter* filter = xmittedFilter(session))
        filter->setMode(mode);
}

// Returns an empty list when the table is missing. The check comes first because querying a table
// that does not exist would raise an error.
QList<QDate> NetControlDates(Session& session)
{
    QList<QDate> dates;
    // A log from before net control times were kept has no such table, and no net days.
    if (session.logDb()
            .scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'Net Control - Times' COLLATE NOCASE"))
            .isNull())
        return dates;
    const RecordSet rs =
        session.logDb().query(QStringLiteral("SELECT [Net Control - Date] FROM [Net Control - Times] ORDER BY [Net Control - Date] DESC"));
    // Sorting is done by the query on the stored value, and this loop keeps that order. Entries
    // without a readable day are left out, and a day stored in several rows appears as often.
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QDate date = StoredDayText::dayOf(rs.row(r).at(0).toString());
        if (date.isValid())
            dates << date;
    }
    return dates;
}

QString PhoneText(const QString& stored)
{
    return CountyHunters::PhoneText(stored);
}

} // namespace PrintBookRules
