// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/ClusterLines.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace ClusterLines {

namespace {

// A four-digit time with "Z" ("1423Z") as "14:23"; empty for anything else.
QString timeOf(const QString& word)
{
    // The anchors make the pattern cover the whole word: "1423Z" gives the captures "14" and "23",
    // while "1423" gives an empty text. The "Z" is matched as a capital only, so the callers pass
    // the word in capitals.
    static const QRegularExpression shape(QStringLiteral("^([0-2][0-9])([0-5][0-9])Z$"));
    const QRegularExpressionMatch m = shape.match(word);
    return m.hasMatch() ? m.captured(1) + QLatin1Char(':') + m.captured(2) : QString();
}

bool isFrequency(const QString& word)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    return ok && value > 0 && value < 1e7;
}

bool isCall(const QString& word)
{
    // Length and characters are tested first, then the presence of a digit: "K4XYZ/M" passes and
    // "TEXAS" does not. A hyphen fails, so ParseClusterSpotLine() and ParseUsers() cut the "-"
    // suffix beforehand.
    static const QRegularExpression shape(QStringLiteral("^[A-Z0-9/]{3,20}$"), QRegularExpression::CaseInsensitiveOption);
    return shape.match(word).hasMatch() && word.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

QString tidyCountyState(QString text)
{
    // "Harris / Fort Bend TX 59" loses its number here, then the blank on each side of the slash,
    // and ends as "Harris/Fort Bend TX".
    text = RemoveDigits(text);
    text.replace(QStringLiteral("/ "), QStringLiteral("/"));
    text.replace(QStringLiteral(" /"), QStringLiteral("/"));
    return text.simplified();
}

} // namespace

QString RemoveDigits(const QString& text)
{
    // Digits are blanked rather than cut out so that the words around a number stay apart:
    // "Harris59TX" becomes "Harris  TX". Blanks inside the text are not merged here.
    QString out = text;
    for (QChar& c : out) {
        if (c.isDigit())
            c = QLatin1Char(' ');
    }
    return out.trimmed();
}

