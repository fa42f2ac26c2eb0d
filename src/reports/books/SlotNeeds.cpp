// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/SlotNeeds.h"
#include "core/SchemaNames.h"
#include "core/clsSettings.h"

namespace SlotNeeds {

namespace {

using NeedsKind = BookCatalogue::NeedsReportKind;

// 5 Mode and Star XX fill their slots one after the other and are complete with the last.
bool completedByLastSlot(const BookCatalogue::Book& book)
{
    // Needed and NeededCondition both ask this, which keeps the rule in memory and the rule in SQL
    // on the same slots.
    const NeedsKind kind = book.traits().needsReport;
    return kind == NeedsKind::FiveMode || kind == NeedsKind::StarXX;
}

bool hasSlots(const BookCatalogue::Book& book) { return book.kind == BookCatalogue::Kind::MultiSlot; }

QString countOf(int count, const QString& noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

bool IsFilled(const QVariant& slot)
{
    if (slot.isNull())
        return false;
    bool ok = false;
    // Text that reads as a number is judged as one, so "0" is empty; other text fills the slot
    // unless it is blank.
    const qint64 id = slot.toLongLong(&ok);
    return ok ? id != 0 : !slot.toString().trimmed().isEmpty();
}

QList<bool> FilledSlots(const QList<QVariant>& cells)
{
    QList<bool> filled;
    filled.reserve(cells.size());
    for (const QVariant& slot : cells)
        filled << IsFilled(slot);
    return filled;
}

bool Needed(const BookCatalogue::Book& book, const QList<bool>* cells)
{
    // This test comes first because the slot rules further down read through the pointer.
    if (!cells)
        return true;
    if (!hasSlots(book))
        return false;
    // With slots filled, filled, empty, empty, filled, 5 Mode is complete while 5 Star still needs
    // the county. A list shorter than the slot count means needed too, and that size test keeps
    // at() within the list.
    if (completedByLastSlot(book))
        return cells->size() < book.slotCount || !cells->at(book.slotCount - 1);
    return cells->size() < book.slotCount || cells->contains(false);
}

// A left join without a match gives Null in each slot, which IFNULL turns into 0, so a county
// without a row is needed here just as it is with a null pointer in Needed.
QString NeededCondition(const BookCatalogue::Book& book, const QString& alias)
{
    if (!hasSlots(book))
        return alias + QStringLiteral(".[County ID] IS NULL");
    const auto empty = [&](int n) {
        return QStringLiteral("IFNULL(%1.%2, 0) = 0").arg(alias, SchemaNames::QuoteColumnName(book.slotColumn(n)));
    };
    if (completedByLastSlot(book))
        return empty(book.slotCount);
    QStringList any;
    for (int n = 1; n <= book.slotCount; ++n)
        any << empty(n);
    // The brackets keep the OR terms together when the caller joins them to other conditions with
    // AND.
    return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

int LeadingFilled(const QList<bool>& cells)
{
    int n = 0;
    while (n < cells.size() && cells.at(n))
        ++n;
    return n;
}

QStringList PrefixLabels() { return {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}; }

QStringList FiveBandLabels(const clsSettings& settings)
{
    QStringList labels;
    for (int n = 1; n <= 5; ++n) {
        QString band = settings.PreferenceBandN(n);
        band.remove(QStringLiteral(" Meters"), Qt::CaseInsensitive);
        labels << band.trimmed();
    }
    return labels;
}

// The labels set the length: cells beyond them are ignored, and a label without a cell counts as
// missing. Labels A, K, N and W with the first and third slots filled give K and W.
QStringList MissingLabels(const QStringList& labels, const QList<bool>* cells)
{
    QStringList missing;
    for (int n = 0; n < labels.size(); ++n) {
        if (!cells || n >= cells->size() || !cells->at(n))
            missing << labels.at(n);
    }
    return missing;
}

QString NeedsEntry(const QString& county, const QStringList& missing)
{
    return county + QStringLiteral(" (") + missing.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString HolderEntry(const QString& call, const QString& number)
{
    const QString c = call.trimmed();
    const QString n = number.trimmed();
    // leftJustified pads but does not cut, so a call of seven characters stays whole and needs the
    // blank added below. "ABC" and "12" give ABC, seven blanks, then 12.
    QString entry = c.leftJustified(6);
    if (c.size() > 6)
        entry += QLatin1Char(' ');
    if (n.size() <= 6)
        return entry + n.rightJustified(6);
    if (!entry.endsWith(QLatin1Char(' ')))
        entry += QLatin1Char(' ');
    return entry + n;
}

QString CrossReferenceText(const BookCatalogue::Book& book, const QList<bool>* cells, const QStringList& labels)
{
    if (!Needed(book, cells))
        return {};
    switch (book.traits().needsReport) {
    case NeedsKind::FiveBand:
        return cells ? MissingLabels(labels, cells).join(QLatin1Char(' ')) : QStringLiteral("All");
    case NeedsKind::UsaPa:
        return MissingLabels(labels, cells).join(QLatin1Char(' '));
    case NeedsKind::FiveStar:
        // Slots filled, filled, empty, filled, empty leave 5 - 2 = 3 and so "3 Stars": a filled
        // slot after a gap does not lower the number.
        return countOf(cells ? book.slotCount - LeadingFilled(*cells) : book.slotCount, QStringLiteral("Star"));
    case NeedsKind::BingoCinco:
        // The credits still to come: every one from the first empty slot on.
        return QString::number(cells ? book.slotCount - LeadingFilled(*cells) : book.slotCount) + QStringLiteral(" Credits");
    default:
        return QStringLiteral("Need");
    }
}

} // namespace SlotNeeds
