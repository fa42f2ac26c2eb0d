// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Schema.h"

#include <QDate>
#include <QList>
#include <QString>

class BookRebuild;
class Session;
struct CurrentSeriesBooks;
struct SeriesBook;
class clsBook;

// Every award book the engine knows: its name as [Book List] carries it, its kind, the rule that
// credits it, its table and its slots. Posting, removal, filters, rebuilds and reports all ask
// this catalogue; book names are a stored format, so nothing else keeps a copy of them.
namespace BookCatalogue {

enum class Kind {
    SingleSlot,        // [County ID], [QSO ID]: one row per credited county
    MultiSlot,         // [County ID] and numbered QSO slots
    CallKeyed,         // [Call ID], [QSO ID]: one row per worked station
    TransmittedCounty, // my county while mobile
    Series,            // one single-slot book per award of a repeat-award series
};

// The rule that credits a book (and the remover that takes a QSO out of it).
enum class Rule {
    Band,
    BigRig,
    MobileToMobile,
    YL,
    UsaQrp,
    UsaDigital,
    BingoNatural,
    CallCombo,  // detail: "1x2", "1x3", "2x1", "2x2", "2x3"
    CountyList, // Native American Counties, US Presidents Counties
    UsaPaPrefix, // detail: "A", "K", "N", "W"
    UsaPa,
    MasterGold,
    MasterPlatinum,
    MobileDiamond,
    DoubleDiamond,
    CallBook, // detail: the award the station must hold, "1001" or "1002"
    FiveStar,
    StarXX,
    BingoCinco,
    FiveBand,
    FiveMode,
    YLOM,
    UsaCa, // USA - CA and the Nth Time books
    Bingo,
    UsaCw,
    UsaSsb,
    UsaNoStar,
    RanAllUsa,
    Xmitted,
    XmittedMG,
    XmittedMP,
    XmittedMD,
    XmittedDD,
    Ssb, // a row some logs still hold: cleared on removal, never posted to
};

// When a QSO can credit my county in a rule's book.
enum class MyCounty {
    Never,
    Always,
    WhenMobile,       // my operation mobile or portable
    WhenEitherMobile, // mine or his mobile or portable
};

// The layout of a book's report on the screen, on paper and in its text file, and the table it
// is filled into.
enum class ReportKind {
    Plain,           // one QSO per county, [Temp - Log]
    NamedCounties,   // the counties of a list of their own, with the origin of each name
    YLOM,            // two QSOs per county
    FiveStar,        // five star slots per county, [Temp - 5 Star]
    BingoCinco,      // five BINGO credits per county, [Temp - 5 Star]
    FiveBand,        // a QSO on each of the five preference bands, [Temp - 5 Star]
    FiveMode,        // five QSOs of different modes, [Temp - 5 Mode]
    StarXX,          // twenty star slots per county, [Temp - Star XX]
    UsaPa,           // a QSO of each prefix A, K, N and W, [Temp - 5 Star]
    CountyChallenge, // the bands of every county of the log, [Temp - County Challenge]
    XmittedMG,       // the QSOs from each of the user's counties, up to 50, [Temp - Log]
    XmittedRAS,      // the first QSO from each county since the last award, [Temp - Log]
    XmittedMD,       // QSOs from the user's counties in rows of three, [Temp - Mobile Diamond]
    XmittedDD,
    PolarisGemini,   // a worked holder per certificate, [Temp - Log]
    NetControlTime,  // the net days and their runs, [Temp - Net Control]
    NotBuilt,        // a kind with a report of its own, not built yet
    None,            // no book report serves the name
};

// The layout of a book drawn line by line on the printer.
enum class PrintKind {
    Plain,        // one line per county
    YLOM,
    StarXX,
    FiveStar,
    FiveBand,
    FiveMode,
    UsaPa,
    NotAvailable, // the printer has no layout for it and says so
    None,         // nothing is printed
};

// The needs report of a book: which counties it lists as needed and how.
enum class NeedsReportKind {
    Plain,      // the counties without a row in the book
    CountyList, // the same, of the book's own list of counties
    Xmitted,    // the counties not transmitted from under the screen's band and mode
    XmittedRas, // the same, for the RAS list
    UsaPa,      // the prefixes a county lacks
    FiveBand,   // the preference bands a county lacks
    FiveStar,   // the stars a county lacks
    BingoCinco, // the BINGO credits a county lacks
    FiveMode,   // the counties without a fifth mode
    StarXX,     // the counties without a twentieth star
    Holders,    // the award holders not yet worked
    None,       // no needs report
};

struct Book;

// How a book's needs are read from its table (the needs engine's queries).
enum class NeedQuery {
    SingleEntry, // a county is needed while the book has no row for it
    FirstSlot,   // ... while its first slot is empty (YL/OM)
    FiveSlot,    // ... while one of five slots is empty (5 Star, 5 Band, BINGO - Cinco)
    FiveMode,    // ... while the fifth mode slot is empty
    StarXX,      // ... while the twentieth star slot is empty
    CountyList,  // ... while a county of the book's own county list has no QSO in it
    OpenFlag,    // no needs: loading counts the book's rows for the call's open flag (Polaris, Gemini)
};

// When a call's needs of a book are shown with his other needs.
enum class NeedsShown {
    Always,
    Never,
    WhenCurrent, // a series book, while it is the call's current book of its series
    AsCurrent,   // a series, under the name of the call's current book of it
    AfterBingo,  // once the call's BINGO series is past its first book; the user's and the team mate's only
};

// The needs of a rule's books.
struct NeedTraits
{
    NeedQuery query = NeedQuery::SingleEntry;
    const char* type = nullptr;  // "Band", "Mode", "Call", "Operation", "QRP", "Date"; nullptr: no needs
    const char* slotLabel = "";  // five-slot books: the name their slots are read under ("Star", "Band", "Credit")
    NeedsShown shown = NeedsShown::Always;
    const char* dateBooks = nullptr; // books of the rule whose names start so show "Date" rather than type
    const char* teamMateType = nullptr; // the type the team mate's needs show, where it is not type
    bool namedWhileFirstOpen = false;   // a county whose first slot is open shows the book's name
};

// How the names of a series' books follow its first book's.
enum class SeriesNaming {
    Roman,       // "BINGO", "BINGO II", ... "BINGO X"
    RomanFromI,  // "Ran All USA I", "Ran All USA II"
    NthTime,     // "USA - CA", " 2nd Time", ... "20th Time" (right-aligned in nine characters)
};

// A repeat-award series: one book per award of it.
// Which county of a QSO a series book's rebuild credits, besides self credit.
enum class SeriesCounty {
    HisAny,       // his county, any the directory knows
    His,          // his county, a county of the states
    MineMobile,   // my county, a county of the states, while I am mobile
};

// Self credit in a series book's rebuild.
enum class SeriesSelfCredit {
    None,
    AsPosted,    // my own county, as posting gives it
    WhileMobile, // ... while I am mobile, from the day I hold BINGO
};

// What the worked station must be for a series book.
enum class SeriesStation {
    Any,
    WithoutStar,     // a station without a star on the QSO's day
    BingoOrNoStar,   // a call that meets the BINGO letters of the county, or one without a star
};

struct SeriesTraits
{
    const char* firstBook;
    int books;
    SeriesNaming naming;
    // The awards of the series are those strictly between these IDs; before any of them is
    // earned, a QSO counts from firstDay on.
    int awardsAbove;
    int awardsBelow;
    const QDate* firstDay;
    // Where a call's current book of the series is kept; the team mate has one only if teamMate.
    SeriesBook CurrentSeriesBooks::*current;
    bool teamMate = true;
    // What the rebuild takes: the mode (nullptr: any), QSOs after / from a day (nullptr: any),
    // the county credited, his operation mobile or portable, self credit, the station, and
    // whether a confirmed card wins a county over an earlier QSO.
    const char* mode = nullptr;
    const QDate* after = nullptr;
    const QDate* from = nullptr;
    SeriesCounty county = SeriesCounty::HisAny;
    bool hisMobile = false;
    SeriesSelfCredit selfCredit = SeriesSelfCredit::None;
    SeriesStation station = SeriesStation::Any;
    bool cards = false;
    // A rebuild without a first QSO of its own starts on the previous award's day rather than
    // the day after it.
    bool fromPreviousAwardDay = false;
};

// The layout in which the View/Edit Book screen shows a rule's books.
enum class BookLayout {
    None, // not shown
    Standard, // one row per county
    FiveSlot,
    FiveMode,
    StarXX,
    UsaPa,
    YLOM,
    UsaCa, // USA - CA with its cards; the Nth Time books show as Standard
    CountyList,
    Xmitted,
    XmittedMG,
    XmittedMP,
    XmittedMD,
    XmittedDD,
};

// What the caption of a five-slot book counts: the counties needing each slot, by the stars or
// BINGO credits a slot stands for, or by the user's preference band of each slot.
enum class SlotCaption {
    None,
    Stars,
    Credits,
    PreferenceBands,
};

// The View/Edit Book grid of a rule's books: its layout and the headers of its credit and call columns.
struct ViewTraits
{
    BookLayout layout = BookLayout::Standard;
    const char* creditHeader = ""; // "": no credit column
    int creditWidth = 0;           // twips
    const char* callHeader = "Call";
    SlotCaption slotCaption = SlotCaption::None; // BookLayout::FiveSlot
};

// How the book summary counts a book's worked and needed counties.
enum class SummaryCount {
    Counties,     // a county is worked when the book has a row for it
    LastSlotOpen, // a county is needed while its last slot is empty
    AnySlotOpen,  // ... while any of its slots is empty
    CountyList,   // the counties of the book's own list
    CallBook,     // the stations worked, against the levels of the call award
    Xmitted,
    XmittedMG,
    XmittedMD,
    XmittedDD,
    None, // nothing is ever posted to it
};

// What taking a county's entry out of a book on the View/Edit Book screen removes.
enum class EntryDelete {
    CountyRow,    // the book's row of the county
    QsoRow,       // the county's row that holds the entry
    Slot,         // the slot holding the entry; the county's slots close up
    PreferenceBandSlot, // the slot of the entry's band among the user's five preference bands
    UsaPaLetter,  // the prefix letter's slot of USA-PA and the letter's book row of the county
};

// Whether a station holds an award on a day (the directory's award tests).
using AwardTest = bool (*)(Session& session, qint64 callId, const QDate& day);

// What a spot of one or two stations in a county must show to meet a book's need there.
enum class SpotTest {
    Never,
    Always,
    Band,           // the spot's band is the book's
    OpenBand,       // one of the county's needed preference bands (5 Band)
    OpenMode,       // a known mode the county's slots lack (5 Mode)
    Mode,           // the mode the line names
    ModeType,       // the spot's mode, read as a mode of the list, is of the rule's mode type
    StarSlots,      // a station's stars leave a slot of the county to fill (5 Star)
    CreditSlots,    // ... its BINGO credits (BINGO - Cinco)
    StarXXSlots,    // ... its stars, the logging station holding 5 Stars (Star XX)
    BigRig,         // a station is an active big rig
    CountyInitials, // a call's suffix holds the county's initial (BINGO - Natural)
    Bingo,          // a call meets the BINGO rule in the county
    CallCombo,      // a call has the shape the book names
    Holds,          // a station holds the award the line's test asks for
    NoStar,         // a station without a star, while the book took them
    UsaPaPrefix,    // the prefix letter's book can still take a call of the spot
    YL,             // a station is a YL
    YLOM,           // two stations, one a YL and one not
};

struct SpotTraits
{
    SpotTest test = SpotTest::Never;
    const char* mode = nullptr;  // SpotTest::Mode
    AwardTest holds = nullptr;   // SpotTest::Holds
    bool emptySecond = false;    // SpotTest::Holds: the second station is asked even when the spot names none
};

// The QSOs the View/Edit Book screen offers to stand in a county's entry of a book.
enum class ReplacementList {
    None,         // the screen offers none
    Worked,       // the QSOs in the county that meet the line's condition
    FiveStar,     // the county's QSOs with stations holding stars
    BingoCinco,   // ... holding BINGO credits, from the book's first day
    BingoNatural, // the county's other QSOs whose call's suffix holds its initial
    Pairs,        // pairs of QSOs with a team of mobiles, one QSO each (YL/OM)
};

// What counts as credited already, and is not offered again.
enum class ReplacementEntries {
    Entry,     // the book's entries
    Slots,     // the entries of every slot of the book
    EntryAndA, // the book's entries; for a call holding an X, those of USA-PA - A
    None,      // nothing: every QSO is offered
};

// The values the condition of a Worked list is bound to, where it has any; a day's bounds come
// with their condition on the QSO's day (clsQSO::DaySql), read as every other path reads it.
enum class ReplacementValues {
    None,
    Window,             // the QSO's day is in the award window of the series book
    BookBand,           // the book's band
    CreditBand,         // the band of the row's credit cell
    CallShape,          // the call shape the book names ("1x2": a letter, a digit, two letters)
    PrefixLetter,       // the prefix letter the book names
    SinceOwnMasterGold, // the QSO's day is from the line's first day and the day the user first held Master Gold on
};

// A test of each candidate beyond its query.
enum class ReplacementCheck {
    None,
    Bingo,       // the call meets the BINGO rule in the county
    OwnHolds,    // the user holds the line's award on the QSO's day
    WorkedHolds, // the worked station holds it (and nothing else is asked)
    PrefixX,     // a call holding an X belongs to the A book
};

struct ReplacementTraits
{
    ReplacementList list;
    ReplacementEntries entries = ReplacementEntries::Entry;
    const char* where = ""; // SQL over the candidate QSO q, besides its county ("": none)
    ReplacementValues values = ReplacementValues::None;
    int workedHolds = 0;         // the worked station holds this award by the QSO's day (0: none asked) ...
    const QDate* since = nullptr; // ... and the QSO is from this day on (nullptr: any day)
    bool filtered = true;        // the book's band and mode filter applies
    bool myCounty = false;       // the county is mine, not the worked station's
    ReplacementCheck check = ReplacementCheck::None;
    AwardTest holds = nullptr;   // ReplacementCheck::OwnHolds and WorkedHolds
};

// What one slot of a multi-slot book stands for besides the county.
enum class SlotStands {
    Qso,
    Mode,    // one QSO of each mode (5 Mode)
    Station, // one slot per station and star or credit it holds (the star books, BINGO - Cinco)
};

// A rule of the catalogue: what it is and the code that posts and rebuilds its books, each
// written once, for posting, the repost after an edit and the rebuild to ask.
struct RuleTraits
{
    Rule rule;
    MyCounty mine = MyCounty::Never;
    bool neverFinal = false;   // a later QSO can move or replace an earlier entry: no row is final
    const char* unit = nullptr; // books taken and posted again together (nullptr: the book alone)
    bool fixedSlots = false;   // slot n means one thing (a preference band, a prefix): slots never move
    // The QSO's fields the rule reads itself, besides a book's band and mode filter.
    bool band = false;
    bool mode = false;
    bool qrp = false;
    bool bigRig = false;
    // The worked station the rule reads: its Call ID, its directory entry, its marks or awards
    // (a QSO that moves to another station, or a station whose marks or awards change).
    bool station = false;
    // The type in [Modes] a QSO's mode must have (nullptr: any mode), as posting, the rebuild,
    // the replacement list, the needs grid and the spots all ask it (BookFilterRules::ModeOfTypeSql).
    const char* modeType = nullptr;
    // Posts the QSO the engine holds to one of the rule's books (nullptr: the rule posts none
    // itself); credits my county in it where the rule gives self credit (nullptr: never); makes
    // the rebuild's current book again from the log (nullptr: listed, never rebuilt).
    void (clsBook::*post)(const Book& book, bool showDialog) = nullptr;
    void (clsBook::*selfCredit)(const Book& book) = nullptr;
    void (BookRebuild::*rebuild)() = nullptr;
    // The layouts of the rule's books: their book report, their printer-drawn book and their
    // needs report.
    ReportKind report = ReportKind::Plain;
    PrintKind printed = PrintKind::Plain;
    NeedsReportKind needsReport = NeedsReportKind::Plain;
    // What the needs ask of the rule; the series its books make (nullptr: no series).
    NeedTraits needs;
    const SeriesTraits* series = nullptr;
    // The View/Edit Book screen, the book summary and the screen's deletion of an entry.
    ViewTraits view;
    SummaryCount summary = SummaryCount::Counties;
    EntryDelete entryDelete = EntryDelete::CountyRow;
    // What a spot must show to meet a need of the rule's books; the QSOs that can replace an entry.
    SpotTraits spot;
    ReplacementTraits replacement;
    // Its table holds its credits county by county: the needs of several books read it.
    bool keptByCounty = true;
    // Slot n is the user's nth preference band: posting, the repost after a change, the needs and
    // the View/Edit Book screen read a slot by its band.
    bool preferenceBandSlots = false;
    // A county's entry is a pair of QSOs, written and removed together: the county's first pair
    // of one day. A change posts the county's QSOs again from the changed day on.
    bool pairs = false;
    // A QSO's entry may stand in any book of its unit the prefix arbitration wrote: taking it out
    // of one takes it out of each of them.
    bool arbitrated = false;
    // Made from the other books of its unit once they are made, never posted to; an entry is
    // replaced from the unit's book of the entry's own detail.
    bool madeFromUnit = false;
    // Taking a QSO out also drops every row left without a QSO.
    bool dropsEmptyRows = false;
    // The book of this detail is left out of the needs while the user locks it (nullptr: none).
    const char* lockableDetail = nullptr;
    // What a slot stands for besides the county: a mode (one QSO a mode) or a station (slots
    // counted per station); else the QSO alone.
    SlotStands slotStands = SlotStands::Qso;
};
const RuleTraits& traitsOf(Rule rule);
// Where the rules are defined (a friend of the posting engine and the rebuild).
struct RuleTable;

struct Book
{
    QString name;  // as in [Book List], spaces included
    QString table; // the table that holds it
    Kind kind;
    Rule rule;
    Schema::BookShape shape;
    int slotCount = 1;      // QSO slots of a multi-slot book
    QString slotPrefix; // slot n is slotPrefix + n: "QSO ID - ", "QSO ID - Mode ", "QSO ID - Star "
    QString band;       // band books: the QSO band credited ("40", "70 CM", "1.25")
    QString detail;     // see Rule

