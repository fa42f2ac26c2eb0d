// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/ReportLayout.h"
#include "core/CommonLookups.h"
#include "platform/StoredDayText.h"

#include <QRegularExpression>
#include <cmath>
#include <tuple>

namespace Report {

namespace {

// Breaks a report into pages and turns a page into positioned texts and rules. The constructor
// calls plan, which walks the groups and rows and records the bands of each page: a section with
// its group, row, top and height, but no texts. pageItems later makes one page's texts from those
// bands through placeBand and controlText, and fitBand then finds room for texts too wide for
// their box. Planning has to be finished first, because "%P" prints the number of planned pages.
bool isPageSection(SectionKind kind) { return kind == SectionKind::PageHeader || kind == SectionKind::PageFooter; }

// The control a repeated group header marks "(continued)": its first visible text box.
const Control* firstTextBox(const Section& section)
{
    for (const Control& c : section.controls) {
        if (c.visible && c.kind == ControlKind::TextBox)
            return &c;
    }
    return nullptr;
}

QString numberText(double value)
{
    // 12.0 prints as "12" and 12.5 as "12.50"; the tolerance lets a sum that is off by a rounding
    // error still print whole.
    if (std::abs(value - std::round(value)) < 1e-9)
        return QString::number(qint64(std::llround(value)));
    return QString::number(value, 'f', 2);
}

QString valueText(const QVariant& value, const QString& format, const QString& shortDateFormat)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        return numberText(value.toDouble());
    }
    const QString text = value.toString();
    // Report tables keep ISO dates; a date box shows them the user's way.
    if (!format.isEmpty()) {
        // The format only switches the date reading on; its pattern is not used. A text that is no
        // date prints as it stands.
        const QDate date = StoredDayText::dayOf(text);
        if (date.isValid())
            return ShortDateText(date, shortDateFormat);
    }
    return text;
}

} // namespace

// Adds words to a line while they fit. A word wider than the box gets a line of its own, uncut,
// and runs of spaces shrink to one. Empty text gives one empty line, so placeBand counts at least
// one line height. If "one two" fits and "one two three" does not, the lines are "one two" and
// "three".
QStringList WrapText(const TextMeasurer& measurer, const Font& font, const QString& text, double width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || measurer.textWidth(font, candidate) <= width) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

// Margins that leave no room on the paper still give a body of height 1. The pages are planned
// here, so pageItems can be called as soon as the object is built.
Layout::Layout(const Design& design, const Data& data, const TextMeasurer& measurer, Context context, int paperHeight)
    : m_design(design)
    , m_data(data)
    , m_measurer(measurer)
    , m_context(std::move(context))
    , m_bodyHeight(qMax(1, paperHeight - design.topMargin - design.bottomMargin))
{
    plan();
}

bool Layout::wraps(const Control& control) const
{
    return control.canGrow || (control.height > 0 && control.height >= 2 * m_measurer.lineHeight(control.font));
}

QList<Layout::Placed> Layout::placeBand(const Section& section, const Band& band, int page, double* bandHeight) const
{
    QList<Placed> placed;
    struct Growth
    {
        const Control* control;
        double bottom; // the box's bottom as designed (one line when it has no height)
        double by;
    };
    QList<Growth> growths;
    for (const Control& c : section.controls) {
        if (!c.visible)
            continue;
        Placed p{&c, double(c.top), double(c.height), {}};
        if (c.kind != ControlKind::Line) {
            p.text = controlText(c, band, page);
            if (p.height <= 0)
                p.height = m_measurer.lineHeight(c.font);
            if (c.canGrow && c.kind == ControlKind::TextBox) {
                const double needed = WrapText(m_measurer, c.font, p.text, c.width).size() * m_measurer.lineHeight(c.font);
                if (needed > p.height) {
                    growths << Growth{&c, c.top + p.height, needed - p.height};
                    p.height = needed;
                }
            }
        }
        placed << p;
    }
    double grown = 0;
    for (const Growth& g : growths)
        grown += g.by;
    // What lies below a growing box moves down with it; the box itself stays where it is.
    for (Placed& p : placed) {
        // With a box from 0 to 240 that grows to 480, a control at 240 moves to 480 and one at 100
        // stays. A box is kept from its own growth because another box may have pushed it past its
        // own designed bottom.
        for (const Growth& g : growths) {
            if (p.control != g.control && p.top >= g.bottom)
                p.top += g.by;
        }
    }
    double height = section.height + grown;
    for (const Placed& p : placed) {
        if (p.control->canGrow)
            height = qMax(height, p.top + p.height);
    }
    *bandHeight = height;
    return placed;
}

