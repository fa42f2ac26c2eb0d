// SPDX-License-Identifier: GPL-3.0-or-later
// Everything an import writes, compared whole with a recorded result: the staging rows with the
// QSO IDs they were given, the new QSOs, the problems with their counters, cards, flags and the
// error file. The file holds duplicates (of the log and of itself, some with problems to take
// back), one bad value of every kind, slash calls, county lines and an unreadable record, so a
// change in how the phases do their work that changes any result shows here.
#include "core/Session.h"
#include "CancelAtPhase.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/TableText.h"
#include "support/SmallLogTest.h"
#include "transfer/clsADIF.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace adif_import_result_test {

namespace {

const QByteArray kFirst = "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59"
                          "<RST_RCVD:2>57<CNTY:13>MD,Montgomery<QSL_Rcvd:1>Y<EOR>\n";

const QByteArray kSecond =
    "Header text<ADIF_VER:5>3.1.0<EOH>\r\n"
    // Already in the log, and again with another sub mode and frequency: both duplicates.
    "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59<RST_RCVD:2>57"
    "<CNTY:13>MD,Montgomery<QSL_Rcvd:1>Y<EOR>\r\n"
    "<call:5>w2def<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20M<MODE:3>ssb<FREQ:6>14.300<APP_ZELOR_Logger_Sub_Mode:3>LSB"
    "<CNTY:13>MD,Montgomery<EOR>"
    // A new call with a report not fitting the mode, a card sent and big rig.
    "<CALL:6>AB1NEW<QSO_DATE:8>20190302<TIME_ON:4>0930<BAND:3>40M<MODE:2>CW<FREQ:5>7.030<RST_SENT:2>59<RST_RCVD:3>579"
    "<STATE:2>VA<CNTY:7>Fairfax<QSL_Sent:1>Y<QSLSDATE:8>20190310<APP_ZELOR_Logger_Big_Rig:3>Yes<EOR>\n"
    // The same new call again at the same time: a duplicate whose New Call problem goes.
    "<CALL:6>AB1NEW<QSO_DATE:8>20190302<TIME_ON:4>0930<BAND:3>40M<MODE:2>CW<FREQ:5>7.031<RST_SENT:3>599<RST_RCVD:3>579"
    "<STATE:2>VA<CNTY:7>Fairfax<EOR>\n"
    // Every kind of bad value.
    "<CALL:5>N3GHI<QSO_DATE:8>19391231<TIME_ON:4>2599<BAND:4>abcm<MODE:3>XYZ<FREQ:4>99.5<RST_SENT:3>-10<RST_RCVD:2>69"
    "<CNTY:11>MD,Nowhere'<QSL_Rcvd:1>Y<EOR>\n"
    "<CALL:5>K1ABC<QSO_DATE:8>20990101<BAND:2>2m<MODE:3>SSB<FREQ:5>146.5<CNTY:13>IA,O'Brien<APP_ZELOR_Logger_QRP:3>Yes<EOR>\n"
    "<CALL:5>K1ABC<BAND:4>70cm<MODE:2>FM<FREQ:5>440.1<TIME_ON:6>101500<EOR>\n"
    // Two calls of one record, a mobile one, a DX station with card data, a county line.
    "<CALL:11>AB1CD/EF2GH<QSO_DATE:8>20190303<TIME_ON:4>1100<BAND:3>20M<MODE:3>USB<FREQ:6>14,336<CNTY:13>MD,Montgomery<EOR>"
    "<CALL:7>N3GHI/M<QSO_DATE:8>20190303<TIME_ON:4>1101<BAND:3>17M<MODE:3>SSB<FREQ:6>18.136<STATE:2>DX<QSL_Rcvd:1>Y<EOR>\r\n"
    "<CALL:x>BROKEN<EOR>\n"
    "<CALL:5>W2DEF<QSO_DATE:8>20190304<TIME_ON:4>0800<BAND:3>80M<MODE:3>SSB<FREQ:5>3.862<RST_SENT:3>599<CNTY:12>VA,Arlington"
    "<COMMENT:21>Harris/Montgomery,TX<QSL_Rcvd:1>Y<QSLRDATE:8>20190401<EOR>\n"
    "<CALL:6>KD4XYZ<QSO_DATE:8>20190305<TIME_ON:4>1200<BAND:3>20M<MODE:12>OLIVIA8-500<EOR>\n";

class AdifImportResultTest : public SmallLogTest
{
protected:
    NullProgressReporter progress;
    ImportCounters counters;

