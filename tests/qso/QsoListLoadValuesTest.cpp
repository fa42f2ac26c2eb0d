// SPDX-License-Identifier: GPL-3.0-or-later
#include "QsoFixture.h"
#include "qso/QsoListLoader.h"
#include "qso/colQSO.h"

#include <QVariant>

namespace qso_list_load_values_test {

namespace {

using Ids = FixtureBuilder::Ids;

// One stored row of [QSO - Master], as odd as a log may hold it, and the record the full log lists
// for it: its values joined by "|" in the order of `shown` below.
struct StoredRow
{
    const char* name;
    QVariantList values; // the fifteen columns of `columns`, in that order
    const char* listed;

    friend void PrintTo(const StoredRow& r, std::ostream* os) { *os << r.name; }
};

const char* const columns = "[QSO ID], [Call ID], [County ID], [County ID - Mine], [RST - His], [RST - Mine], [Time], [Operation - His], "
                            "[Operation - Mine], [Mode], [Sub Mode], [Frequency], [Date], [Call], [Band]";

QString shown(const clsQSO& q)
{
    return QStringList{QString::number(q.QSOID()), QString::number(q.CallID()), QString::number(q.CountyIDHis()), QString::number(q.CountyIDMine()),
                       q.RSTHis(), q.RSTMine(), q.LogTime(), q.OperationHis(), q.OperationMine(), q.Mode(), q.SubMode(), q.Frequency(),
                       q.LogDate().toString(Qt::ISODate), q.LogCall(), q.Band(), q.County(), q.State(), q.CountyMine(), q.StateMine(),
                       q.FirstName(), q.QRP(), q.BigRig(), q.YL()}
        .join(QLatin1Char('|'));
}

const QVariant null;

const StoredRow storedRows[] = {
    {"AsTheStoreWritesIt",
     {1, Ids::BobCallId, Ids::VaFairfax, Ids::IaOBrien, QStringLiteral("59"), QStringLiteral("57"), QStringLiteral("12:34:00"), QStringLiteral("M"),
      QStringLiteral("F"), QStringLiteral("SSB"), QString(), 14.336, QStringLiteral("2024-03-01"), QStringLiteral("W2DEF"), QStringLiteral("20")},
     "1|1500|2807|595|59|57|12:34|M|F|SSB||14.336|2024-03-01|W2DEF|20|Fairfax|VA|O'Brien|IA|Bob|Yes|No|No"},
    {"EveryValueNull", {2, null, null, null, null, null, null, null, null, null, null, null, null, null, null}, "2|0|0|0||||||Invalid|||||||||||No|N/A|No"},
    {"EveryTextEmpty",
     {3, Ids::BobCallId, Ids::VaFairfax, Ids::IaOBrien, QString(""), QString(""), QString(""), QString(""), QString(""), QString(""), QString(""),
      QString(""), QString(""), QString(""), QString("")},
     "3|1500|2807|595||||||||||||Fairfax|VA|O'Brien|IA|Bob|No|No|No"},
    {"NumbersAsTextAndTextInNumberColumns",
     {4, QStringLiteral("x15"), QStringLiteral("Fairfax"), QStringLiteral(" 595 "), 59, 57.5, 1234, 7, QStringLiteral(" F "), QStringLiteral(" ssb "),
      QStringLiteral(" FT8 "), QStringLiteral(" 14.336 "), 20240301, 5, 20},
     "4|0|0|595|59|57.5|12:34|7|F|ssb|FT8|14.336||5|20|DX|DX|O'Brien|IA||No|N/A|No"},
    {"HugeAndNegativeIds",
     {Q_INT64_C(9007199254740993), Q_INT64_C(-9223372036854775807), Q_INT64_C(99999999999), -1, QStringLiteral(" 5 9 "), QStringLiteral("5NN"),
      QStringLiteral("9:05"), QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("CW"), null, 7.0, QStringLiteral("2024-03-01 10:00:00"),
      QStringLiteral(" n3ghi "), QStringLiteral("70 CM")},
     "9007199254740993|-9223372036854775807|0|0|5 9|5NN|09:05|P|M|CW||7|2024-03-01|n3ghi|70 CM||||||Yes|N/A|No"},
    {"OddTimesDatesAndBands",
     {-5, Ids::CarolCallId, Ids::MdMontgomery, Ids::MdMontgomery, QStringLiteral("59"), QStringLiteral("59"), QStringLiteral("0905"),
      QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("RTTY"), QStringLiteral(""), 0.0, QStringLiteral("2024/03/01"), QStringLiteral("KD4XYZ"),
      QStringLiteral("20 Meters")},
     "-5|3000|1180|1180|59|59|09:05|F|F|RTTY||0||KD4XYZ|20 Meters|Montgomery|MD|Montgomery|MD|Carol|No|Yes|Yes"},
    {"ATimeThatIsNoTimeAndADateThatIsNoDay",
     {6, Ids::BobCallId, Ids::VaArlington, Ids::IaOBrien, QStringLiteral("59"), QStringLiteral("59"), QStringLiteral("x"), QStringLiteral("M"),
      QStringLiteral("F"), QStringLiteral("AM"), null, -0.0, QStringLiteral("2010-02-30"), QStringLiteral("W2DEF"), 6},
     "6|1500|2785|595|59|59|x:x|M|F|AM||0||W2DEF|6|Arlington|VA|O'Brien|IA|Bob|No|No|No"},
};

class QsoListLoadValuesTest : public QsoFixture
{
protected:
    void storeRows()
    {
        const QString marks = QStringLiteral(",?").repeated(14);
        for (const StoredRow& r : storedRows)
            db().exec(QStringLiteral("INSERT INTO [QSO - Master] (%1) VALUES (?%2)").arg(QLatin1String(columns), marks), r.values);
        db().exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (1), (9007199254740993)"));
        db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (-5)"));
    }
};

// Each stored row, and the rows as the log holds them together, listed as the record's rules read
// their values; the row's station, counties and marks looked up.
TEST_F(QsoListLoadValuesTest, EveryStoredValueIsListedAsTheRecordReadsIt)
{
    storeRows();
    ASSERT_TRUE(clsQSO().GetFullLog(session()));
    const colQSO& list = LoggingState::of(session()).qsoList();
    ASSERT_EQ(list.Count(), int(std::size(storedRows)));
    QStringList order;
    for (int i = 0; i < list.Count(); ++i)
        order << QString::number(list.Item(i)->QSOID());
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), "1 9007199254740993 4 -5 6 3 2") << "newest first, undated last";
    for (const StoredRow& r : storedRows) {
        const QString key = QString::number(r.values.first().toLongLong());
        ASSERT_TRUE(list.Contains(key)) << r.name;
        EXPECT_EQ(shown(*list.Item(key)), QLatin1String(r.listed)) << r.name;
    }
}

