// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/TextMeasurer.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace Report {

// Letter paper, the size the designs were laid out for, in twips.
constexpr int LetterWidth = 12240;
constexpr int LetterHeight = 15840;

// One section printed once on a page: which section, for which group and row, where.
struct Band
{
    int section = -1;
    int group = -1; // -1 outside the groups
    int row = -1;   // the detail's row, or the group's parent row
    int top = 0;    // from the top of the printable area
    int height = 0;
    // A group header repeated at the top of a page that carries on with its group's rows.
    bool continued = false;
};

// What a page prints, resolved: texts and rules at their places, in twips from the top left of
// the printable area.
struct Item
{
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    Font font;
    Align align = Align::Left;
    bool wrap = false;
    QString name; // the control's name
};

// Plans the pages of a design over its rows: report header, page header, group header,
// details, group footer and report footer in their order, a page footer at the foot of every
// page, a band that does not fit moved to the next page whole, and growing text boxes pushing
// down what lies below them. A group header goes to the next page with its first row rather
// than stand alone at a page's foot, and a page that goes on with a group's rows opens with
// that group's header again, its first text box followed by " (continued)". Pages are planned once; their items are resolved one page at a
// time when painted, so a long report never holds more than one page of text.
//
// A line of text wider than its box is given the room it needs: its box widens away from the
// side it is aligned to, into what is free on its line (up to the next text, a vertical rule or
// the report's edge); a text that still does not fit is set in a smaller size. A continued
// header whose marker finds no room beside its text takes it on the line below.
class Layout
{
public:
    struct Context
    {
        QDate printDate;
        QString shortDateFormat = QStringLiteral("MM/DD/YY");
    };

    Layout(const Design& design, const Data& data, const TextMeasurer& measurer, Context context, int paperHeight = LetterHeight);

    int pageCount() const { return int(m_pages.size()); }
    const QList<Band>& bands(int page) const { return m_pages.at(page); }
    QList<Item> pageItems(int page) const;
    int printableHeight() const { return m_bodyHeight; }
    const Design& design() const { return m_design; }
    const Data& data() const { return m_data; }

    // The text a control prints in a band of a page (labels with their tokens replaced, bound
    // values formatted, aggregates computed).
    QString controlText(const Control& control, const Band& band, int page) const;

private:
    struct Placed
    {
        const Control* control;
        double top;
        double height;
        QString text;
    };
    QList<Placed> placeBand(const Section& section, const Band& band, int page, double* bandHeight) const;
    void plan();
    QString aggregateText(const Control& control, const Band& band, const Section& section) const;
    bool wraps(const Control& control) const;
    // Gives every line of text of a band the room its measured width needs (see pageItems).
    void fitBand(QList<Item>& items, qsizetype first, qsizetype continued) const;
    bool fitLine(QList<Item>& items, qsizetype first, qsizetype index, bool mayShrink, bool withinBox = true) const;

    Design m_design;
    const Data& m_data;
    const TextMeasurer& m_measurer;
    Context m_context;
    int m_bodyHeight = 0;
    QList<QList<Band>> m_pages;
    mutable QHash<QString, QString> m_reportAggregates;
};

// Greedy word wrap of a text into lines no wider than the width (a word wider than the width
// stands on a line of its own).
QStringList WrapText(const TextMeasurer& measurer, const Font& font, const QString& text, double width);

} // namespace Report
