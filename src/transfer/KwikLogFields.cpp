// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogFields.h"

#include "platform/SqliteText.h"

#include <cstring>

namespace {

// A slice by position that takes as many characters as there are.
QString middle(const QString& text, qsizetype from, qsizetype count)
{
    return from < text.size() ? text.mid(from, count) : QString();
}

QString right(const QString& text, qsizetype count) { return text.right(count); }

bool twoDigits(const QString& text)
{
    // The limit below 128 keeps out the digits of other scripts, which isDigit accepts but toInt
    // does not turn into a number.
    return text.size() == 2 && text.at(0).isDigit() && text.at(0).unicode() < 128 && text.at(1).isDigit() && text.at(1).unicode() < 128;
}

QString leapFix(const QString& iso)
{
    // 2005 was no leap year. Only this one impossible date is replaced; any other comes back as it
    // was.
    return iso == QLatin1String("2005-02-29") ? QStringLiteral("2004-02-29") : iso;
}

} // namespace

bool HasBadCharacter(QByteArrayView field)
{
    // Eight bytes at a time, every record's checked fields being read: a word has a NUL byte
    // when a byte borrows in the subtraction, an underscore when it has a NUL once XORed with
    // underscores, and a byte above "z" when its high bit is set or adding 5 to its low seven
    // bits sets it (no byte carries into the next).
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = ones * 0x80;
    // A borrow can run on from a NUL and also flag a 0x01 byte above it, but only when a real NUL
    // is there, so the answer for the whole word holds.
    const auto hasNul = [](quint64 v) { return (v - ones) & ~v & highs; };
    // The 5 puts the limit just past "z": 0x7A + 5 is 0x7F and leaves the high bit clear, while
    // "{" gives 0x7B + 5 = 0x80 and sets it.
    const auto bad = [&hasNul](quint64 v) { return (hasNul(v) | hasNul(v ^ (ones * '_')) | (v & highs) | (((v & ~highs) + ones * 5) & highs)) != 0; };
    const qsizetype size = field.size();
    qsizetype at = 0;
    quint64 v;
    for (; at + 8 <= size; at += 8) {
        std::memcpy(&v, field.data() + at, sizeof v);
        if (bad(v))
            return true;
    }
    // An empty field ends here as having no bad character, so the reads below have at least one
    // byte to copy.
    if (at == size)
        return false;
    // The bytes left: the field's last eight read again, or a shorter field's bytes padded
    // with letters.
    if (size >= 8) {
        // With 13 bytes the loop stops at 8 and this read starts at 5; bytes 5 to 7 are tested
        // twice, which does no harm.
        std::memcpy(&v, field.data() + size - 8, sizeof v);
    } else {
        v = ones * 'A';
        std::memcpy(&v, field.data(), size_t(size));
    }
    return bad(v);
}

QString CleanKwikLogText(QByteArrayView field)
{
    QString text = QString::fromLatin1(field);
    // The view's length counts, not a terminator, so text after a NUL is kept. Blanking comes
    // before the trim so that NUL padding at the ends can go as blanks do.
    text.replace(QChar(0), QLatin1Char(' '));
    return SqliteText::trim(text);
}

QString KwikLogUpper(QString text)
{
    // Going character by character keeps the length: QString::toUpper would turn "ß" into "SS".
    for (QChar& c : text)
        c = c.toUpper();
    return text;
}

// Takes an optional sign, digits and at most one point, with at least one digit: "5.", ".5" and
// "-7" pass, while an empty text, "+", "." and "1e3" do not. Blanks are refused too, so callers
// trim first.
bool IsKwikLogNumber(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

QString KwikLogProperCase(const QString& text)
{
    QString result = text.toLower();
    bool inWord = false;
    qsizetype wordLength = 0;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isLetterOrNumber()) {
            if (!inWord) {
                result[i] = c.toUpper();
                inWord = true;
                wordLength = 0;
            }
            // Digits count as part of a word, so "2ND" becomes "2nd". An apostrophe is not
            // counted, and one outside a word falls to the last branch.
            ++wordLength;
        } else if (c == QLatin1Char('\'') && inWord) {
            // "O'Brien": after a one-letter word the apostrophe begins a new word; "Anne's" goes on.
            if (wordLength == 1)
                inWord = false;
        } else {
            inWord = false;
        }
    }
    return result;
}

