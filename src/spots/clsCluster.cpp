// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/clsCluster.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "spots/SpotSites.h"

#include <QDir>
#include <QRegularExpression>
#include "platform/DurableSaveFile.h"
#include <QStringList>

namespace {

// Fetches the DX spots page and turns its preformatted text into grid rows. Logon runs the chain:
// the page is requested, SpotBlock cuts out the text, StripLinks removes the tags, a copy is
// saved, and FillClusterGrid hands each line to ParseClusterLine. The parsing steps are static and
// work on their arguments alone, so only Logon touches the session, the network and the stored
// rows. The tags must be gone before the parsing, as fields are found by their column.
const QString HtmlFileName = QStringLiteral("html.txt");

// The words of a line with their positions.
struct Word
{
    qsizetype start;
    QString text;
};

// The start offsets let a caller tell which word covers a given character position. Runs of white
// space count as one gap, and a blank line gives an empty list.
QList<Word> words(const QString& line)
{
    QList<Word> found;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line.at(i).isSpace())
            ++i;
        if (i > start)
            found << Word{start, line.mid(start, i - start)};
    }
    return found;
}

// Columns count from 1, as in the layout of the page: first 84 with width 6 reads characters 83 to
// 88 from zero. Without a width it reads to the end, and a line too short yields an empty text.
QString columns(const QString& line, int first, int width = -1)
{
    return line.mid(first - 1, width).trimmed();
}

