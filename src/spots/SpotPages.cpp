// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotPages.h"
#include "spots/ClusterLines.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "platform/HttpClient.h"
#include "platform/HttpError.h"
#include "platform/Prompt.h"
#include "spots/SpotSites.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "spots/colSpots.h"

#include <QEventLoop>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr Qt::CaseSensitivity NoCase = Qt::CaseInsensitive;
// The whole MHz of a frequency with decimals stay below this; from it on the figure is kHz.
constexpr int MaxMegahertzWhole = 1800;

enum class PageProblem { None, Empty, NotFound };

// Puts the site's name for every PENDRAKE and the other site's for every FALWICK.
QString forSites(QString text, const QString& site, const QString& otherSite)
{
    text.replace(QStringLiteral("PENDRAKE"), site, NoCase);
    text.replace(QStringLiteral("FALWICK"), otherSite, NoCase);
    return text;
}

QStringList lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* part : parts)
        out << QString::fromLatin1(part);
    return out;
}

// Plain figures ("7188", "14.0565"), as nearly every page writes them, read without a locale;
// anything else as the C locale reads it. Both round a figure to the nearest double.
std::optional<double> plainFigure(QStringView t)
{
    constexpr qsizetype Longest = 32;
    if (t.isEmpty() || t.size() > Longest)
        return std::nullopt;
    char figure[Longest];
    qsizetype dot = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c == u'.' && dot < 0)
            dot = i;
        else if (c < u'0' || c > u'9')
            return std::nullopt;
        figure[i] = char(c);
    }
    if (dot == 0 || dot == t.size() - 1)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(figure, figure + t.size(), value);
    if (error != std::errc() || end != figure + t.size())
        return std::nullopt;
    return value;
}

std::optional<double> frequencyValue(const QString& text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (const std::optional<double> plain = plainFigure(t))
        return plain;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A frequency written with digits after its dot is in MHz ("7.0565", "14.336", "14.2"): the dot
// moves three places to the right, exactly, without a detour through floating point. A text
// with only a trailing dot ("7188.") or none is kHz already, and so is a figure with decimals
// that is no MHz frequency any band could have ("14074.5", a cluster's "14336.0"), which loses
// only the zeros at its end. Anything else stays as it is.
QString frequencyInKiloHertz(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 >= text.size())
        return text;
    const QString whole = text.left(dot);
    QString fraction = text.mid(dot + 1);
    const auto digitsOnly = [](const QString& part) {
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!digitsOnly(whole) || !digitsOnly(fraction))
        return text;
    if (whole.size() > 4 || whole.toInt() >= MaxMegahertzWhole) {
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        return whole + QLatin1Char('.') + fraction;
    }
    while (fraction.size() < 3)
        fraction += QLatin1Char('0');
    QString kHz = whole + fraction.left(3);
    while (kHz.size() > 1 && kHz.startsWith(QLatin1Char('0')))
        kHz.remove(0, 1);
    QString rest = fraction.mid(3);
    while (rest.endsWith(QLatin1Char('0')))
        rest.chop(1);
    return kHz + QLatin1Char('.') + rest;
}


// An ASCII letter in small; any other character as it is.
constexpr char16_t smallAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// markerAt where the page holds a character beyond ASCII: the whole stretch by Qt's case folding.
Q_DECL_COLD_FUNCTION bool markerAtFolded(QStringView page, qsizetype at, QStringView marker)
{
    return page.sliced(at, marker.size()).compare(marker, Qt::CaseInsensitive) == 0;
}

// Whether the ASCII marker stands at the place, without regard to case: ASCII letters compared
// as they are, any other character by Qt's case folding.
inline bool markerAt(QStringView page, qsizetype at, QStringView marker)
{
    const char16_t* text = page.utf16() + at;
    const char16_t* wanted = marker.utf16();
    for (qsizetype k = 0; k < marker.size(); ++k) {
        const char16_t c = text[k];
        if (c >= 0x80)
            return markerAtFolded(page, at, marker);
        if (smallAscii(c) != smallAscii(wanted[k]))
            return false;
    }
    return true;
}

// Where the first character at or after from (from >= 0) is one or other of the two given, or,
// with beyondAscii, any character beyond ASCII; -1 when there is none. Eight characters are
// looked at in one step where the processor can.
inline qsizetype nextCandidate(QStringView page, qsizetype from, char16_t one, char16_t other, bool beyondAscii)
{
    const char16_t* data = page.utf16();
    const qsizetype size = page.size();
    qsizetype at = from;
#if defined(__SSE2__)
    const __m128i wantedOne = _mm_set1_epi16(short(one));
    const __m128i wantedOther = _mm_set1_epi16(short(other));
    // The bits above ASCII; none asked for when beyondAscii is false.
    const __m128i high = _mm_set1_epi16(short(beyondAscii ? 0xFF80 : 0));
    const __m128i zero = _mm_setzero_si128();
    for (; at + 8 <= size; at += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(chunk, high), zero);
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chunk, wantedOne), _mm_cmpeq_epi16(chunk, wantedOther)),
                                          _mm_andnot_si128(ascii, _mm_cmpeq_epi16(zero, zero)));
        if (const int mask = _mm_movemask_epi8(hits))
            return at + qCountTrailingZeroBits(uint(mask)) / 2;
    }
#endif
    for (; at < size; ++at) {
        const char16_t c = data[at];
        if (c == one || c == other || (beyondAscii && c >= 0x80))
            return at;
    }
    return -1;
}

// Where the character first stands at or after from (from >= 0), or -1. Eight characters are
// looked at in one step where the processor can.
inline qsizetype nextOf(QStringView page, char16_t c, qsizetype from)
{
    const char16_t* data = page.utf16();
    const qsizetype size = page.size();
    qsizetype at = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; at + 8 <= size; at += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted)))
            return at + qCountTrailingZeroBits(uint(mask)) / 2;
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == c)
            return at;
    }
    return -1;
}

// Four characters in one figure, the first in the lowest bits, as they stand in memory.
constexpr quint64 fourCharacters(char16_t a, char16_t b, char16_t c, char16_t d)
{
    return quint64(a) | quint64(b) << 16 | quint64(c) << 32 | quint64(d) << 48;
}

// The four characters at c in one figure.
inline quint64 fourAt(const char16_t* c)
{
    quint64 x;
    std::memcpy(&x, c, sizeof x);
    return x;
}

