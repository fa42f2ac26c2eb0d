// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/ReportTextWriter.h"

#include <QMap>
#include <algorithm>

namespace Report {

namespace {

// Turns a laid-out report into plain text on a character grid. Each page's items are grouped into
// lines by their top edge, sorted by left edge within a line and set one after another, padded
// with blanks. Only the order of the lines is kept, not the distance between them, so empty space
// on a page gives no blank lines.
constexpr double TwipsPerColumn = 120.0;

} // namespace

QString ReportText(const Layout& layout)
{
    QStringList pages;
    for (int p = 0; p < layout.pageCount(); ++p) {
        // Items by the line they start on, left to right.
        QMap<int, QList<Item>> lines;
        for (const Item& item : layout.pageItems(p)) {
            if (item.kind == Item::Kind::Line && item.rect.height() > 0)
                continue; // vertical rules have no text form
            if (item.kind == Item::Kind::Text && item.text.trimmed().isEmpty())
                continue;
            lines[int(item.rect.top() / 100)] << item;
        }
        QStringList text;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            QList<Item> items = it.value();
            std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rect.left() < b.rect.left(); });
            QString line;
            for (const Item& item : items) {
                const int width = qMax(1, int(item.rect.width() / TwipsPerColumn));
                QString piece = item.kind == Item::Kind::Line ? QString(width, QLatin1Char('-')) : item.text.simplified();
                int column = int(item.rect.left() / TwipsPerColumn);
                if (item.kind == Item::Kind::Text && piece.size() < width) {
                    if (item.align == Align::Right)
                        column += width - int(piece.size());
                    else if (item.align == Align::Center)
                        column += (width - int(piece.size())) / 2;
                }
                // A text that overran its box pushes the next one right: after 12 characters, a
                // column of 10 or 12 becomes 13.
                if (!line.isEmpty() && column <= line.size())
                    column = int(line.size()) + 1;
                line = line.leftJustified(column, QLatin1Char(' ')) + piece;
            }
            text << line;
        }
        pages << text.join(QLatin1Char('\n'));
    }
    return pages.join(QStringLiteral("\n\f\n")) + QLatin1Char('\n');
}

} // namespace Report
