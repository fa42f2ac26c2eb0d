// SPDX-License-Identifier: GPL-3.0-or-later
// The export half of the ADIF engine: the grid rows or the whole log as an ADIF file.
#include "transfer/clsADIF.h"

#include "core/AppVersion.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/Clock.h"
#include "platform/ProgressReporter.h"
#include "transfer/ExportTextWriter.h"
#include "transfer/QsoGridSource.h"

#include "platform/DurableSaveFile.h"
#include <algorithm>
#include <charconv>
#include <vector>
#include <functional>
#include <stdexcept>

namespace {

const QString kTitle = QStringLiteral("Export ADIF");

// The fields a record line can hold.
enum class AdifField {
    Call, Name, Date, Time, Band, Mode, SubMode, Frequency, HisRST, MyRST,
    MyOperation, HisOperation, BigRig, QRP, YL, MyState, MyCounty, HisState, HisCounty, DXCC
};

bool isDxOrXx(const QString& state)
{
    return state.compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0 || state.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0;
}

bool beginsWithUsPrefix(const QString& call)
{
    if (call.isEmpty())
        return false;
    const QChar first = call.at(0).toUpper();
    return first == QLatin1Char('A') || first == QLatin1Char('K') || first == QLatin1Char('N') || first == QLatin1Char('W');
}

// A band the log keeps as 75 m ("75", " 75", "75M").
bool isBand75(const QString& band)
{
    const QString b = band.simplified().remove(QLatin1Char(' ')).toUpper();
    return b == QLatin1String("75") || b == QLatin1String("75M");
}

// The ADIF band name of a band as the log keeps or shows it: "160" → "160M", "70CM" and
// "70 CM" → "70CM"; an import's padding is dropped.
QString adifBand(const QString& band)
{
    QString b = band.simplified().remove(QLatin1Char(' ')).toUpper();
    if (b.isEmpty())
        return b;
    // The log's rule: any band holding "70" is 70 cm.
    if (b.contains(QLatin1String("70")))
        return QStringLiteral("70CM");
    // 75 m is the phone part of the 80 m band, which is all the standard knows.
    if (isBand75(b))
        return QStringLiteral("80M");
    return b.endsWith(QLatin1Char('M')) ? b : b + QLatin1Char('M');
}

// The band names the standard knows, as adifBand writes them.
bool isAdifBand(const QString& band)
{
    static const QStringList bands{QStringLiteral("2190M"), QStringLiteral("630M"), QStringLiteral("560M"), QStringLiteral("160M"),
                                   QStringLiteral("80M"),   QStringLiteral("60M"),  QStringLiteral("40M"),  QStringLiteral("30M"),
                                   QStringLiteral("20M"),   QStringLiteral("17M"),  QStringLiteral("15M"),  QStringLiteral("12M"),
                                   QStringLiteral("10M"),   QStringLiteral("8M"),   QStringLiteral("6M"),   QStringLiteral("5M"),
                                   QStringLiteral("4M"),    QStringLiteral("2M"),   QStringLiteral("1.25M"), QStringLiteral("70CM"),
                                   QStringLiteral("33CM"),  QStringLiteral("23CM"), QStringLiteral("13CM")};
    return bands.contains(band);
}

// A QSO an import kept on none of the log's bands: its band is stored as 0.
bool isBandOfNoList(const QString& band)
{
    return band.trimmed() == QLatin1String("0");
}

// The frequency in MHz as the standard writes it: the log keeps some in kHz ("14336"), which
// leave as "14.336"; empty for no frequency (empty, 0 or no number). The band tells the unit.
QString adifFrequency(const QString& frequency, const QString& band)
{
    QString text = frequency.trimmed();
    text.remove(QLatin1Char(','));
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok || value <= 0)
        return {};
    // No band of the log lies above 1,000 MHz, so there a larger number is kHz. A QSO on none of
    // them (23 cm and up) came from a file, which gives MHz, and was kept as the file gave it.
    if (value >= 1000 && !isBandOfNoList(band))
        value /= 1000;
    QString mhz = QString::number(value, 'f', 6);
    while (mhz.endsWith(QLatin1Char('0')))
        mhz.chop(1);
    if (mhz.endsWith(QLatin1Char('.')))
        mhz.chop(1);
    return mhz;
}