// The bits of four characters that only characters beyond ASCII have.
constexpr quint64 BeyondAscii = 0xFF80FF80FF80FF80ull;

// Whether a table cell's "<td>" or its "</td>" stands at the place, without regard to case,
// as markerAt finds them: four characters compared at once, where the bits of letters (0x20
// in each letter's place) make a capital one small; the few with characters beyond ASCII by
// markerAt.
inline bool cellStartAt(QStringView page, qsizetype at)
{
    if (at + 4 > page.size())
        return false;
    const quint64 x = fourAt(page.utf16() + at);
    if ((x | fourCharacters(0, 0x20, 0x20, 0)) == fourCharacters(u'<', u't', u'd', u'>'))
        return true;
    return (x & BeyondAscii) != 0 && markerAt(page, at, u"<td>");
}

inline bool cellEndAt(QStringView page, qsizetype at)
{
    if (at + 5 > page.size())
        return false;
    const char16_t* c = page.utf16() + at;
    const quint64 x = fourAt(c);
    if ((x | fourCharacters(0, 0, 0x20, 0x20)) == fourCharacters(u'<', u'/', u't', u'd') && c[4] == u'>')
        return true;
    return ((x & BeyondAscii) != 0 || c[4] >= 0x80) && markerAt(page, at, u"</td>");
}

// Where a page's "<" stand, found 64 places at a time and kept for the window: a reader that
// goes from one "<" to the next, front to back, looks at each character once.
class TagStarts
{
public:
    explicit TagStarts(QStringView page)
        : m_page(page)
    {
    }
    QStringView page() const { return m_page; }

    // Where the first "<" at or after from (from >= 0) stands, or -1.
    qsizetype next(qsizetype from)
    {
        while (from < m_page.size()) {
            if (from < m_base || from >= m_base + Window)
                look(from);
            if (const quint64 bits = m_bits >> (from - m_base))
                return from + qCountTrailingZeroBits(bits);
            from = m_base + Window;
        }
        return -1;
    }

private:
    static constexpr qsizetype Window = 64;

    // The window from base on: a bit for each place that holds a "<".
    void look(qsizetype base)
    {
        m_base = base;
        m_bits = 0;
        const char16_t* data = m_page.utf16() + base;
        const qsizetype count = qMin(Window, m_page.size() - base);
        qsizetype k = 0;
#if defined(__SSE2__)
        if (count == Window) {
            const __m128i wanted = _mm_set1_epi16(short(u'<'));
            for (; k < Window; k += 16) {
                const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k)), wanted);
                const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k + 8)), wanted);
                m_bits |= quint64(uint(_mm_movemask_epi8(_mm_packs_epi16(low, high)))) << k;
            }
        }
#endif
        for (; k < count; ++k) {
            if (data[k] == u'<')
                m_bits |= quint64(1) << k;
        }
    }

    QStringView m_page;
    qsizetype m_base = -Window;
    quint64 m_bits = 0;
};

// A table cell's text from pos on: from its "<td>" to the "</td>" that follows it, put in cell
// and pos then past that; false when a "</td>" comes before the "<td>" or either is missing.
// Both tags begin with a "<", which no other character folds to: the page is read from one "<"
// to the next. The cell is written where the caller keeps it, with no value in between that the
// processor would have to put together again from its halves.
Q_ALWAYS_INLINE bool cellViewAt(TagStarts& tags, qsizetype& pos, QStringView& cell)
{
    const QStringView page = tags.page();
    qsizetype p = tags.next(pos);
    for (; p >= 0; p = tags.next(p + 1)) {
        if (cellStartAt(page, p))
            break;
        if (cellEndAt(page, p))
            return false;
    }
    if (p < 0)
        return false;
    qsizetype q = tags.next(p + 4);
    while (q >= 0 && !cellEndAt(page, q))
        q = tags.next(q + 1);
    if (q < 0)
        return false;
    pos = q + 5;
    cell = page.sliced(p + 4, q - p - 4);
    return true;
}

// An ASCII marker as the parsers seek it, without regard to case, with what its search needs
// worked out once: its first and last characters other than letters, which no other character
// folds to, and the two cases of its first letter.
class NoCaseMarker
{
public:
    constexpr NoCaseMarker(QStringView text)
        : m_text(text)
    {
        for (qsizetype k = 0; k < text.size(); ++k) {
            const char16_t c = text[k].unicode();
            if (c >= 0x80 || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
                continue;
            if (m_firstSign < 0)
                m_firstSign = k;
            m_lastSign = k;
        }
        if (!text.isEmpty()) {
            const char16_t first = text[0].unicode();
            m_lower = first >= u'A' && first <= u'Z' ? char16_t(first + 32) : first;
            m_upper = m_lower >= u'a' && m_lower <= u'z' ? char16_t(m_lower - 32) : m_lower;
        }
        bool ascii = true;
        for (qsizetype k = 0; k < text.size(); ++k)
            ascii = ascii && text[k].unicode() < 0x80;
        m_inWords = ascii && text.size() >= 4 && text.size() <= 8;
        if (m_inWords) {
            for (int k = 0; k < 4; ++k) {
                const auto letterBit = [](char16_t c) { return quint64(smallAscii(c) >= u'a' && smallAscii(c) <= u'z' ? 0x20 : 0); };
                const char16_t head = text[k].unicode();
                const char16_t tail = text[text.size() - 4 + k].unicode();
                m_head |= quint64(smallAscii(head)) << (16 * k);
                m_headLetters |= letterBit(head) << (16 * k);
                m_tail |= quint64(smallAscii(tail)) << (16 * k);
                m_tailLetters |= letterBit(tail) << (16 * k);
            }
        }
    }
    template <qsizetype N>
    constexpr NoCaseMarker(const char16_t (&text)[N])
        : NoCaseMarker(QStringView(text))
    {
    }

    constexpr QStringView text() const { return m_text; }
    constexpr qsizetype size() const { return m_text.size(); }

    // Whether the marker stands at the place (at + size() <= page.size()), as markerAt finds it.
    // A marker of four to eight ASCII characters is compared as its first and last four at once,
    // where the bits of letters make a capital one small, while the page there is ASCII.
    bool standsAt(QStringView page, qsizetype at) const
    {
        if (m_inWords) {
            const char16_t* c = page.utf16() + at;
            const quint64 head = fourAt(c);
            const quint64 tail = fourAt(c + m_text.size() - 4);
            if (((head | tail) & BeyondAscii) == 0)
                return (head | m_headLetters) == m_head && (tail | m_tailLetters) == m_tail;
        }
        return markerAt(page, at, m_text);
    }

    // Where the marker first stands at or after from, as QStringView::indexOf finds it. One with
    // characters other than letters is tried only where its first and last such characters both
    // stand, and those are sought sixteen places at a time where the processor can; one of letters
    // only is tried where a character's case folding gives its first.
    qsizetype in(QStringView page, qsizetype from) const
    {
        if (from < 0)
            from = qMax<qsizetype>(from + page.size(), 0);
        const qsizetype length = m_text.size();
        if (length == 0)
            return from <= page.size() ? from : -1;
        const qsizetype last = page.size() - length;
        const char16_t* data = page.utf16();
        if (m_firstSign >= 0) {
            const char16_t one = m_text[m_firstSign].unicode();
            const char16_t other = m_text[m_lastSign].unicode();
            qsizetype at = from;
#if defined(__SSE2__)
            const __m128i wantedOne = _mm_set1_epi16(short(one));
            const __m128i wantedOther = _mm_set1_epi16(short(other));
            const auto bothAt = [&](qsizetype place) {
                const __m128i ones = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + place + m_firstSign));
                const __m128i others = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + place + m_lastSign));
                return _mm_and_si128(_mm_cmpeq_epi16(ones, wantedOne), _mm_cmpeq_epi16(others, wantedOther));
            };
            for (; at + m_lastSign + 16 <= page.size(); at += 16) {
                // Sixteen places a step, a bit for each once the two halves are packed.
                for (uint mask = uint(_mm_movemask_epi8(_mm_packs_epi16(bothAt(at), bothAt(at + 8)))); mask != 0;
                     mask &= mask - 1) {
                    const qsizetype hit = at + qCountTrailingZeroBits(mask);
                    if (hit > last)
                        return -1;
                    if (standsAt(page, hit))
                        return hit;
                }
            }
