#include "transfer/AdifReader.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QByteArray kEor = QByteArrayLiteral("<eor>");
const QByteArray kEoh = QByteArrayLiteral("<eoh>");
const QString kCrLf = QStringLiteral("\r\n");

QString decode(QByteArrayView bytes)
{
    // Most values are plain ASCII, which reads the same in either encoding.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

qsizetype indexOfNoCase(const QByteArray& hay, const QByteArray& lowerNeedle, qsizetype from = 0)
{
    return hay.toLower().indexOf(lowerNeedle, from);
}

// A tag's name without the blanks around it, as Latin-1 text reads them (no-break space and
// next-line count as blanks there too).
QByteArrayView tagName(QByteArrayView name)
{
    const auto blank = [](char c) {
        const uchar u = uchar(c);
        return u == ' ' || (u >= '\t' && u <= '\r') || u == 0x85 || u == 0xA0;
    };
    while (!name.isEmpty() && blank(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && blank(name.back()))
        name.chop(1);
    return name;
}

bool readsAsNumber(const QString& value)
{
    // A report is mostly a few digits; anything else is read as a number the long way.
    if (!value.isEmpty() && value.size() <= 15
        && std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return true;
    bool ok = false;
    value.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

struct AdifReader::Record {
    QString call, mode, subMode, band, frequency, logDate, logTime, myRst, hisRst;
    QString hisState, hisCounty, hisOperation;
    QString qslSentDate, qslReceivedDate;
    bool confirmed = false;
    int cardNumber = 0;
    bool bigRig = false, qrp = false;
    QString ownState, ownCounty, ownOperation;
    bool ownStateGiven = false, ownCountyGiven = false; // by this record's own fields
    QString logBand; // the band as our own export kept it, beside the standard's band
    QString lineCounty, lineState;
    QString comment;
};

QString adifDateToIso(const QString& value)
{
    const QStringView v = QStringView(value).trimmed();
    QString iso;
    iso.reserve(10);
    iso.append(v.left(4)).append(QLatin1Char('-')).append(v.mid(4, 2)).append(QLatin1Char('-')).append(v.right(2));
    return iso;
}

AdifReader::AdifReader(AdifImportSettings settings, RowSink rows, ErrorSink errors)
    : m_settings(std::move(settings)), m_rowSink(std::move(rows)), m_errorSink(std::move(errors))
{
}

bool AdifReader::readBytes(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

bool AdifReader::read(QIODevice& in, const ProgressSink& progress)
{
    // Streams in blocks of up to a megabyte (a small file in one block of its own size, not a
    // megabyte's buffer); a record that spans blocks is carried over.
    QByteArray pending;
    qint64 consumed = 0;
    while (true) {
        const QByteArray block = in.read(std::clamp<qint64>(in.bytesAvailable(), 4096, 1 << 20));
        const bool atEnd = block.isEmpty();
        pending += block;
        QByteArray lower = pending.toLower();
        qsizetype start = 0;
        for (;;) {
            const qsizetype eor = lower.indexOf(kEor, start);
            if (eor < 0)
                break;
            m_recordOffset = consumed + start;
            processRecord(pending.mid(start, eor - start));
            start = eor + kEor.size();
            if (progress && !progress(consumed + start))
                return false;
        }
        consumed += start;
        pending.remove(0, start);
        if (atEnd)
            return true; // text after the last "<EOR>" is not a record
    }
}

bool AdifReader::processRecord(const QByteArray& raw)
{
    QByteArray text = raw;
    // A header ends at the first "<EOH>" before the first record; later ones are stray tags.
    if (!m_headerChecked) {
        m_headerChecked = true;
        const qsizetype eoh = indexOfNoCase(text, kEoh);
        if (eoh >= 0)
            text = text.mid(eoh + kEoh.size());
    }
    ++m_recordNumber;
    text.replace("\r\n", " ");
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    text.replace('|', ' ');
    if (text.contains(":b:") || text.contains(":B:")) {
        for (qsizetype i = indexOfNoCase(text, ":b:"); i >= 0; i = indexOfNoCase(text, ":b:", i + 1))
            text.replace(i, 3, ":");
    }
    text = text.trimmed();

    Record r;
    r.logDate = QStringLiteral("3000-01-01");
    r.hisOperation = QStringLiteral("U");
    r.ownState = m_settings.myState;
    r.ownCounty = m_settings.myCounty;
    r.ownOperation = m_settings.myOperation;
    r.comment = QString();
    const QString carriedState = m_settings.myState;
    if (!parse(r, text))
        return true;
    // My county carries on only within my state: a record that moves me to another state without
    // naming a county has none (DX and XX have none of their own), rather than the last one's.
    if (r.ownStateGiven && !r.ownCountyGiven && r.ownState.trimmed().compare(carriedState.trimmed(), Qt::CaseInsensitive) != 0)
        r.ownCounty = m_settings.myCounty = QString();
    if (!r.logBand.isEmpty())
        r.band = r.logBand;
    if (m_settings.useFavoriteFrequencies && (r.frequency.isEmpty() || r.frequency == QLatin1String("0")))
        setFavoriteFrequency(r);
    checkAndStage(r);
    return true;
}

bool AdifReader::parse(Record& r, const QByteArray& text)
{
    // Tags, lengths and values are read in place; only a value becomes a string of its own.
    const QByteArrayView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        const qsizetype lt = all.indexOf('<', pos);
        if (lt < 0)
            break;
        const qsizetype gt = all.indexOf('>', lt);
        const QByteArrayView spec = gt < 0 ? QByteArrayView() : all.sliced(lt + 1, gt - lt - 1);
        const qsizetype colon = spec.indexOf(':');
        bool ok = gt >= 0 && colon > 0;
        int length = 0;
        if (ok) {
            QByteArrayView lenText = spec.sliced(colon + 1);
            const qsizetype typeColon = lenText.indexOf(':');
            if (typeColon >= 0)
                lenText = lenText.first(typeColon);
            length = lenText.trimmed().toInt(&ok);
            ok = ok && length >= 0 && length <= 32767;
        }
        if (!ok) {
            ++m_malformed;
            m_errorSink(QStringLiteral("The following ADIF Record had a unrecoverble error") + kCrLf + kCrLf + decode(text) + kCrLf + kCrLf
                        + QStringLiteral("The following Tag or Tag Data caused the problem") + kCrLf + kCrLf + decode(text.mid(lt)) + kCrLf
                        + kCrLf + QStringLiteral("Record %1 at byte %2").arg(m_recordNumber).arg(m_recordOffset + lt) + kCrLf
                        + QStringLiteral("Record not converted"));
            return false;
        }
        QByteArrayView data = all.sliced(gt + 1, std::min<qsizetype>(length, all.size() - gt - 1));
        const qsizetype next = data.indexOf('<');
        if (next >= 0)
            data.truncate(next);
        pos = gt + 1 + data.size();
        applyTag(r, tagName(spec.first(colon)), decode(data).trimmed());
    }
    return true;
}

QString AdifReader::cleanCall(const QString& value, QString& hisOperation)
{
    QString v = value;
    const qsizetype firstSlash = value.indexOf(QLatin1Char('/'));
    if (firstSlash >= 0) {
        if (v.mid(firstSlash + 1).compare(QLatin1String("QRP"), Qt::CaseInsensitive) == 0)
            v = v.left(firstSlash);
        if (v.contains(QLatin1String("/M"), Qt::CaseInsensitive)) {
            hisOperation = QStringLiteral("M");
            v = v.left(v.indexOf(QLatin1Char('/')));
        }
        for (const char* op : {"P", "F", "U"}) {
            const QString suffix = QLatin1Char('/') + QLatin1String(op);
            if (v.contains(suffix, Qt::CaseInsensitive)) {
                hisOperation = QLatin1String(op);
                v.remove(suffix, Qt::CaseInsensitive);
            }
        }
        if (v.size() == firstSlash + 2)
            v.chop(2);
    }
    v.remove(QLatin1Char('-'));
    return v.trimmed().left(9);
}

void AdifReader::problem(const QString& prefix, const QString& value)
{
    m_errorSink(prefix + value + QLatin1Char('\'') + kCrLf + QStringLiteral("Record not converted"));
}

void AdifReader::applyTag(Record& r, QByteArrayView tag, const QString& data)
{
    const auto is = [&](const char* name) { return tag.compare(QByteArrayView(name), Qt::CaseInsensitive) == 0; };
    if (is("BAND")) {
        if (data.contains(QLatin1String("70CM"), Qt::CaseInsensitive))
            r.band = QStringLiteral("70CM");
        else
            r.band = QString(data).remove(QLatin1Char('M'), Qt::CaseInsensitive).trimmed();
    } else if (is("CALL")) {
        r.call = cleanCall(data, r.hisOperation);
    } else if (is("COMMENT")) {
        if (m_settings.useCommentField) {
            r.comment = data;
            if (parseCommentCounty(r, data))
                r.ownCountyGiven = true;
            else
                problem(QStringLiteral("Problem with Comment field: '"), data);
        }
    } else if (is("FREQ")) {
        r.frequency = data;
    } else if (is("MY_COUNTY") || is("MY_CNTY")) {
        const QString v = data.trimmed();
        const qsizetype comma = v.indexOf(QLatin1Char(','));
        r.ownCountyGiven = comma < 0 || comma == 2 || comma == v.size() - 4;
        if (comma < 0) {
            m_settings.myCounty = v;
        } else if (comma == 2) {
            m_settings.myState = r.ownState = v.left(2);
            m_settings.myCounty = v.mid(3).trimmed();
        } else if (comma == v.size() - 4) {
            // "Harris, TX": the comma stands third from the end.
            m_settings.myState = r.ownState = v.right(2);
            m_settings.myCounty = v.left(comma).trimmed();
        }
        r.ownCounty = m_settings.myCounty;
    } else if (is("MY_STATE")) {
        m_settings.myState = r.ownState = data;
        r.ownStateGiven = true;
    } else if (is("APP_ZELOR_LOGGER_BAND")) {
        r.logBand = QString(data).remove(QLatin1Char('M'), Qt::CaseInsensitive).trimmed();
    } else if (is("MODE")) {
        if (data.size() < 10) {
            QString m = data;
            for (const char* ssb : {"LSB", "USB", "USB/LSB", "LSB/USB"})
                if (m.compare(QLatin1String(ssb), Qt::CaseInsensitive) == 0)
                    m = QStringLiteral("SSB");
            if (m.contains(QLatin1String("PSK"), Qt::CaseInsensitive))
                m = QStringLiteral("PSK");
            if (m.contains(QLatin1String("MFSK"), Qt::CaseInsensitive))
                m = QStringLiteral("MFSK");
            if (m.contains(QLatin1String("CONTEST"), Qt::CaseInsensitive))
                m = QStringLiteral("CONTESTA");
            r.mode = m;
        } else {
            problem(QStringLiteral("Problem with 'Mode field: '"), data);
        }
    } else if (is("SUB MODE")) {
        if (data.size() < 21)
            r.subMode = data;
        else
            problem(QStringLiteral("Problem with 'Sub Mode field: '"), data);
    } else if (is("APP_ZELOR_LOGGER_SUB_MODE")) {
        r.subMode = data;
    } else if (is("QSO_DATE")) {
        r.logDate = adifDateToIso(data);
    } else if (is("APP_ZELOR_LOGGER_OPER_MINE")) {
        m_settings.myOperation = r.ownOperation = data.left(1);
    } else if (is("APP_ZELOR_LOGGER_OPER_HIS")) {
        r.hisOperation = data.left(1);
    } else if (is("APP_ZELOR_LOGGER_BIG_RIG")) {
        r.bigRig = data.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    } else if (is("APP_ZELOR_LOGGER_QRP")) {
        r.qrp = data.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    } else if (is("TIME_ON")) {
        QString time;
        time.reserve(5);
        time.append(QStringView(data).left(2)).append(QLatin1Char(':')).append(QStringView(data).mid(2, 2));
        r.logTime = std::move(time);
    } else if (is("RST_RCVD")) {
        if (readsAsNumber(data))
            r.myRst = data.left(3);
        else
            problem(QStringLiteral("Problem with 'RST_ RCVD field: '"), data);
    } else if (is("RST_SENT")) {
        if (readsAsNumber(data))
            r.hisRst = data.left(3);
        else
            problem(QStringLiteral("Problem with 'RST_ SENT field: '"), data);
    } else if (is("STATE")) {
        r.hisState = data.size() <= 2 ? data : QString();
    } else if (is("CNTY")) {
        const qsizetype comma = data.indexOf(QLatin1Char(','));
        if (comma == 2)
            r.hisState = data.left(2).toUpper();
        r.hisCounty = (comma < 0 ? data : data.mid(comma + 1)).left(20);
    } else if (is("QSL_SENT")) {
        r.cardNumber = data.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? 100 : 0;
    } else if (is("QSL_RCVD")) {
        if (data.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
            r.cardNumber = 100;
            r.confirmed = true;
        } else {
            r.confirmed = false;
        }
    } else if (is("QSLSDATE")) {
        r.qslSentDate = adifDateToIso(data);
    } else if (is("QSLRDATE")) {
        r.qslReceivedDate = adifDateToIso(data);
        r.confirmed = true;
    }
}

bool AdifReader::parseCommentCounty(Record& r, const QString& commentText)
{
    const QString c = commentText.trimmed();
    const qsizetype comma = c.indexOf(QLatin1Char(','));
    const qsizetype slash = c.indexOf(QLatin1Char('/'));
    // Positions below are 1-based as the user reads them.
    if (slash < 0) {
        if (comma < 0 || comma + 1 > 20)
            return false;
        r.ownCounty = c.left(comma);
        r.ownState = c.mid(comma + 1, 2);
        return true;
    }
    if (comma < 0)
        return false;
    if (slash < comma) {
        if (slash + 1 > 20 || comma - slash > 20)
            return false;
        r.ownCounty = c.left(slash).trimmed();
        r.lineCounty = c.mid(slash + 1, comma - slash - 1);
        r.ownState = r.lineState = c.mid(comma + 1, 2);
        r.ownOperation = QStringLiteral("M");
        return true;
    }
    if (slash + 1 > 20)
        return false;
    r.ownCounty = c.left(comma).trimmed();
    r.ownState = c.mid(comma + 1, 2);
    const QString rest = c.mid(slash + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    if (second < 0 || second + 1 > 20)
        return false;
    r.lineCounty = rest.left(second);
    r.lineState = rest.mid(second + 1, 2);
    r.ownOperation = QStringLiteral("M");
    return true;
}

void AdifReader::setFavoriteFrequency(Record& r) const
{
    static const QList<QPair<QString, int>> rows = {
        {QStringLiteral("2"), 2},   {QStringLiteral("6"), 3},   {QStringLiteral("10"), 4}, {QStringLiteral("12"), 5},
        {QStringLiteral("15"), 6},  {QStringLiteral("17"), 7},  {QStringLiteral("20"), 8}, {QStringLiteral("30"), 9},
        {QStringLiteral("40"), 10}, {QStringLiteral("60"), 11}, {QStringLiteral("75"), 12}, {QStringLiteral("80"), 12},
        {QStringLiteral("160"), 13}};
    int row = -1;
    for (const auto& [band, index] : rows)
        if (r.band.compare(band, Qt::CaseInsensitive) == 0)
            row = index;
    if (row < 0)
        return;
    auto is = [&](const char* m) { return r.mode.compare(QLatin1String(m), Qt::CaseInsensitive) == 0; };
    int column = 2;
    if (row == 9)
        column = is("CW") ? 1 : 2;
    else if (is("SSB") || is("FM") || (row == 2 && is("AM")))
        column = 0;
    else if (is("CW"))
        column = 1;
    r.frequency = m_settings.favoriteFrequencies[row][column];
}

void AdifReader::checkAndStage(Record& r)
{
    if (r.call.isEmpty()) {
        m_errorSink(QStringLiteral("Missing Call on ") + kCrLf + QLatin1Char('\'') + r.logDate + QStringLiteral("' at '") + r.logTime
                    + QLatin1Char('\'') + kCrLf + QStringLiteral("Record not Converted"));
        return;
    }
    if (r.frequency.size() > 10) {
        m_errorSink(QStringLiteral("Frequency '") + r.frequency + QLatin1Char('\'') + kCrLf + QStringLiteral("exceeds 10 characters") + kCrLf
                    + QStringLiteral("Record not Converted"));
        return;
    }
    if (r.band.size() > 4) {
        m_errorSink(QStringLiteral("Band") + kCrLf + QLatin1Char('\'') + r.band + QLatin1Char('\'') + kCrLf + QStringLiteral("exceeds 4 characters")
                    + kCrLf + QStringLiteral("Record not Converted"));
        return;
    }
    if (r.ownCounty.size() > 20) {
        m_errorSink(QStringLiteral("My County ") + kCrLf + QLatin1Char('\'') + r.comment + QLatin1Char('\'') + kCrLf
                    + QStringLiteral("exceeds 20 characters or Comment field is missing a comma") + kCrLf
                    + QStringLiteral("Comment field (your County) must be formatted") + kCrLf + QStringLiteral("County,ST") + kCrLf
                    + QStringLiteral("or") + kCrLf + QStringLiteral("County/County Line,ST") + kCrLf + QStringLiteral("County Line not converted"));
        return;
    }
    ++m_recordId;
    QStringList calls{r.call};
    const qsizetype first = r.call.indexOf(QLatin1Char('/'));
    const qsizetype last = r.call.lastIndexOf(QLatin1Char('/'));
    if (first > 3 && r.call.size() - last - 1 > 3)
        calls = {r.call.left(first), r.call.mid(last + 1)};
    for (const QString& call : calls) {
        StagedQso q;
        q.recordId = m_recordId;
        q.call = call;
        q.hisState = r.hisState;
        q.hisCounty = r.hisCounty;
        q.myCountyId = m_settings.myCountyId;
        q.logDate = r.logDate;
        q.logTime = r.logTime;
        q.frequency = r.frequency;
        q.band = r.band;
        q.mode = r.mode;
        q.subMode = r.subMode;
        q.hisRst = r.hisRst;
        q.myRst = r.myRst;
        q.hisOperation = r.hisOperation;
        q.myOperation = r.ownOperation;
        q.confirmed = r.confirmed;
        q.cardNumber = r.cardNumber;
        q.qslSentDate = r.qslSentDate;
        q.qslReceivedDate = r.qslReceivedDate;
        q.bigRig = r.bigRig;
        q.qrp = r.qrp;
        q.myState = r.ownState;
        q.myCounty = r.ownCounty;
        m_rowSink(q);
        ++m_rows;
        if (!r.lineCounty.isEmpty()) {
            q.myState = r.lineState;
            q.myCounty = r.lineCounty;
            m_rowSink(q);
            ++m_rows;
        }
    }
}
