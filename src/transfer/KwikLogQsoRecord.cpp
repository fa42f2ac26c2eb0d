#include "transfer/KwikLogQsoRecord.h"
#include "transfer/KwikLogFields.h"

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

QByteArrayView slice(QByteArrayView record, Field f)
{
    if (f.offset >= record.size())
        return {};
    return record.sliced(f.offset, qMin<qsizetype>(f.width, record.size() - f.offset));
}

QString text(QByteArrayView record, Field f) { return CleanKwikLogText(slice(record, f)); }

} // namespace

bool IsValidQSORecord(QByteArrayView record)
{
    for (const Field f : {kCall, kHisCounty, kMyCounty, kDate, kMode, kTime})
        if (HasBadCharacter(slice(record, f)))
            return false;
    return true;
}

KwikLogRow row(QByteArrayView record, const QString& fileName, int runYear)
{
    KwikLogRow r;
    const QString call = KwikLogUpper(text(record, kCall));
    r.call = call.isEmpty() ? QStringLiteral("Zero") : call;
    const QString frequency = text(record, kFrequency);
    r.frequency = frequency;
    r.mode = KwikLogUpper(text(record, kMode));
    QString band = text(record, kBand);
    band.remove(QLatin1Char('M'), Qt::CaseInsensitive);
    r.band = BandFromFrequency(band, frequency);
    r.qsoFile = fileName;
    r.qso = true;
    r.logDate = KwikLogQsoDate(text(record, kDate), runYear);
    r.logTime = KwikLogQsoTime(text(record, kTime));
    r.hisRst = KwikLogUpper(text(record, kHisRst));
    r.myRst = KwikLogUpper(text(record, kMyRst));
    r.myState = KwikLogUpper(text(record, kMyState));
    r.hisState = KwikLogUpper(text(record, kHisState));
    r.myCounty = KwikLogProperCase(text(record, kMyCounty));
    r.hisCounty = KwikLogProperCase(text(record, kHisCounty));
    r.theyMobile = text(record, kTheyMobile);
    r.youMobile = text(record, kYouMobile);
    r.bigRig = text(record, kBigRig).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    return r;
}

} // namespace KwikLogQsoRecord