#endif
            for (; at <= last; ++at) {
                if (data[at + m_firstSign] == one && data[at + m_lastSign] == other && standsAt(page, at))
                    return at;
            }
            return -1;
        }
        for (qsizetype at = nextCandidate(page, from, m_lower, m_upper, true); at >= 0 && at <= last;
             at = nextCandidate(page, at + 1, m_lower, m_upper, true)) {
            const char16_t c = data[at];
            if (c >= 0x80 && QChar::toCaseFolded(char32_t(c)) != m_lower)
                continue;
            if (standsAt(page, at))
                return at;
        }
        return -1;
    }

private:
    QStringView m_text;
    qsizetype m_firstSign = -1;
    qsizetype m_lastSign = -1;
    char16_t m_lower = 0;
    char16_t m_upper = 0;
    // The first and last four characters in small, and the bits that make their letters small.
    bool m_inWords = false;
    quint64 m_head = 0, m_headLetters = 0, m_tail = 0, m_tailLetters = 0;
};

// Where the marker first stands at or after from, without regard to case.
qsizetype findNoCase(QStringView page, const NoCaseMarker& marker, qsizetype from)
{
    return marker.in(page, from);
}

constexpr NoCaseMarker TdStart(u"<td>");
constexpr NoCaseMarker TdEnd(u"</td>");
constexpr NoCaseMarker LinkEnd(u"</a>");

// Every "</a>" taken out, in any case, as QString::remove takes it out.
void removeLinkEnds(QString& text)
{
    if (!text.contains(QLatin1Char('<')))
        return;
    for (qsizetype at = findNoCase(text, LinkEnd, 0); at >= 0; at = findNoCase(text, LinkEnd, at))
        text.remove(at, 4);
}

// A page's frequency cell as a spot keeps it: with the "." rule, "0000." when it reads as no number.
QString pageFrequency(const QString& cell)
{
    clsSpot spot;
    spot.setFrequency(cell);
    if (!SpotPages::IsNumericFrequency(spot.Frequency()))
        spot.setFrequency(QStringLiteral("0000"));
    return spot.Frequency();
}

// The second site's fields in the order a row holds them, by the markers that find them.
constexpr NoCaseMarker OrsemayMarkers[] = {u"Spotter=", u"fqmax=", u"call=", u"County", u"Time", u"Date"};

// A second-site time cell ("0905") as a time ("09:05").
QString timeText(QStringView cell)
{
    QString time;
    time.reserve(5);
    return time.append(cell.left(2)).append(QLatin1Char(':')).append(cell.right(2));
}

// The values of cells met before on the page, by their text as written: a page repeats its
// dates, spotters, places and frequencies row after row, and each is read once.
template <typename T>
class CellMemo
{
public:
    template <typename Make>
    const T& get(QStringView written, Make make)
    {
        if (m_last && m_lastWritten.size() == written.size()
            && std::memcmp(m_lastWritten.utf16(), written.utf16(), written.size() * sizeof(char16_t)) == 0)
            return *m_last;
        auto found = m_values.find(written);
        if (found == m_values.end())
            found = m_values.emplace(written, make());
        m_lastWritten = written;
        m_last = &found.value();
        return *m_last;
    }

private:
    QHash<QStringView, T> m_values; // the keys are views of the page, which outlives the memo
    QStringView m_lastWritten;
    const T* m_last = nullptr;
};

// A cell's value and the spot list's id of it.
struct KeptText
{
    QString text;
    colSpots::TextId id = 0;
};

// A cell's text with its character references decoded: the cell itself when it holds none.
class DecodedCell
{
public:
    explicit DecodedCell(QStringView cell)
        : m_own(nextOf(cell, u'&', 0) >= 0 ? SpotPages::DecodeEntities(cell) : QString())
        , m_view(m_own.isNull() ? cell : QStringView(m_own))
    {
    }
    QStringView view() const { return m_view; }

private:
    QString m_own;
    QStringView m_view;
};

// Every page starts a list of its own, so spots of a page that failed part-way never stay; it
// has room for as many rows as the page before had.
void startPageList(SpotsState& state)
{
    auto list = std::make_shared<colSpots>();
    list->ReserveAsMany(state.colWebSpots());
    state.setColWebSpots(std::move(list));
    state.objWebSpot().setSpotNumber(0);
}

// The value kept by the list for the rows to come.
KeptText keptText(colSpots& list, QString text)
{
    const colSpots::TextId id = list.KeepText(text);
    return KeptText{std::move(text), id};
}

