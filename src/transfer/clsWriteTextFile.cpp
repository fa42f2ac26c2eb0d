// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/clsWriteTextFile.h"

#include "core/AppVersion.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Clock.h"
#include "platform/ProgressReporter.h"
#include "transfer/ExportTextWriter.h"
#include "transfer/QsoGridSource.h"

#include "platform/DurableSaveFile.h"
#include <stdexcept>

namespace {

const QString kTitle = QStringLiteral("Text File");

bool isDxOrXx(const QString& state)
{
    return state.compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0 || state.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0;
}

// Left-aligned in at least width characters.
QString padded(const QString& value, int width) { return value.leftJustified(width, QLatin1Char(' '), false); }

QString stateAndCounty(const QString& state, const QString& county)
{
    if (isDxOrXx(state))
        return QString(20, QLatin1Char(' '));
    return padded(state + QLatin1Char(' ') + padded(county, 17), 20);
}

void writeTextHeader(ExportTextWriter& out, Session& session, const QString& description)
{
    QString name, address;
    if (const colCountyHunters::Record me = CountyHunterDirectory::of(session).directory().find(session.currentCall())) {
        name = me->FirstName() + QLatin1Char(' ') + me->MiddleInitial() + QLatin1Char(' ') + me->LastName();
        if (me->State().compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0)
            address = me->Address() + QLatin1Char(' ') + me->City() + QStringLiteral(", ") + me->ZipCode() + QLatin1Char(' ') + me->AddressDX();
        else
            address = me->Address() + QLatin1Char(' ') + me->City() + QStringLiteral(", ") + me->State() + QLatin1Char(' ') + me->ZipCode();
    }
    const QDateTime local = session.clock().nowLocal();
    out.text(QStringLiteral("Text Export - ZELOR Vurida Version: ") + AppVersion::text());
    out.text(QStringLiteral("Name: ") + name);
    out.endLine();
    out.text(QStringLiteral("Address: ") + address);
    out.endLine();
    out.text(QStringLiteral("Date: ") + ShortDateText(local.date(), session.commonValues().shortDateFormat));
    out.text(QStringLiteral("Time: ") + local.time().toString(QStringLiteral("HH:mm:ss")));
    out.endLine();
    out.text(QStringLiteral("Exported Data: "));
    out.text(description);
    out.endLine();
    out.text(QStringLiteral("Exported Vurida fields:"));
    out.text(QStringLiteral("--------------------"));
    for (const char* field : {"Date", "Time", "Call", "First Name", "Operation - His", "His State and County*", "Operation - Mine",
                              "My State and County*", "Frequency", "Band", "Mode", "His RST", "My RST"})
        out.text(QLatin1String(field));
    out.endLine();
    out.text(QStringLiteral("* If State = 'DX' or 'XX' - State and County not exported"));
    out.endLine();
    out.text(clsWriteTextFile::HeadingLine1);
    out.text(clsWriteTextFile::HeadingLine2);
    out.text(QString(125, QLatin1Char('_')));
}

} // namespace

const QString clsWriteTextFile::HeadingLine1 =
    QStringLiteral("Date      Time   Call   First Name   Oper His                  My                   Oper ") +
    QStringLiteral("Frequency Mode     Band    His  My");
const QString clsWriteTextFile::HeadingLine2 =
    QStringLiteral("                                     His  County               County               Mine ") +
    QStringLiteral("                           RST  RST");

clsWriteTextFile::clsWriteTextFile(Session& session, ProgressReporter& progress)
    : m_session(session)
    , m_progress(progress)
{
}

QString clsWriteTextFile::exportFilePath() const
{
    CheckExportFileCall(m_session.currentCall(), QStringLiteral("text file"));
    return m_session.dataFolder() + QStringLiteral("/Text File - ") + m_session.currentCall() + QStringLiteral(".txt");
}

int clsWriteTextFile::CreateCollection()
{
    if (!m_logGrid) {
        m_records.Clear();
        return 0;
    }
    return m_records.FillFromGrid(*m_logGrid, true);
}

QString clsWriteTextFile::RecordLine(const clsRecord& r, const QString& shortDateFormat)
{
    QString line;
    line.reserve(130);
    line += ShortDateText(r.LogDate(), shortDateFormat) + QStringLiteral("  ");
    line += padded(r.LogTime(), 5) + QStringLiteral("  ");
    line += padded(r.LogCall(), 6) + QLatin1Char(' ');
    line += padded(r.FirstName(), 13) + QLatin1Char(' ');
    line += padded(r.HisOperation(), 1) + QStringLiteral("   ");
    line += stateAndCounty(r.HisState(), r.HisCounty()) + QLatin1Char(' ');
    line += stateAndCounty(r.MyState(), r.MyCounty()) + QStringLiteral("  ");
    line += padded(r.MyOperation(), 1) + QStringLiteral("    ");
    line += padded(r.Frequency(), 8) + QLatin1Char(' ');
    line += padded(r.Mode(), 9) + QLatin1Char(' ');
    line += padded(r.Band(), 6) + QLatin1Char(' ');
    line += padded(r.HisRST(), 4) + QLatin1Char(' ');
    line += padded(r.MyRST(), 4);
    return line;
}

ExportResult clsWriteTextFile::WriteFile(const QString& logViewDescription)
{
    const QString format = m_session.commonValues().shortDateFormat;
    return ExportGridFile(
        m_session, m_progress, m_exporting, kTitle, QStringLiteral("text file"), [this] { return CreateCollection(); },
        {QStringLiteral("Creating Text File"), QStringLiteral("Writing:"), QStringLiteral(" Text Records")},
        [this] { return exportFilePath(); },
        [&](DurableSaveFile& file, ExportRun& run) {
            ExportTextWriter out(file);
            writeTextHeader(out, m_session, logViewDescription);
            qint64 written = 0;
            for (const auto& record : m_records) {
                out.text(RecordLine(*record, format));
                run.step(++written);
            }
            run.end(written);
            out.flush();
        });
}
