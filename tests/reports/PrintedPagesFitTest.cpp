// SPDX-License-Identifier: GPL-3.0-or-later
// Every report design laid out over the widest values the data holds: each line of text fits the
// box it is drawn in, measured with the font's own metrics, and nothing printed on a page runs
// over anything else (another text, a rule, the edge of a card).
#include "reports/layouts/BookLayouts.h"
#include "reports/layouts/CardLayouts.h"
#include "reports/layouts/NeedsLayouts.h"
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"
#include "PdfText.h"
#include "support/TestParamName.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace printed_pages_fit_test {

using namespace Report;

namespace {

const QString LongState = QStringLiteral("District of Columbia");
const QStringList LongCounties = {QStringLiteral("Matanuska-Susitna"), QStringLiteral("St. John the Baptist")};
const QString LongCall = QStringLiteral("KW0WWW/M"); // eight characters, wide letters
// The rows of the first state run over several pages; the counts of both states add up to five
// digits.
constexpr int FirstStateRows = 70;
constexpr int SecondStateRows = 10;
// The largest count that keeps the total at five digits: 1250 over the same 80 rows would already
// make 100,000. Changing either row constant means choosing this one anew.
constexpr int RowCount = 1249; // a row's count: 80 rows sum to 99,920

// Tells by whole words whether a column holds a number, so "Contact Count" matches but "County"
// does not. "State County XC Status" ends in a matching word yet holds a mark, hence the
// exception.
bool isCount(const QString& field)
{
    static const QRegularExpression counts(QStringLiteral(R"(\b(Count|Status|Returned|Number|MRC ID|Hours)\b)"));
    return field != QLatin1String("State County XC Status") && counts.match(field).hasMatch();
}

// The widest value of a column that real data gives it.
QVariant widestValue(const QString& field, int row, bool firstState)
{
    // The tests run from special to general and the first match wins, so their order matters. "MRC
    // ID" and "Contact Count" also satisfy isCount and would get 1249 if they came after it.
    if (field == QLatin1String("State"))
        return firstState ? LongState : QStringLiteral("Alabama");
    if (field == QLatin1String("State ID"))
        return QStringLiteral("WV");
    // The number changes together with the state, so a design grouped by this column also starts a
    // second group at row 70.
    if (field == QLatin1String("MRC ID"))
        return firstState ? 12345 : 12346;
    if (field == QLatin1String("Contact Count"))
        return row + 1;
    if (isCount(field))
        return RowCount;
    if (field.contains(QLatin1String("Date")))
        return QStringLiteral("2026-12-28");
    if (field.contains(QLatin1String("Time")))
        return QStringLiteral("23:59");
    if (field.contains(QLatin1String("Call")))
        return LongCall;
    // Neighbouring rows alternate between the two names: even rows get the one with the hyphen,
    // odd rows the one with spaces, which can wrap differently.
    if (field.startsWith(QLatin1String("County")) || field == QLatin1String("My County") || field == QLatin1String("Counties"))
        return LongCounties.at(row % 2);
    if (field.startsWith(QLatin1String("Mode")))
        return QStringLiteral("RTTY");
    if (field == QLatin1String("Band"))
        return QStringLiteral("160");
    if (field == QLatin1String("Frequency"))
        return QStringLiteral("1296.125");
    if (field.contains(QLatin1String("RST")))
        return QStringLiteral("599");
    if (field.startsWith(QLatin1String("Operation")))
        return QStringLiteral("Mobile");
    if (field == QLatin1String("City"))
        return QStringLiteral("*Rancho Cucamonga");
    if (field == QLatin1String("Confirmed"))
        return QStringLiteral("R 12/28/26");
    if (field == QLatin1String("Big Rig"))
        return QStringLiteral("N/A");
    if (field == QLatin1String("State County XC Status"))
        return QStringLiteral("*");
    // Takes the part before the first space, so the column "20 Meters" holds "20".
    if (field.endsWith(QLatin1String(" Meters")))
        return field.section(QLatin1Char(' '), 0, 0); // County Challenge marks a band by its name
    if (field.startsWith(QLatin1String("Book ")))
        return QStringLiteral("160 80 40 20 10"); // the five bands a county still needs
    if (field == QLatin1String("Etymology"))
        return QStringLiteral("Named for the Matanuska and Susitna rivers, which run through the valley from the mountains to the inlet");
    // Columns without a rule of their own get a text that contains the column's name, which lets a
    // failure message be traced back to the column.
    return QStringLiteral("Wide Value %1").arg(field);
}

// What the runs put into the captions they set, at its widest.
const QHash<QString, QString>& runCaptions()
{
    // Keyed by control name. widestRows looks a label up here only when the design leaves its
    // caption empty.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("rptHeaderBook"), QStringLiteral("Book: Native American Counties (1.25 Meters, All Modes)")},
        {QStringLiteral("rptHeaderCall"), LongCall},
        {QStringLiteral("rptHeaderLogType"), QStringLiteral("Log From 12/28/26 To 12/31/26")},
        {QStringLiteral("rptFooterName"), QStringLiteral("Christopher Worthington")},
        {QStringLiteral("rptFooterAddress"), QStringLiteral("12345 North Meadowbrook Lane")},
        {QStringLiteral("rptFooterCity"), QStringLiteral("Rancho Cucamonga")},
        {QStringLiteral("rptFooterState"), QStringLiteral("DC")},
        {QStringLiteral("rptFooterZipCode"), QStringLiteral("12345-6789")},
        {QStringLiteral("rptFooterPhoneNumber"), QStringLiteral("555-555-5555")},
        {QStringLiteral("rptFooterEmailAddress"), QStringLiteral("chris.worthington@example.com")},
        {QStringLiteral("rptFooterPlaque"), QStringLiteral("Yes")},
        {QStringLiteral("rptFooterEndorsement1"), QStringLiteral("20 Meters CW")},
        {QStringLiteral("rptFooterEndorsement2"), QStringLiteral("40 Meters SSB")},
        {QStringLiteral("rptFooterBand"), QStringLiteral("160")},
        {QStringLiteral("rptFooterMode"), QStringLiteral("RTTY")},
        {QStringLiteral("rptFooterStartDate"), QStringLiteral("12/28/26")},
        {QStringLiteral("rptFooterDateOfLastQSO"), QStringLiteral("12/28/26")},
        {QStringLiteral("rptFooterDateOfFirstNetTime"), QStringLiteral("12/28/26")},
        {QStringLiteral("rptFooterDateOfLastNetTime"), QStringLiteral("12/28/26")},
        {QStringLiteral("lblZELORNumber"), QStringLiteral("ZELOR Number: Z-12345")},
        {QStringLiteral("lblFromARS"), LongCall},
        {QStringLiteral("lblName"), QStringLiteral("Christopher Worthington")},
        {QStringLiteral("lblMisc"), QStringLiteral("Print a copy for your paper records")},
        {QStringLiteral("lblDateSent"), QStringLiteral("QSL Sent on: 12/28/26")},
        {QStringLiteral("lblDateReturned"), QStringLiteral("QSL Returned on: 12/28/26")},
        {QStringLiteral("lblMRCNumber"), QStringLiteral("QSL #: 12345")},
    };
    return captions;
}