void Layout::plan()
{
    // Takes the first visible section of a kind. A hidden or absent one gives -1, and the steps
    // below leave it out.
    auto indexOf = [this](SectionKind kind) {
        for (int i = 0; i < m_design.sections.size(); ++i) {
            if (m_design.sections.at(i).kind == kind && m_design.sections.at(i).visible)
                return i;
        }
        return -1;
    };
    const int reportHeader = indexOf(SectionKind::ReportHeader);
    const int pageHeader = indexOf(SectionKind::PageHeader);
    const int groupHeader = indexOf(SectionKind::GroupHeader);
    const int detail = indexOf(SectionKind::Detail);
    const int groupFooter = indexOf(SectionKind::GroupFooter);
    const int pageFooter = indexOf(SectionKind::PageFooter);
    const int reportFooter = indexOf(SectionKind::ReportFooter);

    const int footerHeight = pageFooter >= 0 ? m_design.sections.at(pageFooter).height : 0;
    // The footer's room is kept free on each page: paper of 15840 with margins of 1440 leaves a
    // body of 12960, and a footer of 360 puts contentBottom at 12600.
    const int contentBottom = m_bodyHeight - footerHeight;

    QList<Band> page;
    int y = 0;
    bool pageHasContent = false;
    // The page header does not count as content, so a band too tall for the page is placed under
    // it instead of leaving a page of headers alone.
    auto openPage = [&] {
        page.clear();
        y = 0;
        pageHasContent = false;
        if (pageHeader >= 0) {
            const int h = m_design.sections.at(pageHeader).height;
            page << Band{pageHeader, -1, -1, 0, h};
            y = h;
        }
    };
    auto closePage = [&] {
        if (pageFooter >= 0)
            page << Band{pageFooter, -1, -1, contentBottom, footerHeight};
        m_pages << page;
    };
    // Only a section with a growing box has a height of its own per row: the others are planned
    // without making their texts, which a long report would otherwise make twice.
    QVector<bool> grows(m_design.sections.size(), false);
    for (int i = 0; i < m_design.sections.size(); ++i) {
        for (const Control& c : m_design.sections.at(i).controls)
            grows[i] = grows[i] || (c.visible && c.canGrow && c.kind == ControlKind::TextBox);
    }
    auto heightOf = [&](int section, int group, int row) {
        if (!grows.at(section))
            return m_design.sections.at(section).height;
        Band band{section, group, row, 0, 0};
        double h = 0;
        // Page 0 will do here: only text boxes grow, and their text does not depend on the page.
        // Rounding up keeps the next band clear of this one.
        placeBand(m_design.sections.at(section), band, 0, &h);
        return int(std::ceil(h));
    };
    auto place = [&](int section, int group, int row, int height, bool continued) {
        page << Band{section, group, row, y, height, continued};
        y += height;
        pageHasContent = true;
    };
    // A band of a group that opens a page is preceded by the group's header, marked continued.
    auto add = [&](int section, int group, int row, int keepWithNext = 0) {
        if (section < 0)
            return;
        const int height = heightOf(section, group, row);
        const bool header = section == groupHeader;
        // A header must fit together with what follows: with contentBottom 12600, y 12300 and two
        // bands of 240, 12780 is too far and the header moves on, though alone it would end at
        // 12540. A page without content takes the band whatever its height.
        if (pageHasContent && y + height + (header ? keepWithNext : 0) > contentBottom) {
            closePage();
            openPage();
            if (!header && group >= 0 && groupHeader >= 0 && m_data.grouped()) {
                const int parent = m_data.groups().at(group).parentRow;
                place(groupHeader, group, parent, heightOf(groupHeader, group, parent), true);
            }
        }
        place(section, group, row, height, false);
    };

    // The report header opens the first page, above its page header.
    page.clear();
    y = 0;
    // Written out because openPage would put the page header at 0. pageHasContent stays false, so
    // a first group that wants a page of its own still starts under these headers.
    if (reportHeader >= 0) {
        const int h = m_design.sections.at(reportHeader).height;
        page << Band{reportHeader, -1, -1, 0, h};
        y = h;
    }
    if (pageHeader >= 0) {
        const int h = m_design.sections.at(pageHeader).height;
        page << Band{pageHeader, -1, -1, y, h};
        y += h;
    }

    const auto& groups = m_data.groups();
    for (int g = 0; g < groups.size(); ++g) {
        const Data::Group& group = groups.at(g);
        if (m_data.grouped() && groupHeader >= 0) {
            if (m_design.sections.at(groupHeader).newPage && pageHasContent) {
                closePage();
                openPage();
            }
            // The header goes with the band that follows it: the first row, or the footer.
            int next = 0;
            if (!group.rows.isEmpty() && detail >= 0)
                next = heightOf(detail, g, group.rows.first());
            else if (groupFooter >= 0)
                next = heightOf(groupFooter, g, group.parentRow);
            add(groupHeader, g, group.parentRow, next);
        }
        for (int row : group.rows)
            add(detail, g, row);
        if (m_data.grouped())
            add(groupFooter, g, group.parentRow);
    }
    // The report footer belongs to no group, so no continued header goes before it on a new page.
    // The last page is closed even when there are no rows, so a report has at least one page.
    add(reportFooter, -1, -1);
    closePage();
}

