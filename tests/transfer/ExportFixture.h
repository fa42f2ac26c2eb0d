// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/AppVersion.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "directory/DirectoryLoad.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "support/SmallLogTest.h"
#include "transfer/ExportRun.h"
#include "transfer/clsADIF.h"
#include "transfer/QsoGridSource.h"

#include <QFile>
#include <QList>
#include <QVariantList>
#include <functional>
#include <optional>

// A grid of rows given as a table: row 0 is the header, as on the log screen.
class TableGridSource : public QsoGridSource
{
public:
    TableGridSource() { m_rows.append(QVariantList(ColumnCount)); }

    // A row with every cell empty; set the cells a case needs.
    QVariantList& addRow()
    {
        m_rows.append(QVariantList(ColumnCount, QVariant(QString())));
        return m_rows.last();
    }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant cell(int row, int column) const override { return m_rows.at(row).at(column); }

    // The rows the log screen shows for a QSO list: the date as a date, the frequency with four
    // decimals, the QSO ID with zeros in front, a station without a name as a null cell.
    static TableGridSource of(const colQSO& list)
    {
        TableGridSource grid;
        for (const std::shared_ptr<clsQSO>& q : list) {
            QVariantList& r = grid.addRow();
            r[Date] = q->LogDate();
            r[Time] = q->LogTime();
            r[Call] = q->LogCall();
            r[HisState] = q->State();
            r[HisCounty] = q->County();
            r[MyState] = q->StateMine();
            r[MyCounty] = q->CountyMine();
            r[HisRST] = q->RSTHis();
            r[MyRST] = q->RSTMine();
            r[Band] = q->Band();
            r[Freq] = QString::number(q->Frequency().toDouble(), 'f', 4);
            r[Mode] = q->Mode();
            r[SubMode] = q->SubMode();
            r[OprHis] = q->OperationHis();
            r[OprMine] = q->OperationMine();
            r[QRP] = q->QRP();
            r[YL] = q->YL();
            r[BigRig] = q->BigRig();
            r[QSOID] = QStringLiteral("%1").arg(q->QSOID(), 6, 10, QLatin1Char('0'));
            r[HisCountyID] = QStringLiteral("His County ID");
            r[MyCountyID] = QStringLiteral("My County ID");
            r[CallID] = QString::number(q->QSOID());
            r[FirstName] = q->FirstName().isEmpty() ? QVariant() : QVariant(q->FirstName());
        }
        return grid;
    }

private:
    QList<QVariantList> m_rows;
};

// K1ABC's log of five QSOs that cover what the exports treat apart: a US call worked from
// Harris, TX on 160 m; a V call from an unknown county to a DX station; a V call in Alaska;
// 70 cm FT8 from O'Brien, IA with QRP and a big rig; a station named "José".
class ExportTest : public SmallLogTest
{
protected:
    static constexpr int HarrisTx = 2596;
    static constexpr int JoseCallId = 4100;
    static constexpr int W1abcCallId = 4000;

    NullProgressReporter progress;

    struct Qso
    {
        const char* call;
        qint64 callId;
        int hisCounty, myCounty;
        QDate date;
        const char* time;
        const char* band;
        const char* frequency;
        const char* mode;
        const char* subMode;
        const char* hisRst;
        const char* myRst;
        const char* hisOperation;
        const char* myOperation;
        bool qrp = false;
        bool bigRig = false;
    };