// A design under test and the function that builds it. The function is called inside the test with
// the name as its argument, so each test works on a fresh design that it may change freely.
struct DesignCase
{
    QString name;
    Design (*make)(const QString&);
};

// The plain book design as the runs set it: for a band book, for USA - CA with its card and
// city columns, and for the named-county books with each county's origin under its row.
Design plainBook(const QString& name)
{
    Design d = BookLayouts::DRLog();
    // The book is read from the end of the case name, so "DRLog USA - CA" turns on the card and
    // city columns. A name with neither ending, such as "DRLog 20 Meters", gets the plain form.
    const bool usaCa = name.endsWith(QLatin1String("USA - CA"));
    const bool named = name.endsWith(QLatin1String("Native American Counties"));
    for (const char* control : {"lblMRCStatus", "lblCity"})
        d.setVisible(QStringLiteral("PageHeader"), QLatin1String(control), usaCa);
    for (const char* control : {"txtMRCInfo", "txtCity"})
        d.setVisible(QStringLiteral("Section1"), QLatin1String(control), usaCa);
    if (usaCa) {
        d.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblCity"), QStringLiteral("His City"));
        d.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblNote"),
                     QStringLiteral("An '*' in front of His City indicates that he was fixed and his Home County did not match His county"));
    }
    d.setVisible(QStringLiteral("Section7"), QStringLiteral("Function3"), usaCa);
    d.setVisible(QStringLiteral("Section7"), QStringLiteral("Label4"), usaCa);
    d.setVisible(QStringLiteral("Footer"), QStringLiteral("Function4"), usaCa);
    d.setVisible(QStringLiteral("Footer"), QStringLiteral("Label5"), usaCa);
    // Heights and positions are in twips, 20 to a point. The origin text starts at 200, just below
    // a row of 195, so the named books need the taller section of 500 to hold both. In the other
    // books the text is hidden and moved to 0, inside the short row.
    d.setSectionHeight(QStringLiteral("Section1"), named ? 500 : 195);
    d.setVisible(QStringLiteral("Section1"), QStringLiteral("txtEtymology"), named);
    d.setTop(QStringLiteral("Section1"), QStringLiteral("txtEtymology"), named ? 200 : 0);
    return d;
}

