// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the book catalogue, one line each: what the rule is, how it posts a QSO to its
// books and how it makes one of them again from the log.
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/BookDates.h"
#include "books/CurrentSeriesBooks.h"
#include "books/clsBook.h"
#include "core/AwardIds.h"
#include "directory/AwardTests.h"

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

// The repeat-award series: first book, books, naming; awards strictly between; first day; current
// book, kept for the team mate too; and what the rebuild takes: mode, after a day, from a day, the
// county credited, his operation mobile or portable, self credit, the station, cards first.
using C = CurrentSeriesBooks;
using CO = SeriesCounty;
using SS = SeriesSelfCredit;
using ST = SeriesStation;
constexpr SeriesTraits UsaCaSeries{"USA - CA", 20, SeriesNaming::NthTime, 1000, 2000, &BookDates::FirstDay, &C::usaCa, true,
    nullptr, nullptr, nullptr, CO::HisAny, false, SS::AsPosted, ST::Any, true};
constexpr SeriesTraits BingoSeries{"BINGO", 10, SeriesNaming::Roman, 70, 80, &BookDates::FirstDay, &C::bingo, true,
    nullptr, nullptr, nullptr, CO::His, false, SS::WhileMobile, ST::BingoOrNoStar, false};
constexpr SeriesTraits UsaCwSeries{"USA - CW", 10, SeriesNaming::Roman, AwardIds::FirstUsaCw - 1, AwardIds::LastUsaCw + 1, &BookDates::FirstDay, &C::usaCw, true,
    "CW", nullptr, nullptr, CO::HisAny, false, SS::AsPosted, ST::Any, false};
constexpr SeriesTraits UsaSsbSeries{"USA - SSB", 10, SeriesNaming::Roman, 400, 490, &BookDates::LastDayBeforeSsb, &C::usaSsb, true,
    "SSB", &BookDates::LastDayBeforeSsb, nullptr, CO::HisAny, false, SS::AsPosted, ST::Any, false};
constexpr SeriesTraits NoStarSeries{"USA - No Star", 2, SeriesNaming::Roman, 300, 400, &BookDates::FirstNoStarDay, &C::usaNoStar, true,
    nullptr, nullptr, &BookDates::FirstNoStarDay, CO::His, true, SS::None, ST::WithoutStar, false};
// The team mate has no current Ran All USA book.
constexpr SeriesTraits RanAllUsaSeries{"Ran All USA", 2, SeriesNaming::RomanFromI, 2000, 3000, &BookDates::FirstDay, &C::ranAllUsa, false,
    nullptr, nullptr, nullptr, CO::MineMobile, false, SS::None, ST::Any, false};

// The View/Edit Book grids: layout, credit column and its width, call column.
using L = BookLayout;
constexpr const char* SelfCreditCall = "* Call =\nSelf Credit";
constexpr ViewTraits NotShown{L::None, "", 0, "Call"};
constexpr ViewTraits PlainView{L::Standard, "", 0, "Call"};
constexpr ViewTraits SelfCreditView{L::Standard, "", 0, SelfCreditCall};
constexpr ViewTraits CountyListView{L::CountyList, "", 0, "Call"};
constexpr ViewTraits UsaPaView{L::UsaPa, "Prefix", 500, "Call"};
constexpr ViewTraits FiveStarView{L::FiveSlot, "Credit", 550, SelfCreditCall};
constexpr ViewTraits CincoView{L::FiveSlot, "", 0, SelfCreditCall};
constexpr ViewTraits FiveBandView{L::FiveSlot, "Band", 500, "Call"};
constexpr ViewTraits FiveModeView{L::FiveMode, "Mode", 550, "Call"};
constexpr ViewTraits StarXXView{L::StarXX, "Credit", 550, SelfCreditCall};
constexpr ViewTraits YlomView{L::YLOM, "", 0, SelfCreditCall};
constexpr ViewTraits UsaCaView{L::UsaCa, "", 0, SelfCreditCall};
// The count column shows only when the screen is asked to count the transmitted counties.
constexpr ViewTraits XmittedView{L::Xmitted, "Count", 750, "Call"};
constexpr ViewTraits XmittedMGView{L::XmittedMG, "", 0, "Call"};
constexpr ViewTraits XmittedMPView{L::XmittedMP, "", 0, "Call"};
constexpr ViewTraits XmittedMDView{L::XmittedMD, "Band", 500, "Call\n* = MP"};
constexpr ViewTraits XmittedDDView{L::XmittedDD, "Band", 500, "Call\n* = MD"};

