// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogQsoRecord.h"
#include "transfer/KwikLogFields.h"

#include <QDate>
#include <QStringList>
#include <algorithm>

namespace KwikLogQsoRecord {

namespace {

// Offset and width of the fields the import reads.
struct Field {
    int offset;
    int width;
};
constexpr Field kCall{0, 6};
constexpr Field kFrequency{19, 6};
constexpr Field kMode{25, 3};
constexpr Field kBand{28, 2};
constexpr Field kDate{30, 6};
constexpr Field kTime{36, 4};
constexpr Field kHisRst{40, 3};
constexpr Field kMyRst{43, 3};
constexpr Field kMyState{46, 2};
constexpr Field kMyCounty{48, 15};
constexpr Field kHisState{66, 2};
constexpr Field kHisCounty{68, 15};
constexpr Field kTheyMobile{99, 1};
constexpr Field kYouMobile{100, 1};
constexpr Field kBigRig{126, 1};

// Clips the field to the record, so a short record gives a short or empty view: with 70 bytes, his
// county (offset 68, width 15) yields 2 bytes. The view points into the record and copies nothing.
QByteArrayView slice(QByteArrayView record, Field f)
{
    if (f.offset >= record.size())
        return {};
    return record.sliced(f.offset, qMin<qsizetype>(f.width, record.size() - f.offset));
}

QString text(QByteArrayView record, Field f) { return CleanKwikLogText(slice(record, f)); }

} // namespace

// Looks at the raw slices before any cleaning. States, band, frequency, reports and flags are not
// tested, so an odd byte there does not cost the record. Problem() walks the same six fields and
// must change along with this list.
bool IsValidQSORecord(QByteArrayView record)
{
    for (const Field f : {kCall, kHisCounty, kMyCounty, kDate, kMode, kTime})
        if (HasBadCharacter(slice(record, f)))
            return false;
    return true;
}

namespace {

// What a checked field holds that the import does not take.
QString fieldProblem(QByteArrayView field)
{
    // Starts false for an empty field, which the loop below would otherwise leave marked as all
    // NUL.
    bool allNul = !field.isEmpty();
    for (const char c : field)
        allNul = allNul && c == 0;
    if (allNul)
        return QStringLiteral("is all NUL bytes");
    QStringList kinds;
    // Names each kind once, in the order first met: two underscores and then a NUL give "holds an
    // underscore, a NUL byte".
    const auto add = [&kinds](const QString& kind) {
        if (!kinds.contains(kind))
            kinds << kind;
    };
    for (const char c : field) {
        const auto b = static_cast<unsigned char>(c);
        // Above 'z', the bytes 0x7F to 0x9F are control characters in Latin-1 and are given in
        // hex, as 0x85; the others can be printed as themselves.
        if (b == 0)
            add(QStringLiteral("a NUL byte"));
        else if (b == '_')
            add(QStringLiteral("an underscore"));
        else if (b > 'z')
            add((b < 0x7F || b >= 0xA0) ? QStringLiteral("the character '%1'").arg(QChar(b))
                                        : QStringLiteral("the byte 0x") + QString::number(b, 16).toUpper());
    }
    return QStringLiteral("holds ") + kinds.join(QStringLiteral(", "));
}

// A field's text for a message: bytes a line cannot show are shown as "?".
QString shown(QByteArrayView field)
{
    // Latin-1 turns each byte into one character of the same value, so the ranges below test the
    // bytes themselves.
    QString text = QString::fromLatin1(field);
    for (QChar& c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            c = QLatin1Char('?');
    return text.trimmed();
}

} // namespace

QString Problem(QByteArrayView record)
{
    static const struct {
        Field field;
        const char* name;
    } checked[] = {{kCall, "Call"}, {kHisCounty, "His County"}, {kMyCounty, "My County"}, {kDate, "Date"}, {kMode, "Mode"}, {kTime, "Time"}};
    QStringList problems;
    for (const auto& c : checked) {
        // The same raw slice that IsValidQSORecord() tests, so a field is reported exactly when it
        // causes a refusal.
        const QByteArrayView field = slice(record, c.field);
        if (HasBadCharacter(field))
            problems << QStringLiteral("%1 %2").arg(QLatin1String(c.name), fieldProblem(field));
    }
    return problems.join(QStringLiteral("; "));
}

QString SkippedRecordText(QByteArrayView record, const QString& fileName, qint64 number, int runYear)
{
    const QByteArrayView dateField = slice(record, kDate);
    // A date with a bad character is not converted; its empty text fails the ISO check below and
    // the raw bytes are shown instead.
    QString date = HasBadCharacter(dateField) ? QString() : KwikLogQsoDate(text(record, kDate), runYear);
    if (!QDate::fromString(date, Qt::ISODate).isValid())
        date = shown(dateField);
    const QString state = shown(slice(record, kHisState));
    return QStringLiteral("%1 record %2 (state %3, date %4): %5")
        .arg(fileName)
        .arg(number)
        .arg(state.isEmpty() ? QStringLiteral("none") : state, date.isEmpty() ? QStringLiteral("none") : date, Problem(record));
}

namespace {

// Indexed by the value of Column, so the order must be that of the enum, not of the offsets. The
// band's entry holds its place only, since columnBytes() builds that column itself.
constexpr Field kColumnFields[ColumnCount] = {kCall, kFrequency, kMode, kBand, kDate, kTime, kHisRst, kMyRst,
                                               kMyState, kHisState, kMyCounty, kHisCounty, kTheyMobile, kYouMobile, kBigRig};

} // namespace

// For the band the view points into scratch and lasts until the next band call with the same
// buffer; for other columns it points into the record.
QByteArrayView columnBytes(QByteArrayView record, Column column, std::array<char, 8>& scratch)
{
    if (column != Column::Band)
        return slice(record, kColumnFields[int(column)]);
    // Each field padded with blanks to its width, which its cleaned text does not see.
    scratch.fill(' ');
    const QByteArrayView band = slice(record, kBand);
    const QByteArrayView frequency = slice(record, kFrequency);
    // The band takes bytes 0 and 1 and the frequency bytes 2 to 7, which fills the 8 bytes
    // exactly. Widening either field needs a larger scratch.
    std::copy(band.begin(), band.end(), scratch.begin());
    std::copy(frequency.begin(), frequency.end(), scratch.begin() + kBand.width);
    return QByteArrayView(scratch.data(), qsizetype(scratch.size()));
}

// The result depends on nothing but the three arguments, which lets a caller keep texts by column
// and bytes within one run year. The band needs the 8 bytes columnBytes() makes, because it is
// split at a fixed place.
QString columnText(Column column, QByteArrayView bytes, int runYear)
{
    switch (column) {
    case Column::Call: {
        const QString call = KwikLogUpper(CleanKwikLogText(bytes));
        return call.isEmpty() ? QStringLiteral("Zero") : call;
    }
    case Column::Band: {
        QString band = CleanKwikLogText(bytes.first(kBand.width));
        // A band field of "6M" becomes "6" before it is weighed with the frequency.
        band.remove(QLatin1Char('M'), Qt::CaseInsensitive);
        return BandFromFrequency(band, CleanKwikLogText(bytes.sliced(kBand.width)));
    }
    case Column::Date: return KwikLogQsoDate(CleanKwikLogText(bytes), runYear);
    case Column::Time: return KwikLogQsoTime(CleanKwikLogText(bytes));
    case Column::Mode:
    case Column::HisRst:
    case Column::MyRst:
    case Column::MyState:
    case Column::HisState: return KwikLogUpper(CleanKwikLogText(bytes));
    case Column::MyCounty:
    case Column::HisCounty: return KwikLogProperCase(CleanKwikLogText(bytes));
    case Column::Frequency:
    case Column::TheyMobile:
    case Column::YouMobile:
    case Column::BigRig: return CleanKwikLogText(bytes);
    }
    // Without a default case above, a compiler can warn about a Column value that has no branch.
    return QString();
}

bool isBigRig(const QString& text) { return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }

KwikLogRow row(QByteArrayView record, const QString& fileName, int runYear)
{
    std::array<char, 8> scratch{};
    // One scratch serves all columns because each text is made before the next call can overwrite
    // the buffer.
    const auto text = [&](Column c) { return columnText(c, columnBytes(record, c, scratch), runYear); };
    KwikLogRow r;
    // Texts are set even when the field is blank, so these columns are never left unset; card
    // number, award and special are.
    r.call = text(Column::Call);
    r.frequency = text(Column::Frequency);
    r.mode = text(Column::Mode);
    r.band = text(Column::Band);
    r.qsoFile = fileName;
    r.qso = true;
    r.logDate = text(Column::Date);
    r.logTime = text(Column::Time);
    r.hisRst = text(Column::HisRst);
    r.myRst = text(Column::MyRst);
    r.myState = text(Column::MyState);
    r.hisState = text(Column::HisState);
    r.myCounty = text(Column::MyCounty);
    r.hisCounty = text(Column::HisCounty);
    r.theyMobile = text(Column::TheyMobile);
    r.youMobile = text(Column::YouMobile);
    r.bigRig = isBigRig(text(Column::BigRig));
    return r;
}

} // namespace KwikLogQsoRecord
