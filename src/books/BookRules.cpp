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

// Gives each rule of the catalogue one constant row of traits: the clsBook methods that post a
// QSO, the BookRebuild method that makes the book again, and the choices for needs, grid, summary,
// spots and replacement QSOs. The named constants below are building blocks; RuleTable::of joins
// them in one array and traitsOf hands out a row by its Rule value. Rows are found by position
// alone, so their order must follow the enumeration, which is tested while compiling. Nothing here
// changes at run time. A constant named by several rows changes all those rules at once when it is
// edited.
struct RuleTable
{
    static const RuleTraits& of(Rule rule);
};

namespace {

using Q = NeedQuery;
using S = NeedsShown;

// The needs of the rules, by what a county's need shows.
constexpr NeedTraits NoNeeds{};
// The USA-PA book takes this one: its needs come from a report kind of its own, so nothing is
// shown for a single county.
constexpr NeedTraits NeverShown{.shown = S::Never};
// Unlike NeverShown this still names a query, so the call books have a needs query although a
// county's need is not shown for them.
constexpr NeedTraits OpenFlagCount{.query = Q::OpenFlag, .type = "", .shown = S::Never};
// The type names what a need is about. The Band rule posts to a book of one band, so the band is
// what tells its needs apart.
constexpr NeedTraits BandNeeds{.type = "Band"};
constexpr NeedTraits CallNeeds{.type = "Call"};
constexpr NeedTraits OperationNeeds{.type = "Operation"};
constexpr NeedTraits QrpNeeds{.type = "QRP"};
constexpr NeedTraits ModeNeeds{.type = "Mode"};
// Native American Counties shows the date of a county's QSO, US Presidents Counties the call.
constexpr NeedTraits CountyListNeeds{.query = Q::CountyList, .type = "Call", .dateBooks = "Native American"};
// Differs from CallNeeds in when it is shown: a Master Gold need waits for BINGO, the same award
// that MasterGoldHeldSpot and MasterGoldQsos test.
constexpr NeedTraits MasterGoldNeeds{.type = "Call", .shown = S::AfterBingo};
// FiveSlot serves three rules whose rows hold numbered slots; slotLabel is the word that tells
// their needs apart: Star, Credit or Band.
constexpr NeedTraits FiveStarNeeds{.query = Q::FiveSlot, .type = "Call", .slotLabel = "Star"};
// A BINGO - Cinco county without its first credit is named after the book.
constexpr NeedTraits CincoNeeds{.query = Q::FiveSlot, .type = "Call", .slotLabel = "Credit", .namedWhileFirstOpen = true};
// Shares the slot query with Five Star and Cinco but is typed by band, since the slots of this
// book stand for bands and not for stations.
constexpr NeedTraits FiveBandNeeds{.query = Q::FiveSlot, .type = "Band", .slotLabel = "Band"};
// Modes have a query of their own, so there is no slotLabel to set here.
constexpr NeedTraits FiveModeNeeds{.query = Q::FiveMode, .type = "Mode"};
constexpr NeedTraits StarXXNeeds{.query = Q::StarXX, .type = "Call"};
// YLOM keeps its QSOs in pairs, and its needs are read from the first slot.
constexpr NeedTraits YlomNeeds{.query = Q::FirstSlot, .type = "Call"};
// The repeat-award series use two settings: WhenCurrent for USA - CA and BINGO, AsCurrent for the
// CW, SSB and No Star series. Keep them apart when adding a series, as the two are separate cases
// of NeedsShown.
constexpr NeedTraits CurrentBookDates{.type = "Date", .shown = S::WhenCurrent};
constexpr NeedTraits CurrentBookCalls{.type = "Call", .shown = S::WhenCurrent};
constexpr NeedTraits SeriesModes{.type = "Mode", .shown = S::AsCurrent};
constexpr NeedTraits SeriesDates{.type = "Date", .shown = S::AsCurrent};
constexpr NeedTraits SeriesCalls{.type = "Call", .shown = S::AsCurrent};
// The operator's own need is not shown for Ran All USA; the separate teamMateType gives the team
// mate's need a type of its own.
constexpr NeedTraits RanAllUsaNeeds{.type = "Date", .shown = S::Never, .teamMateType = "Call"};

// The repeat-award series and the QSOs each takes (BookCatalogue.h names the fields).
using C = CurrentSeriesBooks;
using CO = SeriesCounty;
using SS = SeriesSelfCredit;
using ST = SeriesStation;
// Both award limits are exclusive, so this series owns the ids 1001 to 1999. The ranges of the
// series must not overlap, or one award would belong to two of them. The current member points at
// the field of CurrentSeriesBooks that holds this series' current book.
constexpr SeriesTraits UsaCaSeries{.firstBook = "USA - CA", .books = 20, .naming = SeriesNaming::NthTime, .awardsAbove = 1000, .awardsBelow = 2000,
    .firstDay = &BookDates::FirstDay, .current = &C::usaCa, .selfCredit = SS::AsPosted, .cards = true};
// Takes award ids 71 to 79. It is the one series whose self credit is tied to being mobile, and it
// narrows the worked station with a test of its own.
constexpr SeriesTraits BingoSeries{.firstBook = "BINGO", .books = 10, .naming = SeriesNaming::Roman, .awardsAbove = 70, .awardsBelow = 80,
    .firstDay = &BookDates::FirstDay, .current = &C::bingo, .county = CO::His, .selfCredit = SS::WhileMobile, .station = ST::BingoOrNoStar};
// As the limits are exclusive, one is taken off the first id and one added to the last, so that
// both end ids still belong to the series.
constexpr SeriesTraits UsaCwSeries{.firstBook = "USA - CW", .books = 10, .naming = SeriesNaming::Roman, .awardsAbove = AwardIds::FirstUsaCw - 1,
    .awardsBelow = AwardIds::LastUsaCw + 1, .firstDay = &BookDates::FirstDay, .current = &C::usaCw, .mode = "CW", .selfCredit = SS::AsPosted};
// Takes award ids 401 to 489. The same day function fills firstDay and after: it gives the last
// day before the series, so a QSO has to be later than that day. No Star uses from instead,
// because its function gives the first day that counts.
constexpr SeriesTraits UsaSsbSeries{.firstBook = "USA - SSB", .books = 10, .naming = SeriesNaming::Roman, .awardsAbove = 400, .awardsBelow = 490,
    .firstDay = &BookDates::LastDayBeforeSsb, .current = &C::usaSsb, .mode = "SSB", .after = &BookDates::LastDayBeforeSsb,
    .selfCredit = SS::AsPosted, .fromPreviousAwardDay = true};
// Takes award ids 301 to 399, just below those of USA - SSB. Three conditions meet here: the
// county is the worked station's, that station is mobile, and it is without a star. The series
// sets no self credit, in line with its rule, which has no selfCredit method.
constexpr SeriesTraits NoStarSeries{.firstBook = "USA - No Star", .books = 2, .naming = SeriesNaming::Roman, .awardsAbove = 300, .awardsBelow = 400,
    .firstDay = &BookDates::FirstNoStarDay, .current = &C::usaNoStar, .from = &BookDates::FirstNoStarDay, .county = CO::His, .hisMobile = true,
    .station = ST::WithoutStar};
// The team mate has no current Ran All USA book.
constexpr SeriesTraits RanAllUsaSeries{.firstBook = "Ran All USA", .books = 2, .naming = SeriesNaming::RomanFromI, .awardsAbove = 2000,
    .awardsBelow = 3000, .firstDay = &BookDates::FirstDay, .current = &C::ranAllUsa, .teamMate = false, .county = CO::MineMobile};

// The View/Edit Book grids: layout, credit column and its width, call column.
using L = BookLayout;
// The line break splits the heading over two lines. The views share this one text so that the
// meaning of the star stays the same in each grid that marks self credit.
constexpr const char* SelfCreditCall = "* Call =\nSelf Credit";
// For rules without a grid: the call books and the Ssb row.
constexpr ViewTraits NotShown{.layout = L::None};
// Takes the default layout, headings and widths of ViewTraits, so a change of those defaults
// reaches each rule with this view.
constexpr ViewTraits PlainView{};
constexpr ViewTraits SelfCreditView{.callHeader = SelfCreditCall};
constexpr ViewTraits CountyListView{.layout = L::CountyList};
// The credit column carries the prefix here, and its width is set along with the heading.
constexpr ViewTraits UsaPaView{.layout = L::UsaPa, .creditHeader = "Prefix", .creditWidth = 500};
// Shares the FiveSlot layout with the Cinco and Five Band views; slotCaption decides how the five
// slots are headed.
constexpr ViewTraits FiveStarView{.layout = L::FiveSlot, .creditHeader = "Credit", .creditWidth = 550, .callHeader = SelfCreditCall,
    .slotCaption = SlotCaption::Stars};
// Sets neither creditHeader nor creditWidth, unlike the other two FiveSlot views, so both stay at
// their defaults.
constexpr ViewTraits CincoView{.layout = L::FiveSlot, .callHeader = SelfCreditCall, .slotCaption = SlotCaption::Credits};
// The captions come from the preference bands, so they have to agree with the preferenceBandSlots
// flag and the PreferenceBandSlot delete in the Five Band row.
constexpr ViewTraits FiveBandView{.layout = L::FiveSlot, .creditHeader = "Band", .creditWidth = 500, .slotCaption = SlotCaption::PreferenceBands};
constexpr ViewTraits FiveModeView{.layout = L::FiveMode, .creditHeader = "Mode", .creditWidth = 550};
constexpr ViewTraits StarXXView{.layout = L::StarXX, .creditHeader = "Credit", .creditWidth = 550, .callHeader = SelfCreditCall};
constexpr ViewTraits YlomView{.layout = L::YLOM, .callHeader = SelfCreditCall};
constexpr ViewTraits UsaCaView{.layout = L::UsaCa, .callHeader = SelfCreditCall};
// The count column shows only when the screen is asked to count the transmitted counties.
constexpr ViewTraits XmittedView{.layout = L::Xmitted, .creditHeader = "Count", .creditWidth = 750};
constexpr ViewTraits XmittedMGView{.layout = L::XmittedMG};
constexpr ViewTraits XmittedMPView{.layout = L::XmittedMP};
// The star in the call column means MP here but MD in the DD view below, so the two headings can't
// be shared.
constexpr ViewTraits XmittedMDView{.layout = L::XmittedMD, .creditHeader = "Band", .creditWidth = 500, .callHeader = "Call\n* = MP"};
constexpr ViewTraits XmittedDDView{.layout = L::XmittedDD, .creditHeader = "Band", .creditWidth = 500, .callHeader = "Call\n* = MD"};

using SC = SummaryCount;
using ED = EntryDelete;

// What a spot must show (BookCatalogue.h names the fields).
using T = SpotTest;
// For rules that a spot can't be matched to, among them Mobile to Mobile, QRP, Ran All USA and the
// transmitted counties.
constexpr SpotTraits NoSpot{};
// County lists and USA - CA set no condition on the spot itself, so a spot passes whatever its
// band, mode or call.
constexpr SpotTraits AnySpot{.test = T::Always};
// Band compares with the one band of the book, whereas OpenBand is for the Five Band book, where a
// county may still be open on some bands and filled on others.
constexpr SpotTraits BandSpot{.test = T::Band};
constexpr SpotTraits OpenBandSpot{.test = T::OpenBand};
constexpr SpotTraits OpenModeSpot{.test = T::OpenMode};
// The mode text is the same as in UsaCwSeries; the spot and the posted QSO would be judged
// differently if only one of them were changed.
constexpr SpotTraits CwSpot{.test = T::Mode, .mode = "CW"};
constexpr SpotTraits SsbSpot{.test = T::Mode, .mode = "SSB"};
// Works with the modeType of the rule's row: the USA Digital row names \"Data\" there, so a group
// of modes passes and not one mode.
constexpr SpotTraits ModeTypeSpot{.test = T::ModeType};
constexpr SpotTraits StarSlotsSpot{.test = T::StarSlots};
constexpr SpotTraits CreditSlotsSpot{.test = T::CreditSlots};
constexpr SpotTraits StarXXSlotsSpot{.test = T::StarXXSlots};
constexpr SpotTraits BigRigSpot{.test = T::BigRig};
constexpr SpotTraits InitialsSpot{.test = T::CountyInitials};
constexpr SpotTraits BingoSpot{.test = T::Bingo};
constexpr SpotTraits CallComboSpot{.test = T::CallCombo};
// First of a chain of four spots in which each award asks for the one before it: Master Gold looks
// for BINGO, Master Platinum for Master Gold, Mobile Diamond for Master Platinum and Double
// Diamond for Mobile Diamond. The member pointer names the CountyHunters test to use.
constexpr SpotTraits BingoHeldSpot{.test = T::Holds, .holds = &CountyHunters::HasBINGO, .emptySecond = true};
constexpr SpotTraits MasterGoldHeldSpot{.test = T::Holds, .holds = &CountyHunters::HasMasterGold};
constexpr SpotTraits PlatinumHeldSpot{.test = T::Holds, .holds = &CountyHunters::HasMasterPlatinum};
constexpr SpotTraits DiamondHeldSpot{.test = T::Holds, .holds = &CountyHunters::HasMobileDiamond};
constexpr SpotTraits NoStarSpot{.test = T::NoStar};
constexpr SpotTraits PrefixSpot{.test = T::UsaPaPrefix};
constexpr SpotTraits YlSpot{.test = T::YL};
constexpr SpotTraits YlomSpot{.test = T::YLOM};

// The QSOs that can replace an entry (BookCatalogue.h names the fields).
using RL = ReplacementList;
using RE = ReplacementEntries;
using RV = ReplacementValues;
using RC = ReplacementCheck;
// Blanks are taken out on both sides and case is ignored, so a book band written \" 20 Meters\"
// matches a QSO with \"20Meters\". A missing band is compared as empty text. The clause holds one
// placeholder, so a list that uses it must also name the values that fill it, BookBand or
// CreditBand.
constexpr const char* SameBand = "AND replace(ifnull(q.[Band], ''), ' ', '') = replace(?, ' ', '') COLLATE NOCASE ";
// Like the other where texts it begins with AND and ends with a blank, because it is added behind
// a condition that is already there. A QSO with either county missing drops out too, as SQL does
// not count a comparison with NULL as true.
constexpr const char* NotMyCounty = "AND q.[County ID] <> q.[County ID - Mine] ";
// Offers no list at all, for rules such as Star XX and the call books.
constexpr ReplacementTraits NoQsos{.list = RL::None};
// Offers no QSOs either, but names the slots as the entries. The USA-PA book is made from the
// other books of its unit, so its slots are not filled straight from the log.
constexpr ReplacementTraits UsaPaSlots{.list = RL::None, .entries = RE::Slots};
constexpr ReplacementTraits AnyQsos{.list = RL::Worked};
constexpr ReplacementTraits BandBookQsos{.list = RL::Worked, .where = SameBand, .values = RV::BookBand};
// The same band clause as BandBookQsos, but the band comes from the chosen credit, since one row
// of the Five Band book spans several bands.
constexpr ReplacementTraits FiveBandQsos{.list = RL::Worked, .entries = RE::Slots, .where = SameBand, .values = RV::CreditBand};
// EXISTS and not a join, so a QSO is listed once even if the side table holds more than one row
// for it.
constexpr ReplacementTraits BigRigQsos{.list = RL::Worked, .where = "AND EXISTS (SELECT 1 FROM [QSO - Big Rig] AS r WHERE r.[QSO ID] = q.[QSO ID]) "};
constexpr ReplacementTraits QrpQsos{.list = RL::Worked, .where = "AND EXISTS (SELECT 1 FROM [QSO - QRP] AS r WHERE r.[QSO ID] = q.[QSO ID]) "};
// Both ends must be mobile, so a QSO with only one 'M' is left out.
constexpr ReplacementTraits MobileToMobileQsos{.list = RL::Worked, .where = "AND q.[Operation - Mine] = 'M' AND q.[Operation - His] = 'M' "};
// The worked station must be mobile and its Call ID must stand in [YLs]. Mine is not tested in
// this clause.
constexpr ReplacementTraits YlQsos{.list = RL::Worked,
    .where = "AND q.[Operation - His] = 'M' AND EXISTS (SELECT 1 FROM [YLs] AS y WHERE y.[Call ID] = q.[Call ID]) ", .filtered = false};
// Belongs to the Ssb row. The USA - SSB series does not use it but takes WindowQsos, so changing
// this clause leaves the series as it is.
constexpr ReplacementTraits SsbQsos{.list = RL::Worked, .where = "AND q.[Mode] = 'SSB' "};
constexpr ReplacementTraits CallComboQsos{.list = RL::Worked, .values = RV::CallShape};
// An entry can stand in two places, as itself and as the A that the USA-PA books arbitrate between
// them, hence EntryAndA. The PrefixX check comes on top of the letter.
constexpr ReplacementTraits PrefixQsos{.list = RL::Worked, .entries = RE::EntryAndA, .values = RV::PrefixLetter, .check = RC::PrefixX};
// BINGO is asked of both stations: workedHolds names it for the worked one, and OwnHolds with
// HasBINGO tests the operator's own.
constexpr ReplacementTraits MasterGoldQsos{.list = RL::Worked, .workedHolds = AwardIds::Bingo, .check = RC::OwnHolds,
    .holds = &CountyHunters::HasBINGO};
// The award before this one is asked of the worked station, and since keeps out QSOs from before
// the window. The two diamond lists below follow the same pattern with their own awards and days.
constexpr ReplacementTraits MasterPlatinumQsos{.list = RL::Worked, .workedHolds = AwardIds::MasterGold,
    .since = &BookDates::MasterPlatinumWindowStart};
// Adds NotMyCounty to the pattern, so a QSO made with both stations in the same county is not
// offered.
constexpr ReplacementTraits MobileDiamondQsos{.list = RL::Worked, .where = NotMyCounty, .workedHolds = AwardIds::MasterPlatinum,
    .since = &BookDates::FirstMobileDiamondDay};
// The same shape as Mobile Diamond, one award higher, but with filtered turned off.
constexpr ReplacementTraits DoubleDiamondQsos{.list = RL::Worked, .where = NotMyCounty, .workedHolds = AwardIds::MobileDiamond,
    .since = &BookDates::FirstDoubleDiamondDay, .filtered = false};
// Shared by the series other than BINGO; the window values keep the QSOs of one book of a series
// apart from those of the next.
constexpr ReplacementTraits WindowQsos{.list = RL::Worked, .values = RV::Window};
// The window alone is not enough for BINGO, so each QSO also goes through the Bingo check.
constexpr ReplacementTraits BingoWindowQsos{.list = RL::Worked, .values = RV::Window, .check = RC::Bingo};
// The transmitted county is the operator's own, hence myCounty and the test that Mine is mobile.
constexpr ReplacementTraits XmittedQsos{.list = RL::Worked, .where = "AND q.[Operation - Mine] = 'M' ", .filtered = false, .myCounty = true};
// Two starting points apply: the operator's own Master Gold, through the values, and the first
// Master Platinum day, through since. The worked station's Master Gold is tested apart by the
// check, not by workedHolds as in the lists above.
constexpr ReplacementTraits XmittedMPQsos{.list = RL::Worked, .entries = RE::None,
    .where = "AND q.[Operation - Mine] = 'M' ", .values = RV::SinceOwnMasterGold,
    .since = &BookDates::FirstMasterPlatinumDay, .filtered = false, .myCounty = true, .check = RC::WorkedHolds,
    .holds = &CountyHunters::HasMasterGold};
// The slots depend on one another's stations, so the QSOs come from a list made for this rule and
// not from the general Worked list.
constexpr ReplacementTraits FiveStarQsos{.list = RL::FiveStar, .entries = RE::Slots, .filtered = false};
// Adds a first day to the Five Star pattern: QSOs from before it are not offered.
constexpr ReplacementTraits CincoQsos{.list = RL::BingoCinco, .entries = RE::Slots, .since = &BookDates::FirstCincoDay, .filtered = false};
constexpr ReplacementTraits BingoNaturalQsos{.list = RL::BingoNatural, .entries = RE::None};
// YLOM fills its slots by pairs of QSOs, so what is offered is a pair and not a single QSO.
constexpr ReplacementTraits YlomPairs{.list = RL::Pairs, .entries = RE::Slots};

} // namespace