// These two give the lookups of both families the signature that DesignCase::make points to.
Design bookDesign(const QString& name) { return BookLayouts::design(name); }
Design needsDesign(const QString& name) { return NeedsLayouts::design(name); }

// The cards print on their own paper, with the margins a card run sets by default.
Design cardDesign(const QString& name)
{
    Design d = CardLayouts::design(name);
    const bool small = name.endsWith(QLatin1String("3x5"));
    // 288 twips are 14.4 points, a fifth of an inch. The printed page test derives its limit for
    // cards from the left and top margins set here.
    d.topMargin = 288;
    d.leftMargin = 288;
    d.rightMargin = 10;
    d.bottomMargin = small ? 12240 : 10800;
    if (name == QLatin1String("DRQsl3x5"))
        d.bottomMargin = 12240;
    return d;
}

// Lists the cases for the parameterized suite. DRLog is entered three times because its controls
// and row height depend on the book, and the loop over the book designs skips it so that it does
// not also run without those settings. The other designs come from the name lists, so a design
// added to one of them is tested without a change here.
std::vector<DesignCase> everyDesign()
{
    std::vector<DesignCase> cases;
    for (const char* book : {"20 Meters", "USA - CA", "Native American Counties"})
        cases.push_back({QStringLiteral("DRLog ") + QLatin1String(book), plainBook});
    for (const QString& n : BookLayouts::designNames()) {
        if (n != QLatin1String("DRLog"))
            cases.push_back({n, bookDesign});
    }
    for (const QString& n : NeedsLayouts::designNames())
        cases.push_back({n, needsDesign});
    for (const QString& n : CardLayouts::designNames())
        cases.push_back({n, cardDesign});
    return cases;
}

// Builds the rows for a design and also fills in its empty captions, so it has to run before the
// Layout is made from that design. Columns are collected in the order the controls first use them,
// each once.
Data widestRows(Design& design)
{
    QStringList fields;
    for (Section& s : design.sections) {
        for (Control& c : s.controls) {
            if (!c.field.isEmpty() && !fields.contains(c.field))
                fields << c.field;
            // Only labels without a caption are filled, so one set by the design or by its make
            // function stays as it is.
            if (c.kind == ControlKind::Label && c.caption.isEmpty() && runCaptions().contains(c.name)) {
                c.caption = runCaptions().value(c.name);
                c.expandsMarks = false;
            }
        }
    }
    // A design can group by a column it does not print; such a column still has to be in the data.
    for (const QString& g : design.command.groupBy) {
        if (!fields.contains(g))
            fields << g;
    }
    QVector<QVector<QVariant>> rows;
    // Rows 0 to 69 belong to the first state and rows 70 to 79 to the second. Each row follows the
    // order of fields, which is how a value is matched to its column.
    for (int r = 0; r < FirstStateRows + SecondStateRows; ++r) {
        QVector<QVariant> row;
        for (const QString& f : fields)
            row << widestValue(f, r, r < FirstStateRows);
        rows << row;
    }
    return Data(fields, rows, design.command.groupBy);
}

// Where a text puts ink: each of its lines' glyphs as the font draws them, the line placed by
// its measured width and its alignment in its box.
struct Ink
{
    QString what;
    double left, right, top, bottom;
};