// The address of a link tag, quoted or not; empty when it has none.
QString hrefOf(const QString& tag)
{
    // The white space demanded before "href" keeps attributes such as "data-href" from matching.
    static const QRegularExpression href(QStringLiteral("\\shref\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = href.match(tag);
    if (!m.hasMatch())
        return {};
    // Just one of the three groups takes part in a match: double-quoted, single-quoted or bare.
    // Testing the start position rather than the text lets an empty quoted address count as found.
    for (int group : {2, 3, 4})
        if (m.capturedStart(group) >= 0)
            return m.captured(group);
    return {};
}

} // namespace

clsCluster::clsCluster(Session& session, HttpClient& http)
    : m_session(session)
    , m_http(http)
{
}

std::optional<QString> clsCluster::SpotBlock(const QString& page)
{
    // The search leaves out the closing ">" so that a tag with attributes is found as well.
    const qsizetype open = page.indexOf(QLatin1String("<pre"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return std::nullopt;
    const qsizetype openEnd = page.indexOf(QLatin1Char('>'), open);
    if (openEnd < 0)
        return std::nullopt;
    const qsizetype close = page.indexOf(QLatin1String("</pre"), openEnd, Qt::CaseInsensitive);
    if (close < 0)
        return std::nullopt;
    QString block = page.mid(openEnd + 1, close - openEnd - 1);
    static const QRegularExpression leadingBreak(QStringLiteral("^\\s*<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    block.remove(leadingBreak);
    return block;
}

QString clsCluster::StripLinks(const QString& block)
{
    QString out;
    out.reserve(block.size());
    qsizetype pos = 0;
    while (pos < block.size()) {
        const qsizetype tag = block.indexOf(QLatin1Char('<'), pos);
        if (tag < 0) {
            out += QStringView(block).mid(pos);
            break;
        }
        out += QStringView(block).mid(pos, tag - pos);
        const qsizetype tagEnd = block.indexOf(QLatin1Char('>'), tag);
        if (tagEnd < 0) {
            out += QStringView(block).mid(tag); // an unclosed "<" is text
            break;
        }
        const QString tagText = block.mid(tag, tagEnd - tag + 1);
        // The character after the "a" must be a space or ">", which keeps "<abbr>" from passing as
        // a link; "</a>" fails already at its slash.
        const bool anchor = tagText.size() > 2 && tagText.at(1).toLower() == QLatin1Char('a')
                            && (tagText.at(2).isSpace() || tagText.at(2) == QLatin1Char('>'));
        if (anchor) {
            const QString href = hrefOf(tagText);
            const qsizetype db = href.lastIndexOf(QLatin1String("/db/"), -1, Qt::CaseInsensitive);
            if (db >= 0) {
                // Skips the four characters of "/db/": an address ending in "/db/K1ABC" adds
                // "K1ABC " ahead of the link's own text.
                const QString call = href.mid(db + 4).trimmed();
                if (!call.isEmpty())
                    out += call + QLatin1Char(' ');
            }
        }
        // Every other tag (the link's end, a line break, type faces) adds nothing to the text.
        pos = tagEnd + 1;
    }
    out.remove(QLatin1Char('"'));
    return out;
}

DxSpotRow clsCluster::ParseClusterLine(const QString& line, int year)
{
    DxSpotRow row;
    const QList<Word> ws = words(line);
    if (ws.isEmpty())
        return row;
    row.spotter = ws.first().text;
    // The frequency is the word holding the line's first "." and the DX call the word after it.
    const qsizetype dot = line.indexOf(QLatin1Char('.'));
    for (qsizetype i = 0; dot >= 0 && i < ws.size(); ++i) {
        const Word& w = ws.at(i);
        // In "W1AW 14025.0 K1ABC" the dot is at position 10 and the second word covers 5 to 11, so
        // it is the frequency and "K1ABC" the DX call. A line without a dot leaves both empty.
        if (dot >= w.start && dot < w.start + w.text.size()) {
            row.frequency = w.text;
            if (i + 1 < ws.size())
                row.dxCall = ws.at(i + 1).text;
            break;
        }
    }
    row.comment = columns(line, 44, 36);
    QString time = columns(line, 84, 6);
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (fourDigits.match(time).hasMatch())
        time = time.left(2) + QLatin1Char(':') + time.right(2);
    row.time = time;
    const QString day = columns(line, 90, 2);
    const QString month = columns(line, 93, 3);
    // One part is enough to build a date: "05" and "Mar" with 2024 give "05/Mar/2024", and a
    // missing part leaves its place empty between the slashes.
    if (!day.isEmpty() || !month.isEmpty())
        row.date = day + QLatin1Char('/') + month + QLatin1Char('/') + QString::number(year);
    row.country = columns(line, 96);
    return row;
}

QList<DxSpotRow> clsCluster::FillClusterGrid(const QString& text, int year)
{
    QList<DxSpotRow> rows;
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    for (const QString& line : text.split(lineBreak)) {
        // Tested before the line is parsed, so only rows really added count towards the limit and
        // blank lines use none of it.
        if (rows.size() >= MaxRows)
            break;
        if (line.trimmed().isEmpty())
            continue;
        rows << ParseClusterLine(line, year);
    }
    return rows;
}

bool clsCluster::Logon()
{
    // Cleared first, so that each early return below leaves no rows of an earlier read behind.
    m_rows.clear();
    Prompt& prompt = m_session.prompt();
    const QString url = SpotSites::dxSpotsPageUrl(m_session.settings());
    if (url.isEmpty()) {
        prompt.tell(MessageTitle,
                    QStringLiteral("No address is set for the DX spots page (\"%1\" in the section \"%2\" of the settings), so nothing "
                                   "was sent.")
                        .arg(SpotSites::DxSpotsKey, SpotSites::Section),
                    Prompt::Icon::Exclamation);
        return false;
    }
    QString page;
    try {
        page = m_http.PostPage(url);
    } catch (const HttpError& e) {
        prompt.tell(MessageTitle, QStringLiteral("The DX spots page could not be read from %1:\n%2").arg(url, e.description()),
                    Prompt::Icon::Exclamation);
        return false;
    }
    const std::optional<QString> block = SpotBlock(page);
    if (!block) {
        prompt.tell(MessageTitle,
                    QStringLiteral("The page read from %1 holds no block of spot lines (\"<pre>\" to \"</pre>\"); no spots are shown.").arg(url),
                    Prompt::Icon::Exclamation);
        return false;
    }
    const QString text = StripLinks(*block);

    // The text as read, for a look when the grid shows something odd.
    DurableSaveFile file(QDir(m_session.dataFolder()).filePath(HtmlFileName));
    QByteArray bytes = text.toUtf8();
    // Every break is brought to "\n" before it becomes "\r\n"; replacing directly would turn an
    // existing "\r\n" into "\r\r\n".
    bytes.replace("\r\n", "\n");
    bytes.replace('\n', "\r\n");
    // A failed write is told but does not end the read, as the rows come from the text in memory.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes + "\r\n") < 0 || !file.commit())
        prompt.tell(MessageTitle,
                    QStringLiteral("The spots were read, but \"%1\" could not be written in %2: %3")
                        .arg(HtmlFileName, QDir::toNativeSeparators(m_session.dataFolder()), file.errorString()),
                    Prompt::Icon::Exclamation);

    // The spot lines carry only day and month, so the year is taken from the current UTC date.
    m_rows = FillClusterGrid(text, m_session.clock().nowUtc().date().year());
    return true;
}
