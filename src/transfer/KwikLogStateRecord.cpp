// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogStateRecord.h"
#include "transfer/KwikLogFields.h"

#include <cstring>
#include <vector>

namespace KwikLogStateRecord {

namespace {

// Turns one fixed-width record of a state file into book rows, for five record sizes. rows() reads
// the county name once, then hands the record to oldestRows() for 328 bytes or to newerRows() for
// the others, where kSlots gives the place of each award. Both read through Fields, which clips at
// the record's end and keeps converted short fields in the Context's hashes, so records read with
// the same Context share them. A slot without a call adds no row.
const QString kMidnight = QStringLiteral("00:00");

// The fields of one record by offset and width; past the record's end a field reads as blank.
class Fields
{
public:
    // Keeps a view of the record and a reference to the context, so both must outlive this object.
    Fields(QByteArrayView record, const Context& context) : m_record(record), m_context(context) {}

    QString text(int offset, int width) const
    {
        return cached(m_context.texts, slice(offset, width), Reading::Plain, [](QByteArrayView raw) { return CleanKwikLogText(raw); });
    }
    QString upper(int offset, int width) const
    {
        return cached(m_context.texts, slice(offset, width), Reading::Upper,
                      [](QByteArrayView raw) { return KwikLogUpper(CleanKwikLogText(raw)); });
    }
    // A slot's call, or an empty text when the slot is empty. In the newer layouts a call that
    // begins with a zero byte marks an empty slot too.
    QString call(int offset, bool zeroByteIsEmpty) const
    {
        // The two ways of reading a call have separate keys, since the same six bytes can be empty
        // under one and a call under the other.
        return cached(m_context.texts, slice(offset, 6), zeroByteIsEmpty ? Reading::CallOrZero : Reading::Call, [zeroByteIsEmpty](QByteArrayView raw) {
            if (zeroByteIsEmpty && !raw.isEmpty() && raw.front() == '\0')
                return QString();
            return KwikLogUpper(CleanKwikLogText(raw));
        });
    }
    // Packs form into bits 0 to 3 of the key, the year fix into bits 4 to 7 and the run year above
    // them, so form and year fix must each stay below 16. Form 2, year fix 1 and run year 2024
    // give 2 + 16 + 518144 = 518162.
    QString date(int offset, int width, int form) const
    {
        // Everything the text read depends on is in its key.
        const qint64 how = qint64(form) | qint64(m_context.yearFix) << 4 | qint64(m_context.runYear) << 8;
        return cached(m_context.dates, slice(offset, width), how,
                      [&](QByteArrayView raw) { return ConvertKwikLogDate(CleanKwikLogText(raw), form, m_context.yearFix, m_context.runYear); });
    }
    // A one-byte flag: "Y" in either case. Its cleaned text is that byte or nothing.
    bool yes(int offset) const
    {
        // Tests the byte directly without the cache; a flag past the record's end reads as no.
        const QByteArrayView raw = slice(offset, 1);
        return !raw.isEmpty() && (raw.front() == 'Y' || raw.front() == 'y');
    }

private:
    // How a field's bytes are read, for the texts' cache.
    enum Reading : qint64 { Plain, Upper, Call, CallOrZero };

    QByteArrayView slice(int offset, int width) const
    {
        if (offset >= m_record.size())
            return {};
        return m_record.sliced(offset, qMin<qsizetype>(width, m_record.size() - offset));
    }

    // The text read from a field of at most eight bytes, made once for each distinct field and
    // way of reading it; a longer field is read every time.
    template <typename Read>
    static QString cached(QHash<std::pair<quint64, qint64>, QString>& texts, QByteArrayView raw, qint64 how, Read read)
    {
        // Eight bytes are what the key can hold. Calls, dates, bands and modes fit; the 15-byte
        // county name does not.
        if (raw.size() > qsizetype(sizeof(quint64)))
            return read(raw);
        // Zeroed first, so the bytes a shorter field leaves unfilled are the same each time and
        // equal fields give equal keys.
        quint64 bytes = 0;
        if (!raw.isEmpty())
            std::memcpy(&bytes, raw.data(), size_t(raw.size()));
        // The size, at most 8, fits in the low four bits, with the way of reading above it. The
        // size is needed because "A" and "A" followed by a NUL give the same number in bytes, but
        // sizes 1 and 2.
        const std::pair<quint64, qint64> key(bytes, qint64(raw.size()) | how << 4);
        auto it = texts.constFind(key);
        if (it == texts.constEnd())
            it = texts.insert(key, read(raw));
        return it.value();
    }

