// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CallSignPages.h"

#include <QRegularExpression>
#include <QStringList>

namespace CallSignPages {

namespace {

// The text of a part of the page: tags out, the common character entities in, blanks trimmed.
QString plainText(QString html)
{
    // One tag may span a line break of the source, because the negated class also matches CR and
    // LF.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    html.remove(tag);
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "), Qt::CaseInsensitive);
    html.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    html.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    html.replace(QLatin1String("&quot;"), QLatin1String("\""), Qt::CaseInsensitive);
    html.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The ampersand is decoded last, so "&amp;lt;" ends as the text "&lt;" and is not decoded a
    // second time into "<".
    html.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    // A line of the look-up text stays one line.
    for (QChar& c : html) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    // Runs of blanks shrink to one as well, so "Main&nbsp;&nbsp;St" comes out as "Main St".
    return html.simplified();
}

// The text from `from` up to the next line end, and where reading goes on after it; nullopt
// without a line end.
std::optional<QString> lineAt(const QString& page, qsizetype& from)
{
    const qsizetype end = page.indexOf(LineEnd, from, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    const QString line = page.mid(from, end - from);
    // The position moves only when a line was found; repeated calls with the same variable
    // therefore read line after line.
    from = end + LineEnd.size();
    return line;
}

QStringList linesOf(const QString& text)
{
    // The CR LF pair stands first in the pattern, so it counts as one break and does not leave an
    // empty line between its two characters.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineBreak);
}

} // namespace

bool IsNotFoundPage(const QString& page)
{
    return page.contains(NotFoundSentence, Qt::CaseInsensitive);
}

std::optional<QString> ParseCallSignPage(const QString& page)
{
    const qsizetype start = page.indexOf(StartMarker, 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    qsizetype at = start + StartMarker.size();
    QStringList lines;
    // Name, street and city line are all required: a page that runs out of line ends here gives no
    // result, not a partial one.
    for (int i = 0; i < 3; ++i) {
        const std::optional<QString> line = lineAt(page, at);
        if (!line)
            return std::nullopt;
        lines << ProperCase(plainText(*line));
    }
    lines[2] = FondDuLac(lines[2]);
    QString county;
    // The county is optional. The search starts from the top of the page again, and without the
    // marker, or without a line end after it, the county stays empty behind its label.
    const qsizetype countyAt = page.indexOf(CountyMarker, 0, Qt::CaseInsensitive);
    if (countyAt >= 0) {
        qsizetype from = countyAt + CountyMarker.size();
        county = FondDuLac(ProperCase(plainText(lineAt(page, from).value_or(QString()))));
    }
    // The empty fourth line matters to ParsePastedText, which looks for the county at index 4.
    return lines.join(CrLf) + CrLf + CrLf + QStringLiteral("County: ") + county + CrLf;
}

QString ProperCase(const QString& text)
{
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        // Only white space opens a new word, so "12TH O'BRIEN" becomes "12th O'brien".
        wordStart = c.isSpace();
    }
    return out;
}

QString FondDuLac(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("Fond Du Lac"), QLatin1String("Fond du Lac"), Qt::CaseInsensitive);
    out.replace(QLatin1String("Fond DuLac"), QLatin1String("Fond du Lac"), Qt::CaseInsensitive);
    return out;
}

QString TidyAddressText(const QString& text)
{
    QString out = text;
    for (const char* direction : {" SE ", " SW ", " NE ", " NW "}) {
        // The pattern includes both blanks, so a direction at the very end of the text is left
        // alone; the replacement has the same four characters.
        const qsizetype at = out.indexOf(QLatin1String(direction), 0, Qt::CaseInsensitive);
        if (at >= 0)
            out.replace(at, 4, QLatin1String(direction));
    }
    // Only at the start of a word, so "Tampo " stays as it is.
    static const QRegularExpression poBox(QStringLiteral("(?<![\\p{L}\\p{N}.])(P\\.o\\. |Po |P o )"),
                                          QRegularExpression::CaseInsensitiveOption);
    out.replace(poBox, QStringLiteral("P.O. "));
    return out;
}

PastedCallData ParsePastedText(const QString& text)
{
    PastedCallData data;
    const QStringList lines = linesOf(text);

    QString name = lines.value(0).trimmed();
    while (name.contains(QLatin1String("  ")))
        name.replace(QLatin1String("  "), QLatin1String(" "));
    // The distance between first and last blank tells the name's shape. "John Smith" has 4 and 4,
    // distance 0; "John Q Smith" has 4 and 6, distance 2, hence one middle letter; "John Paul
    // Smith" has distance 5 and must be typed. The blanks were collapsed above so that these
    // distances hold.
    const qsizetype f = name.indexOf(QLatin1Char(' '));
    const qsizetype l = name.lastIndexOf(QLatin1Char(' '));
    if (f >= 0) {
        if (l - f == 0 || l - f == 2) {
            data.firstName = ProperCase(name.left(f));
            data.lastName = ProperCase(name.mid(l + 1));
            if (l - f == 2)
                data.middleInitial = name.mid(f + 1, 1).toUpper();
        } else {
            data.nameNeedsTyping = true;
        }
    }

    if (lines.size() > 1)
        data.address = TidyAddressText(ProperCase(lines.at(1)));

    if (lines.size() < 3)
        return data;
    const QString cityLine = lines.at(2);
    // The line is cut backwards from its last blank. In "Duluth MN 55802" that blank is at 9: the
    // ZIP starts at 10, the state is the two characters from 7, and the city is the first 6. The
    // max and min keep the cuts inside a line with fewer characters before the blank.
    const qsizetype last = cityLine.lastIndexOf(QLatin1Char(' '));
    if (last < 0)
        return data;
    data.zip = cityLine.mid(last + 1);
    data.state = cityLine.mid(std::max<qsizetype>(0, last - 2), std::min<qsizetype>(2, last)).toUpper();
    data.city = FondDuLac(ProperCase(cityLine.left(std::max<qsizetype>(0, last - 3))));

    if (lines.size() > 4) {
        const QString countyLine = lines.at(4);
        // Without a colon the index is -1, so the whole line is taken as the county.
        const qsizetype colon = countyLine.indexOf(QLatin1Char(':'));
        data.county = countyLine.mid(colon + 1).trimmed();
    }
    return data;
}

} // namespace CallSignPages
