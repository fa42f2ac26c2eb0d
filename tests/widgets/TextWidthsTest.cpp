// SPDX-License-Identifier: GPL-3.0-or-later
// Widths of texts remembered from one fitting of a grid to the next are the widths the font
// gives, in whatever font is asked for now.
#include "widgets/TextWidths.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace text_widths_test {

namespace {

TEST(TextWidths, EachTextIsAsWideAsTheFontAskedForMakesIt)
{
    QFont small = QApplication::font();
    small.setPointSize(9);
    QFont large = small;
    large.setPointSize(20);
    QFont bold = small;
    bold.setBold(true);
    TextWidths widths;
    const QStringList texts{QStringLiteral("DE Kent"), QStringLiteral("05/01/20"), QString(), QStringLiteral("W"),
                            QStringLiteral("WWWWWWWWWW"), QStringLiteral("DE Kent")};
    for (const QFont* font : {&small, &large, &small, &bold, &large}) {
        const QFontMetrics metrics(*font);
        for (const QString& text : texts)
            EXPECT_EQ(widths.of(metrics, text), metrics.horizontalAdvance(text)) << font->toString().toStdString() << ' ' << text.toStdString();
    }
}

} // namespace

} // namespace text_widths_test