    void SetUp() override
    {
        SmallLogTest::SetUp();
        SqliteDatabase& common = session().commonDb();
        common.exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, 'TX', 'Harris')"), {HarrisTx});
        common.exec(QStringLiteral("INSERT INTO [States] ([State ID], [State], [County Count]) VALUES ('TX', 'Texas', 254)"));
        FixtureBuilder::addCountyHunter(common, W1abcCallId, QStringLiteral("W1ABC"), QString(), QStringLiteral("MD"), QStringLiteral("Montgomery"));
        FixtureBuilder::addCountyHunter(common, JoseCallId, QStringLiteral("K5JOS"), QStringLiteral("José"), QStringLiteral("VA"),
                                        QStringLiteral("Fairfax"));
        common.exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = NULL WHERE [Call ID] = ?"), {W1abcCallId});
        common.exec(QStringLiteral("UPDATE [County Hunters] SET [Middle Initial] = 'B', [Last Name] = 'Smith', [Address] = '12 Main St', "
                                   "[City] = 'Sheldon', [Zip] = '51201' WHERE [Call ID] = ?"),
                    {Ids::AliceCallId});
        CountyHunters::GetAll(session());
    }

    void addFiveQsos()
    {
        const QList<Qso> qsos = {
            {"w1abc", W1abcCallId, Ids::MdMontgomery, HarrisTx, QDate(2019, 3, 7), "0905", "160", "1.812", "CW", "", "599", "579", "M", "F"},
            {"VP9XYZ", 0, Ids::DxCounty, Ids::NoCounty, QDate(2019, 3, 8), "1400", "20", "14.25", "SSB", "USB", "59", "57", "F", "U"},
            {"VY1AK", 0, Ids::AkFirst, Ids::IaOBrien, QDate(2019, 3, 9), "2359", "40", "7.03", "CW", "", "599", "599", "P", "F"},
            {"W2DEF", Ids::BobCallId, Ids::IaOBrien, Ids::IaOsceola, QDate(2019, 3, 10), "1830", "70", "432.174", "FT8", "", "599", "599",
             "M", "M", true, true},
            {"K5JOS", JoseCallId, Ids::VaFairfax, Ids::IaOBrien, QDate(2019, 3, 11), "0215", "15", "21.3", "SSB", "USB", "57", "58", "F",
             "F"},
        };
        for (const Qso& q : qsos)
            addQso(q);
    }

    void addQso(const Qso& q)
    {
        clsQSO qso;
        qso.setLogCall(QString::fromUtf8(q.call));
        qso.setCallID(q.callId);
        qso.setCountyIDHis(q.hisCounty);
        qso.setCountyIDMine(q.myCounty);
        qso.setLogDate(q.date);
        qso.setLogTime(QString::fromUtf8(q.time));
        qso.setBand(QString::fromUtf8(q.band));
        qso.setFrequency(QString::fromUtf8(q.frequency));
        qso.setMode(QString::fromUtf8(q.mode));
        if (*q.subMode)
            qso.setSubMode(QString::fromUtf8(q.subMode));
        qso.setRSTHis(QString::fromUtf8(q.hisRst));
        qso.setRSTMine(QString::fromUtf8(q.myRst));
        qso.setOperationHis(QString::fromUtf8(q.hisOperation));
        qso.setOperationMine(QString::fromUtf8(q.myOperation));
        qso.setQRP(q.qrp ? QStringLiteral("Yes") : QStringLiteral("No"));
        qso.setBigRig(q.bigRig ? QStringLiteral("Yes") : QStringLiteral("No"));
        qso.AddNew(session());
    }

    // A file read back by a New Import with IA O'Brien as the user's county, the books not posted.
    clsADIF::Result importAsNew(const QString& path, const QString& fileName)
    {
        clsADIF in(session(), progress);
        in.settings().fileName = fileName;
        in.settings().myState = QStringLiteral("IA");
        in.settings().myCounty = QStringLiteral("O'Brien");
        in.settings().myCountyId = Ids::IaOBrien;
        in.setNewImport(true);
        t.prompt().allowAnyTell();
        t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
        return in.Import(path);
    }

    // The full log, newest first, as the log screen loads it before a full-log export.
    colQSO& fullLog()
    {
        clsQSO loader;
        EXPECT_TRUE(loader.GetFullLog(session()));
        return LoggingState::of(session()).qsoList();
    }

    // Every row of a query, cells joined by "|", Null shown as "NULL".
    static QStringList rowsOf(SqliteDatabase& db, const QString& sql)
    {
        QStringList out;
        RecordSet rs = db.query(sql);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.value(i).isNull() ? QStringLiteral("NULL") : rs.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // A golden file with the parts that vary by build and time zone filled in: @VERSION@,
    // @VERSION_LENGTH@, @LOCAL_DATE@ and @LOCAL_TIME@.
    QByteArray goldenFile(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return "<missing golden file " + path.toUtf8() + ">";
        QByteArray text = f.readAll();
        const QByteArray version = AppVersion::text().toUtf8();
        const QDateTime local = session().clock().nowLocal();
        text.replace("@VERSION_LENGTH@", QByteArray::number(version.size()));
        text.replace("@VERSION@", version);
        text.replace("@LOCAL_DATE@", ShortDateText(local.date(), session().commonValues().shortDateFormat).toUtf8());
        text.replace("@LOCAL_TIME@", local.time().toString(QStringLiteral("HH:mm:ss")).toUtf8());
        return text;
    }

    QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing file>");
    }
};

// Lets the events run by starting a second export on the same exporter, as a second click on
// the log screen's export would, once.
class ClickAgainWhileRunning : public NullProgressReporter
{
public:
    std::function<ExportResult()> second;
    std::optional<ExportResult> secondResult;

protected:
    void yieldNow() override
    {
        NullProgressReporter::yieldNow();
        if (second && !secondResult)
            secondResult = second();
    }
};
