// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the book catalogue, one line each: what the rule is, how it posts a QSO to its
// books and how it makes one of them again from the log.
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/clsBook.h"

#include <iterator>

namespace BookCatalogue {

struct RuleTable
{
    static const RuleTraits& of(Rule rule);
};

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
        {Rule::Band,             MyCounty::WhenMobile,       false, nullptr,  false, true,  false, false, false, &E::postBandRule,           &E::selfCreditBandRule,        &R::RecreateBandBook,           RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::BigRig,           MyCounty::Never,            false, nullptr,  false, false, false, false, true,  &E::postBigRigRule,        nullptr,                       &R::RecreateBigRig,             RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::MobileToMobile,   MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postMobileToMobileRule, nullptr,                       &R::RecreateMobileToMobile,     RK::Plain,         PK::NotAvailable, NK::Plain},
        {Rule::YL,               MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postYlRule,             &E::selfCreditYlRule,          &R::RecreateYL,                 RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::UsaQrp,           MyCounty::Never,            false, nullptr,  false, false, false, true,  false, &E::postUsaQrpRule,         nullptr,                       &R::RecreateQRP,                RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::UsaDigital,       MyCounty::WhenMobile,       false, nullptr,  false, false, true,  false, false, &E::postUsaDigitalRule,     &E::selfCreditUsaDigitalRule,  &R::RecreateDigital,            RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::BingoNatural,     MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postBingoNaturalRule,   nullptr,                       &R::RecreateBingoNatural,       RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::CallCombo,        MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postCallComboRule,      &E::selfCreditCallComboRule,   &R::RecreateCallCombo,          RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::CountyList,       MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postCountyListRule,     nullptr,                       &R::RecreateListOfCountiesBook, RK::NamedCounties, PK::Plain,        NK::CountyList},
        // The USA-PA books take part in one another's A arbitration.
        {Rule::UsaPaPrefix,      MyCounty::WhenMobile,       true,  "USA-PA", false, false, false, false, false, &E::postUsaPaPrefixRule,    &E::selfCreditUsaPaPrefixRule, &R::RecreateUSAPAPrefix,        RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::UsaPa,            MyCounty::WhenMobile,       true,  "USA-PA", true,  false, false, false, false, nullptr,                    nullptr,                       &R::RecreateUSAPA,              RK::UsaPa,         PK::UsaPa,        NK::UsaPa},
        {Rule::MasterGold,       MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postMasterGoldRule,     nullptr,                       &R::RecreateMasterGold,         RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::MasterPlatinum,   MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postMasterPlatinumRule, nullptr,                       &R::RecreateMasterPlatinum,     RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::MobileDiamond,    MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postDiamondRule,        nullptr,                       &R::RecreateMobileDiamond,      RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::DoubleDiamond,    MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postDiamondRule,        nullptr,                       &R::RecreateDoubleDiamond,      RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::CallBook,         MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postCallBookRule,       nullptr,                       &R::RecreateCallBook,           RK::PolarisGemini, PK::Plain,        NK::Holders},
        {Rule::FiveStar,         MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postFiveStarRule,       &E::selfCreditFiveStarRule,    &R::Recreate5Star,              RK::FiveStar,      PK::FiveStar,     NK::FiveStar},
        {Rule::StarXX,           MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postStarXXRule,         &E::selfCreditStarXXRule,      &R::RecreateStarXX,             RK::StarXX,        PK::StarXX,       NK::StarXX},
        {Rule::BingoCinco,       MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postBingoCincoRule,     &E::selfCreditBingoCincoRule,  &R::RecreateBingoCinco,         RK::BingoCinco,    PK::NotAvailable, NK::BingoCinco},
        {Rule::FiveBand,         MyCounty::Never,            false, nullptr,  true,  true,  false, false, false, &E::postFiveBandRule,       nullptr,                       &R::Recreate5Band,              RK::FiveBand,      PK::FiveBand,     NK::FiveBand},
        {Rule::FiveMode,         MyCounty::WhenEitherMobile, false, nullptr,  false, false, true,  false, false, &E::postFiveModeRule,       nullptr,                       &R::Recreate5Mode,              RK::FiveMode,      PK::FiveMode,     NK::FiveMode},
        // A county keeps its first pair of QSOs of one band and mode.
        {Rule::YLOM,             MyCounty::Never,            true,  nullptr,  false, true,  true,  false, false, &E::postYlomRule,           nullptr,                       &R::RecreateYLOM,               RK::YLOM,          PK::YLOM,         NK::Plain},
        {Rule::UsaCa,            MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postUsaCaRule,          &E::selfCreditUsaCaRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::Bingo,            MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postBingoRule,          &E::selfCreditBingoRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::UsaCw,            MyCounty::Always,           false, nullptr,  false, false, true,  false, false, &E::postUsaCwRule,          &E::selfCreditUsaCwRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::UsaSsb,           MyCounty::Always,           false, nullptr,  false, false, true,  false, false, &E::postUsaSsbRule,         &E::selfCreditUsaSsbRule,      &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::UsaNoStar,        MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postUsaNoStarRule,      nullptr,                       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain},
        {Rule::RanAllUsa,        MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postRanAllUsaRule,      nullptr,                       &R::RecreateSeriesBook,         RK::NotBuilt,      PK::Plain,        NK::Plain},
        // The transmitted counties are kept by band and mode; a later QSO can replace an entry.
        {Rule::Xmitted,          MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedRule,        nullptr,                       &R::RecreateXmittedCounties,    RK::None,          PK::NotAvailable, NK::Xmitted},
        {Rule::XmittedMG,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMGRule,      nullptr,                       &R::RecreateXmittedCountiesMG,  RK::XmittedMG,     PK::None,         NK::None},
        {Rule::XmittedMP,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMPRule,      nullptr,                       &R::RecreateXmittedCountiesMP,  RK::Plain,         PK::None,         NK::None},
        {Rule::XmittedMD,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMDRule,      nullptr,                       &R::RecreateXmittedCountiesMD,  RK::XmittedMD,     PK::None,         NK::None},
        {Rule::XmittedDD,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedDDRule,      nullptr,                       &R::RecreateXmittedCountiesDD,  RK::XmittedDD,     PK::None,         NK::None},
        {Rule::Ssb,              MyCounty::Never,            false, nullptr,  false, false, false, false, false, nullptr,                    nullptr,                       nullptr,                        RK::None,          PK::None,         NK::None},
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