// A report worth writing: not empty and not the 0 the log keeps for none.
bool hasReport(const QString& report)
{
    const QString r = report.trimmed();
    return !r.isEmpty() && r != QLatin1String("0");
}

// "HH:MM" (or "H:MM", "HHMM") as "HHMM00"; empty when the text is no time.
QString adifTime(const QString& time)
{
    QString t = time.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    QString hours = colon < 0 ? t.left(2) : t.left(colon);
    QString minutes = colon < 0 ? t.mid(2, 2) : t.mid(colon + 1, 2);
    bool okH = false, okM = false;
    const int h = hours.toInt(&okH);
    const int m = minutes.toInt(&okM);
    if (!okH || !okM || minutes.size() != 2 || h < 0 || h > 23 || m < 0 || m > 59)
        return {};
    return QStringLiteral("%1%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')) + QStringLiteral("00");
}

// The ADIF file's writer: lines of text and of fields.
class AdifWriter : public ExportTextWriter
{
public:
    using ExportTextWriter::ExportTextWriter;

    // "<tag:length>value " (or "<tag:length:type>value "); the length is the value's UTF-8 bytes.
    void field(QLatin1StringView tag, QStringView value, const char* type = nullptr)
    {
        // Nearly every value is ASCII: copied straight, without a UTF-8 copy per field.
        const bool ascii = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; });
        const QByteArray utf8 = ascii ? QByteArray() : value.toUtf8();
        const qsizetype length = ascii ? value.size() : utf8.size();
        append(QByteArrayView("<", 1));
        append(QByteArrayView(tag.data(), tag.size()));
        char digits[24];
        digits[0] = ':';
        const auto end = std::to_chars(digits + 1, digits + sizeof digits, length).ptr;
        append(QByteArrayView(digits, end - digits));
        if (type) {
            append(QByteArrayView(":", 1));
            append(QByteArrayView(type));
        }
        append(QByteArrayView(">", 1));
        if (ascii) {
            const qsizetype n = value.size();
            char* out = room(n);
            for (qsizetype i = 0; i < n; ++i)
                out[i] = char(value[i].unicode());
            taken(n);
        } else {
            append(utf8);
        }
        append(QByteArrayView(" ", 1));
        m_lineHasText = true;
    }
    bool lineHasFields() const { return lineHasText(); }
};