// A page spot's frequency in kHz and its modes, as SetSpotModeFromFrequency reads them from its
// frequency and place, for each pair met on the page, kept by the list.
class SpotModeMemo
{
public:
    struct Values
    {
        colSpots::TextId frequency = 0, mode = 0, subMode = 0, modeParsed = 0;
    };

    SpotModeMemo(const QList<ModeListItem>& modes, colSpots& list)
        : m_modes(modes)
        , m_list(list)
    {
    }

    const Values& get(const QString& frequency, const QString& countyState)
    {
        // The memos above hand out the same text for the same cell: most rows are found here.
        const auto sameText = [](const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); };
        if (m_last && sameText(frequency, m_lastKey.first) && sameText(countyState, m_lastKey.second))
            return *m_last;
        m_lastKey = {frequency, countyState};
        auto found = m_values.find(m_lastKey);
        if (found == m_values.end()) {
            clsSpot spot;
            spot.setFrequency(frequency);
            spot.setCountyState(countyState);
            SpotPages::SetSpotModeFromFrequency(spot, m_modes);
            found = m_values.emplace(m_lastKey, Values{m_list.KeepFrequency(spot.Frequency()), m_list.KeepText(spot.Mode()),
                                                       m_list.KeepText(spot.SubMode()), m_list.KeepText(spot.ModeParsed())});
        }
        m_last = &found.value();
        return *m_last;
    }

private:
    const QList<ModeListItem>& m_modes;
    colSpots& m_list;
    QHash<std::pair<QString, QString>, Values> m_values;
    std::pair<QString, QString> m_lastKey;
    const Values* m_last = nullptr;
};

// A row's cells or fields, left unset until read: only those read are looked at, and a row
// does not begin by clearing them all.
struct RowCells
{
    RowCells() {}
    QStringView& operator[](int i) { return at[i]; }
    union {
        QStringView at[6];
    };
};

const QRegularExpression& tallowinStamp()
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2} GMT$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return stamp;
}

// A first-site date and time cell written as the site writes it, "YYYY-MM-DD HH:MM GMT" in
// ASCII, which the stamp pattern takes without being asked.
bool plainStamp(QStringView cell)
{
    if (cell.size() != 20)
        return false;
    const char16_t* c = cell.utf16();
    const auto digits = [c](std::initializer_list<int> at) {
        for (int i : at)
            if (c[i] < u'0' || c[i] > u'9')
                return false;
        return true;
    };
    const auto letter = [c](int i, char16_t upper) { return c[i] == upper || c[i] == upper + 32; };
    return digits({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15}) && c[4] == u'-' && c[7] == u'-' && c[10] == u' ' && c[13] == u':'
        && c[16] == u' ' && letter(17, u'G') && letter(18, u'M') && letter(19, u'T');
}

} // namespace

SpotPages::SpotPages(Session& session, HttpClient& http)
    : m_session(session)
    , m_http(http)
{
    // An unanswered page must not hold the refresh up for longer than this.
    m_http.setRequestTimeout(PageTimeoutSeconds);
    m_http.setDeadline(PageTimeoutSeconds);
}

SpotPages::~SpotPages()
{
    Cancel();
}

// ---- Texts