// In a group header or footer a function covers that group's rows; elsewhere, page headers and
// footers included, it covers the whole report and not the page. Those whole-report texts are
// worked out once and kept by section and control name.
QString Layout::aggregateText(const Control& control, const Band& band, const Section& section) const
{
    const bool overGroup = section.kind == SectionKind::GroupHeader || section.kind == SectionKind::GroupFooter;
    const QString cacheKey = section.name + QLatin1Char('/') + control.name;
    if (!overGroup) {
        auto it = m_reportAggregates.constFind(cacheKey);
        if (it != m_reportAggregates.constEnd())
            return *it;
    }
    double sum = 0;
    qint64 count = 0;
    auto take = [&](int row) {
        const QVariant v = m_data.value(row, control.field);
        switch (control.aggregate) {
        case Aggregate::RowCount:
            ++count;
            break;
        case Aggregate::ValueCount:
            count += v.isNull() ? 0 : 1;
            break;
        case Aggregate::Sum:
            // A Null adds nothing, so a column of Nulls sums to 0.
            if (!v.isNull())
                sum += v.toDouble();
            break;
        }
    };
    if (overGroup && band.group >= 0) {
        for (int row : m_data.groups().at(band.group).rows)
            take(row);
    } else if (!overGroup) {
        for (int row = 0; row < m_data.rowCount(); ++row)
            take(row);
    }
    QString text = control.aggregate == Aggregate::Sum ? numberText(sum) : QString::number(count);
    // A number format such as "0.00" fixes the decimals of a sum.
    if (control.aggregate == Aggregate::Sum && control.format.startsWith(QLatin1Char('0'))) {
        // "0.00" has 4 characters with the point at 1, so 4 - 1 - 1 = 2 decimals and a sum of 3
        // prints "3.00"; "0" gives none.
        const qsizetype point = control.format.indexOf(QLatin1Char('.'));
        text = QString::number(sum, 'f', point < 0 ? 0 : int(control.format.size() - point - 1));
    }
    if (!overGroup)
        m_reportAggregates.insert(cacheKey, text);
    return text;
}

