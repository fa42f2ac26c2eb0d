// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the book catalogue, one line each: what the rule is, how it posts a QSO to its
// books and how it makes one of them again from the log.
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/BookDates.h"
#include "books/CurrentSeriesBooks.h"
#include "books/clsBook.h"
#include "core/AwardIds.h"

#include <iterator>

namespace BookCatalogue {

struct RuleTable
{
    static const RuleTraits& of(Rule rule);
};

namespace {

using Q = NeedQuery;
using S = NeedsShown;

// The needs of the rules, by what a county's need shows.
constexpr NeedTraits NoNeeds{Q::SingleEntry, nullptr, "", S::Always, nullptr};
constexpr NeedTraits NeverShown{Q::SingleEntry, nullptr, "", S::Never, nullptr};
constexpr NeedTraits OpenFlagCount{Q::OpenFlag, "", "", S::Never, nullptr};
constexpr NeedTraits BandNeeds{Q::SingleEntry, "Band", "", S::Always, nullptr};
constexpr NeedTraits CallNeeds{Q::SingleEntry, "Call", "", S::Always, nullptr};
constexpr NeedTraits OperationNeeds{Q::SingleEntry, "Operation", "", S::Always, nullptr};
constexpr NeedTraits QrpNeeds{Q::SingleEntry, "QRP", "", S::Always, nullptr};
constexpr NeedTraits ModeNeeds{Q::SingleEntry, "Mode", "", S::Always, nullptr};
// Native American Counties shows the date of a county's QSO, US Presidents Counties the call.
constexpr NeedTraits CountyListNeeds{Q::CountyList, "Call", "", S::Always, "Native American"};
constexpr NeedTraits MasterGoldNeeds{Q::SingleEntry, "Call", "", S::AfterBingo, nullptr};
constexpr NeedTraits FiveStarNeeds{Q::FiveSlot, "Call", "Star", S::Always, nullptr};
constexpr NeedTraits CincoNeeds{Q::FiveSlot, "Call", "Credit", S::Always, nullptr};
constexpr NeedTraits FiveBandNeeds{Q::FiveSlot, "Band", "Band", S::Always, nullptr};
constexpr NeedTraits FiveModeNeeds{Q::FiveMode, "Mode", "", S::Always, nullptr};
constexpr NeedTraits StarXXNeeds{Q::StarXX, "Call", "", S::Always, nullptr};
constexpr NeedTraits YlomNeeds{Q::FirstSlot, "Call", "", S::Always, nullptr};
constexpr NeedTraits CurrentBookDates{Q::SingleEntry, "Date", "", S::WhenCurrent, nullptr};
constexpr NeedTraits CurrentBookCalls{Q::SingleEntry, "Call", "", S::WhenCurrent, nullptr};
constexpr NeedTraits SeriesModes{Q::SingleEntry, "Mode", "", S::AsCurrent, nullptr};
constexpr NeedTraits SeriesDates{Q::SingleEntry, "Date", "", S::AsCurrent, nullptr};
constexpr NeedTraits SeriesCalls{Q::SingleEntry, "Call", "", S::AsCurrent, nullptr};
// The team mate's needs of it say "Call": the needs engine sets that.
constexpr NeedTraits RanAllUsaNeeds{Q::SingleEntry, "Date", "", S::Never, nullptr};

// The repeat-award series: first book, books, naming; awards strictly between; first day; current book.
using C = CurrentSeriesBooks;
constexpr SeriesTraits UsaCaSeries{"USA - CA", 20, SeriesNaming::NthTime, 1000, 2000, &BookDates::FirstDay, &C::usaCa, true};
constexpr SeriesTraits BingoSeries{"BINGO", 10, SeriesNaming::Roman, 70, 80, &BookDates::FirstDay, &C::bingo, true};
constexpr SeriesTraits UsaCwSeries{"USA - CW", 10, SeriesNaming::Roman, AwardIds::FirstUsaCw - 1, AwardIds::LastUsaCw + 1, &BookDates::FirstDay, &C::usaCw, true};
constexpr SeriesTraits UsaSsbSeries{"USA - SSB", 10, SeriesNaming::Roman, 400, 490, &BookDates::LastDayBeforeSsb, &C::usaSsb, true};
constexpr SeriesTraits NoStarSeries{"USA - No Star", 2, SeriesNaming::Roman, 300, 400, &BookDates::FirstNoStarDay, &C::usaNoStar, true};
// The team mate has no current Ran All USA book.
constexpr SeriesTraits RanAllUsaSeries{"Ran All USA", 2, SeriesNaming::RomanFromI, 2000, 3000, &BookDates::FirstDay, &C::ranAllUsa, false};

} // namespace

const RuleTraits& RuleTable::of(Rule rule)
{
    using E = clsBook;
    using R = BookRebuild;
    using RK = ReportKind;
    using PK = PrintKind;
    using NK = NeedsReportKind;
    // In the order of the Rule enumeration.
    static constexpr RuleTraits Traits[] = {
        // rule                  my county                   never  unit      fixed  band   mode   qrp    bigRig posting                     self credit                    rebuilding                      book report        printed book      needs report
        //                                                      final
        //       needs              series
        {Rule::Band,             MyCounty::WhenMobile,       false, nullptr,  false, true,  false, false, false, &E::postBandRule,           &E::selfCreditBandRule,        &R::RecreateBandBook,           RK::Plain,         PK::Plain,        NK::Plain,
         BandNeeds,         nullptr},
        {Rule::BigRig,           MyCounty::Never,            false, nullptr,  false, false, false, false, true,  &E::postBigRigRule,        nullptr,                       &R::RecreateBigRig,             RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::MobileToMobile,   MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postMobileToMobileRule, nullptr,                       &R::RecreateMobileToMobile,     RK::Plain,         PK::NotAvailable, NK::Plain,
         OperationNeeds,    nullptr},
        {Rule::YL,               MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postYlRule,             &E::selfCreditYlRule,          &R::RecreateYL,                 RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::UsaQrp,           MyCounty::Never,            false, nullptr,  false, false, false, true,  false, &E::postUsaQrpRule,         nullptr,                       &R::RecreateQRP,                RK::Plain,         PK::Plain,        NK::Plain,
         QrpNeeds,          nullptr},
        {Rule::UsaDigital,       MyCounty::WhenMobile,       false, nullptr,  false, false, true,  false, false, &E::postUsaDigitalRule,     &E::selfCreditUsaDigitalRule,  &R::RecreateDigital,            RK::Plain,         PK::Plain,        NK::Plain,
         ModeNeeds,         nullptr},
        {Rule::BingoNatural,     MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postBingoNaturalRule,   nullptr,                       &R::RecreateBingoNatural,       RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::CallCombo,        MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postCallComboRule,      &E::selfCreditCallComboRule,   &R::RecreateCallCombo,          RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::CountyList,       MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postCountyListRule,     nullptr,                       &R::RecreateListOfCountiesBook, RK::NamedCounties, PK::Plain,        NK::CountyList,
         CountyListNeeds,   nullptr},
        // The USA-PA books take part in one another's A arbitration.
        {Rule::UsaPaPrefix,      MyCounty::WhenMobile,       true,  "USA-PA", false, false, false, false, false, &E::postUsaPaPrefixRule,    &E::selfCreditUsaPaPrefixRule, &R::RecreateUSAPAPrefix,        RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::UsaPa,            MyCounty::WhenMobile,       true,  "USA-PA", true,  false, false, false, false, nullptr,                    nullptr,                       &R::RecreateUSAPA,              RK::UsaPa,         PK::UsaPa,        NK::UsaPa,
         NeverShown,        nullptr},
        {Rule::MasterGold,       MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postMasterGoldRule,     nullptr,                       &R::RecreateMasterGold,         RK::Plain,         PK::Plain,        NK::Plain,
         MasterGoldNeeds,   nullptr},
        {Rule::MasterPlatinum,   MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postMasterPlatinumRule, nullptr,                       &R::RecreateMasterPlatinum,     RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::MobileDiamond,    MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postDiamondRule,        nullptr,                       &R::RecreateMobileDiamond,      RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::DoubleDiamond,    MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postDiamondRule,        nullptr,                       &R::RecreateDoubleDiamond,      RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr},
        {Rule::CallBook,         MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postCallBookRule,       nullptr,                       &R::RecreateCallBook,           RK::PolarisGemini, PK::Plain,        NK::Holders,
         OpenFlagCount,     nullptr},
        {Rule::FiveStar,         MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postFiveStarRule,       &E::selfCreditFiveStarRule,    &R::Recreate5Star,              RK::FiveStar,      PK::FiveStar,     NK::FiveStar,
         FiveStarNeeds,     nullptr},
        {Rule::StarXX,           MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postStarXXRule,         &E::selfCreditStarXXRule,      &R::RecreateStarXX,             RK::StarXX,        PK::StarXX,       NK::StarXX,
         StarXXNeeds,       nullptr},
        {Rule::BingoCinco,       MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postBingoCincoRule,     &E::selfCreditBingoCincoRule,  &R::RecreateBingoCinco,         RK::BingoCinco,    PK::NotAvailable, NK::BingoCinco,
         CincoNeeds,        nullptr},
        {Rule::FiveBand,         MyCounty::Never,            false, nullptr,  true,  true,  false, false, false, &E::postFiveBandRule,       nullptr,                       &R::Recreate5Band,              RK::FiveBand,      PK::FiveBand,     NK::FiveBand,
         FiveBandNeeds,     nullptr},
        {Rule::FiveMode,         MyCounty::WhenEitherMobile, false, nullptr,  false, false, true,  false, false, &E::postFiveModeRule,       nullptr,                       &R::Recreate5Mode,              RK::FiveMode,      PK::FiveMode,     NK::FiveMode,
         FiveModeNeeds,     nullptr},
        // A county keeps its first pair of QSOs of one band and mode.
        {Rule::YLOM,             MyCounty::Never,            true,  nullptr,  false, true,  true,  false, false, &E::postYlomRule,           nullptr,                       &R::RecreateYLOM,               RK::YLOM,          PK::YLOM,         NK::Plain,
         YlomNeeds,         nullptr},
        {Rule::UsaCa,            MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postUsaCaRule,          &E::selfCreditUsaCaRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         CurrentBookDates,  &UsaCaSeries},
        {Rule::Bingo,            MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postBingoRule,          &E::selfCreditBingoRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         CurrentBookCalls,  &BingoSeries},
        {Rule::UsaCw,            MyCounty::Always,           false, nullptr,  false, false, true,  false, false, &E::postUsaCwRule,          &E::selfCreditUsaCwRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         SeriesModes,       &UsaCwSeries},
        {Rule::UsaSsb,           MyCounty::Always,           false, nullptr,  false, false, true,  false, false, &E::postUsaSsbRule,         &E::selfCreditUsaSsbRule,      &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         SeriesDates,       &UsaSsbSeries},
        {Rule::UsaNoStar,        MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postUsaNoStarRule,      nullptr,                       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         SeriesCalls,       &NoStarSeries},
        {Rule::RanAllUsa,        MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postRanAllUsaRule,      nullptr,                       &R::RecreateSeriesBook,         RK::NotBuilt,      PK::Plain,        NK::Plain,
         RanAllUsaNeeds,    &RanAllUsaSeries},
        // The transmitted counties are kept by band and mode; a later QSO can replace an entry.
        {Rule::Xmitted,          MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedRule,        nullptr,                       &R::RecreateXmittedCounties,    RK::None,          PK::NotAvailable, NK::Xmitted,
         NoNeeds,           nullptr},
        {Rule::XmittedMG,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMGRule,      nullptr,                       &R::RecreateXmittedCountiesMG,  RK::XmittedMG,     PK::None,         NK::None,
         NoNeeds,           nullptr},
        {Rule::XmittedMP,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMPRule,      nullptr,                       &R::RecreateXmittedCountiesMP,  RK::Plain,         PK::None,         NK::None,
         NoNeeds,           nullptr},
        {Rule::XmittedMD,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMDRule,      nullptr,                       &R::RecreateXmittedCountiesMD,  RK::XmittedMD,     PK::None,         NK::None,
         NoNeeds,           nullptr},
        {Rule::XmittedDD,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedDDRule,      nullptr,                       &R::RecreateXmittedCountiesDD,  RK::XmittedDD,     PK::None,         NK::None,
         NoNeeds,           nullptr},
        {Rule::Ssb,              MyCounty::Never,            false, nullptr,  false, false, false, false, false, nullptr,                    nullptr,                       nullptr,                        RK::None,          PK::None,         NK::None,
         NoNeeds,           nullptr},
    };

    static_assert(
        [] {
            for (std::size_t i = 0; i < std::size(Traits); ++i) {
                if (Traits[i].rule != Rule(i))
                    return false;
            }
            return std::size(Traits) == std::size_t(Rule::Ssb) + 1;
        }(),
        "one line per rule, in the order of Rule");
    return Traits[std::size_t(rule)];
}

const RuleTraits& traitsOf(Rule rule)
{
    return RuleTable::of(rule);
}

} // namespace BookCatalogue