// One field of the record being written, by the tags this program exports.
void FormatADIFField(AdifWriter& out, const clsRecord& r, AdifField field)
{
    switch (field) {
    case AdifField::Call: return out.field(QLatin1StringView("Call"), r.LogCall());
    case AdifField::Name: return out.field(QLatin1StringView("Name"), r.FirstName());
    case AdifField::Date:
        if (r.LogDate().isValid())
            out.field(QLatin1StringView("QSO_Date"), r.LogDate().toString(QStringLiteral("yyyyMMdd")), "D");
        return;
    case AdifField::Time: {
        const QString time = adifTime(r.LogTime());
        if (!time.isEmpty())
            out.field(QLatin1StringView("Time_On"), time);
        return;
    }
    case AdifField::Band: {
        // A band the standard does not know (a bad band kept as 0) is left out, not written.
        const QString band = adifBand(r.Band());
        const bool standard = isAdifBand(band);
        if (standard)
            out.field(QLatin1StringView("Band"), band);
        // The log's own band travels beside it where the standard's would not bring it back: so
        // a restore keeps 75 m apart from 80 m, and a band in metres the standard has no name
        // for (such as 2.5) as it was.
        const QString stored = r.Band().simplified().remove(QLatin1Char(' '));
        bool metres = false;
        const double value = stored.toDouble(&metres);
        if (isBand75(stored))
            out.field(QLatin1StringView("APP_ZELOR_Logger_Band"), QStringLiteral("75"));
        else if (!standard && metres && value > 0)
            out.field(QLatin1StringView("APP_ZELOR_Logger_Band"), stored);
        return;
    }
    case AdifField::Mode: return out.field(QLatin1StringView("Mode"), r.Mode());
    case AdifField::SubMode: return out.field(QLatin1StringView("APP_ZELOR_Logger_Sub_Mode"), r.SubMode());
    case AdifField::Frequency: {
        const QString mhz = adifFrequency(r.Frequency(), r.Band());
        if (!mhz.isEmpty())
            out.field(QLatin1StringView("Freq"), mhz);
        return;
    }
    case AdifField::HisRST:
        if (hasReport(r.HisRST()))
            out.field(QLatin1StringView("RST_Sent"), r.HisRST());
        return;
    case AdifField::MyRST:
        if (hasReport(r.MyRST()))
            out.field(QLatin1StringView("RST_RCVD"), r.MyRST());
        return;
    case AdifField::MyOperation: return out.field(QLatin1StringView("APP_ZELOR_Logger_Oper_Mine"), r.MyOperation());
    case AdifField::HisOperation: return out.field(QLatin1StringView("APP_ZELOR_Logger_Oper_His"), r.HisOperation());
    case AdifField::BigRig: return out.field(QLatin1StringView("APP_ZELOR_Logger_Big_Rig"), r.BigRig());
    case AdifField::QRP: return out.field(QLatin1StringView("APP_ZELOR_Logger_QRP"), r.QRP());
    case AdifField::YL: return out.field(QLatin1StringView("APP_ZELOR_Logger_YL"), r.YL());
    case AdifField::MyState: return out.field(QLatin1StringView("My_State"), r.MyState());
    case AdifField::MyCounty: return out.field(QLatin1StringView("My_CNTY"), r.MyState() + QLatin1Char(',') + r.MyCounty());
    case AdifField::HisState: return out.field(QLatin1StringView("State"), r.HisState());
    case AdifField::HisCounty: return out.field(QLatin1StringView("CNTY"), r.HisState() + QLatin1Char(',') + r.HisCounty());
    case AdifField::DXCC: return out.field(QLatin1StringView("DXCC"), r.DXCC());
    }
}

void writeLine(AdifWriter& out, const clsRecord& r, std::initializer_list<AdifField> fields)
{
    for (AdifField f : fields)
        FormatADIFField(out, r, f);
    out.endLine();
}

// My state and county, left out for "DX" or "XX". The full log keeps my state even then: a
// reader carries my state and county on from record to record, and a QSO made from DX or XX
// must not take the county of the record before it.
void writeMySide(AdifWriter& out, const clsRecord& r, bool fullLog)
{
    if (!isDxOrXx(r.MyState())) {
        FormatADIFField(out, r, AdifField::MyState);
        FormatADIFField(out, r, AdifField::MyCounty);
    } else if (fullLog) {
        out.field(QLatin1StringView("My_State"), r.MyState().toUpper());
    }
}

// His state and county, left out for "DX" or "XX".
void writeHisSide(AdifWriter& out, const clsRecord& r, bool fullLog)
{
    if (!isDxOrXx(r.HisState())) {
        FormatADIFField(out, r, AdifField::HisState);
        FormatADIFField(out, r, AdifField::HisCounty);
    } else if (fullLog && r.HisState().compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0) {
        // The full log is read back by this program: a DX station stays one.
        out.field(QLatin1StringView("State"), QStringLiteral("DX"));
    }
}