QString Layout::controlText(const Control& control, const Band& band, int page) const
{
    const Section& section = m_design.sections.at(band.section);
    switch (control.kind) {
    case ControlKind::Label: {
        QString text = control.caption;
        // Only the design's own captions hold these marks; a caption filled from the user's data
        // prints as it stands.
        if (control.expandsMarks && text.contains(QLatin1Char('%'))) {
            text.replace(QStringLiteral("%d"), ShortDateText(m_context.printDate, m_context.shortDateFormat));
            text.replace(QStringLiteral("%p"), QString::number(page + 1));
            text.replace(QStringLiteral("%P"), QString::number(pageCount()));
        }
        return text;
    }
    case ControlKind::TextBox: {
        // A text box needs a band with a row, so one in a report header or footer stays empty; a
        // function there still gives its total.
        if (isPageSection(section.kind) || band.row < 0)
            return {};
        QString text = valueText(m_data.value(band.row, control.field), control.format, m_context.shortDateFormat);
        // Addresses are compared, so control has to be the design's own object and not a copy.
        if (band.continued && &control == firstTextBox(section))
            text += QStringLiteral(" (continued)");
        return text;
    }
    case ControlKind::Function:
        return aggregateText(control, band, section);
    case ControlKind::Line:
        break;
    }
    return {};
}

namespace {

// Room between two texts on one line, in twips.
constexpr double TextGap = 30;
// The smallest size a text is set in to fit its room.
constexpr double SmallestSize = 4;

bool isLineOfText(const Item& item) { return item.kind == Item::Kind::Text && !item.wrap && !item.text.isEmpty(); }

// Where the text of a line prints across, from its measured width and its alignment in its box.
std::pair<double, double> inkAcross(const Item& item, double width)
{
    const QRectF& r = item.rect;
    // In a box from 1000 to 2000 a text 400 wide covers 1000 to 1400, 1600 to 2000 or, centred,
    // 1300 to 1700. A wider text runs out of the box on the side away from its alignment.
    switch (item.align) {
    case Align::Left: return {r.left(), r.left() + width};
    case Align::Right: return {r.right() - width, r.right()};
    case Align::Center: break;
    }
    const double centre = r.center().x();
    return {centre - width / 2, centre + width / 2};
}

} // namespace

// Tries the text's own box, then the free space around it, and last a smaller size. It returns
// false only when the text would have to shrink and mayShrink is false, and the item is then
// unchanged. With withinBox false, fitting the box is not enough: the text has to lie in the free
// space.
bool Layout::fitLine(QList<Item>& items, qsizetype first, qsizetype index, bool mayShrink, bool withinBox) const
{
    Item& item = items[index];
    if (withinBox && m_measurer.fits(item.font, item.text, item.rect.width()))
        return true;
    const double needed = m_measurer.textWidth(item.font, item.text);
    if (withinBox && needed <= item.rect.width())
        return true;
    // What is free on the item's line: up to the texts beside it, the vertical rules crossing it
    // and the report's edges.
    const double top = item.rect.top();
    // The ascent is used and not the box's height, so things that overlap only below the baseline
    // do not count as neighbours.
    const double bottom = top + m_measurer.ascent(item.font);
    const double boxCentre = item.rect.center().x();
    double low = 0;
    double high = qMax(double(m_design.width), item.rect.right());
    for (qsizetype i = first; i < items.size(); ++i) {
        const Item& other = items.at(i);
        if (i == index)
            continue;
        double from = 0;
        double to = 0;
        if (other.kind == Item::Kind::Line) {
            if (other.rect.height() <= 0 || other.rect.top() >= bottom || other.rect.bottom() <= top)
                continue;
            from = to = other.rect.left();
        } else {
            if (!isLineOfText(other) && !(other.kind == Item::Kind::Text && other.wrap && !other.text.isEmpty()))
                continue;
            const double otherTop = other.rect.top();
            const double otherBottom = otherTop + (other.wrap ? other.rect.height() : m_measurer.ascent(other.font));
            if (otherTop >= bottom || otherBottom <= top)
                continue;
            if (other.wrap) {
                from = other.rect.left();
                to = other.rect.right();
            } else {
                // A neighbour not yet fitted counts for no more than its box, as its own turn
                // comes later; one already widened counts with its new box.
                std::tie(from, to) = inkAcross(other, qMin(other.rect.width(), m_measurer.textWidth(other.font, other.text)));
            }
        }
        // With the box's centre at 1500, a text from 1000 to 1300 raises low to 1330, and one from
        // 2000 to 2400 lowers high to 1970.
        if ((from + to) / 2 <= boxCentre)
            low = qMax(low, to + TextGap);
        else
            high = qMin(high, from - TextGap);
    }
    // A little over the measured width, so rounding never clips it.
    const double width = needed + 1;
    if (!withinBox) {
        const auto [from, to] = inkAcross(item, needed);
        if (from >= low && to <= high)
            return true;
    }
    if (width <= high - low) {
        double left = inkAcross(item, width).first;
        // The text stays as near its aligned place as the space allows: 600 wide from 1400, with
        // 1330 to 1970 free, it moves to 1370. The test above ensures that low is not past high -
        // width.
        left = qBound(low, left, high - width);
        item.rect.setLeft(left);
        item.rect.setWidth(width);
        return true;
    }
    if (!mayShrink)
        return false;
    item.rect.setLeft(qMin(low, item.rect.left()));
    item.rect.setRight(qMax(high, item.rect.left() + 1));
    Font font = item.font;
    // Scaled by room over width and rounded down to a quarter point: size 8.25 with 600 of the 800
    // needed gives 6.1875, so 6. Widths need not shrink exactly with the size, so the loop steps
    // on down; it stops at 4 even if the text is still too wide.
    font.size = qMax(SmallestSize, std::floor(font.size * item.rect.width() / width * 4) / 4);
    while (font.size > SmallestSize && m_measurer.textWidth(font, item.text) + 1 > item.rect.width())
        font.size -= 0.25;
    item.font = font;
    return true;
}