// Returns one Ink for each line that has visible characters, in the coordinates of the item's box.
// Text that wraps is broken at the box width; other text stays one line even if it is too wide, so
// its ink can reach outside the box.
QList<Ink> inkOf(const Item& item, const QtTextMeasurer& measurer)
{
    const QString what = item.name + QStringLiteral(" \"") + item.text + QLatin1Char('"');
    const QFontMetricsF metrics(QtTextMeasurer::qtFont(item.font));
    const QStringList lines = item.wrap ? WrapText(measurer, item.font, item.text, item.rect.width()) : QStringList{item.text};
    QList<Ink> inks;
    double top = item.rect.top();
    for (const QString& line : lines) {
        // Alignment uses the measured width of the line, while the ink comes from the glyphs
        // themselves, which can be narrower or reach a little beyond it.
        const double width = measurer.textWidth(item.font, line);
        double left = item.rect.left();
        if (item.align == Align::Right)
            left = item.rect.right() - width;
        else if (item.align == Align::Center)
            left = item.rect.center().x() - width / 2;
        // tightBoundingRect is relative to the baseline, with negative values above it, so the
        // ascent is added to the line's top. With a top of 100 and an ascent of 150 the baseline
        // is at 250, and a glyph that rises 110 starts at 140.
        const QRectF glyphs = metrics.tightBoundingRect(line).translated(left, top + metrics.ascent());
        if (!line.trimmed().isEmpty())
            inks << Ink{what, glyphs.left(), glyphs.right(), glyphs.top(), glyphs.bottom()};
        // A blank line adds no ink but still takes up its height, which keeps the lines after it
        // in place.
        top += measurer.lineHeight(item.font);
    }
    return inks;
}

// A pixel of the print preview at 100 %, in twips.
constexpr double PreviewPixel = 15;

// Ranges that merely touch, or share no more than half a unit, do not count. 0 to 100 and 99.5 to
// 200 are apart, while 0 to 100 and 99 to 200 overlap.
bool overlap(double a0, double a1, double b0, double b1) { return a0 < b1 - 0.5 && b0 < a1 - 0.5; }

class EveryDesignOnWidestData : public ::testing::TestWithParam<DesignCase>
{
};

} // namespace

TEST_P(EveryDesignOnWidestData, EveryTextFitsItsBoxAndNothingOnAPageOverlaps)
{
    Design design = GetParam().make(GetParam().name);
    const Data data = widestRows(design);
    const QtTextMeasurer measurer;
    const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 12, 28), QStringLiteral("MM/DD/YY")});
    ASSERT_GE(layout.pageCount(), 2) << "the first state runs over a page";
    // Positions count from the left margin, not from the paper's edge. The paper therefore reaches
    // from minus the left margin to this value, and text is checked against both ends.
    const double paperWidth = LetterWidth - design.leftMargin;

    bool continuedSeen = false;
    for (int page = 0; page < layout.pageCount(); ++page) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(page + 1).toStdString());
        const QList<Item> items = layout.pageItems(page);
        QList<Ink> texts;
        for (const Item& item : items) {
            if (item.kind != Item::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            continuedSeen = continuedSeen || item.text.contains(QLatin1String("continued"));
            // Wrapped text is left out because its whole length may well exceed the box; its lines
            // are broken to the width instead.
            if (!item.wrap) {
                EXPECT_LE(measurer.textWidth(item.font, item.text), item.rect.width() + 0.5)
                    << item.name.toStdString() << " \"" << item.text.toStdString() << "\" is wider than its box of " << item.rect.width();
            }
            for (const Ink& ink : inkOf(item, measurer)) {
                EXPECT_TRUE(ink.left >= -design.leftMargin && ink.right <= paperWidth) << ink.what.toStdString() << " runs off the paper";
                texts << ink;
            }
        }
        // Each pair is compared once, and two texts collide only if they overlap both across and
        // down. Lines of one wrapped text are separate entries, so they are compared with each
        // other too.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const Ink& a = texts.at(i);
                const Ink& b = texts.at(j);
                EXPECT_FALSE(overlap(a.left, a.right, b.left, b.right) && overlap(a.top, a.bottom, b.top, b.bottom))
                    << a.what.toStdString() << " runs into " << b.what.toStdString();
            }
        }
        for (const Item& rule : items) {
            if (rule.kind != Item::Kind::Line)
                continue;
            for (const Ink& t : texts) {
                // A rule with no height is horizontal. It crosses a text when it passes more than
                // half a unit inside the ink and also overlaps it along its own length. A rule at
                // 200 crosses ink from 150 to 201, but not ink that ends at 200.5.
                const bool vertical = rule.rect.height() > 0;
                const bool crosses = vertical ? t.left < rule.rect.left() - 0.5 && rule.rect.left() < t.right - 0.5 &&
                                                    overlap(t.top, t.bottom, rule.rect.top(), rule.rect.bottom())
                                              : t.top < rule.rect.top() - 0.5 && rule.rect.top() < t.bottom - 0.5 &&
                                                    overlap(t.left, t.right, rule.rect.left(), rule.rect.right());
                EXPECT_FALSE(crosses) << t.what.toStdString() << " crosses the rule " << rule.name.toStdString();
                // A rule under a line of text keeps its descenders clear by at least a pixel of
                // the preview at its normal size, the rule's own thickness counted.
                if (!vertical && !crosses && t.top < rule.rect.top() && overlap(t.left, t.right, rule.rect.left(), rule.rect.right())) {
                    // The rule is drawn around its position, so half its width lies on the text's
                    // side. Ink ending at 180 above a rule at 200 leaves 20 less that half, which
                    // must come to at least 15.
                    const double gap = rule.rect.top() - RuleWidth / 2 - t.bottom;
                    EXPECT_GE(gap, PreviewPixel) << t.what.toStdString() << " touches the rule " << rule.name.toStdString() << " below it";
                }
            }
        }
    }
    // The continuation is expected only from a visible group header with a visible text box in it.
    // A design without a group header gives a null pointer, which is tested first.
    const Section* groupHeader = design.sectionOfKind(SectionKind::GroupHeader);
    const bool repeatsHeader = groupHeader && groupHeader->visible &&
                               std::any_of(groupHeader->controls.cbegin(), groupHeader->controls.cend(),
                                           [](const Control& c) { return c.visible && c.kind == ControlKind::TextBox; });
    if (!design.command.groupBy.isEmpty() && repeatsHeader)
        EXPECT_TRUE(continuedSeen) << "a group goes on over a page with its header repeated";
}