// A selection of few rows reads the names and marks of its own QSOs and stations only: each of
// its rows is listed as the whole log lists it, with a bound value in its condition, whether the
// selection holds every row or leaves out rows whose station and marks it shares.
TEST_F(QsoListLoadValuesTest, ASelectionOfFewRowsListsEachRowAsTheWholeLogDoes)
{
    storeRows();
    const struct
    {
        const char* name;
        const char* where;
        QVariantList params;
        QStringList ids;
    } selections[] = {
        {"every row", "q.[QSO ID] <> ?", {12345}, {"1", "9007199254740993", "4", "-5", "6", "3", "2"}},
        {"Bob's and Carol's rows but one", "q.[Call ID] IN (?, ?) AND q.[QSO ID] <> ?", {Ids::BobCallId, Ids::CarolCallId, 1}, {"-5", "6", "3"}},
        {"a row with a QRP mark", "q.[QSO ID] = ?", {QVariant(Q_INT64_C(9007199254740993))}, {"9007199254740993"}},
    };
    for (const auto& selected : selections) {
        SCOPED_TRACE(selected.name);
        QsoListLoader::Selection selection;
        selection.where = QLatin1String(selected.where);
        selection.params = selected.params;
        selection.fewRows = true;
        colQSO list;
        ASSERT_TRUE(QsoListLoader(session()).load(selection, list));
        QStringList ids;
        for (int i = 0; i < list.Count(); ++i)
            ids << QString::number(list.Item(i)->QSOID());
        EXPECT_EQ(ids, selected.ids);
        for (const StoredRow& r : storedRows) {
            const QString key = QString::number(r.values.first().toLongLong());
            if (list.Contains(key))
                EXPECT_EQ(shown(*list.Item(key)), QLatin1String(r.listed)) << r.name;
        }
    }
}