// Fits a band's texts in order, so later ones see the boxes the earlier ones were given. Items
// before first belong to other bands and are left alone; continued is the index of the marked box,
// or -1.
void Layout::fitBand(QList<Item>& items, qsizetype first, qsizetype continued) const
{
    for (qsizetype i = first; i < items.size(); ++i) {
        if (!isLineOfText(items.at(i)))
            continue;
        if (i != continued) {
            fitLine(items, first, i, true);
            continue;
        }
        // The marker of a continued header: beside its text, or else on the line below it.
        const Item whole = items.at(i);
        // Shrinking is refused here so that the marker alone does not make the group's text print
        // smaller.
        if (fitLine(items, first, i, false))
            continue;
        static const QString Marker = QStringLiteral(" (continued)");
        items[i] = whole;
        // Marker has to match the suffix controlText adds, or this would cut into the group's own
        // text. "Kent (continued)" becomes "Kent", with "(continued)" one line below.
        items[i].text.chop(Marker.size());
        fitLine(items, first, i, true);
        Item marker = whole;
        marker.text = Marker.trimmed();
        marker.name += QStringLiteral("Continued");
        marker.rect.moveTop(whole.rect.top() + m_measurer.lineHeight(whole.font));
        marker.rect.setHeight(m_measurer.lineHeight(whole.font));
        items.append(marker);
        // A box may reach past a card's edge: the marker keeps within what is free.
        fitLine(items, first, items.size() - 1, true, false);
    }
}

QList<Item> Layout::pageItems(int page) const
{
    QList<Item> items;
    if (page < 0 || page >= pageCount())
        return items;
    for (const Band& band : m_pages.at(page)) {
        const Section& section = m_design.sections.at(band.section);
        double height = 0;
        const qsizetype first = items.size();
        qsizetype continued = -1;
        const Control* marked = band.continued ? firstTextBox(section) : nullptr;
        for (const Placed& p : placeBand(section, band, page, &height)) {
            const Control& c = *p.control;
            if (&c == marked)
                continued = items.size();
            Item item;
            item.name = c.name;
            item.font = c.font;
            item.align = c.align;
            if (c.kind == ControlKind::Line) {
                item.kind = Item::Kind::Line;
                // Positions count from the top left of the body, with no margins added. A rule
                // keeps its designed height even where a box beside it grows.
                item.rect = QRectF(c.left, band.top + p.top, c.width, c.height);
            } else {
                item.text = p.text;
                item.rect = QRectF(c.left, band.top + p.top, c.width, p.height);
                item.wrap = wraps(c);
            }
            items << item;
        }
        // Done only once the band's items are all in the list, as each text needs its neighbours
        // on both sides.
        fitBand(items, first, continued);
    }
    return items;
}

} // namespace Report
