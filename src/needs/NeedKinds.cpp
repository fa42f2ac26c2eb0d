// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedKinds.h"

namespace NeedKinds {

namespace {

using BookCatalogue::Rule;

std::optional<Kind> kindOf(const BookCatalogue::Book& book)
{
    Kind k;
    k.book = &book;
    k.slot = book.name;
    auto single = [&](const char* needType) {
        k.needType = QLatin1String(needType);
        return k;
    };
    auto series = [&](const char* needType) {
        k.series = true;
        k.slot = BookCatalogue::SeriesBookNames(book.rule).value(0);
        return single(needType);
    };
    auto inSlots = [&](Query query, const char* needType, const char* label = "") {
        k.query = query;
        k.slotLabel = QLatin1String(label);
        return single(needType);
    };
    switch (book.rule) {
    case Rule::Band:
    case Rule::FiveBand:
        return book.rule == Rule::Band ? single("Band") : inSlots(Query::FiveSlot, "Band", "Band");
    case Rule::BigRig:
    case Rule::YL:
    case Rule::BingoNatural:
    case Rule::CallCombo:
    case Rule::UsaPaPrefix:
    case Rule::MasterGold:
    case Rule::MasterPlatinum:
    case Rule::MobileDiamond:
    case Rule::DoubleDiamond:
        return single("Call");
    case Rule::MobileToMobile:
        return single("Operation");
    case Rule::UsaQrp:
        return single("QRP");
    case Rule::UsaDigital:
        return single("Mode");
    case Rule::CountyList:
        return inSlots(Query::CountyList, book.name.startsWith(QLatin1String("Native American")) ? "Date" : "Call");
    case Rule::FiveStar:
        return inSlots(Query::FiveSlot, "Call", "Star");
    case Rule::BingoCinco:
        return inSlots(Query::FiveSlot, "Call", "Credit");
    case Rule::FiveMode:
        return inSlots(Query::FiveMode, "Mode");
    case Rule::StarXX:
        return inSlots(Query::StarXX, "Call");
    case Rule::YLOM:
        return inSlots(Query::FirstSlot, "Call");
    case Rule::CallBook:
        k.query = Query::OpenFlag;
        k.slot.clear();
        return k;
    case Rule::UsaCa:
    case Rule::UsaSsb:
    case Rule::RanAllUsa: // the team mate's records say "Call": the engine sets that
        return series("Date");
    case Rule::Bingo:
    case Rule::UsaNoStar:
        return series("Call");
    case Rule::UsaCw:
        return series("Mode");
    case Rule::UsaPa:
    case Rule::Xmitted:
    case Rule::XmittedMG:
    case Rule::XmittedMP:
    case Rule::XmittedMD:
    case Rule::XmittedDD:
    case Rule::Ssb:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<Kind> of(const QString& bookOrTable)
{
    const BookCatalogue::Book* book = BookCatalogue::find(bookOrTable);
    return book ? kindOf(*book) : std::nullopt;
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