using SC = SummaryCount;
using ED = EntryDelete;

// What a spot must show: test, mode, award test, whether an empty second station is asked too.
using T = SpotTest;
constexpr SpotTraits NoSpot{T::Never, nullptr, nullptr, false};
constexpr SpotTraits AnySpot{T::Always, nullptr, nullptr, false};
constexpr SpotTraits BandSpot{T::Band, nullptr, nullptr, false};
constexpr SpotTraits OpenBandSpot{T::OpenBand, nullptr, nullptr, false};
constexpr SpotTraits OpenModeSpot{T::OpenMode, nullptr, nullptr, false};
constexpr SpotTraits CwSpot{T::Mode, "CW", nullptr, false};
constexpr SpotTraits SsbSpot{T::Mode, "SSB", nullptr, false};
constexpr SpotTraits DigitalSpot{T::Digital, nullptr, nullptr, false};
constexpr SpotTraits StarSlotsSpot{T::StarSlots, nullptr, nullptr, false};
constexpr SpotTraits CreditSlotsSpot{T::CreditSlots, nullptr, nullptr, false};
constexpr SpotTraits StarXXSlotsSpot{T::StarXXSlots, nullptr, nullptr, false};
constexpr SpotTraits BigRigSpot{T::BigRig, nullptr, nullptr, false};
constexpr SpotTraits InitialsSpot{T::CountyInitials, nullptr, nullptr, false};
constexpr SpotTraits BingoSpot{T::Bingo, nullptr, nullptr, false};
constexpr SpotTraits CallComboSpot{T::CallCombo, nullptr, nullptr, false};
constexpr SpotTraits BingoHeldSpot{T::Holds, nullptr, &CountyHunters::HasBINGO, true};
constexpr SpotTraits MasterGoldHeldSpot{T::Holds, nullptr, &CountyHunters::HasMasterGold, false};
constexpr SpotTraits PlatinumHeldSpot{T::Holds, nullptr, &CountyHunters::HasMasterPlatinum, false};
constexpr SpotTraits DiamondHeldSpot{T::Holds, nullptr, &CountyHunters::HasMobileDiamond, false};
constexpr SpotTraits NoStarSpot{T::NoStar, nullptr, nullptr, false};
constexpr SpotTraits PrefixSpot{T::UsaPaPrefix, nullptr, nullptr, false};
constexpr SpotTraits YlSpot{T::YL, nullptr, nullptr, false};
constexpr SpotTraits YlomSpot{T::YLOM, nullptr, nullptr, false};

