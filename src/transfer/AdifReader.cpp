// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/AdifReader.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kBlock = 1 << 20;
// A tag's text between "<" and ">" is short; a longer one is no tag.
constexpr qsizetype kTagLimit = 256;
// How far past a value the reader looks to see whether its length was right.
constexpr qsizetype kLookAhead = 256;
// A record is kept whole in the buffer up to this size; past it only its first bytes are kept
// for an error text.
constexpr qsizetype kRecordKept = 64 * 1024;
constexpr qsizetype kTagTextLimit = 1024;
// The staging table's width of a county name: room for "Prince of Wales-Hyder Census Area".
constexpr qsizetype kCountyWidth = 50;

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

// A value as the record uses it: line breaks and "|" read as one blank each, blanks around it
// dropped.
QString valueText(QByteArrayView bytes)
{
    QString text = decode(bytes);
    // Looked for in the bytes, once: no byte of another character is one of these in either
    // encoding.
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n' || c == '|'; })) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('|'), QLatin1Char(' '));
    }
    return std::move(text).trimmed();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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

bool sameNoCase(QByteArrayView a, const char* b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

// What stands between "<" and ">": a field's name and length (the type after a second ":" is
// ignored, and an old ":b:" before the length passed over), or the marker "EOR" or "EOH".
struct Tag {
    enum Kind { Bad, Field, Eor, Eoh } kind = Bad;
    QByteArrayView name;
    int length = 0;
};

Tag readTag(QByteArrayView spec)
{
    Tag tag;
    const qsizetype colon = spec.indexOf(':');
    tag.name = tagName(colon < 0 ? spec : spec.first(colon));
    if (colon < 0) {
        if (sameNoCase(tag.name, "EOR"))
            tag.kind = Tag::Eor;
        else if (sameNoCase(tag.name, "EOH"))
            tag.kind = Tag::Eoh;
        return tag;
    }
    if (tag.name.isEmpty())
        return tag;
    QByteArrayView rest = spec.sliced(colon + 1);
    for (;;) {
        const qsizetype next = rest.indexOf(':');
        const QByteArrayView part = (next < 0 ? rest : rest.first(next)).trimmed();
        if (next >= 0 && sameNoCase(part, "b")) {
            rest = rest.sliced(next + 1);
            continue;
        }
        bool ok = false;
        const int length = part.toInt(&ok);
        if (ok && length >= 0 && length <= 32767 && !part.startsWith('+')) {
            tag.kind = Tag::Field;
            tag.length = length;
        }
        return tag;
    }
}

// Whether a well-formed tag of a field or a marker begins at the "<" at the start of text:
// a name of letters, digits, "_" and blanks, then its length.
bool beginsTag(QByteArrayView text)
{
    const qsizetype limit = std::min(text.size(), kTagLimit);
    qsizetype gt = -1;
    for (qsizetype i = 1; i < limit; ++i) {
        if (text[i] == '<')
            return false;
        if (text[i] == '>') {
            gt = i;
            break;
        }
    }
    if (gt < 0)
        return false;
    const Tag tag = readTag(text.sliced(1, gt - 1));
    if (tag.kind == Tag::Bad)
        return false;
    bool letter = false;
    for (const char c : tag.name) {
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alpha && !(c >= '0' && c <= '9') && c != '_' && c != ' ')
            return false;
        letter = letter || alpha;
    }
    return letter;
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

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A band named in centimetres or millimetres ("33CM", "6MM", "SUBMM"): its unit stays, so a
// millimetre band is never taken for the metre band of the same number.
bool keepsItsUnit(const QString& band)
{
    // Most bands are in metres: only a name that ends in the unit is matched (the texts here
    // are trimmed, so none ends in a line break).
    if (!band.endsWith(QLatin1String("CM"), Qt::CaseInsensitive) && !band.endsWith(QLatin1String("MM"), Qt::CaseInsensitive))
        return false;
    static const QRegularExpression shape(QStringLiteral("^([0-9]+(\\.[0-9]+)?|SUB)(CM|MM)$"), QRegularExpression::CaseInsensitiveOption);
    return shape.match(band).hasMatch();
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
    QString countyState; // the state MY_CNTY wrote with its county
    QString statedState; // MY_STATE as written
    bool qsoField = false; // a CALL or QSO_DATE: the fields are a QSO's
    bool dateGiven = false;
    QString logBand; // the band as our own export kept it, beside the standard's band
    QString adifSubMode; // the standard's SUBMODE
    QString lineCounty, lineState;
    QString comment;
    QString nulTag; // the first field whose value held a NUL byte: no text of a QSO holds one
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

AdifReader::~AdifReader() = default;

bool AdifReader::readBytes(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

bool AdifReader::read(QIODevice& in, const ProgressSink& progress)
{
    m_buffer.clear();
    m_base = 0;
    m_pos = 0;
    m_beforeFirstRecord = true;
    m_headerText = false;
    m_skipping = false;
    bool started = false;
    bool atEnd = false;
    beginRecord();
    for (;;) {
        if (!started) {
            // Text that does not begin with "<" (after blanks and a byte-order mark) is a header.
            qsizetype i = m_pos;
            if (m_buffer.sliced(i).startsWith("\xEF\xBB\xBF"))
                i += 3;
            while (i < m_buffer.size() && isBlank(m_buffer[i]))
                ++i;
            if (i < m_buffer.size() || atEnd) {
                started = true;
                m_headerText = i < m_buffer.size() && m_buffer[i] != '<';
            }
        }
        const Step step = !started ? Step::NeedMore : m_skipping ? skipToRecordEnd(atEnd) : scan(atEnd);
        if (step == Step::Stop) {
            if (progress && !progress(m_base + m_pos))
                return false;
            continue;
        }
        if (atEnd) {
            endOfFile();
            return true;
        }
        compact();
        const QByteArray block = in.read(std::clamp<qint64>(in.bytesAvailable(), 4096, kBlock));
        if (block.isEmpty())
            atEnd = true;
        else
            m_buffer.append(block);
        if (progress && !progress(m_base + m_pos))
            return false;
    }
}

void AdifReader::compact()
{
    // A record in progress is kept whole while it is small, so an error text can show it.
    qsizetype keepFrom = m_pos;
    const qsizetype recordAt = qsizetype(m_recordStart - m_base);
    if (recordAt >= 0 && recordAt < m_pos) {
        if (m_pos - recordAt <= kRecordKept)
            keepFrom = recordAt;
        else
            keepRecordHead();
    }
    if (keepFrom > 0) {
        m_buffer.remove(0, keepFrom);
        m_base += keepFrom;
        m_pos -= keepFrom;
    }
}

void AdifReader::keepRecordHead()
{
    const qsizetype recordAt = qsizetype(m_recordStart - m_base);
    if (m_headKept || recordAt < 0)
        return;
    m_recordHead = m_buffer.mid(recordAt, std::min(ErrorTextLimit + 1, m_buffer.size() - recordAt));
    m_headKept = true;
}

void AdifReader::beginRecord()
{
    m_recordStart = m_base + m_pos;
    m_recordHead.clear();
    m_headKept = false;
    m_carriedAtStart = {m_settings.myState, m_settings.myCounty, m_settings.myOperation};
    m_record = std::make_unique<Record>();
    Record& r = *m_record;
    r.logDate = QStringLiteral("3000-01-01");
    r.hisOperation = QStringLiteral("U");
    r.ownState = m_settings.myState;
    r.ownCounty = m_settings.myCounty;
    r.ownOperation = m_settings.myOperation;
}

AdifReader::Step AdifReader::scan(bool atEnd)
{
    for (;;) {
        const qsizetype lt = m_buffer.indexOf('<', m_pos);
        if (lt < 0) {
            m_pos = m_buffer.size(); // text between fields is passed over
            return Step::NeedMore;
        }
        m_pos = lt;
        const qsizetype limit = std::min(m_buffer.size(), lt + kTagLimit);
        qsizetype gt = -1;
        bool bad = false;
        for (qsizetype i = lt + 1; i < limit; ++i) {
            if (m_buffer[i] == '>') {
                gt = i;
                break;
            }
            if (m_buffer[i] == '<') {
                bad = true;
                break;
            }
        }
        if (gt < 0 && !bad && !atEnd && limit == m_buffer.size())
            return Step::NeedMore;
        Tag tag;
        if (gt >= 0)
            tag = readTag(QByteArrayView(m_buffer).sliced(lt + 1, gt - lt - 1));
        if (tag.kind == Tag::Eoh && !m_beforeFirstRecord)
            tag.kind = Tag::Bad; // a stray header end inside the records
        if (tag.kind == Tag::Bad) {
            if (m_headerText) {
                m_pos = lt + 1; // a "<" in the header's own text
                continue;
            }
            malformed(lt);
            return Step::Stop;
        }
        if (tag.kind == Tag::Eor) {
            m_pos = gt + 1;
            finishRecord();
            m_beforeFirstRecord = false;
            m_headerText = false;
            beginRecord();
            return Step::Stop;
        }
        if (tag.kind == Tag::Eoh) {
            // The header's fields are not a record's.
            m_pos = gt + 1;
            m_settings.myState = m_carriedAtStart.myState;
            m_settings.myCounty = m_carriedAtStart.myCounty;
            m_settings.myOperation = m_carriedAtStart.myOperation;
            m_beforeFirstRecord = false;
            m_headerText = false;
            beginRecord();
            continue;
        }
        const qsizetype valueAt = gt + 1;
        if (!atEnd && m_buffer.size() < valueAt + tag.length + kLookAhead)
            return Step::NeedMore;
        qsizetype valueEnd = std::min(m_buffer.size(), valueAt + tag.length);
        const QByteArrayView value = QByteArrayView(m_buffer).sliced(valueAt, valueEnd - valueAt);
        if (value.contains('<')) {
            // The length rules, whatever the value holds, when the next tag (or the end) follows
            // where it says. A length that runs into the next tag is cut before that tag.
            qsizetype after = valueEnd;
            const qsizetype lookLimit = std::min(m_buffer.size(), valueEnd + kLookAhead);
            while (after < lookLimit && isBlank(m_buffer[after]))
                ++after;
            const bool whole = valueAt + tag.length <= m_buffer.size();
            const bool lengthFits = whole && (after == lookLimit || m_buffer[after] == '<');
            if (!lengthFits) {
                for (qsizetype i = value.indexOf('<'); i >= 0; i = value.indexOf('<', i + 1)) {
                    if (beginsTag(QByteArrayView(m_buffer).sliced(valueAt + i))) {
                        valueEnd = valueAt + i;
                        break;
                    }
                }
            }
        }
        if (atEnd && valueEnd == m_buffer.size() && valueAt + tag.length > valueEnd) {
            // The file ends inside the value: the record was cut short.
            malformed(lt);
            return Step::Stop;
        }
        m_pos = valueEnd;
        const QByteArrayView taken = QByteArrayView(m_buffer).sliced(valueAt, valueEnd - valueAt);
        if (taken.contains('\0')) {
            // A damaged value: the record is refused and named, rather than a call or county
            // stored with a byte no screen shows.
            if (m_record->nulTag.isEmpty())
                m_record->nulTag = QString::fromLatin1(tag.name).toUpper();
            QByteArray cleaned = taken.toByteArray();
            cleaned.replace('\0', QByteArray());
            applyTag(*m_record, tag.name, valueText(cleaned));
        } else {
            applyTag(*m_record, tag.name, valueText(taken));
        }
    }
}

void AdifReader::malformed(qsizetype tagAt)
{
    m_skipping = true;
    m_badTagAt = m_base + tagAt;
    m_badTagText = m_buffer.mid(tagAt, std::min(kTagTextLimit + 1, m_buffer.size() - tagAt));
    // What the record's earlier fields carried over to later records does not count.
    m_settings.myState = m_carriedAtStart.myState;
    m_settings.myCounty = m_carriedAtStart.myCounty;
    m_settings.myOperation = m_carriedAtStart.myOperation;
    m_pos = tagAt + 1;
}

AdifReader::Step AdifReader::skipToRecordEnd(bool atEnd)
{
    qsizetype end = -1;
    for (;;) {
        const qsizetype lt = m_buffer.indexOf('<', m_pos);
        if (lt < 0) {
            m_pos = m_buffer.size();
            break;
        }
        if (m_buffer.size() - lt < 5 && !atEnd) {
            m_pos = lt;
            return Step::NeedMore;
        }
        if (QByteArrayView(m_buffer).sliced(lt, std::min<qsizetype>(5, m_buffer.size() - lt)).compare("<eor>", Qt::CaseInsensitive) == 0) {
            end = lt;
            break;
        }
        m_pos = lt + 1;
    }
    if (end < 0 && !atEnd)
        return Step::NeedMore;
    // Text after the last record that names no QSO (an end marker some services write) is no
    // record: it is passed over without a word.
    if (end < 0 && !m_record->qsoField && trailingTextHoldsNoQso()) {
        m_skipping = false;
        m_badTagText.clear();
        m_pos = m_buffer.size();
        beginRecord();
        return Step::NeedMore;
    }
    ++m_malformed;

    // The error text: the record and the tag from where it went wrong, up to the record's end,
    // each shown no longer than a few KB.
    const qsizetype recordEnd = end < 0 ? m_buffer.size() : end;
    auto shown = [](QByteArray bytes, qsizetype limit) {
        const bool cut = bytes.size() > limit;
        bytes.truncate(limit);
        QString text = decode(bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text = text.trimmed();
        if (cut)
            text += QStringLiteral(" ...");
        return text;
    };
    const qsizetype recordAt = qsizetype(m_recordStart - m_base);
    QByteArray record = m_headKept || recordAt < 0 ? m_recordHead : m_buffer.mid(recordAt, std::min(ErrorTextLimit + 1, recordEnd - recordAt));
    if (!m_headKept && recordAt >= 0 && recordEnd - recordAt <= ErrorTextLimit)
        record = m_buffer.mid(recordAt, recordEnd - recordAt);
    const qsizetype tagAt = qsizetype(m_badTagAt - m_base);
    QByteArray tagText = m_badTagText;
    if (tagAt >= 0 && recordEnd >= tagAt)
        tagText = m_buffer.mid(tagAt, std::min(kTagTextLimit + 1, recordEnd - tagAt));
    ++m_recordNumber;
    m_errorSink(QStringLiteral("The following ADIF Record had a unrecoverble error") + kCrLf + kCrLf + shown(record, ErrorTextLimit) + kCrLf
                + kCrLf + QStringLiteral("The following Tag or Tag Data caused the problem") + kCrLf + kCrLf + shown(tagText, kTagTextLimit)
                + kCrLf + kCrLf + QStringLiteral("Record %1 at byte %2").arg(m_recordNumber).arg(m_badTagAt) + kCrLf
                + QStringLiteral("Record not converted"));
    m_skipping = false;
    m_badTagText.clear();
    if (end >= 0)
        m_pos = end + 5;
    m_beforeFirstRecord = false;
    m_headerText = false;
    beginRecord();
    return end >= 0 ? Step::Stop : Step::NeedMore;
}

bool AdifReader::trailingTextHoldsNoQso() const
{
    // The bad tag and what follows it up to the end, as far as the buffer still holds them.
    const qsizetype tagAt = qsizetype(m_badTagAt - m_base);
    if (tagAt < 0 || m_headKept)
        return false;
    const QByteArray rest = m_buffer.sliced(tagAt).toLower();
    return !rest.contains("<call:") && !rest.contains("<call ") && !rest.contains("<qso_date");
}

void AdifReader::endOfFile()
{
    // Fields after the last "<EOR>" that name no QSO are no record; a QSO's fields without their
    // "<EOR>" are a record cut off by the file's end, told rather than dropped.
    const Record& r = *m_record;
    if (!r.qsoField)
        return;
    ++m_recordNumber;
    ++m_malformed;
    QStringList named;
    named << (r.call.isEmpty() ? QStringLiteral("(no call)") : r.call);
    if (r.dateGiven)
        named << r.logDate;
    if (!r.logTime.isEmpty())
        named << r.logTime;
    m_unfinished = named.join(QLatin1Char(' '));
    m_errorSink(QStringLiteral("Record %1 at byte %2: ").arg(m_recordNumber).arg(m_recordStart) + m_unfinished + kCrLf
                + QStringLiteral("the file ends before this record's <EOR>: not imported"));
    beginRecord();
}

void AdifReader::finishRecord()
{
    ++m_recordNumber;
    Record& r = *m_record;
    const QString& carriedState = m_carriedAtStart.myState;
    // My county carries on only within my state: a record that moves me to another state without
    // naming a county has none (DX and XX have none of their own), rather than the last one's.
    if (r.ownStateGiven && !r.ownCountyGiven && r.ownState.trimmed().compare(carriedState.trimmed(), Qt::CaseInsensitive) != 0)
        r.ownCounty = m_settings.myCounty = QString();
    if (!r.logBand.isEmpty())
        r.band = r.logBand;
    // The standard writes FT4 as a sub mode of MFSK; it is a mode of its own here. The sub modes
    // of PSK and MFSK are taken where our own field gave none.
    if (!r.adifSubMode.isEmpty()) {
        const bool mfsk = r.mode.compare(QLatin1String("MFSK"), Qt::CaseInsensitive) == 0;
        if (r.adifSubMode.compare(QLatin1String("FT4"), Qt::CaseInsensitive) == 0 && (mfsk || r.mode.isEmpty()))
            r.mode = QStringLiteral("FT4");
        else if (r.subMode.isEmpty() && (mfsk || r.mode.compare(QLatin1String("PSK"), Qt::CaseInsensitive) == 0) && r.adifSubMode.size() < 21)
            r.subMode = r.adifSubMode;
    }
    if (m_settings.useFavoriteFrequencies && (r.frequency.isEmpty() || r.frequency == QLatin1String("0")))
        setFavoriteFrequency(r);
    checkAndStage(r);
}

bool AdifReader::looksLikeCall(QStringView t)
{
    // Prefix of one to three characters with a letter, one digit, two to four letters.
    qsizetype s = t.size();
    while (s > 0 && isAsciiLetter(t[s - 1]))
        --s;
    const qsizetype suffix = t.size() - s;
    if (suffix < 2 || suffix > 4 || s < 2 || !isAsciiDigit(t[s - 1]))
        return false;
    const QStringView prefix = t.first(s - 1);
    if (prefix.size() > 3)
        return false;
    bool letter = false;
    for (const QChar c : prefix) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
        letter = letter || isAsciiLetter(c);
    }
    return letter;
}

QStringList AdifReader::teamCalls(const QString& call)
{
    const qsizetype slash = call.indexOf(QLatin1Char('/'));
    if (slash < 0 || call.indexOf(QLatin1Char('/'), slash + 1) >= 0)
        return {};
    const QStringView left = QStringView(call).first(slash);
    const QStringView right = QStringView(call).sliced(slash + 1);
    if (!looksLikeCall(left) || !looksLikeCall(right))
        return {};
    return {left.toString(), right.toString()};
}

bool AdifReader::callReadsSafely(const QString& call)
{
    if (call.isEmpty())
        return false;
    for (const QChar c : call)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('/'))
            return false;
    if (call.size() <= 9)
        return true;
    const QStringList parts = call.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return false;
    return (looksLikeCall(parts[0]) && parts[1].size() <= 4) || (looksLikeCall(parts[1]) && parts[0].size() <= 4)
           || (looksLikeCall(parts[0]) && looksLikeCall(parts[1]));
}

QString AdifReader::cleanCall(const QString& value, QString& hisOperation)
{
    // Most calls have neither "/" nor "-": nothing to take off.
    if (!value.contains(QLatin1Char('/')) && !value.contains(QLatin1Char('-')))
        return value.trimmed();
    // Only whole trailing parts count: "/M" is mobile, "/M0ABC" is a call.
    QStringList parts = value.trimmed().split(QLatin1Char('/'));
    while (parts.size() > 1) {
        const QString last = parts.last().trimmed().toUpper();
        if (last == QLatin1String("M") || last == QLatin1String("P") || last == QLatin1String("F") || last == QLatin1String("U"))
            hisOperation = last;
        else if (last != QLatin1String("QRP") && !(last.size() == 1 && isAsciiDigit(last.at(0))))
            break;
        parts.removeLast();
    }
    QString v = parts.join(QLatin1Char('/'));
    v.remove(QLatin1Char('-'));
    return v.trimmed();
}

void AdifReader::problem(const QString& prefix, const QString& value)
{
    m_errorSink(prefix + value + QLatin1Char('\'') + kCrLf + QStringLiteral("Record not converted"));
}

void AdifReader::applyTag(Record& r, QByteArrayView tag, const QString& data)
{
    // The name's length is known where it is written; most names differ from the tag in length.
    const auto is = [&]<qsizetype N>(const char (&name)[N]) {
        return tag.size() == N - 1 && tag.compare(QByteArrayView(name, N - 1), Qt::CaseInsensitive) == 0;
    };
    if (is("BAND")) {
        if (data.contains(QLatin1String("70CM"), Qt::CaseInsensitive))
            r.band = QStringLiteral("70CM");
        else if (keepsItsUnit(data.trimmed()))
            r.band = data.trimmed().toUpper();
        else
            r.band = QString(data).remove(QLatin1Char('M'), Qt::CaseInsensitive).trimmed();
    } else if (is("CALL")) {
        r.call = cleanCall(data, r.hisOperation);
        r.qsoField = true;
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
        QString state;
        if (comma < 0) {
            m_settings.myCounty = v;
        } else if (comma == 2) {
            state = v.left(2);
            m_settings.myCounty = v.mid(3).trimmed();
        } else if (comma == v.size() - 4) {
            // "Harris, TX": the comma stands third from the end.
            state = v.right(2);
            m_settings.myCounty = v.left(comma).trimmed();
        }
        // A county written with its state keeps that state, whichever of MY_CNTY and MY_STATE
        // the file writes first.
        if (!state.isEmpty())
            r.countyState = m_settings.myState = r.ownState = state;
        r.ownCounty = m_settings.myCounty;
    } else if (is("MY_STATE")) {
        r.statedState = data;
        if (r.countyState.isEmpty())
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
    } else if (is("SUBMODE")) {
        r.adifSubMode = data;
    } else if (is("SUB MODE")) {
        if (data.size() < 21)
            r.subMode = data;
        else
            problem(QStringLiteral("Problem with 'Sub Mode field: '"), data);
    } else if (is("APP_ZELOR_LOGGER_SUB_MODE")) {
        r.subMode = data;
    } else if (is("QSO_DATE")) {
        r.logDate = adifDateToIso(data);
        r.qsoField = r.dateGiven = true;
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
        const qsizetype last = data.lastIndexOf(QLatin1Char(','));
        const QString after = data.mid(last + 1).trimmed();
        if (comma == 2) {
            r.hisState = data.left(2).toUpper();
            r.hisCounty = data.mid(comma + 1).left(kCountyWidth);
        } else if (last > 2 && after.size() == 2 && isAsciiLetter(after.at(0)) && isAsciiLetter(after.at(1))) {
            // "Saint Louis, MO": the state written after the county, as people write it.
            r.hisState = after.toUpper();
            r.hisCounty = data.left(last).trimmed().left(kCountyWidth);
        } else {
            r.hisCounty = (comma < 0 ? data : data.mid(comma + 1)).left(kCountyWidth);
        }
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
        ++m_notConverted;
        return;
    }
    if (!r.nulTag.isEmpty()) {
        m_errorSink(QStringLiteral("Record %1: the ").arg(m_recordNumber) + r.nulTag + QStringLiteral(" field holds a NUL byte") + kCrLf
                    + QLatin1Char('\'') + r.call + QStringLiteral("' on '") + r.logDate + QStringLiteral("' at '") + r.logTime
                    + QLatin1Char('\'') + kCrLf + QStringLiteral("Record not Converted"));
        ++m_notConverted;
        return;
    }
    if (r.frequency.size() > 10) {
        m_errorSink(QStringLiteral("Frequency '") + r.frequency + QLatin1Char('\'') + kCrLf + QStringLiteral("exceeds 10 characters") + kCrLf
                    + QStringLiteral("Record not Converted"));
        ++m_notConverted;
        return;
    }
    if (r.band.size() > 4 && !keepsItsUnit(r.band)) {
        m_errorSink(QStringLiteral("Band") + kCrLf + QLatin1Char('\'') + r.band + QLatin1Char('\'') + kCrLf + QStringLiteral("exceeds 4 characters")
                    + kCrLf + QStringLiteral("Record not Converted"));
        ++m_notConverted;
        return;
    }
    // A county read from the comment is checked against the comment's own limit; one given by
    // a county field may be as long as a borough's name with its kind.
    if (r.ownCounty.size() > (r.comment.isEmpty() ? kCountyWidth : 20)) {
        m_errorSink(QStringLiteral("My County ") + kCrLf + QLatin1Char('\'') + r.comment + QLatin1Char('\'') + kCrLf
                    + QStringLiteral("exceeds 20 characters or Comment field is missing a comma") + kCrLf
                    + QStringLiteral("Comment field (your County) must be formatted") + kCrLf + QStringLiteral("County,ST") + kCrLf
                    + QStringLiteral("or") + kCrLf + QStringLiteral("County/County Line,ST") + kCrLf + QStringLiteral("County Line not converted"));
        ++m_notConverted;
        return;
    }
    ++m_recordId;
    // A team logged as one call gives a QSO with each; any other call is staged as written.
    const QStringList team = teamCalls(r.call);
    const qsizetype callCount = team.isEmpty() ? 1 : team.size();
    for (qsizetype k = 0; k < callCount; ++k) {
        const QString& call = team.isEmpty() ? r.call : team[k];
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
        // MY_STATE naming another state than the county's own is kept for a problem row.
        if (!r.countyState.isEmpty() && r.ownState == r.countyState && !r.statedState.trimmed().isEmpty()
            && r.statedState.trimmed().compare(r.countyState, Qt::CaseInsensitive) != 0)
            q.otherMyState = r.statedState.trimmed();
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