    QString slotColumn(int n) const { return slotPrefix + QString::number(n); }
    const RuleTraits& traits() const { return traitsOf(rule); }
    // The column that keys the book's rows: the station in the station-keyed books, else the
    // county.
    QString keyColumn() const { return kind == Kind::CallKeyed ? QStringLiteral("[Call ID]") : QStringLiteral("[County ID]"); }
};

// [Book List] rows that the engine passes over in places.
inline const QString DxMobile = QStringLiteral("DX Mobile");
inline const QString Special = QStringLiteral("Special");
inline const QString NetControlTime = QStringLiteral("Net Control Time");
inline const QString CountyChallenge = QStringLiteral("County Challenge");

// Every book of the catalogue, band books first, then in the order of their rules.
const QList<Book>& all();

// The book named by a book name or a table name: a text holding "Book" (anywhere, without regard
// to case) is a table name and the book's name follows its first 7 characters; the name is
// compared without regard to case, leading and trailing blanks or periods, so "6 Meters",
// "  6 Meters" and "Book -   6 Meters" name one book, as do "1.25 Meters" and "125 Meters", and
// " 70 CM" and "70CM". nullptr for a name the catalogue does not know.
const Book* find(const QString& bookOrTable);

// The book name of a book name or table name (see find), as given otherwise.
QString BookNameOf(const QString& bookOrTable);
// "Book - " followed by the name, unchanged otherwise.
QString GetBookTableName(const QString& bookName);
// The table of a book name or table name: the catalogue's table for a book it knows ("Book - 125
// Meters" for 1.25 m), else "Book - " + the name.
QString TableOf(const QString& bookOrTable);

// The band book of a QSO band ("40", "70CM", "70 CM", "1.25", "125"): " 40 Meters", " 70 CM",
// "1.25 Meters"; empty for a band without a book.
QString BandBookName(const QString& band);

// The names of a series' books in award order ("BINGO", "BINGO II", ... "BINGO X").
QStringList SeriesBookNames(Rule series);

} // namespace BookCatalogue