// Printed to PDF and read back word by word, nothing lies within a quarter inch of the paper's
// edge; a card keeps the margins its run sets (the user tunes them to the printer).
TEST_P(EveryDesignOnWidestData, EveryPrintedPageKeepsOffThePapersEdge)
{
    Design design = GetParam().make(GetParam().name);
    const Data data = widestRows(design);
    const QtTextMeasurer measurer;
    const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 12, 28), QStringLiteral("DD/MM/YY")});
    // The directory is deleted when this object goes out of scope, so it has to live until the
    // words have been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(ReportPainter(layout).writePdf(pdf));
    const QList<PdfWord> words = PdfWords(pdf);
    // PdfWords also returns an empty list when pdftotext fails. Without this check the margin test
    // would then pass without having looked at a word.
    ASSERT_FALSE(words.isEmpty());
    const bool card = GetParam().name.startsWith(QLatin1String("DRMrc")) || GetParam().name.startsWith(QLatin1String("DRQsl"));
    // Margins are in twips and the words in points, hence the division by 20. A card with margins
    // of 288 gets 14.4 less half a point of tolerance, 13.9; the other reports get 18 points, the
    // quarter inch.
    const double margin = card ? qMin(design.leftMargin, design.topMargin) / 20.0 - 0.5 : 18.0;
    const QStringList within = WordsWithinMargin(words, margin);
    EXPECT_TRUE(within.isEmpty()) << within.join(QLatin1Char('\n')).toStdString();
}

// The generator turns design names into test names, since names such as "DRLog USA - CA" hold
// spaces and a hyphen that GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(PrintedPages, EveryDesignOnWidestData, ::testing::ValuesIn(everyDesign()),
                         [](const ::testing::TestParamInfo<DesignCase>& info) { return TestParamName(info.param.name); });

// The needs reports that print their entries in columns (a band book's county list among them)
// print every column, its caption and its entries alike, in one face.
TEST(NeedsColumns, EveryColumnPrintsInOneFace)
{
    for (const char* name : {"DRNeeds", "DRNeeds5Band", "DRNeedsPolarisOrGemini"}) {
        const Design design = NeedsLayouts::design(QLatin1String(name));
        for (const char* section : {"PageHeader", "Section1"}) {
            // Collects the distinct faces of one section. Lines are passed over because they print
            // no text. Asking for exactly one face also fails a section that has no text controls
            // at all.
            QStringList faces;
            for (const Control& c : design.section(QLatin1String(section))->controls) {
                if (c.kind != ControlKind::Line && !faces.contains(c.font.face))
                    faces << c.font.face;
            }
            EXPECT_EQ(faces.size(), 1) << name << " " << section << ": " << faces.join(QStringLiteral(", ")).toStdString();
        }
    }
}

} // namespace printed_pages_fit_test