QString SpotPages::EmptyListText(const QString& site)
{
    return forSites(lines({"After Several Re-Trys, The PENDRAKE Spotting Site Is Still Returning An",
                           "Empty Spots List.  Please Check Your Internet Connections And Wait",
                           "Several Minutes Before Re-Trying OR Try Again Using A Different", "Spots Server.", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF),
                    site, {});
}

QString SpotPages::NotFoundText(const QString& site)
{
    return forSites(lines({"The PENDRAKE Spots Server Is Reporting 'Not Found' At This Time",
                           "Recommend That You Try Again Using A Different Spots Server, OR",
                           "Wait For This Server To Come Back On Line", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF),
                    site, {});
}

QString SpotPages::TimeoutText(const QString& site, int seconds)
{
    return forSites(lines({"The PENDRAKE Spotting Site Did Not Answer Within %1 Seconds.",
                           "The Site May Be Busy Or Off Line.  Please Wait Several Minutes Before",
                           "Re-Trying OR Try Again Using A Different Spots Server.", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF)
                        .arg(seconds),
                    site, {});
}

QString SpotPages::TooLargeText(const QString& site, qint64 limitBytes)
{
    return forSites(lines({"The PENDRAKE Spotting Site Sent A Page Larger Than The %1 MB Vurida Reads,",
                           "So The Download Was Stopped And No Spots Were Read.  The Spots Shown",
                           "Are As They Were.  Please Wait Several Minutes Before Re-Trying OR",
                           "Try Again Using A Different Spots Server.", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF)
                        .arg(limitBytes / (1024 * 1024)),
                    site, {});
}

QString SpotPages::ParseText(const QString& site, const QString& otherSite)
{
    return forSites(lines({"This Problem Generally Occurs When Vurida Cannot Parse The ",
                           "Spotting Information Downloaded From The PENDRAKE Spotting Site.",
                           "This Error Could Be Caused By A Bad Router, Bad Modem, Or ",
                           "Incomplete Data Download, Etc.  These Problems Can Be Random, ",
                           "So First Try Re-Logging On To The PENDRAKE Site Several Times.",
                           "If This Fails, Try Logging On To The Alternate Site (FALWICK).", "",
                           "If The Problem Still Persist Or Causes Vurida To Shut Down, ",
                           "Please Notify A Vurida Team Member (With Complete Details).", "",
                           "[OK] Will Return You To The View/Edit/Spots Screen"})
                        .join(CRLF),
                    site, otherSite);
}

QString SpotPages::GeneralText()
{
    return lines({"You Have Experienced A General System Error Which Could",
                  "Have Been Caused By Many Different Problems.  You May",
                  "Re-Try This Operation Several Times, But If The Error",
                  "Persists OR Shuts Vurida Down Please Notify A Vurida", "Team Member (With Complete Details).", "",
                  "[OK] Will Provide A 'Friendly' Exit (When Possible)"})
        .join(CRLF);
}

// ---- Download and check

void SpotPages::Cancel()
{
    m_cancelled = true;
    m_http.Cancel();
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

void SpotPages::pause(int ms)
{
    if (m_pause) {
        m_pause(ms);
        return;
    }
    // The screen stays responsive while it waits; Cancel ends the wait at once.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    m_pauseLoop = &loop;
    loop.exec();
    m_pauseLoop = nullptr;
}

bool SpotPages::GetSpotsZelor()
{
    m_cancelled = false;
    clsErrorHandler& errors = m_session.errorHandler();
    const int site = SpotsState::of(m_session).intSpotSite();
    const QString name = SpotSites::siteName(site);
    if (name.isEmpty()) {
        errors.setModuleName(QStringLiteral("GetSpotsZelor"));
        errors.setErrorFixAttempted(false);
        errors.setReportToTeam(false);
        errors.setCurrentError(clsErrorHandler::GenericErrorNumber, QStringLiteral("There is no spotting site %1.").arg(site));
        errors.setSpecialMessage(GeneralText());
        errors.ReportCodeError();
        return false;
    }
    const QString address = SpotSites::spotsPageUrl(m_session.settings(), site);
    if (address.isEmpty()) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("No address is set for the %1 spotting site, so no spots were read.").arg(name)
                                    + CRLF + CRLF + QStringLiteral("Enter the site's address (for example http://host/folder) in the settings")
                                    + CRLF + QStringLiteral("under \"%1\", key \"%2\", then try again.").arg(SpotSites::Section, SpotSites::keyOf(site)),
                                Prompt::Icon::Exclamation);
        return false;
    }

    QString text;
    for (int retries = 0;; ++retries) {
        text = GetHTMLFromURL(address);
        if (!m_pageSuccess || m_cancelled)
            return false; // reported by the page reader, or stopped
        if (m_timedOut) {
            // A site that keeps the page back for the whole time-out is not asked again: the
            // user would wait that long again for each try.
            m_session.prompt().tell(m_session.appTitle(), TimeoutText(name, m_http.Deadline()), Prompt::Icon::Critical);
            return false;
        }
        if (m_tooLarge) {
            // The same page would come again as large: not asked again.
            m_session.prompt().tell(m_session.appTitle(), TooLargeText(name, HttpClient::PageSizeLimit), Prompt::Icon::Critical);
            return false;
        }
        PageProblem problem = PageProblem::None;
        if (m_notFound)
            problem = PageProblem::NotFound;
        else if (text.isEmpty())
            problem = PageProblem::Empty;
        else if (findNoCase(text, u"404 Not Found", 0) >= 0)
            problem = PageProblem::NotFound;
        if (problem == PageProblem::None)
            break;
        if (retries < Retries) {
            pause(RetryPauseMs);
            if (m_cancelled)
                return false;
            continue;
        }
        const bool empty = problem == PageProblem::Empty;
        const int number = empty ? (site == 1 ? 1001 : 1002) : (site == 1 ? 1003 : 1004);
        const QString description = empty ? QStringLiteral("String Returned From PENDRAKE Spotting Site Is Empty")
                                          : QStringLiteral("The PENDRAKE Server Reports As Being Not Available");
        errors.setModuleName(QStringLiteral("GetSpotsZelor"));
        errors.setLineNumber(0);
        errors.setErrorFixAttempted(true);
        errors.setReportToTeam(false);
        errors.setCurrentError(number, forSites(description, name, {}));
        errors.setSpecialMessage(empty ? EmptyListText(name) : NotFoundText(name));
        errors.ReportCodeError();
        return false;
    }
    return site == 0 ? ParseSpotsTALLOWIN(text) : ParseSpotsORSEMAY(text);
}

QString SpotPages::GetHTMLFromURL(const QString& address)
{
    m_notFound = false;
    m_timedOut = false;
    m_tooLarge = false;
    try {
        const QString text = m_http.OpenURL(address);
        m_pageSuccess = true;
        return text;
    } catch (const HttpError& error) {
        switch (error.number()) {
        case HttpError::HostNotFound:
        case HttpError::ConnectFailed:
            // Nothing came: the same as an empty page, which is tried again.
            m_pageSuccess = true;
            return {};
        case HttpError::Timeout:
            m_pageSuccess = true;
            m_timedOut = true;
            return {};
        case HttpError::BodyTooLarge:
            m_pageSuccess = true;
            m_tooLarge = true;
            return {};
        case HttpError::HttpStatus:
            if (error.statusCode() == 404) {
                m_pageSuccess = true;
                m_notFound = true;
                return {};
            }
            break;
        case HttpError::Canceled:
            if (m_cancelled) {
                m_pageSuccess = false;
                return QStringLiteral("  ");
            }
            break;
        default:
            break;
        }
        clsErrorHandler& errors = m_session.errorHandler();
        errors.setModuleName(QStringLiteral("GetHTMLFromURL"));
        errors.setLineNumber(0);
        errors.setErrorFixAttempted(false);
        errors.setReportToTeam(true);
        errors.setCurrentError(error.number(), error.description());
        errors.setSpecialMessage(GeneralText());
        errors.ReportCodeError();
        m_pageSuccess = false;
        return QStringLiteral("  ");
    }
}

// ---- Cells and fields
//
// The parsers walk the page from front to back with a position into it, never cutting or
// copying the rest: a page of thousands of rows is read in one pass.

QString SpotPages::DecodeEntities(QStringView text)
{
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    static const struct {
        const char* name;
        char16_t character;
    } named[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '}, {"#39", u'\''}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const qsizetype semicolon = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // An entity is short; an "&" without its ";" close by is an "&" as written.
        if (semicolon < 0 || semicolon - i > 10) {
            out += c;
            ++i;
            continue;
        }
        const QStringView name = text.mid(i + 1, semicolon - i - 1);
        std::optional<char32_t> decoded;
        for (const auto& entity : named) {
            if (name.compare(QLatin1String(entity.name), Qt::CaseInsensitive) == 0)
                decoded = entity.character;
        }
        if (!decoded && name.size() > 1 && name.at(0) == QLatin1Char('#')) {
            const bool hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
            bool ok = false;
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Only characters text can hold: no NUL, no surrogate halves, nothing past Unicode.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                decoded = char32_t(code);
        }
        if (!decoded) {
            out += c;
            ++i;
            continue;
        }
        const char32_t code = *decoded;
        out += QString::fromUcs4(&code, 1);
        i = semicolon + 1;
    }
    return out;
}

std::optional<QStringView> SpotPages::tableCellViewAt(QStringView page, qsizetype& pos)
{
    TagStarts tags(page);
    QStringView cell;
    if (!cellViewAt(tags, pos, cell))
        return std::nullopt;
    return cell;
}

std::optional<QString> SpotPages::GetTableCell(QString& text)
{
    qsizetype pos = 0;
    const std::optional<QStringView> cell = tableCellViewAt(text, pos);
    if (!cell)
        return std::nullopt;
    QString value = cell->toString();
    text = text.mid(pos);
    return value;
}

namespace {

// The text from a to e with every "</a>" taken out: a view of the page when that takes out
// nothing or only a closing tag at its end, else a text of its own kept in kept.
QStringView withoutLinkEnds(QStringView page, qsizetype a, qsizetype e, QList<QString>& kept)
{
    const QStringView text = page.sliced(a, e - a);
    const qsizetype tag = nextOf(text, u'<', 0);
    if (tag < 0)
        return text;
    if (tag == text.size() - 4 && LinkEnd.standsAt(text, tag))
        return text.first(tag);
    QString own = text.toString();
    removeLinkEnds(own);
    kept.append(own);
    return kept.constLast();
}

// The visible text of a cell from its start to its "</td>": what follows the last tag once the
// links' closing tags are taken out. A view of the page when it is a link's text, or a text
// with no tag at all.
QStringView visibleCellText(QStringView page, qsizetype from, qsizetype e, QList<QString>& kept)
{
    const QStringView cell = page.sliced(from, e - from);
    qsizetype end = cell.size();
    if (end >= 4 && LinkEnd.standsAt(cell, end - 4))
        end -= 4;
    const qsizetype gt = cell.first(end).lastIndexOf(QLatin1Char('>'));
    const QStringView text = cell.sliced(gt + 1, end - gt - 1);
    // The tag before the text stays when it is no "</a>"; the text holds no tag to take out.
    if (nextOf(text, u'<', 0) < 0 && !(gt >= 3 && LinkEnd.standsAt(cell, gt - 3)))
        return text;
    QString own = cell.toString();
    removeLinkEnds(own);
    kept.append(own.mid(own.lastIndexOf(QLatin1Char('>')) + 1));
    return kept.constLast();
}

// A second-site field's name as the page reader takes it ("Call=" in any case as "call=").
std::optional<int> orsemayFieldIndex(QStringView marker)
{
    for (int i = 0; i < 6; ++i) {
        if (marker.compare(OrsemayMarkers[i].text(), NoCase) == 0)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringView> SpotPages::orsemayFieldAt(QStringView page, qsizetype& pos, OrsemayField field, QList<QString>& kept)
{
    qsizetype start = pos; // where the rest is cut to begin before the value is taken
    qsizetype a = -1;
    qsizetype e = -1;
    // The first "</td>" from start, where the search for the value's end found it already.
    std::optional<qsizetype> cellEnd;
    switch (field) {
    case OrsemayField::Spotter:
    case OrsemayField::Call:
        start = findNoCase(page, OrsemayMarkers[int(field)], pos);
        if (start < 0)
            return std::nullopt;
        a = start + OrsemayMarkers[int(field)].size();
        e = nextOf(page, u'>', start);
        break;
    case OrsemayField::Frequency: {
        const qsizetype at = findNoCase(page, OrsemayMarkers[int(OrsemayField::Frequency)], pos);
        if (at < 0)
            return std::nullopt;
        start = nextOf(page, u'>', at);
        if (start < 0)
            return std::nullopt;
        a = start + 1;
        e = findNoCase(page, TdEnd, start);
        cellEnd = e;
        break;
    }
    case OrsemayField::County: {
        e = findNoCase(page, TdEnd, pos);
        if (e < 0)
            return std::nullopt;
        const QStringView text = visibleCellText(page, pos, e, kept);
        pos = e + TdEnd.size();
        return text;
    }
    case OrsemayField::Time:
    case OrsemayField::Date: {
        const qsizetype p = findNoCase(page, TdStart, pos);
        if (p < 0)
            return std::nullopt;
        a = p + 4;
        e = findNoCase(page, TdEnd, start);
        cellEnd = e;
        break;
    }
    }
    // An empty cell or parameter reads as empty; a value that would end before it starts is not there.
    if (e < 0 || a > e)
        return std::nullopt;
    const QStringView value = withoutLinkEnds(page, a, e, kept);
    if (!cellEnd)
        cellEnd = findNoCase(page, TdEnd, start);
    if (*cellEnd >= 0) {
        pos = *cellEnd + TdEnd.size();
    } else {
        const qsizetype lastTag = page.lastIndexOf(QLatin1Char('<'));
        pos = lastTag >= start ? lastTag + 1 : start;
    }
    return value;
}

std::optional<QString> SpotPages::GetORSEMAYField(QString& text, const QString& marker)
{
    const std::optional<int> field = orsemayFieldIndex(marker);
    if (!field)
        return std::nullopt;
    qsizetype pos = 0;
    QList<QString> kept;
    const std::optional<QStringView> value = orsemayFieldAt(text, pos, OrsemayField(*field), kept);
    if (!value)
        return std::nullopt;
    QString out = OrsemayField(*field) == OrsemayField::Time ? timeText(*value) : value->toString();
    text = text.mid(pos);
    return out;
}

// ---- Frequency and mode

bool SpotPages::IsNumericFrequency(const QString& text)
{
    return frequencyValue(text).has_value();
}

QString SpotPages::BandPlanMode(double x)
{
    const auto within = [x](double low, double high) { return x >= low && x <= high; };
    if (within(28300, 29700) || within(24930, 24990) || within(21200, 21450) || within(14151, 14350)
        || within(18111, 18168) || within(7151, 7300) || within(3700, 4000))
        return QStringLiteral("SSB");
    // 160 m follows the band plan: CW to 1840 kHz, phone above it.
    if (within(1800, 1840))
        return QStringLiteral("CW");
    if (within(1800, 2000))
        return QStringLiteral("SSB");
    if (within(28000, 28300) || within(24890, 24930) || within(21000, 21200) || within(18068, 18110)
        || within(14000, 14150) || within(10100, 10150) || within(7000, 7150) || within(3500, 3600))
        return QStringLiteral("CW");
    return {};
}

void SpotPages::SetSpotModeFromFrequency(clsSpot& spot, const QList<ModeListItem>& modes, const QString& modeWord)
{
    spot.setSubMode({});
    spot.setFrequency(frequencyInKiloHertz(spot.Frequency()));
    spot.setMode(BandPlanMode(frequencyValue(spot.Frequency()).value_or(0)));
    const QString named = modeWord.trimmed();
    if (!named.isEmpty()) {
        spot.setMode(named);
        spot.setModeParsed(named);
        return;
    }
    spot.setModeParsed(GetSpotModeParsed(spot, modes));
}

std::shared_ptr<colSpots> SpotPages::ClusterSpotList(const QList<ClusterSpot>& spots, const QList<ModeListItem>& modes)
{
    auto list = std::make_shared<colSpots>();
    const int count = int(spots.size());
    for (int i = 0; i < count; ++i) {
        const ClusterSpot& c = spots.at(i);
        clsSpot spot;
        spot.setFrequency(c.frequency);
        spot.setCountyState(ClusterLines::PlaceText(c.countyState));
        SetSpotModeFromFrequency(spot, modes, c.mode);
        list->AddRow(SpotRow{c.calls, c.date, c.time, spot.CountyState(), spot.Frequency(), spot.Mode(), spot.SubMode(),
                             spot.ModeParsed(), c.spotter, qint32(count - i)});
    }
    return list;
}

QString SpotPages::GetSpotModeParsed(clsSpot& spot, const QList<ModeListItem>& modes)
{
    spot.setModeParsed(spot.Mode());
    QString candidate;
    const QString county = spot.CountyState();
    const qsizetype open = county.lastIndexOf(QLatin1Char('('));
    const qsizetype close = county.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && open < close) {
        const QString named = county.mid(open + 1, close - open - 1);
        spot.setModeParsed(named);
        const QString known = FindModeInText(named, modes);
        if (!known.isEmpty())
            spot.setMode(known);
        candidate = named;
    }
    const QString mode = spot.Mode();
    if (mode.isEmpty() || mode.compare(QStringLiteral("CW"), NoCase) == 0 || mode.compare(QStringLiteral("SSB"), NoCase) == 0
        || candidate.isEmpty())
        return mode;
    return candidate;
}

// ---- Parsers

void SpotPages::reportParseFailure(const QString& module, const ParseFailure& failure, bool fixAttempted, int site)
{
    clsErrorHandler& errors = m_session.errorHandler();
    errors.setModuleName(module);
    errors.setLineNumber(0);
    errors.setErrorFixAttempted(fixAttempted);
    errors.setReportToTeam(false);
    errors.setCurrentError(clsErrorHandler::GenericErrorNumber, failure.description);
    errors.setSpecialMessage(ParseText(SpotSites::siteName(site), SpotSites::siteName(1 - site)));
    errors.ReportCodeError();
}

bool SpotPages::ParseSpotsTALLOWIN(const QString& text)
{
    SpotsState& state = SpotsState::of(m_session);
    startPageList(state);
    const QStringView page(text);
    TagStarts tags(page);
    static constexpr NoCaseMarker gmt(u"GMT");

    // The first "GMT" is the title of the time column; the first spot's date cell begins 21
    // characters before the next one ("<td>" and "YYYY-MM-DD HH:MM ").
    qsizetype pos = qMin(page.size(), findNoCase(page, gmt, 0) + gmt.size() + 1);
    if (const qsizetype first = findNoCase(page, gmt, pos); first >= 0 && first - pos >= 21)
        pos = first - 21;

    // The next "GMT" at or after pos, found again only once pos has passed it.
    qsizetype nextGmt = -2;
    const auto gmtFromPos = [&]() -> qsizetype {
        if (nextGmt == -2 || (nextGmt >= 0 && nextGmt < pos))
            nextGmt = findNoCase(page, gmt, pos);
        return nextGmt < 0 ? -1 : nextGmt - pos;
    };

    // A row's cells are read as views of the page, each cell's value made and kept by the list
    // once for the page.
    const QList<ModeListItem> modes = ModeLists::of(m_session).modes.colModes().listItems();
    colSpots& list = state.colWebSpots();
    struct Stamp
    {
        bool ok = false;
        KeptText date, time;
    };
    // A row's stamp: its date and time, the texts good until the next stamp is read.
    struct StampOfRow
    {
        bool ok = false;
        const KeptText* date = nullptr;
        const KeptText* time = nullptr;
    };
    CellMemo<Stamp> stamps;
    CellMemo<KeptText> places, spotters;
    CellMemo<QString> frequencies;
    SpotModeMemo spotModes(modes, list);
    bool workingSpotBehind = false; // the working spot is left as the last row read leaves it
    // A plain stamp is read by its parts: the page's few dates, and its times by their figures.
    CellMemo<KeptText> dates;
    std::vector<KeptText> times(10000);
    const auto stampOf = [&](QStringView written) -> StampOfRow {
        if (plainStamp(written)) {
            const KeptText& date = dates.get(written.first(10), [&] { return keptText(list, written.first(10).toString()); });
            const char16_t* c = written.utf16() + 11;
            KeptText& time = times[(c[0] - u'0') * 1000 + (c[1] - u'0') * 100 + (c[3] - u'0') * 10 + (c[4] - u'0')];
            if (time.text.isNull())
                time = keptText(list, written.sliced(11, 5).toString());
            return StampOfRow{true, &date, &time};
        }
        const Stamp& stamp = stamps.get(written, [&] {
            Stamp s;
            const QString when = DecodeEntities(written);
            if (tallowinStamp().match(when).hasMatch())
                s = Stamp{true, keptText(list, when.left(10)), keptText(list, when.mid(11, 5))};
            return s;
        });
        return StampOfRow{stamp.ok, &stamp.date, &stamp.time};
    };
    const auto placeOf = [&](QStringView written) -> const KeptText& {
        return places.get(written, [&] { return keptText(list, DecodeEntities(written).trimmed()); });
    };
    const auto frequencyOf = [&](QStringView written) -> const QString& {
        return frequencies.get(written, [&] { return pageFrequency(DecodeEntities(written)); });
    };
    const auto readRow = [&](qsizetype& at, int number) {
        static const char* const names[] = {"date and time", "call", "county", "frequency", "mode", "spotter"};
        RowCells cells;
        qsizetype ends[6];
        int read = 0;
        for (qsizetype p = at; read < 6; ++read) {
            if (!cellViewAt(tags, p, cells[read]))
                break;
            ends[read] = p;
        }
        const StampOfRow when = read > 0 ? stampOf(cells[0]) : StampOfRow{};
        if (read == 6 && when.ok) {
            const KeptText& county = placeOf(cells[2]);
            // The mode cell is read for its place only: the frequency and the place name the mode.
            const SpotModeMemo::Values& mode = spotModes.get(frequencyOf(cells[3]), county.text);
            const KeptText& spotter = spotters.get(cells[5], [&] { return keptText(list, DecodeEntities(cells[5])); });
            list.AddRow(DecodedCell(cells[1]).view(),
                        colSpots::RowTexts{when.date->id, when.time->id, county.id, mode.frequency, mode.mode, mode.subMode,
                                           mode.modeParsed, spotter.id},
                        number);
            at = ends[5];
            workingSpotBehind = true;
            return;
        }
        // A row that is not whole: the working spot takes the row's cells up to the one that
        // fails, over the row before, and the failure says which.
        clsSpot& spot = state.objWebSpot();
        if (workingSpotBehind)
            spot.setRow(list.Row(list.Count()));
        workingSpotBehind = false;
        spot.setSpotNumber(number);
        spot.setCountyState({});
        const auto take = [&](int cell) {
            if (cell >= read)
                throw ParseFailure{QStringLiteral("Spot %1 of the page has no %2 cell.").arg(number).arg(QLatin1String(names[cell]))};
            at = ends[cell];
        };
        take(0);
        if (!when.ok)
            throw ParseFailure{QStringLiteral("The date and time of spot %1 reads '%2', not YYYY-MM-DD HH:MM GMT.")
                                   .arg(number)
                                   .arg(DecodeEntities(cells[0]).left(40))};
        spot.setSpotDate(when.date->text);
        spot.setSpotTime(when.time->text);
        take(1);
        spot.setCalls(DecodeEntities(cells[1]));
        take(2);
        spot.setCountyState(placeOf(cells[2]).text);
        take(3);
        spot.setFrequency(frequencyOf(cells[3]));
        take(4);
        spot.setMode(DecodeEntities(cells[4]));
        SetSpotModeFromFrequency(spot, modes);
        take(5);
        Q_UNREACHABLE(); // six cells and a good stamp are a whole row
    };

    bool recovered = false;
    int number = 0;
    do {
        try {
            readRow(pos, ++number);
        } catch (const ParseFailure& failure) {
            // One recovery: go on from the next spot's date cell when there is one.
            const qsizetype next = gmtFromPos();
            if (recovered || next + 1 < 23) {
                state.setColWebSpots(std::make_shared<colSpots>());
                reportParseFailure(QStringLiteral("ParseSpotsTALLOWIN"), failure, true, 0);
                return false;
            }
            recovered = true;
            pos += next - 21;
        }
    } while (gmtFromPos() + 1 >= 19);
    if (workingSpotBehind)
        state.objWebSpot().setRow(list.Row(list.Count()));
    return true;
}

bool SpotPages::ParseSpotsORSEMAY(const QString& text)
{
    SpotsState& state = SpotsState::of(m_session);
    startPageList(state);
    const QStringView page(text);
    static constexpr NoCaseMarker tableEnd(u"</table>");
    qsizetype pos = 0;
    // The next "</table>" at or after pos, found again only once pos has passed it.
    qsizetype nextEnd = findNoCase(page, tableEnd, 0);
    const auto tableEndFromPos = [&]() -> qsizetype {
        if (nextEnd >= 0 && nextEnd < pos)
            nextEnd = findNoCase(page, tableEnd, pos);
        return nextEnd < 0 ? -1 : nextEnd - pos;
    };
    // As the first site's rows: read as views of the page, each field's value made and kept once.
    const QList<ModeListItem> modes = ModeLists::of(m_session).modes.colModes().listItems();
    colSpots& list = state.colWebSpots();
    QList<QString> kept; // the few fields that are no view of the page
    CellMemo<KeptText> spotters, places, times, dates;
    CellMemo<QString> frequencies;
    SpotModeMemo spotModes(modes, list);
    bool workingSpotBehind = false;
    const auto readRow = [&](qsizetype& at, int number) {
        RowCells fields;
        int read = 0;
        for (qsizetype p = at; read < 6; ++read) {
            const std::optional<QStringView> field = orsemayFieldAt(page, p, OrsemayField(read), kept);
            if (!field)
                break;
            fields[read] = *field;
            if (read == 5)
                at = p;
        }
        const auto decodedOnce = [&](CellMemo<KeptText>& memo, QStringView written) -> const KeptText& {
            return memo.get(written, [&] { return keptText(list, DecodeEntities(written)); });
        };
        const auto spotter = [&]() -> const KeptText& { return decodedOnce(spotters, fields[0]); };
        const auto frequency = [&]() -> const QString& {
            return frequencies.get(fields[1], [&] { return pageFrequency(DecodeEntities(fields[1])); });
        };
        const auto place = [&]() -> const KeptText& { return decodedOnce(places, fields[3]); };
        const auto time = [&]() -> const KeptText& {
            return times.get(fields[4], [&] { return keptText(list, DecodeEntities(timeText(fields[4]))); });
        };
        const auto date = [&]() -> const KeptText& { return decodedOnce(dates, fields[5]); };
        if (read == 6) {
            const KeptText& county = place();
            const SpotModeMemo::Values& mode = spotModes.get(frequency(), county.text);
            list.AddRow(DecodedCell(fields[2]).view(),
                        colSpots::RowTexts{date().id, time().id, county.id, mode.frequency, mode.mode, mode.subMode, mode.modeParsed,
                                           spotter().id},
                        number);
            workingSpotBehind = true;
            return;
        }
        // A row that is not whole: the working spot takes its fields up to the one missing.
        clsSpot& spot = state.objWebSpot();
        if (workingSpotBehind)
            spot.setRow(list.Row(list.Count()));
        workingSpotBehind = false;
        spot.setSpotNumber(number);
        if (read > 0)
            spot.setSpotter(spotter().text);
        if (read > 1)
            spot.setFrequency(frequency());
        if (read > 2)
            spot.setCalls(DecodeEntities(fields[2]));
        if (read > 3)
            spot.setCountyState(place().text);
        if (read > 4)
            spot.setSpotTime(time().text);
        throw ParseFailure{QStringLiteral("Spot %1 of the page has no \"%2\" field.").arg(number).arg(OrsemayMarkers[read].text())};
    };
    try {
        int number = 0;
        do {
            readRow(pos, ++number);
        } while (tableEndFromPos() + 1 >= 201);
    } catch (const ParseFailure& failure) {
        state.setColWebSpots(std::make_shared<colSpots>());
        reportParseFailure(QStringLiteral("ParseSpotsORSEMAY"), failure, false, 1);
        return false;
    }
    if (workingSpotBehind)
        state.objWebSpot().setRow(list.Row(list.Count()));
    return true;
}