QString TakeMode(QString& comment)
{
    const qsizetype open = comment.indexOf(QLatin1Char('['));
    // The "]" is looked for only after the "[", so a stray one earlier in the comment does not
    // count.
    const qsizetype close = open < 0 ? -1 : comment.indexOf(QLatin1Char(']'), open);
    if (open >= 0 && close > open) {
        const QString mode = comment.mid(open + 1, close - open - 1).trimmed();
        // The texts on both sides are joined as they stand: "Harris TX [SSB] 59" leaves "Harris TX
        // 59", and the caller's tidying merges the blanks.
        comment = comment.left(open) + comment.mid(close + 1);
        return mode;
    }
    // A "[" that is never closed ends the search: the comment stays whole and no bare mode is
    // looked for.
    if (open >= 0)
        return {};
    // The order decides when both occur: "CW" is taken and "SSB" stays in the comment. The word
    // boundaries keep "CW" from matching inside a longer word, and "cw" is returned as "CW".
    for (const QString& bare : {QStringLiteral("CW"), QStringLiteral("SSB")}) {
        const QRegularExpression word(QStringLiteral("\\b") + bare + QStringLiteral("\\b"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = word.match(comment);
        if (m.hasMatch()) {
            comment.remove(m.capturedStart(), m.capturedLength());
            return bare;
        }
    }
    return {};
}

std::optional<ClusterSpot> ParseClusterSpotLine(const QString& line, const QDate& todayUtc)
{
    // The cut comes first, so it bounds the work of all the splitting and matching below.
    const QString text = line.left(MaxLineBytes).trimmed();
    if (!text.startsWith(QLatin1String("DX de "), Qt::CaseInsensitive))
        return std::nullopt;
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    // The fixed places are "DX", "de", spotter, frequency and DX call; a sixth word must follow,
    // be it a comment word or the time.
    if (words.size() < 6)
        return std::nullopt;
    ClusterSpot spot;
    // "K4XYZ-#:" becomes "K4XYZ": the colon goes first, then everything from the first hyphen on.
    spot.spotter = QString(words.at(2)).remove(QLatin1Char(':')).section(QLatin1Char('-'), 0, 0).toUpper();
    spot.frequency = words.at(3);
    spot.calls = words.at(4).toUpper();
    if (!isFrequency(spot.frequency) || !isCall(spot.calls) || !isCall(spot.spotter))
        return std::nullopt;
    spot.time = timeOf(words.last().toUpper());
    // The comment: what follows the DX call, up to the time at the end.
    QStringList comment = words.mid(5);
    // Only a last word that was read as a time is dropped. Without a time the spot still counts,
    // and that word stays in the comment.
    if (!spot.time.isEmpty())
        comment.removeLast();
    QString countyState = comment.join(QLatin1Char(' '));
    // The mode must be taken before the tidying, which blanks digits: "[FT8]" would otherwise
    // yield "FT". TakeMode() also shortens countyState in place, so the place text no longer holds
    // the mode.
    spot.mode = TakeMode(countyState);
    spot.countyState = tidyCountyState(countyState);
    spot.date = todayUtc.toString(QStringLiteral("yyyy-MM-dd"));
    return spot;
}

std::optional<ClusterSpot> ParseHistoryLine(const QString& line)
{
    const QString text = line.left(MaxLineBytes).trimmed();
    // The search runs from the end, so a "<" within the comment is not mistaken for the one before
    // the spotter.
    const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open);
    if (open < 0 || close < 0)
        return std::nullopt;
    const QStringList words = text.left(open).simplified().split(QLatin1Char(' '));
    // Frequency, DX call, date and time are required; the comment after them may be empty.
    if (words.size() < 4)
        return std::nullopt;
    ClusterSpot spot;
    spot.spotter = text.mid(open + 1, close - open - 1).trimmed().toUpper();
    spot.frequency = words.at(0);
    spot.calls = words.at(1).toUpper();
    if (!isFrequency(spot.frequency) || !isCall(spot.calls))
        return std::nullopt;
    // The C locale reads English month names whatever the user's language: "13-Dec-2026" becomes
    // "2026-12-13". An unreadable date leaves the field empty but keeps the spot.
    const QDate date = QLocale::c().toDate(words.at(2), QStringLiteral("d-MMM-yyyy"));
    spot.date = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    spot.time = timeOf(words.at(3).toUpper());
    QString comment = words.mid(4).join(QLatin1Char(' '));
    spot.mode = TakeMode(comment);
    spot.countyState = tidyCountyState(comment);
    return spot;
}

QString PlaceText(const QString& countyState)
{
    // The state needs a place in front of it: "Fort Bend TX" splits into "Fort Bend" and "TX",
    // while "TX" alone does not match and is returned unchanged.
    static const QRegularExpression shape(QStringLiteral("^(.*\\S)\\s+([A-Za-z]{2})$"));
    const QString text = countyState.trimmed();
    if (text.contains(QLatin1Char(',')))
        return text;
    const QRegularExpressionMatch m = shape.match(text);
    return m.hasMatch() ? m.captured(1) + QStringLiteral(", ") + m.captured(2).toUpper() : text;
}

bool IsPrompt(const QString& line)
{
    const QString text = line.trimmed();
    // A history line ends with ">" too, after its spotter; the test for "<" keeps one whose
    // comment holds " de " from passing as a prompt.
    return text.endsWith(QLatin1Char('>')) && text.contains(QLatin1String(" de "), Qt::CaseInsensitive) && !text.contains(QLatin1Char('<'));
}

QStringList ParseUsers(const QStringList& lines)
{
    QStringList calls;
    // A long list is read once: each call is looked up among those seen, not in the list so far.
    QSet<QString> seen;
    bool listing = false;
    for (const QString& line : lines) {
        QString text = line;
        if (!listing) {
            const qsizetype at = text.indexOf(QLatin1String("Callsigns"), 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            listing = true;
            // Nine is the length of "Callsigns", so calls on the same line as the heading are read
            // as well.
            text = text.mid(at + 9);
        }
        // This is tested only once the list has begun, so a prompt before the heading does not end
        // the reading. Stopping here also keeps the prompt's own call out of the list.
        if (IsPrompt(text))
            break;
        for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The suffix is cut before the lookup, so "K4XYZ-1" and "K4XYZ-2" give one entry, at
            // the place of the first.
            const QString call = word.section(QLatin1Char('-'), 0, 0).toUpper();
            if (isCall(call) && !seen.contains(call)) {
                seen.insert(call);
                calls << call;
            }
        }
    }
    return calls;
}

QString FrequencyPart(const QString& megahertz)
{
    // "7.188" is below 1000 and becomes "7188.0"; "14336.0" is not and stays. Text that is no
    // number gives an empty result, and a short one is padded with zeros, so "0.5" gives "0500.0".
    bool ok = false;
    double value = megahertz.trimmed().toDouble(&ok);
    if (!ok)
        return {};
    // A frequency already in kHz stays as it is.
    if (value < 1000)
        value *= 1000;
    return QString::number(value, 'f', 1).rightJustified(6, QLatin1Char('0'));
}

QString CountyPart(const ClusterSpotPost& p)
{
    const QString modeText = p.subMode.isEmpty() ? p.mode : p.mode + QLatin1Char(' ') + p.subMode;
    // An independent city takes precedence: county, state and county line are then not used.
    if (!p.independentCity.isEmpty()) {
        const QString city = QString(p.independentCity).remove(QLatin1Char(',')).trimmed();
        if (city.size() < 3)
            return city + QStringLiteral(" [") + p.mode + QLatin1Char(']');
        // Without its comma "Fairfax, VA" is "Fairfax VA": the last two characters are the state,
        // and the last three, blank included, are cut from the name.
        return city.left(city.size() - 3).trimmed() + QStringLiteral(", ") + city.right(2) + QStringLiteral(" [") + p.mode + QLatin1Char(']');
    }
    QString place;
    const QString line = p.countyLine.trimmed();
    if (line.size() > 3) {
        const QString lineCounty = line.left(line.size() - 3).trimmed();
        const QString lineState = line.right(2);
        // County Adams, CO with the line "Weld CO" gives "Adams/Weld, CO", naming the shared state
        // once. Weld, CO with "Laramie WY" gives "Weld, CO/Laramie, WY".
        if (lineState.compare(p.state, Qt::CaseInsensitive) == 0)
            place = p.county + QLatin1Char('/') + lineCounty + QStringLiteral(", ") + p.state;
        else
            place = p.county + QStringLiteral(", ") + p.state + QLatin1Char('/') + lineCounty + QStringLiteral(", ") + lineState;
    } else {
        place = p.county + QStringLiteral(", ") + p.state;
    }
    return place + QStringLiteral(" [") + modeText + QLatin1Char(']');
}

QString BuildClusterSpotLine(const ClusterSpotPost& post)
{
    return QStringLiteral("DX ") + FrequencyPart(post.frequency) + QLatin1Char(' ') + post.calls.trimmed() + QLatin1Char(' ') + CountyPart(post);
}

bool ConfirmsPostedSpot(const QString& line, const QString& userCall, const QString& calls, const QString& countyPart,
                        const QString& frequency)
{
    // contains() finds an empty text in every line, so an empty part would count as a match; it is
    // refused first.
    if (userCall.isEmpty() || calls.isEmpty() || countyPart.trimmed().isEmpty() || frequency.isEmpty())
        return false;
    for (const QString& part : {userCall, calls, countyPart, frequency}) {
        if (!line.contains(part, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace ClusterLines