// Returns the row at the position of the rule's value, so callers must pass a declared Rule. A
// field that a row leaves out keeps its default from RuleTraits: UsaPa, for instance, names no
// post method because its row says madeFromUnit. Designated initializers must follow the order in
// which RuleTraits declares its fields, or the row does not compile. To add a rule, put its row
// where its value falls in the enumeration.
const RuleTraits& RuleTable::of(Rule rule)
{
    using E = clsBook;
    using R = BookRebuild;
    using RK = ReportKind;
    using PK = PrintKind;
    using NK = NeedsReportKind;
    // In the order of the Rule enumeration.
    static constexpr RuleTraits Traits[] = {
        {.rule = Rule::Band, .mine = MyCounty::WhenMobile, .band = true, .post = &E::postBandRule, .selfCredit = &E::selfCreditBandRule,
         .rebuild = &R::RecreateBandBook, .needs = BandNeeds, .view = SelfCreditView, .spot = BandSpot, .replacement = BandBookQsos},
        {.rule = Rule::BigRig, .bigRig = true, .station = true, .post = &E::postBigRigRule, .rebuild = &R::RecreateBigRig, .needs = CallNeeds, .view = PlainView,
         .spot = BigRigSpot, .replacement = BigRigQsos},
        {.rule = Rule::MobileToMobile, .post = &E::postMobileToMobileRule, .rebuild = &R::RecreateMobileToMobile, .printed = PK::NotAvailable,
         .needs = OperationNeeds, .view = PlainView, .spot = NoSpot, .replacement = MobileToMobileQsos},
        {.rule = Rule::YL, .mine = MyCounty::WhenMobile, .station = true, .post = &E::postYlRule, .selfCredit = &E::selfCreditYlRule, .rebuild = &R::RecreateYL,
         .needs = CallNeeds, .view = SelfCreditView, .spot = YlSpot, .replacement = YlQsos},
        {.rule = Rule::UsaQrp, .qrp = true, .post = &E::postUsaQrpRule, .rebuild = &R::RecreateQRP, .needs = QrpNeeds, .view = PlainView,
         .spot = NoSpot, .replacement = QrpQsos},
        {.rule = Rule::UsaDigital, .mine = MyCounty::WhenMobile, .mode = true, .modeType = "Data", .post = &E::postUsaDigitalRule,
         .selfCredit = &E::selfCreditUsaDigitalRule, .rebuild = &R::RecreateDigital, .needs = ModeNeeds, .view = SelfCreditView, .spot = ModeTypeSpot,
         .replacement = AnyQsos},
        {.rule = Rule::BingoNatural, .post = &E::postBingoNaturalRule, .rebuild = &R::RecreateBingoNatural, .needs = CallNeeds,
         .view = SelfCreditView, .spot = InitialsSpot, .replacement = BingoNaturalQsos},
        {.rule = Rule::CallCombo, .mine = MyCounty::WhenMobile, .post = &E::postCallComboRule, .selfCredit = &E::selfCreditCallComboRule,
         .rebuild = &R::RecreateCallCombo, .needs = CallNeeds, .view = SelfCreditView, .spot = CallComboSpot, .replacement = CallComboQsos},
        {.rule = Rule::CountyList, .post = &E::postCountyListRule, .rebuild = &R::RecreateListOfCountiesBook, .report = RK::NamedCounties,
         .needsReport = NK::CountyList, .needs = CountyListNeeds, .view = CountyListView, .summary = SC::CountyList, .spot = AnySpot,
         .replacement = AnyQsos},
        // The USA-PA books take part in one another's A arbitration. They read the worked call's
        // text and the counties, never the station it is filed under.
        {.rule = Rule::UsaPaPrefix, .mine = MyCounty::WhenMobile, .neverFinal = true, .unit = "USA-PA", .post = &E::postUsaPaPrefixRule,
         .selfCredit = &E::selfCreditUsaPaPrefixRule, .rebuild = &R::RecreateUSAPAPrefix, .needs = CallNeeds, .view = PlainView,
         .entryDelete = ED::UsaPaLetter, .spot = PrefixSpot, .replacement = PrefixQsos, .arbitrated = true, .lockableDetail = "A"},
        {.rule = Rule::UsaPa, .mine = MyCounty::WhenMobile, .neverFinal = true, .unit = "USA-PA", .fixedSlots = true, .rebuild = &R::RecreateUSAPA,
         .report = RK::UsaPa, .printed = PK::UsaPa, .needsReport = NK::UsaPa, .needs = NeverShown, .view = UsaPaView, .summary = SC::AnySlotOpen,
         .entryDelete = ED::UsaPaLetter, .spot = NoSpot, .replacement = UsaPaSlots, .madeFromUnit = true},
        {.rule = Rule::MasterGold, .mine = MyCounty::Always, .station = true, .post = &E::postMasterGoldRule, .rebuild = &R::RecreateMasterGold,
         .needs = MasterGoldNeeds, .view = PlainView, .spot = BingoHeldSpot, .replacement = MasterGoldQsos},
        {.rule = Rule::MasterPlatinum, .mine = MyCounty::Always, .station = true, .post = &E::postMasterPlatinumRule, .rebuild = &R::RecreateMasterPlatinum,
         .needs = CallNeeds, .view = PlainView, .spot = MasterGoldHeldSpot, .replacement = MasterPlatinumQsos},
        {.rule = Rule::MobileDiamond, .mine = MyCounty::Always, .station = true, .post = &E::postMobileDiamondRule, .rebuild = &R::RecreateMobileDiamond, .needs = CallNeeds,
         .view = PlainView, .spot = PlatinumHeldSpot, .replacement = MobileDiamondQsos},
        {.rule = Rule::DoubleDiamond, .mine = MyCounty::Always, .station = true, .post = &E::postDoubleDiamondRule, .rebuild = &R::RecreateDoubleDiamond, .needs = CallNeeds,
         .view = PlainView, .spot = DiamondHeldSpot, .replacement = DoubleDiamondQsos},
        {.rule = Rule::CallBook, .station = true, .post = &E::postCallBookRule, .rebuild = &R::RecreateCallBook, .report = RK::PolarisGemini,
         .needsReport = NK::Holders, .needs = OpenFlagCount, .view = NotShown, .summary = SC::CallBook, .spot = NoSpot, .replacement = NoQsos,
         .keptByCounty = false},
        {.rule = Rule::FiveStar, .mine = MyCounty::WhenMobile, .station = true, .post = &E::postFiveStarRule, .selfCredit = &E::selfCreditFiveStarRule,
         .rebuild = &R::Recreate5Star, .report = RK::FiveStar, .printed = PK::FiveStar, .needsReport = NK::FiveStar, .needs = FiveStarNeeds,
         .view = FiveStarView, .summary = SC::LastSlotOpen, .entryDelete = ED::Slot, .spot = StarSlotsSpot, .replacement = FiveStarQsos,
         .slotStands = SlotStands::Station},
        {.rule = Rule::StarXX, .mine = MyCounty::WhenMobile, .station = true, .post = &E::postStarXXRule, .selfCredit = &E::selfCreditStarXXRule,
         .rebuild = &R::RecreateStarXX, .report = RK::StarXX, .printed = PK::StarXX, .needsReport = NK::StarXX, .needs = StarXXNeeds,
         .view = StarXXView, .summary = SC::LastSlotOpen, .spot = StarXXSlotsSpot, .replacement = NoQsos, .slotStands = SlotStands::Station},
        {.rule = Rule::BingoCinco, .mine = MyCounty::WhenMobile, .station = true, .post = &E::postBingoCincoRule, .selfCredit = &E::selfCreditBingoCincoRule,
         .rebuild = &R::RecreateBingoCinco, .report = RK::BingoCinco, .printed = PK::NotAvailable, .needsReport = NK::BingoCinco, .needs = CincoNeeds,
         .view = CincoView, .summary = SC::LastSlotOpen, .entryDelete = ED::Slot, .spot = CreditSlotsSpot, .replacement = CincoQsos,
         .dropsEmptyRows = true, .slotStands = SlotStands::Station},
        {.rule = Rule::FiveBand, .fixedSlots = true, .band = true, .post = &E::postFiveBandRule, .rebuild = &R::Recreate5Band, .report = RK::FiveBand,
         .printed = PK::FiveBand, .needsReport = NK::FiveBand, .needs = FiveBandNeeds, .view = FiveBandView, .summary = SC::AnySlotOpen,
         .entryDelete = ED::PreferenceBandSlot, .spot = OpenBandSpot, .replacement = FiveBandQsos, .preferenceBandSlots = true},
        {.rule = Rule::FiveMode, .mine = MyCounty::WhenEitherMobile, .mode = true, .post = &E::postFiveModeRule, .rebuild = &R::Recreate5Mode,
         .report = RK::FiveMode, .printed = PK::FiveMode, .needsReport = NK::FiveMode, .needs = FiveModeNeeds, .view = FiveModeView,
         .summary = SC::LastSlotOpen, .entryDelete = ED::Slot, .spot = OpenModeSpot, .replacement = NoQsos, .slotStands = SlotStands::Mode},
        // A county keeps its first pair of QSOs of one band and mode.
        {.rule = Rule::YLOM, .neverFinal = true, .band = true, .mode = true, .station = true, .post = &E::postYlomRule, .rebuild = &R::RecreateYLOM,
         .report = RK::YLOM, .printed = PK::YLOM, .needs = YlomNeeds, .view = YlomView, .summary = SC::AnySlotOpen, .spot = YlomSpot,
         .replacement = YlomPairs, .pairs = true},
        {.rule = Rule::UsaCa, .mine = MyCounty::Always, .station = true, .post = &E::postUsaCaRule, .selfCredit = &E::selfCreditUsaCaRule,
         .rebuild = &R::RecreateSeriesBook, .needs = CurrentBookDates, .series = &UsaCaSeries, .view = UsaCaView, .spot = AnySpot,
         .replacement = WindowQsos},
        {.rule = Rule::Bingo, .mine = MyCounty::WhenMobile, .station = true, .post = &E::postBingoRule, .selfCredit = &E::selfCreditBingoRule,
         .rebuild = &R::RecreateSeriesBook, .needs = CurrentBookCalls, .series = &BingoSeries, .view = SelfCreditView, .spot = BingoSpot,
         .replacement = BingoWindowQsos},
        {.rule = Rule::UsaCw, .mine = MyCounty::Always, .mode = true, .station = true, .post = &E::postUsaCwRule, .selfCredit = &E::selfCreditUsaCwRule,
         .rebuild = &R::RecreateSeriesBook, .needs = SeriesModes, .series = &UsaCwSeries, .view = SelfCreditView, .spot = CwSpot,
         .replacement = WindowQsos},
        {.rule = Rule::UsaSsb, .mine = MyCounty::Always, .mode = true, .station = true, .post = &E::postUsaSsbRule, .selfCredit = &E::selfCreditUsaSsbRule,
         .rebuild = &R::RecreateSeriesBook, .needs = SeriesDates, .series = &UsaSsbSeries, .view = SelfCreditView, .spot = SsbSpot,
         .replacement = WindowQsos},
        {.rule = Rule::UsaNoStar, .station = true, .post = &E::postUsaNoStarRule, .rebuild = &R::RecreateSeriesBook, .needs = SeriesCalls, .series = &NoStarSeries,
         .view = PlainView, .spot = NoStarSpot, .replacement = WindowQsos},
        {.rule = Rule::RanAllUsa, .mine = MyCounty::WhenMobile, .post = &E::postRanAllUsaRule, .rebuild = &R::RecreateSeriesBook,
         .report = RK::NotBuilt, .needs = RanAllUsaNeeds, .series = &RanAllUsaSeries, .view = PlainView, .spot = NoSpot, .replacement = WindowQsos},
        // The transmitted counties are kept by band and mode (MD and DD by band; MG by day, MP once
        // a county: those two read neither band nor mode); a later QSO can replace an entry.
        {.rule = Rule::Xmitted, .mine = MyCounty::WhenMobile, .neverFinal = true, .band = true, .mode = true, .post = &E::postXmittedRule,
         .rebuild = &R::RecreateXmittedCounties, .report = RK::None, .printed = PK::NotAvailable, .needsReport = NK::Xmitted, .needs = NoNeeds,
         .view = XmittedView, .summary = SC::Xmitted, .entryDelete = ED::QsoRow, .spot = NoSpot, .replacement = XmittedQsos},
        {.rule = Rule::XmittedMG, .mine = MyCounty::WhenMobile, .neverFinal = true, .post = &E::postXmittedMGRule,
         .rebuild = &R::RecreateXmittedCountiesMG, .report = RK::XmittedMG, .printed = PK::None, .needsReport = NK::None, .needs = NoNeeds,
         .view = XmittedMGView, .summary = SC::XmittedMG, .spot = NoSpot, .replacement = NoQsos},
        {.rule = Rule::XmittedMP, .mine = MyCounty::WhenMobile, .neverFinal = true, .station = true, .post = &E::postXmittedMPRule,
         .rebuild = &R::RecreateXmittedCountiesMP, .printed = PK::None, .needsReport = NK::None, .needs = NoNeeds, .view = XmittedMPView,
         .spot = NoSpot, .replacement = XmittedMPQsos},
        {.rule = Rule::XmittedMD, .mine = MyCounty::WhenMobile, .neverFinal = true, .band = true, .mode = true, .station = true, .post = &E::postXmittedMDRule,
         .rebuild = &R::RecreateXmittedCountiesMD, .report = RK::XmittedMD, .printed = PK::None, .needsReport = NK::None, .needs = NoNeeds,
         .view = XmittedMDView, .summary = SC::XmittedMD, .spot = NoSpot, .replacement = NoQsos, .keptByCounty = false},
        {.rule = Rule::XmittedDD, .mine = MyCounty::WhenMobile, .neverFinal = true, .band = true, .mode = true, .station = true, .post = &E::postXmittedDDRule,
         .rebuild = &R::RecreateXmittedCountiesDD, .report = RK::XmittedDD, .printed = PK::None, .needsReport = NK::None, .needs = NoNeeds,
         .view = XmittedDDView, .summary = SC::XmittedDD, .spot = NoSpot, .replacement = NoQsos, .keptByCounty = false},
        {.rule = Rule::Ssb, .report = RK::None, .printed = PK::None, .needsReport = NK::None, .needs = NoNeeds, .view = NotShown, .summary = SC::None,
         .spot = NoSpot, .replacement = SsbQsos},
    };

    // The lambda is run by the compiler, so a row in the wrong place stops the build. Without it,
    // two swapped rows would compile and post QSOs by the wrong rule.
    static_assert(
        [] {
            // Runs over the rows that exist. With rows 3 and 4 swapped, row 3 holds Rule(4) and
            // the test fails there.
            for (std::size_t i = 0; i < std::size(Traits); ++i) {
                if (Traits[i].rule != Rule(i))
                    return false;
            }
            // The loop can't see rows missing at the end, so the length is compared as well. It is
            // measured against Ssb, which therefore has to stay the last enumerator.
            return std::size(Traits) == std::size_t(Rule::Ssb) + 1;
        }(),
        "one line per rule, in the order of Rule");
    return Traits[std::size_t(rule)];
}

// The way in for other code. The row is static and constant, so the reference stays valid for the
// whole run and may be kept.
const RuleTraits& traitsOf(Rule rule)
{
    return RuleTable::of(rule);
}

} // namespace BookCatalogue