// The QSOs that can replace an entry: list, what is credited already, condition, its values,
// the award the worked station holds and from which day, filtered, my county, check, its award test.
using RL = ReplacementList;
using RE = ReplacementEntries;
using RV = ReplacementValues;
using RC = ReplacementCheck;
constexpr const char* SameBand = "AND replace(ifnull(q.[Band], ''), ' ', '') = replace(?, ' ', '') COLLATE NOCASE ";
constexpr const char* InWindow = "AND substr(q.[Date], 1, 10) >= ? AND substr(q.[Date], 1, 10) <= ? ";
constexpr const char* NotMyCounty = "AND q.[County ID] <> q.[County ID - Mine] ";
constexpr ReplacementTraits NoQsos{RL::None, RE::Entry, "", RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits UsaPaSlots{RL::None, RE::Slots, "", RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits AnyQsos{RL::Worked, RE::Entry, "", RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits BandBookQsos{RL::Worked, RE::Entry, SameBand, RV::BookBand, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits FiveBandQsos{RL::Worked, RE::Slots, SameBand, RV::CreditBand, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits BigRigQsos{RL::Worked, RE::Entry, "AND EXISTS (SELECT 1 FROM [QSO - Big Rig] AS r WHERE r.[QSO ID] = q.[QSO ID]) ",
                                       RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits QrpQsos{RL::Worked, RE::Entry, "AND EXISTS (SELECT 1 FROM [QSO - QRP] AS r WHERE r.[QSO ID] = q.[QSO ID]) ",
                                    RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits MobileToMobileQsos{RL::Worked, RE::Entry, "AND q.[Operation - Mine] = 'M' AND q.[Operation - His] = 'M' ",
                                               RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits YlQsos{RL::Worked, RE::Entry,
                                   "AND q.[Operation - His] = 'M' AND EXISTS (SELECT 1 FROM [YLs] AS y WHERE y.[Call ID] = q.[Call ID]) ",
                                   RV::None, 0, nullptr, false, false, RC::None, nullptr};
constexpr ReplacementTraits DigitalQsos{RL::Worked, RE::Entry, "AND ifnull(q.[Mode], '') NOT IN ('SSB', 'FM', 'CW') ", RV::None, 0, nullptr,
                                        true, false, RC::None, nullptr};
constexpr ReplacementTraits SsbQsos{RL::Worked, RE::Entry, "AND q.[Mode] = 'SSB' ", RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits CallComboQsos{RL::Worked, RE::Entry, "", RV::CallShape, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits PrefixQsos{RL::Worked, RE::EntryAndA, "", RV::PrefixLetter, 0, nullptr, true, false, RC::PrefixX, nullptr};
constexpr ReplacementTraits MasterGoldQsos{RL::Worked, RE::Entry, "", RV::None, AwardIds::Bingo, nullptr, true, false, RC::OwnHolds,
                                           &CountyHunters::HasBINGO};
constexpr ReplacementTraits MasterPlatinumQsos{RL::Worked, RE::Entry, "", RV::None, AwardIds::MasterGold, &BookDates::MasterPlatinumWindowStart,
                                               true, false, RC::None, nullptr};
constexpr ReplacementTraits MobileDiamondQsos{RL::Worked, RE::Entry, NotMyCounty, RV::None, AwardIds::MasterPlatinum,
                                              &BookDates::FirstMobileDiamondDay, true, false, RC::None, nullptr};
constexpr ReplacementTraits DoubleDiamondQsos{RL::Worked, RE::Entry, NotMyCounty, RV::None, AwardIds::MobileDiamond,
                                              &BookDates::FirstDoubleDiamondDay, false, false, RC::None, nullptr};
constexpr ReplacementTraits WindowQsos{RL::Worked, RE::Entry, InWindow, RV::Window, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits BingoWindowQsos{RL::Worked, RE::Entry, InWindow, RV::Window, 0, nullptr, true, false, RC::Bingo, nullptr};
constexpr ReplacementTraits XmittedQsos{RL::Worked, RE::Entry, "AND q.[Operation - Mine] = 'M' ", RV::None, 0, nullptr, false, true, RC::None,
                                        nullptr};
constexpr ReplacementTraits XmittedMPQsos{RL::Worked, RE::None,
                                          "AND q.[Operation - Mine] = 'M' AND substr(q.[Date], 1, 10) >= ? AND substr(q.[Date], 1, 10) >= ? ",
                                          RV::SinceOwnMasterGold, 0, &BookDates::FirstMasterPlatinumDay, false, true, RC::WorkedHolds,
                                          &CountyHunters::HasMasterGold};
constexpr ReplacementTraits FiveStarQsos{RL::FiveStar, RE::Slots, "", RV::None, 0, nullptr, false, false, RC::None, nullptr};
constexpr ReplacementTraits CincoQsos{RL::BingoCinco, RE::Slots, "", RV::None, 0, &BookDates::FirstCincoDay, false, false, RC::None, nullptr};
constexpr ReplacementTraits BingoNaturalQsos{RL::BingoNatural, RE::None, "", RV::None, 0, nullptr, true, false, RC::None, nullptr};
constexpr ReplacementTraits YlomPairs{RL::Pairs, RE::Slots, "", RV::None, 0, nullptr, true, false, RC::None, nullptr};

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
        //       needs              series            view             summary            entry deletion  spot                replacement QSOs  by county
        {Rule::Band,             MyCounty::WhenMobile,       false, nullptr,  false, true,  false, false, false, &E::postBandRule,           &E::selfCreditBandRule,        &R::RecreateBandBook,           RK::Plain,         PK::Plain,        NK::Plain,
         BandNeeds,         nullptr,          SelfCreditView,  SC::Counties,      ED::CountyRow,          BandSpot,           BandBookQsos,       true},
        {Rule::BigRig,           MyCounty::Never,            false, nullptr,  false, false, false, false, true,  &E::postBigRigRule,        nullptr,                       &R::RecreateBigRig,             RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          PlainView,       SC::Counties,      ED::CountyRow,          BigRigSpot,         BigRigQsos,         true},
        {Rule::MobileToMobile,   MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postMobileToMobileRule, nullptr,                       &R::RecreateMobileToMobile,     RK::Plain,         PK::NotAvailable, NK::Plain,
         OperationNeeds,    nullptr,          PlainView,       SC::Counties,      ED::CountyRow,          NoSpot,             MobileToMobileQsos, true},
        {Rule::YL,               MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postYlRule,             &E::selfCreditYlRule,          &R::RecreateYL,                 RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          SelfCreditView,  SC::Counties,      ED::CountyRow,          YlSpot,             YlQsos,             true},
        {Rule::UsaQrp,           MyCounty::Never,            false, nullptr,  false, false, false, true,  false, &E::postUsaQrpRule,         nullptr,                       &R::RecreateQRP,                RK::Plain,         PK::Plain,        NK::Plain,
         QrpNeeds,          nullptr,          PlainView,       SC::Counties,      ED::CountyRow,          NoSpot,             QrpQsos,            true},
        {Rule::UsaDigital,       MyCounty::WhenMobile,       false, nullptr,  false, false, true,  false, false, &E::postUsaDigitalRule,     &E::selfCreditUsaDigitalRule,  &R::RecreateDigital,            RK::Plain,         PK::Plain,        NK::Plain,
         ModeNeeds,         nullptr,          SelfCreditView,  SC::Counties,      ED::CountyRow,          DigitalSpot,        DigitalQsos,        true},
        {Rule::BingoNatural,     MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postBingoNaturalRule,   nullptr,                       &R::RecreateBingoNatural,       RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          SelfCreditView,  SC::Counties,      ED::CountyRow,          InitialsSpot,       BingoNaturalQsos,   true},
        {Rule::CallCombo,        MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postCallComboRule,      &E::selfCreditCallComboRule,   &R::RecreateCallCombo,          RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          SelfCreditView,  SC::Counties,      ED::CountyRow,          CallComboSpot,      CallComboQsos,      true},
        {Rule::CountyList,       MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postCountyListRule,     nullptr,                       &R::RecreateListOfCountiesBook, RK::NamedCounties, PK::Plain,        NK::CountyList,
         CountyListNeeds,   nullptr,          CountyListView,  SC::CountyList,    ED::CountyRow,          AnySpot,            AnyQsos,            true},
        // The USA-PA books take part in one another's A arbitration.
        {Rule::UsaPaPrefix,      MyCounty::WhenMobile,       true,  "USA-PA", false, false, false, false, false, &E::postUsaPaPrefixRule,    &E::selfCreditUsaPaPrefixRule, &R::RecreateUSAPAPrefix,        RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          PlainView,       SC::Counties,      ED::UsaPaLetter,        PrefixSpot,         PrefixQsos,         true},
        {Rule::UsaPa,            MyCounty::WhenMobile,       true,  "USA-PA", true,  false, false, false, false, nullptr,                    nullptr,                       &R::RecreateUSAPA,              RK::UsaPa,         PK::UsaPa,        NK::UsaPa,
         NeverShown,        nullptr,          UsaPaView,       SC::AnySlotOpen,   ED::UsaPaLetter,        NoSpot,             UsaPaSlots,         true},
        {Rule::MasterGold,       MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postMasterGoldRule,     nullptr,                       &R::RecreateMasterGold,         RK::Plain,         PK::Plain,        NK::Plain,
         MasterGoldNeeds,   nullptr,          PlainView,       SC::Counties,      ED::CountyRow,          BingoHeldSpot,      MasterGoldQsos,     true},
        {Rule::MasterPlatinum,   MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postMasterPlatinumRule, nullptr,                       &R::RecreateMasterPlatinum,     RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          PlainView,       SC::Counties,      ED::CountyRow,          MasterGoldHeldSpot, MasterPlatinumQsos, true},
        {Rule::MobileDiamond,    MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postDiamondRule,        nullptr,                       &R::RecreateMobileDiamond,      RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          PlainView,       SC::Counties,      ED::CountyRow,          PlatinumHeldSpot,   MobileDiamondQsos,  true},
        {Rule::DoubleDiamond,    MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postDiamondRule,        nullptr,                       &R::RecreateDoubleDiamond,      RK::Plain,         PK::Plain,        NK::Plain,
         CallNeeds,         nullptr,          PlainView,       SC::Counties,      ED::CountyRow,          DiamondHeldSpot,    DoubleDiamondQsos,  true},
        {Rule::CallBook,         MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postCallBookRule,       nullptr,                       &R::RecreateCallBook,           RK::PolarisGemini, PK::Plain,        NK::Holders,
         OpenFlagCount,     nullptr,          NotShown,        SC::CallBook,      ED::CountyRow,          NoSpot,             NoQsos,             false},
        {Rule::FiveStar,         MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postFiveStarRule,       &E::selfCreditFiveStarRule,    &R::Recreate5Star,              RK::FiveStar,      PK::FiveStar,     NK::FiveStar,
         FiveStarNeeds,     nullptr,          FiveStarView,    SC::LastSlotOpen,  ED::Slot,               StarSlotsSpot,      FiveStarQsos,       true},
        {Rule::StarXX,           MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postStarXXRule,         &E::selfCreditStarXXRule,      &R::RecreateStarXX,             RK::StarXX,        PK::StarXX,       NK::StarXX,
         StarXXNeeds,       nullptr,          StarXXView,      SC::LastSlotOpen,  ED::CountyRow,          StarXXSlotsSpot,    NoQsos,             true},
        {Rule::BingoCinco,       MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postBingoCincoRule,     &E::selfCreditBingoCincoRule,  &R::RecreateBingoCinco,         RK::BingoCinco,    PK::NotAvailable, NK::BingoCinco,
         CincoNeeds,        nullptr,          CincoView,       SC::LastSlotOpen,  ED::Slot,               CreditSlotsSpot,    CincoQsos,          true},
        {Rule::FiveBand,         MyCounty::Never,            false, nullptr,  true,  true,  false, false, false, &E::postFiveBandRule,       nullptr,                       &R::Recreate5Band,              RK::FiveBand,      PK::FiveBand,     NK::FiveBand,
         FiveBandNeeds,     nullptr,          FiveBandView,    SC::AnySlotOpen,   ED::PreferenceBandSlot, OpenBandSpot,       FiveBandQsos,       true},
        {Rule::FiveMode,         MyCounty::WhenEitherMobile, false, nullptr,  false, false, true,  false, false, &E::postFiveModeRule,       nullptr,                       &R::Recreate5Mode,              RK::FiveMode,      PK::FiveMode,     NK::FiveMode,
         FiveModeNeeds,     nullptr,          FiveModeView,    SC::LastSlotOpen,  ED::Slot,               OpenModeSpot,       NoQsos,             true},
        // A county keeps its first pair of QSOs of one band and mode.
        {Rule::YLOM,             MyCounty::Never,            true,  nullptr,  false, true,  true,  false, false, &E::postYlomRule,           nullptr,                       &R::RecreateYLOM,               RK::YLOM,          PK::YLOM,         NK::Plain,
         YlomNeeds,         nullptr,          YlomView,        SC::AnySlotOpen,   ED::CountyRow,          YlomSpot,           YlomPairs,          true},
        {Rule::UsaCa,            MyCounty::Always,           false, nullptr,  false, false, false, false, false, &E::postUsaCaRule,          &E::selfCreditUsaCaRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         CurrentBookDates,  &UsaCaSeries,     UsaCaView,       SC::Counties,      ED::CountyRow,          AnySpot,            WindowQsos,         true},
        {Rule::Bingo,            MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postBingoRule,          &E::selfCreditBingoRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         CurrentBookCalls,  &BingoSeries,     SelfCreditView,  SC::Counties,      ED::CountyRow,          BingoSpot,          BingoWindowQsos,    true},
        {Rule::UsaCw,            MyCounty::Always,           false, nullptr,  false, false, true,  false, false, &E::postUsaCwRule,          &E::selfCreditUsaCwRule,       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         SeriesModes,       &UsaCwSeries,     SelfCreditView,  SC::Counties,      ED::CountyRow,          CwSpot,             WindowQsos,         true},
        {Rule::UsaSsb,           MyCounty::Always,           false, nullptr,  false, false, true,  false, false, &E::postUsaSsbRule,         &E::selfCreditUsaSsbRule,      &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         SeriesDates,       &UsaSsbSeries,    SelfCreditView,  SC::Counties,      ED::CountyRow,          SsbSpot,            WindowQsos,         true},
        {Rule::UsaNoStar,        MyCounty::Never,            false, nullptr,  false, false, false, false, false, &E::postUsaNoStarRule,      nullptr,                       &R::RecreateSeriesBook,         RK::Plain,         PK::Plain,        NK::Plain,
         SeriesCalls,       &NoStarSeries,    PlainView,       SC::Counties,      ED::CountyRow,          NoStarSpot,         WindowQsos,         true},
        {Rule::RanAllUsa,        MyCounty::WhenMobile,       false, nullptr,  false, false, false, false, false, &E::postRanAllUsaRule,      nullptr,                       &R::RecreateSeriesBook,         RK::NotBuilt,      PK::Plain,        NK::Plain,
         RanAllUsaNeeds,    &RanAllUsaSeries, PlainView,       SC::Counties,      ED::CountyRow,          NoSpot,             WindowQsos,         true},
        // The transmitted counties are kept by band and mode; a later QSO can replace an entry.
        {Rule::Xmitted,          MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedRule,        nullptr,                       &R::RecreateXmittedCounties,    RK::None,          PK::NotAvailable, NK::Xmitted,
         NoNeeds,           nullptr,          XmittedView,     SC::Xmitted,       ED::QsoRow,             NoSpot,             XmittedQsos,        true},
        {Rule::XmittedMG,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMGRule,      nullptr,                       &R::RecreateXmittedCountiesMG,  RK::XmittedMG,     PK::None,         NK::None,
         NoNeeds,           nullptr,          XmittedMGView,   SC::XmittedMG,     ED::CountyRow,          NoSpot,             NoQsos,             true},
        {Rule::XmittedMP,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMPRule,      nullptr,                       &R::RecreateXmittedCountiesMP,  RK::Plain,         PK::None,         NK::None,
         NoNeeds,           nullptr,          XmittedMPView,   SC::Counties,      ED::CountyRow,          NoSpot,             XmittedMPQsos,      true},
        {Rule::XmittedMD,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedMDRule,      nullptr,                       &R::RecreateXmittedCountiesMD,  RK::XmittedMD,     PK::None,         NK::None,
         NoNeeds,           nullptr,          XmittedMDView,   SC::XmittedMD,     ED::CountyRow,          NoSpot,             NoQsos,             false},
        {Rule::XmittedDD,        MyCounty::WhenMobile,       true,  nullptr,  false, true,  true,  false, false, &E::postXmittedDDRule,      nullptr,                       &R::RecreateXmittedCountiesDD,  RK::XmittedDD,     PK::None,         NK::None,
         NoNeeds,           nullptr,          XmittedDDView,   SC::XmittedDD,     ED::CountyRow,          NoSpot,             NoQsos,             false},
        {Rule::Ssb,              MyCounty::Never,            false, nullptr,  false, false, false, false, false, nullptr,                    nullptr,                       nullptr,                        RK::None,          PK::None,         NK::None,
         NoNeeds,           nullptr,          NotShown,        SC::None,          ED::CountyRow,          NoSpot,             SsbQsos,            true},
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