// A list that shows neither the QRP and YL marks nor first names leaves them unread, read in
// few rows or from the whole log alike: every other value of each row, its big-rig text among
// them, is listed as the whole log lists it.
TEST_F(QsoListLoadValuesTest, AListWithoutNamesAndMarksListsEveryOtherValueAsTheWholeLogDoes)
{
    storeRows();
    // The county list read by the caller beforehand, or by the load.
    const QHash<qint64, ListedCounty> counties = ReadListedCounties(db());
    for (const auto& [fewRows, known] : {std::pair(true, false), std::pair(false, false), std::pair(true, true), std::pair(false, true)}) {
        SCOPED_TRACE(fewRows ? "few rows" : "whole tables");
        SCOPED_TRACE(known ? "counties known" : "counties read");
        QsoListLoader::Selection selection;
        selection.where = QStringLiteral("q.[QSO ID] <> ?");
        selection.params = {12345};
        selection.fewRows = fewRows;
        selection.namesAndMarks = false;
        if (known)
            selection.counties = &counties;
        colQSO list;
        ASSERT_TRUE(QsoListLoader(session()).load(selection, list));
        ASSERT_EQ(list.Count(), int(std::size(storedRows)));
        for (const StoredRow& r : storedRows) {
            QStringList listed = QString::fromUtf8(r.listed).split(QLatin1Char('|'));
            listed[19] = QString(); // the first name
            listed[20] = QStringLiteral("No"); // QRP
            listed[22] = QStringLiteral("No"); // YL
            const QString key = QString::number(r.values.first().toLongLong());
            ASSERT_TRUE(list.Contains(key)) << r.name;
            EXPECT_EQ(shown(*list.Item(key)), listed.join(QLatin1Char('|'))) << r.name;
        }
    }
}


// Each QSO's first name is its station's as the directory holds it, read from the whole
// directory or for the selection's own stations alike: a station the directory lacks and a Null
// name give none, an empty name an empty one, a number its text; stations filed out of Call ID
// order, and Call IDs between and beyond the directory's, are told apart.
TEST_F(QsoListLoadValuesTest, EachQsoListsItsStationsFirstNameAsTheDirectoryHoldsIt)
{
    const struct
    {
        qint64 callId;
        QVariant stored; // the station's first name, filed after the fixture's stations; none: no station
        const char* listed;
        bool null;
    } stations[] = {
        {Ids::BobCallId, {}, "Bob", false}, // the fixture's own
        {Ids::BobCallId + 1, {}, "", true}, // between the fixture's stations, none filed
        {50, QStringLiteral("Zo\u00eb"), "Zo\u00eb", false},
        {60, QVariant(QMetaType::fromType<QString>()), "", true},
        {70, QString(""), "", false},
        {80, 42, "42", false},
        {Q_INT64_C(99999999999), {}, "", true}, // beyond every filed Call ID
    };
    qint64 qsoId = 100;
    for (const auto& s : stations) {
        if (s.callId != Ids::BobCallId && (s.stored.isValid() || s.callId == 60))
            db().exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name]) VALUES (?, ?, ?)"),
                      {s.callId, QStringLiteral("K%1T").arg(s.callId), s.stored});
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call ID], [Date], [Time]) VALUES (?, ?, '2024-03-01', '12:00:00')"),
                  {++qsoId, s.callId});
    }
    for (const bool fewRows : {false, true}) {
        SCOPED_TRACE(fewRows ? "few rows" : "whole tables");
        QsoListLoader::Selection selection;
        selection.where = QStringLiteral("q.[QSO ID] > ?");
        selection.params = {100};
        selection.fewRows = fewRows;
        colQSO list;
        ASSERT_TRUE(QsoListLoader(session()).load(selection, list));
        ASSERT_EQ(list.Count(), int(std::size(stations)));
        qint64 id = 100;
        for (const auto& s : stations) {
            SCOPED_TRACE(s.callId);
            const auto q = list.Item(QString::number(++id));
            EXPECT_EQ(q->FirstName(), QString::fromUtf8(s.listed));
            EXPECT_EQ(q->FirstName().isNull(), s.null);
        }
    }
}

} // namespace

} // namespace qso_list_load_values_test
