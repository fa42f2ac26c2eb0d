// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/ReportPresenter.h"
#include "support/SmallLogTest.h"

#include <QMap>
#include <optional>

// Keeps what a run hands over for showing.
class RecordingPresenter : public ReportPresenter
{
public:
    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) override
    {
        shown = design;
        rows = data;
        this->context = context;
        ++count;
    }
    std::optional<Report::Design> shown;
    Report::Data rows;
    Report::Layout::Context context;
    int count = 0;
};

// A progress panel whose Cancel is pressed once the given number of rows is written.
class CancellingProgress : public NullProgressReporter
{
public:
    explicit CancellingProgress(qint64 afterRows)
        : m_after(afterRows)
    {
    }
    void setProgressValue(qint64 value) override
    {
        NullProgressReporter::setProgressValue(value);
        if (value >= m_after)
            requestCancel();
    }

private:
    qint64 m_after;
};

// The small signed-in log with helpers that write QSOs, book credits and cards by hand.
class BookReportTest : public SmallLogTest
{
protected:
    NullProgressReporter progress;
    FixedReportContext context{progress};
    RecordingPresenter presenter;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        session().setCurrentCallId(Ids::AliceCallId);
        // Worked stations' whereabouts: Bob lives in Rapid City, SD, Carol has no city.
        t.session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [City] = 'Rapid City' WHERE [Call ID] = ?"), {Ids::BobCallId});
    }

    struct Qso
    {
        int id;
        int callId = Ids::BobCallId;
        QString call = QStringLiteral("W2DEF");
        int county = Ids::SdOglalaLakota;
        QVariant myCounty = Ids::IaOBrien;
        QString date = QStringLiteral("2021-05-01");
        QString band = QStringLiteral(" 20");
        QString mode = QStringLiteral("SSB");
        QString hisOperation = QStringLiteral("F");
        QString myOperation = QStringLiteral("M");
    };

    void addQso(const Qso& q)
    {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                 "VALUES (?, ?, ?, ?, ?, ?, '13:45:00', 14.2, ?, ?, 59, 57, ?, ?)"),
                  {q.id, q.call, q.callId, q.county, q.myCounty, q.date, q.mode, q.band, q.hisOperation, q.myOperation});
    }

    void credit(const QString& table, int county, int qsoId)
    {
        db().exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) VALUES (?, ?)").arg(table), {county, qsoId});
    }

    void card(int mrcId, int qsoId, const QVariant& sent, const QVariant& returned)
    {
        db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {mrcId, qsoId});
        db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date]) VALUES (?, ?, ?)"),
                  {mrcId, sent, returned});
    }

    // [Temp - Log] in the order it was written, one map per row.
    QList<QMap<QString, QVariant>> tempLog() { return tableRows(QStringLiteral("[Temp - Log]")); }

    // A report table (quoted) in the order it was written, one map per row.
    QList<QMap<QString, QVariant>> tableRows(const QString& table)
    {
        QList<QMap<QString, QVariant>> rows;
        RecordSet rs = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QMap<QString, QVariant> row;
            for (const QString& f : rs.fieldNames())
                row.insert(f, rs.value(f));
            rows << row;
        }
        return rows;
    }

    void run(const QString& book, const QString& mode = QStringLiteral("Print"))
    {
        clsReport report(session(), presenter);
        report.PrintBook(context, book, mode);
    }
};