// A numeric band wins over the frequency. Otherwise the megahertz before the point choose the
// band, and whenever they settle nothing the given band comes back unchanged: "14.025" gives "20",
// "14025" changes nothing.
QString BandFromFrequency(const QString& band, const QString& frequency)
{
    if (IsKwikLogNumber(band))
        return band;
    const qsizetype point = frequency.indexOf(QLatin1Char('.'));
    if (point < 0)
        return band;
    // The whole megahertz as the file writes them, so "014." is no band.
    const QString head = frequency.left(point);
    if (head.isEmpty() || head.size() > 4 || head.at(0) == QLatin1Char('0'))
        return band;
    for (const QChar c : head)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return band;
    // The head is one to four ASCII digits by now, so toInt cannot fail or overflow.
    const int mhz = head.toInt();
    switch (mhz) {
    case 1: return QStringLiteral("160");
    case 3: return QStringLiteral("80");
    case 5: return QStringLiteral("60");
    case 7: return QStringLiteral("40");
    case 10: return QStringLiteral("30");
    case 14: return QStringLiteral("20");
    case 18: return QStringLiteral("17");
    case 21: return QStringLiteral("15");
    case 24: return QStringLiteral("12");
    case 28:
    case 29: return QStringLiteral("10");
    default: break;
    }
    if (mhz >= 50 && mhz <= 54)
        return QStringLiteral("6");
    if (mhz >= 144 && mhz <= 147)
        return QStringLiteral("2");
    if (mhz >= 222 && mhz <= 224)
        return QStringLiteral("222");
    return band;
}

// With a run year of 2024, 24 gives "20" and 25 gives "19", so no year is placed after the run
// year.
QString KwikLogCentury(int twoDigitYear, int runYear)
{
    return twoDigitYear > runYear % 100 ? QStringLiteral("19") : QStringLiteral("20");
}

QString KwikLogQsoDate(const QString& date, int runYear)
{
    if (date.isEmpty())
        return QString();
    QString d = date;
    // Expects yymmdd: for a run year of 2024, "991231" becomes "19991231" and then "1999-12-31".
    // The length is not checked, so a numeric date that already has its century would get a second
    // one.
    if (IsKwikLogNumber(d) && d.size() >= 2 && twoDigits(d.left(2)))
        d = KwikLogCentury(d.left(2).toInt(), runYear) + d;
    return leapFix(d.left(4) + QLatin1Char('-') + middle(d, 4, 2) + QLatin1Char('-') + right(d, 2));
}

QString KwikLogQsoTime(const QString& time)
{
    // Pads or cuts to exactly four characters, so the result always has five: "123045" gives
    // "12:30". The digits are not checked.
    const QString t = time.leftJustified(4, QLatin1Char(' '), true);
    return t.left(2) + QLatin1Char(':') + t.right(2);
}

// Form 1 is yyyymmdd, form 2 yymmdd, and form 3 month, day and year with one separator character
// between them, as in "12/31/99". Months and days are sliced out, not validated.
QString ConvertKwikLogDate(const QString& text, int form, bool yearFix, int runYear)
{
    const QString in = SqliteText::trim(text);
    if (in.isEmpty() || form < 1 || form > 3)
        return QString();
    QString result;
    if (form == 1) {
        result = in.left(4) + QLatin1Char('-') + middle(in, 4, 2) + QLatin1Char('-') + right(in, 2);
    } else {
        const QString year = form == 2 ? in.left(2) : right(in, 2);
        const QString month = form == 2 ? middle(in, 2, 2) : in.left(2);
        const QString day = form == 2 ? right(in, 2) : middle(in, 3, 2);
        // Without a usable year form 2 gives an empty text, but form 3 hands back the trimmed
        // input.
        if (!twoDigits(year))
            return form == 2 ? QString() : in;
        result = KwikLogCentury(year.toInt(), runYear) + year + QLatin1Char('-') + month + QLatin1Char('-') + day;
    }
    result = leapFix(result);
    const QString head = in.left(4);
    // This tests the input and rebuilds the result from it as yyyymmdd, whatever the form:
    // "20951231" gives "1995-12-31". Valid dates of forms 2 and 3 cannot match, as they would need
    // a month of 90 or more, or of 20.
    if (yearFix && head >= QLatin1String("2090") && head <= QLatin1String("2099"))
        result = QStringLiteral("19") + middle(in, 2, 2) + QLatin1Char('-') + middle(in, 4, 2) + QLatin1Char('-') + right(in, 2);
    return result;
}

QString ConvertKwikLogBand(const QString& code)
{
    static const struct {
        const char* code;
        const char* band;
    } kCodes[] = {{"0", "160"}, {"1", "10"}, {"10", "10"}, {"5", "15"}, {"15", "15"}, {"2", "20"},
                  {"20", "20"}, {"4", "40"}, {"40", "40"}, {"8", "80"}, {"80", "80"}};
    const QString c = SqliteText::trim(code);
    // Codes must match exactly after the trim; one not listed, "160" included, gives an empty
    // band.
    for (const auto& entry : kCodes)
        if (c == QLatin1String(entry.code))
            return QLatin1String(entry.band);
    return QString();
}

QString ConvertKwikLogMode(const QString& code)
{
    const QString c = KwikLogUpper(SqliteText::trim(code));
    if (c == QLatin1String("S") || c == QLatin1String("SSB"))
        return QStringLiteral("SSB");
    if (c == QLatin1String("C") || c == QLatin1String("CW"))
        return QStringLiteral("CW");
    // Any other mode gives an empty text, not the code itself.
    return QString();
}

// Unlike the band and mode, the flag is not trimmed here, so "Y" followed by a blank gives an
// empty text.
QString ConvertKwikLogYesNo(const QString& flag)
{
    if (flag.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Y");
    if (flag.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("N");
    return QString();
}