    clsADIF::Result import(const QByteArray& text, bool comments)
    {
        const QString path = t.filePath(QStringLiteral("test.adi"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        clsADIF adif(session(), progress);
        adif.settings().fileName = QStringLiteral("test.adi");
        adif.settings().myState = QStringLiteral("IA");
        adif.settings().myCounty = QStringLiteral("O'Brien");
        adif.settings().myCountyId = Ids::IaOBrien;
        adif.settings().useCommentField = comments;
        adif.checker().setCountersChanged([this](const ImportCounters& c) { counters = c; });
        t.prompt().allowAnyTell();
        t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
        const clsADIF::Result r = adif.Import(path);
        QFile errors(adif.errorFilePath());
        errors.open(QIODevice::ReadOnly);
        m_errorFile = QString::fromUtf8(errors.readAll());
        return r;
    }

    QStringList table(const QString& sql) { return QueryRows(db(), sql, {}, QStringLiteral("<null>")); }

    QString m_errorFile;
};

QString golden()
{
    QFile f(QStringLiteral(VURIDA_SOURCE_DIR "/tests/transfer/golden/import-result.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing golden file import-result.txt>");
    return QString::fromUtf8(f.readAll());
}

TEST_F(AdifImportResultTest, AnAppendWithDuplicatesAndProblemsWritesTheRecordedResult)
{
    ASSERT_TRUE(import(kFirst, false).completed);
    const clsADIF::Result r = import(kSecond, true);
    ASSERT_TRUE(r.completed) << r.error.toStdString();

    QStringList out;
    out << QStringLiteral("result %1 staged, %2 new, %3 unreadable").arg(r.stagedRows).arg(r.newQsos).arg(r.malformedRecords);
    QStringList shown;
    for (int v : counters.values)
        shown << QString::number(v);
    out << QStringLiteral("counters ") + shown.join(QLatin1Char(' '));
    const QStringList queries = {
        QStringLiteral("SELECT * FROM [Temp - QSOs] ORDER BY rowid"),
        QStringLiteral("SELECT * FROM [QSO - Master] ORDER BY [QSO ID]"),
        QStringLiteral("SELECT [QSO ID], [Problem Type], [Problem Data], [Source] FROM [QSO - Problems] ORDER BY rowid"),
        QStringLiteral("SELECT * FROM [MRC - Data] ORDER BY [MRC ID]"),
        QStringLiteral("SELECT * FROM [MRC - Status] ORDER BY [MRC ID]"),
        QStringLiteral("SELECT * FROM [QSO - Big Rig] ORDER BY [QSO ID]"),
        QStringLiteral("SELECT * FROM [QSO - QRP] ORDER BY [QSO ID]"),
        QStringLiteral("SELECT [Call ID], [Current Call] FROM [County Hunters] WHERE [Call ID] >= 100000 ORDER BY [Call ID]"),
    };
    for (const QString& q : queries) {
        out << QStringLiteral("## ") + q;
        out << table(q);
    }
    out << QStringLiteral("## error file");
    out << m_errorFile.split(QStringLiteral("\r\n"));
    const QString got = out.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (qEnvironmentVariableIsSet("VURIDA_WRITE_GOLDEN")) {
        QFile f(QStringLiteral(VURIDA_SOURCE_DIR "/tests/transfer/golden/import-result.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(got.toUtf8());
    }
    EXPECT_EQ(got.toStdString(), golden().toStdString());
}

// The log's indexes of its QSOs come out of an import as they went in, whether it ends or is
// cancelled while the QSOs are made.
TEST_F(AdifImportResultTest, TheQsoIndexesAreAsBeforeAfterAnImportOrACancel)
{
    const QString sql = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'QSO - Master' ORDER BY name");
    const QStringList before = table(sql);
    ASSERT_GE(before.size(), 3);
    for (bool cancel : {true, false}) {
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        CancelAtPhase cancelling(cancel ? 6 : 0);
        clsADIF adif(session(), cancelling);
        adif.settings().fileName = QStringLiteral("test.adi");
        const QString path = t.filePath(QStringLiteral("test.adi"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(kFirst + kSecond);
        f.close();
        t.prompt().allowAnyTell();
        // The books question comes before the log is written to.
        t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
        if (cancel)
            t.prompt().expectAsk(QStringLiteral("Do you really want to terminate this process??"), Prompt::Yes);
        const clsADIF::Result r = adif.Import(path);
        EXPECT_EQ(r.cancelled, cancel);
        EXPECT_EQ(table(sql), before) << cancel;
        EXPECT_EQ(table(QStringLiteral("SELECT count(*) FROM [QSO - Master]")), QStringList{cancel ? "0" : "10"});
    }
}

} // namespace

} // namespace adif_import_result_test