// The states and counties of both sides on a line of their own.
void writeStatesLine(AdifWriter& out, const clsRecord& r, bool fullLog)
{
    writeMySide(out, r, fullLog);
    writeHisSide(out, r, fullLog);
    if (fullLog || out.lineHasFields())
        out.endLine();
}

void endRecord(AdifWriter& out)
{
    // A blank line between records.
    out.ascii(QLatin1StringView("<EOR>"));
    out.endLine();
    out.endLine();
}

void WriteADIFHeader(AdifWriter& out, Session& session, const QString& description)
{
    const QString version = AppVersion::text();
    const QDateTime local = session.clock().nowLocal();
    QString name, address;
    if (const colCountyHunters::Record me = CountyHunterDirectory::of(session).directory().find(session.currentCall())) {
        name = me->FirstName() + QLatin1Char(' ') + me->MiddleInitial() + QLatin1Char(' ') + me->LastName();
        address = me->Address() + QLatin1Char(' ') + me->City() + QStringLiteral(", ") + me->State() + QLatin1Char(' ') + me->ZipCode();
    }
    out.text(QStringLiteral("ADIF Export - ZELOR Vurida Version: ") + version);
    out.endLine();
    out.text(QStringLiteral("Name: ") + name);
    out.endLine();
    out.text(QStringLiteral("Address: ") + address);
    out.endLine();
    out.text(QStringLiteral("Date: ") + ShortDateText(local.date(), session.commonValues().shortDateFormat));
    out.text(QStringLiteral("Time: ") + local.time().toString(QStringLiteral("HH:mm:ss")));
    out.endLine();
    out.text(QStringLiteral("Exported Data: \n") + description);
    out.endLine();
    static const char* const table[] = {
        "Vurida Exports And           Vurida Uses",
        "Imports                      Internally",
        "-----------------------------------",
        "Call                         Call",
        "Name                         First Name",
        "QSO_Date                     Date",
        "Time_On                      Time",
        "Band                         Band",
        "Mode                         Mode",
        "APP_ZELOR_Logger_Sub_Mode    Sub Mode",
        "Freq                         Frequency",
        "RST_Sent                     His RST",
        "RST_RCVD                     My RST",
        "My_State                     My State*",
        "My_CNTY                      My State*,My County",
        "State                        His State*",
        "CNTY                         His State*,His County",
        "DXCC                         AK = 006, HI = 110 - all others = 291",
        "APP_ZELOR_Logger_Oper_Mine   My Operation",
        "APP_ZELOR_Logger_Oper_His    His Operation",
        "APP_ZELOR_Logger_Big_Rig     Big Rig - Yes/No",
        "APP_ZELOR_Logger_QRP         QRP - Yes/No",
        "APP_ZELOR_Logger_YL          YL - Yes/No",
    };
    for (const char* line : table)
        out.text(QLatin1String(line));
    out.endLine();
    out.text(QStringLiteral("* If State = 'DX' or 'XX' - State and county not exported"));
    // The standard's header fields close the free text.
    out.field(QLatin1StringView("ADIF_VER"), QStringLiteral("3.1.4"));
    out.endLine();
    out.field(QLatin1StringView("PROGRAMID"), QStringLiteral("ZELOR_Logger"));
    out.endLine();
    out.field(QLatin1StringView("PROGRAMVERSION"), version);
    out.endLine();
    out.field(QLatin1StringView("CREATED_TIMESTAMP"), session.clock().nowUtc().toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")));
    out.endLine();
    out.text(QStringLiteral("<EOH>"));
}

void WriteGridADIFRecords(AdifWriter& out, const colRecords& records, ExportRun& run)
{
    out.endLine();
    qint64 written = 0;
    for (const auto& record : records) {
        const clsRecord& r = *record;
        writeLine(out, r, {AdifField::Call, AdifField::Name, AdifField::Date, AdifField::Time});
        writeLine(out, r, {AdifField::Band, AdifField::Mode, AdifField::SubMode, AdifField::Frequency, AdifField::HisRST, AdifField::MyRST});
        writeLine(out, r, {AdifField::MyOperation, AdifField::HisOperation, AdifField::BigRig, AdifField::QRP, AdifField::YL});
        writeStatesLine(out, r, false);
        if (beginsWithUsPrefix(r.LogCall()))
            writeLine(out, r, {AdifField::DXCC});
        endRecord(out);
        run.step(++written);
    }
    run.end(written);
}

// The full log's DXCC code: AK and HI whatever the call, else "291" for a US prefix only.
QString fullLogDxcc(const clsRecord& r)
{
    const QString byState = clsRecord::DxccOfState(r.HisState());
    if (byState != QLatin1String("291"))
        return byState;
    return beginsWithUsPrefix(r.LogCall()) ? byState : QString();
}

void WriteLogADIFRecords(AdifWriter& out, const colQSO& qsos, ExportRun& run)
{
    out.endLine();
    using T = colQSO::Text;
    const size_t texts = qsos.textCount();
    // What a field makes of one text, written once and then copied.
    KeptFragments call(texts), name(texts), time(texts), yl(texts), bigRig(texts), qrp(texts), band(texts), mode(texts), subMode(texts),
        frequency(texts), myRst(texts), hisRst(texts), myOperation(texts), hisOperation(texts), dxccUs(texts), dxccOther(texts);
    KeptPairFragments mySide(texts), hisSide(texts);
    KeptFragments date(1);
    qint32 dateDay = colQSO::NoDay;
    // The record of the QSO being written, holding only the values a fragment being made reads.
    clsRecord r;
    qint64 written = 0;
    for (int i = 0; i < qsos.Count(); ++i) {
        const colQSO::Row& q = qsos.row(i);
        const auto number = [&](T which) { return colQSO::textNumber(q, which); };
        const auto text = [&](T which) -> const QString& { return qsos.text(q, which); };
        // The field of one text, written from that text alone.
        const auto one = [&](KeptFragments& kept, T which, void (clsRecord::*set)(const QString&), AdifField field) {
            kept.put(out, number(which), [&] {
                (r.*set)(text(which));
                FormatADIFField(out, r, field);
            });
        };

        one(call, T::LogCall, &clsRecord::setLogCall, AdifField::Call);
        // Other programs read the station's name; a station without one gets no field.
        name.put(out, number(T::FirstName), [&] {
            r.setFirstName(text(T::FirstName));
            if (!r.FirstName().trimmed().isEmpty())
                FormatADIFField(out, r, AdifField::Name);
        });
        if (q.day != dateDay) {
            dateDay = q.day;
            date = KeptFragments(1);
        }
        date.put(out, 0, [&] {
            r.setLogDate(colQSO::date(q));
            FormatADIFField(out, r, AdifField::Date);
        });
        one(time, T::LogTime, &clsRecord::setLogTime, AdifField::Time);
        // QRP travels too, so a restore from this file keeps it.
        one(yl, T::YL, &clsRecord::setYL, AdifField::YL);
        one(bigRig, T::BigRig, &clsRecord::setBigRig, AdifField::BigRig);
        one(qrp, T::QRP, &clsRecord::setQRP, AdifField::QRP);
        out.endLine();

        one(band, T::Band, &clsRecord::setBand, AdifField::Band);
        one(mode, T::Mode, &clsRecord::setMode, AdifField::Mode);
        one(subMode, T::SubMode, &clsRecord::setSubMode, AdifField::SubMode);
        // The band tells the frequency's unit only for a QSO kept on none of the log's bands.
        r.setBand(text(T::Band));
        r.setFrequency(text(T::Frequency));
        if (isBandOfNoList(r.Band()))
            FormatADIFField(out, r, AdifField::Frequency);
        else
            frequency.put(out, number(T::Frequency), [&] { FormatADIFField(out, r, AdifField::Frequency); });
        one(myRst, T::RSTMine, &clsRecord::setMyRST, AdifField::MyRST);
        one(hisRst, T::RSTHis, &clsRecord::setHisRST, AdifField::HisRST);
        out.endLine();

        one(myOperation, T::OperationMine, &clsRecord::setMyOperation, AdifField::MyOperation);
        one(hisOperation, T::OperationHis, &clsRecord::setHisOperation, AdifField::HisOperation);
        out.endLine();

        mySide.put(out, number(T::StateMine), number(T::CountyMine), [&] {
            r.setMyState(text(T::StateMine));
            r.setMyCounty(text(T::CountyMine));
            writeMySide(out, r, true);
        });
        hisSide.put(out, number(T::State), number(T::County), [&] {
            r.setHisState(text(T::State));
            r.setHisCounty(text(T::County));
            writeHisSide(out, r, true);
        });
        out.endLine();

        // The DXCC code follows his state, and for the rest of the country a US prefix.
        const bool us = beginsWithUsPrefix(text(T::LogCall));
        (us ? dxccUs : dxccOther).put(out, number(T::State), [&] {
            r.setHisState(text(T::State));
            r.setLogCall(us ? QStringLiteral("K") : QString());
            r.setDXCC(fullLogDxcc(r));
            if (!r.DXCC().isEmpty())
                FormatADIFField(out, r, AdifField::DXCC);
        });
        if (out.lineHasText())
            out.endLine();
        endRecord(out);
        run.step(++written);
    }
    run.end(written);
}

// Writes the file through a save file: the old file stays until the new one is complete.
ExportResult writeAdifFile(ExportRun& run, const std::function<QString()>& pathOf, const std::function<void(AdifWriter&)>& body)
{
    return WriteExportFile(run, QStringLiteral("ADIF file"), pathOf, [&body](DurableSaveFile& file) {
        AdifWriter out(file);
        body(out);
        out.flush();
    });
}

} // namespace

