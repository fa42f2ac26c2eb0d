// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/PrintNeedsRules.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "core/PickLists.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/clsReport.h"

namespace PrintNeedsRules {

// Starts from the shared pick list for this form, drops the entries handled separately, and marks
// the books the needs report does not know.
QStringList BookList(Session& session)
{
    QList<BookListItem> books;
    const std::shared_ptr<colBooks> all = BookLists::GetAllBooks(session);
    for (int i = 0; i < all->Count(); ++i)
        books << BookListItem{all->Item(i).BookName, all->Item(i).isTracked()};
    QStringList names;
    for (const BookListEntry& entry : PickLists::BookListBox(QLatin1String(PickLists::PrintNeedsForm), books, true, false)) {
        // Any Xmitted entry is dropped here because the list gets its own at the end; without this
        // it could appear twice.
        if (entry.name.contains(XmittedCounties, Qt::CaseInsensitive) || entry.name.trimmed().compare(QLatin1String("Special"), Qt::CaseInsensitive) == 0)
            continue;
        // The mark becomes part of the listed text, and Unpickable looks for it there. The name is
        // trimmed for the test only.
        names << (clsReport::NeedsReportKnows(entry.name.trimmed()) ? entry.name : entry.name + UnknownMark);
    }
    names << XmittedCounties;
    if (session.testMode())
        names << XmittedRas;
    return names;
}

// "ALL" is put in front of the state IDs, so the list has one entry even when [States] is empty.
QStringList StateList(Session& session)
{
    QStringList states{QStringLiteral("ALL")};
    RecordSet rs = session.logDb().query(QStringLiteral("SELECT [State ID] FROM [States] ORDER BY [State ID]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        states << rs.text(QStringLiteral("State ID"));
    return states;
}

bool Unpickable(const QString& listed) { return listed.contains(UnknownMark); }

// Refuses the named kinds wherever the words stand in the book's name, in any case, and then every
// book not kept by county. A name absent from the catalogue is refused too, since KeptByCounty is
// false for it.
bool RefusedInMultiselect(const QString& book)
{
    for (const char* part : {"Native American Counties", "US Presidents Counties", "5 Mode", "Star"}) {
        if (book.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    }
    return !KeptByCounty(book);
}

// The null test must come first, as a name missing from the catalogue has no traits to read.
bool KeptByCounty(const QString& book)
{
    const BookCatalogue::Book* entry = BookCatalogue::find(book.trimmed());
    return entry && entry->traits().keptByCounty;
}

QString MultiselectMessage(const QString& book) { return QStringLiteral("You cannot multiselect: ") + book; }

// Looks for the opening "(Wkd" as it stands in names such as "(Wkd 1 Star) - Polaris"; upper and
// lower case matter here, unlike in RefusedInMultiselect.
bool HidesOptions(const QString& book) { return book.contains(QStringLiteral("(Wkd")); }

} // namespace PrintNeedsRules