    QByteArrayView m_record;
    const Context& m_context;
};

// Leaves qso false and every other column unset; the callers fill in what their slot holds.
KwikLogRow bookRow(const QString& award, const QString& call, const QString& date)
{
    KwikLogRow r;
    r.award = award;
    r.call = call;
    r.logDate = date;
    return r;
}

// ---- The newer layouts (40, 397, 479 and 584 bytes) ----

enum class Shape { Short, Long, Prefix, Team };
// How a slot's rows are read: as they stand, as big-rig QSOs, as QSOs from my county while mobile,
// or as Master Gold rows (mine when the call is my own).
enum class RowReading { Plain, BigRig, TransmittedCounty, MasterGold };

// A slot's shape sets its length: Short 14 bytes, Long 20, Prefix 19, Team 26.
struct Slot {
    const char* award;
    Shape shape;
    RowReading rule;
    int at397, at479, at584; // offset in each layout; 0: the layout has no such slot
};

// Rows come out in this order. Up to "10 Meters" the offsets agree; from "15 Meters" to "Team" the
// 397-byte layout lies 6 bytes lower, as 151 against 157.
const Slot kSlots[] = {
    {"Star 1", Shape::Short, RowReading::Plain, 40, 40, 40},
    {"Star 2", Shape::Short, RowReading::Plain, 54, 54, 54},
    {"Star 3", Shape::Short, RowReading::Plain, 68, 68, 68},
    {"Star 4", Shape::Short, RowReading::Plain, 82, 82, 82},
    {"Star 5", Shape::Short, RowReading::Plain, 96, 96, 96},
    {"BINGO", Shape::Long, RowReading::Plain, 111, 111, 111},
    {"10 Meters", Shape::Long, RowReading::Plain, 131, 131, 131},
    {"15 Meters", Shape::Long, RowReading::Plain, 151, 157, 157},
    {"20 Meters", Shape::Long, RowReading::Plain, 171, 177, 177},
    {"40 Meters", Shape::Long, RowReading::Plain, 191, 197, 197},
    {"80 Meters", Shape::Long, RowReading::Plain, 211, 217, 217},
    {"YL", Shape::Long, RowReading::Plain, 231, 237, 237},
    {"Special", Shape::Long, RowReading::Plain, 251, 257, 257},
    {"USA - CW", Shape::Long, RowReading::Plain, 271, 277, 277},
    {"SSB", Shape::Long, RowReading::Plain, 291, 297, 297},
    {"Big Rig", Shape::Long, RowReading::BigRig, 311, 317, 317},
    {"TC", Shape::Long, RowReading::TransmittedCounty, 331, 337, 337},
    {"Master Gold", Shape::Long, RowReading::MasterGold, 351, 357, 357},
    {"Team", Shape::Team, RowReading::Plain, 371, 377, 377},
    {"USA-PA - A", Shape::Prefix, RowReading::Plain, 0, 403, 403},
    {"USA-PA - K", Shape::Prefix, RowReading::Plain, 0, 422, 422},
    {"USA-PA - N", Shape::Prefix, RowReading::Plain, 0, 441, 441},
    {"USA-PA - W", Shape::Prefix, RowReading::Plain, 0, 460, 460},
    {"Master Platinum", Shape::Long, RowReading::Plain, 0, 0, 479},
};

// 0 can stand for no slot because every record begins with its county name, so no slot starts
// there.
int offsetIn(const Slot& s, int layout)
{
    switch (layout) {
    case 397: return s.at397;
    case 479: return s.at479;
    case 584: return s.at584;
    default: return 0;
    }
}

void newerRows(const Fields& f, int layout, const Context& c, const QString& county, QList<KwikLogRow>& out)
{
    auto his = [&](KwikLogRow& r) {
        r.hisState = c.state;
        r.hisCounty = county;
    };
    // Without the flag the column stays unset, which is not the same as a stored no.
    auto mobile = [&](KwikLogRow& r, bool yes) {
        if (yes)
            r.theyMobile = QStringLiteral("M");
    };

    // The main block: the county's USA - CA slot.
    if (const QString call = f.call(15, true); !call.isEmpty()) {
        // The block runs from the call at 15 to the card number at 36 to 39, which ends the
        // 40-byte layout. It is the only slot of the newer layouts with a confirmed flag and a
        // card number.
        KwikLogRow r = bookRow(QStringLiteral("USA - CA"), call, f.date(21, 8, 1));
        his(r);
        // The award slots below leave the time unset; only this row gets one.
        r.logTime = kMidnight;
        r.band = f.text(29, 2);
        r.mode = f.upper(31, 3);
        mobile(r, f.yes(34));
        const QString card = f.text(36, 4);
        // A card field that is not a number is dropped, but the row is still added.
        if (!card.isEmpty() && IsKwikLogNumber(card))
            r.cardNumber = card;
        r.confirmed = f.yes(35);
        out.append(std::move(r));
    }
    // offsetIn() knows no slot for this size, so the loop below would add nothing.
    if (layout == 40)
        return;

    // The awards' texts, made once.
    static const std::vector<QString> awards = [] {
        // Filled in the order of kSlots, because the loop finds a text by its slot's index.
        std::vector<QString> texts;
        for (const Slot& s : kSlots)
            texts.push_back(QLatin1String(s.award));
        return texts;
    }();
    static const QString teams[] = {QStringLiteral("Team 1"), QStringLiteral("Team 2")};
    for (const Slot& s : kSlots) {
        const int at = offsetIn(s, layout);
        if (at == 0)
            continue;
        // The slot's distance from the start of the table is its index, 5 for "BINGO". The loop
        // must therefore take slots by reference; a copy would have an unrelated address.
        const QString& award = awards[size_t(&s - kSlots)];
        switch (s.shape) {
        case Shape::Short:
            if (const QString call = f.call(at, true); !call.isEmpty()) {
                // A short slot is just a call and an 8-byte date. Its band stays unset, while its
                // mode is set to a fixed text.
                KwikLogRow r = bookRow(award, call, f.date(at + 6, 8, 1));
                his(r);
                r.mode = QString(QLatin1String(""));
                out.append(std::move(r));
            }
            break;
        case Shape::Prefix:
            if (const QString call = f.call(at, true); !call.isEmpty()) {
                KwikLogRow r = bookRow(award, call, f.date(at + 6, 8, 1));
                his(r);
                // The mode comes before the band here, the reverse of a long slot.
                r.mode = f.upper(at + 14, 3);
                r.band = f.text(at + 17, 2);
                out.append(std::move(r));
            }
            break;
        case Shape::Team: {
            // Two calls, at 0 and 14, share the date at 6, the band at 20, the mode at 22 and the
            // mobile flag at 25. Each call that is present gets its own row as "Team 1" or "Team
            // 2", so the second counts even when the first is empty.
            const QString date = f.date(at + 6, 8, 1);
            const QString band = f.text(at + 20, 2);
            const QString mode = f.upper(at + 22, 3);
            const bool mobileYes = f.yes(at + 25);
            const QString calls[] = {f.call(at, true), f.call(at + 14, true)};
            for (int i = 0; i < 2; ++i) {
                if (calls[i].isEmpty())
                    continue;
                KwikLogRow r = bookRow(teams[i], calls[i], date);
                his(r);
                r.band = band;
                r.mode = mode;
                mobile(r, mobileYes);
                out.append(std::move(r));
            }
            break;
        }
        case Shape::Long:
            if (const QString call = f.call(at, true); !call.isEmpty()) {
                KwikLogRow r = bookRow(award, call, f.date(at + 6, 8, 1));
                // Decides whose county the record's county is. A "TC" slot is always mine; a
                // "Master Gold" slot is mine only when its call is the user's own, in either case.
                const bool mine = s.rule == RowReading::TransmittedCounty
                                  || (s.rule == RowReading::MasterGold && call.compare(c.userCall, Qt::CaseInsensitive) == 0);
                if (mine) {
                    r.myState = c.state;
                    r.myCounty = county;
                    // My own Master Gold row gets a placeholder for his place, whereas a "TC" row
                    // leaves his state and county unset.
                    if (s.rule == RowReading::MasterGold) {
                        r.hisState = QStringLiteral("XX");
                        r.hisCounty = QStringLiteral("Unknown");
                    }
                } else {
                    his(r);
                }
                r.band = f.text(at + 14, 2);
                r.mode = f.upper(at + 16, 3);
                mobile(r, f.yes(at + 19));
                if (s.rule == RowReading::TransmittedCounty)
                    r.youMobile = QStringLiteral("M");
                if (s.rule == RowReading::BigRig)
                    r.bigRig = true;
                out.append(std::move(r));
            }
            break;
        }
    }
}

// ---- The oldest layout (328 bytes) ----

void oldestRows(const Fields& f, const Context& c, const QString& county, QList<KwikLogRow>& out)
{
    // Returns a reference into the list, good only until the next append may move the rows.
    // Callers finish one row before adding another.
    auto add = [&](const char* award, const QString& call, const QString& date) -> KwikLogRow& {
        KwikLogRow r = bookRow(QLatin1String(award), call, date);
        r.hisState = c.state;
        r.hisCounty = county;
        r.logTime = kMidnight;
        out.append(std::move(r));
        return out.last();
    };
    // Band slot: call, date (yymmdd), band code, mode code, mobile flag.
    auto bandSlot = [&](const char* award, int at) {
        if (const QString call = f.call(at, false); !call.isEmpty()) {
            KwikLogRow& r = add(award, call, f.date(at + 6, 6, 2));
            r.band = ConvertKwikLogBand(f.text(at + 12, 1));
            r.mode = ConvertKwikLogMode(f.text(at + 13, 1));
            r.theyMobile = ConvertKwikLogYesNo(f.text(at + 14, 1));
        }
    };
    // Coded slot: date (yymmdd), call, band code, mode code.
    auto codedSlot = [&](const char* award, int at) -> KwikLogRow* {
        // The date comes first here, so the call is at 6. The pointer returned has the same short
        // life as the reference from add(), and is null for an empty slot.
        const QString call = f.call(at + 6, false);
        if (call.isEmpty())
            return nullptr;
        KwikLogRow& r = add(award, call, f.date(at, 6, 2));
        r.band = ConvertKwikLogBand(f.text(at + 12, 1));
        r.mode = ConvertKwikLogMode(f.text(at + 13, 1));
        return &r;
    };

    // Five slots of 15 bytes at 15, 30, 45, 60 and 75, ending where "YL Mobile" begins.
    for (int at = 15; at <= 75; at += 15)
        bandSlot("5 Band", at);
    bandSlot("YL Mobile", 90);
    bandSlot("BINGO", 105);
    // Five slots of 14 bytes at 120, 134, 148, 162 and 176. Their dates are 8 bytes in form 3, not
    // the 6 bytes in form 2 of the slots above.
    for (int at = 120; at <= 176; at += 14)
        if (const QString call = f.call(at, false); !call.isEmpty())
            add("5 Star", call, f.date(at + 6, 8, 3));
    if (const QString call = f.call(199, false); !call.isEmpty()) {
        // The 8-byte date stands before the call, and band and mode are 2 and 3 bytes wide instead
        // of one-byte codes.
        KwikLogRow& r = add("USA - CA", call, f.date(191, 8, 3));
        r.band = ConvertKwikLogBand(f.text(205, 2));
        r.mode = ConvertKwikLogMode(f.text(207, 3));
        r.theyMobile = ConvertKwikLogYesNo(f.text(210, 1));
    }
    if (const QString call = f.call(227, false); !call.isEmpty()) {
        KwikLogRow& r = add("Special", call, f.date(219, 8, 3));
        r.band = ConvertKwikLogBand(f.text(233, 2));
        r.mode = ConvertKwikLogMode(f.text(235, 3));
        r.special = QStringLiteral("Y");
    }
    // The mode codes of these two are not read: the award says the mode.
    if (KwikLogRow* r = codedSlot("USA-CW", 238))
        r->mode = QStringLiteral("CW");
    // codedSlot() has already filled the mode from its code; this replaces it.
    if (KwikLogRow* r = codedSlot("USA-SSB", 252))
        r->mode = QStringLiteral("SSB");
    codedSlot("Big Rig", 266);
    // The county remains his on this row, as add() sets it, unlike a "TC" row of the newer
    // layouts.
    if (KwikLogRow* r = codedSlot("Xmitted Count", 280))
        r->youMobile = QStringLiteral("Y");
    // YL/OM Team: a second call counts only beside a first one.
    if (const QString first = f.call(300, false); !first.isEmpty()) {
        // Read once for both calls, which share them. Both rows carry the same award, with no
        // number to tell them apart.
        const QString date = f.date(294, 6, 2);
        const QString band = ConvertKwikLogBand(f.text(312, 1));
        const QString mode = ConvertKwikLogMode(f.text(313, 1));
        for (const QString& call : {first, f.call(306, false)}) {
            if (call.isEmpty())
                continue;
            KwikLogRow& r = add("YL/OM Team", call, date);
            r.band = band;
            r.mode = mode;
            r.theyMobile = QStringLiteral("Y");
        }
    }
    // The last 14 bytes, 314 to 327, which end the record.
    codedSlot("Millionaire", 314);
}

} // namespace

// The record size alone identifies the layout; rows() adds nothing for any other size.
bool IsLayout(qint64 size)
{
    return size == 40 || size == 328 || size == 397 || size == 479 || size == 584;
}

// Appends to out without clearing it, so one list can gather many records. The layout comes from
// the argument, not the record's length, so a shorter record reads as blank where it ends.
void rows(QByteArrayView record, int layout, const Context& context, QList<KwikLogRow>& out)
{
    if (!IsLayout(layout))
        return;
    const Fields f(record, context);
    // Too long for the cache, so it is converted here once and passed on to each row.
    const QString county = KwikLogProperCase(f.text(0, 15));
    if (layout == 328)
        oldestRows(f, context, county, out);
    else
        newerRows(f, layout, context, county, out);
}

} // namespace KwikLogStateRecord