QString clsADIF::exportFilePath() const
{
    CheckExportFileCall(m_session.currentCall(), QStringLiteral("ADIF file"));
    return m_session.dataFolder() + QStringLiteral("/ADIF File - ") + m_session.currentCall() + QStringLiteral(".adi");
}

int clsADIF::CreateCollection()
{
    if (!m_logGrid) {
        m_records.Clear();
        return 0;
    }
    return m_records.FillFromGrid(*m_logGrid, true);
}

ExportResult clsADIF::ExportGrid(const QString& logViewDescription)
{
    return ExportGridFile(
        m_session, m_progress, m_exporting, kTitle, QStringLiteral("ADIF file"), [this] { return CreateCollection(); },
        {QStringLiteral("Creating Full ADI File"), QStringLiteral("Exporting Records "), QStringLiteral(" Records")},
        [this] { return exportFilePath(); },
        [&](DurableSaveFile& file, ExportRun& run) {
            AdifWriter out(file);
            WriteADIFHeader(out, m_session, logViewDescription);
            WriteGridADIFRecords(out, m_records, run);
            out.flush();
        });
}

ExportResult clsADIF::ExportFullLog(const colQSO& qsos, const QString& logViewDescription)
{
    const ExportBusy busy(m_exporting);
    if (!busy.acquired())
        return ExportRun::refusedWhileRunning(m_session, kTitle);
    ExportRun run(m_session, m_progress, kTitle);
    const qint64 count = qsos.Count();
    m_progress.setThinkingCaption(QStringLiteral("Creating Full ADI File"));
    m_progress.setCountCaption(QStringLiteral("Processing Record:"));
    run.begin(count);
    m_progress.StartTimer();
    m_progress.yieldIfDue();
    ExportResult result = writeAdifFile(run, [this] { return exportFilePath(); }, [&](AdifWriter& out) {
        WriteADIFHeader(out, m_session, logViewDescription);
        WriteLogADIFRecords(out, qsos, run);
    });
    result.records = result.completed ? count : 0;
    return result;
}
