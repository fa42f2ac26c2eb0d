// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedKinds.h"

namespace NeedKinds {

namespace {

std::optional<Kind> kindOf(const BookCatalogue::Book& book)
{
    const BookCatalogue::RuleTraits& rule = book.traits();
    const BookCatalogue::NeedTraits& needs = rule.needs;
    if (!needs.type)
        return std::nullopt;
    Kind k;
    k.book = &book;
    k.query = needs.query;
    k.slotLabel = QLatin1String(needs.slotLabel);
    if (*needs.type)
        k.needType = QLatin1String(needs.dateBooks && book.name.startsWith(QLatin1String(needs.dateBooks)) ? "Date" : needs.type);
    // A series shares its first book's slot; the open-flag books keep none.
    k.series = rule.series != nullptr;
    if (k.series)
        k.slot = BookCatalogue::SeriesBookNames(book.rule).value(0);
    else if (needs.query != Query::OpenFlag)
        k.slot = book.name;
    return k;
}

} // namespace

std::optional<Kind> of(const QString& bookOrTable)
{
    const BookCatalogue::Book* book = BookCatalogue::find(bookOrTable);
    if (!book)
        return std::nullopt;
    // The catalogue never changes: each book's kind is made once, not at every load of the needs.
    static const QList<std::optional<Kind>> kinds = [] {
        QList<std::optional<Kind>> made;
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            made << kindOf(b);
        return made;
    }();
    return kinds.at(book - BookCatalogue::all().constData());
}

QStringList slotKeys()
{
    QStringList keys;
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        const std::optional<Kind> k = kindOf(book);
        if (k && !k->slot.isEmpty() && !keys.contains(k->slot))
            keys << k->slot;
    }
    return keys;
}

} // namespace NeedKinds
