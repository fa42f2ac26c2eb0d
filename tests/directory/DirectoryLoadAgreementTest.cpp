// SPDX-License-Identifier: GPL-3.0-or-later
// The directory as loaded must give every reader the texts the table holds, on the odd rows real
// directories carry: Null beside '', names beyond Latin-1 and beyond the 16-bit range, bytes that
// are no UTF-8, calls two stations share, old calls, and side rows whose Call ID has no station.
#include "DirectoryFixture.h"
#include "directory/CallResolution.h"
#include "directory/DirectoryLoad.h"
#include "directory/DirectoryStations.h"
#include "platform/SqliteStatement.h"

#include <QStringList>
#include <algorithm>

namespace directory_load_agreement_test {

using namespace CountyHunters;

namespace {

// A text as a reader sees it, Null apart from ''.
QString shown(const QString& text) { return text.isNull() ? QStringLiteral("<Null>") : QLatin1Char('"') + text + QLatin1Char('"'); }

// Every value of a record that a load fills, by name.
QStringList fieldsOf(const clsCountyHunter& e)
{
    const auto date = [](const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("<none>"); };
    return {QStringLiteral("Call ID ") + QString::number(e.CallID()),
            QStringLiteral("Current Call ") + shown(e.CurrentCall()),
            QStringLiteral("First Name ") + shown(e.FirstName()),
            QStringLiteral("Middle Initial ") + shown(e.MiddleInitial()),
            QStringLiteral("Last Name ") + shown(e.LastName()),
            QStringLiteral("Address ") + shown(e.Address()),
            QStringLiteral("Address DX ") + shown(e.AddressDX()),
            QStringLiteral("City ") + shown(e.City()),
            QStringLiteral("State ") + shown(e.State()),
            QStringLiteral("District ") + shown(e.District()),
            QStringLiteral("Zip ") + shown(e.ZipCode()),
            QStringLiteral("Home County ") + shown(e.HomeCounty()),
            QStringLiteral("Phone ") + shown(e.PhoneNumber()),
            QStringLiteral("E Mail ") + shown(e.EmailAddress()),
            QStringLiteral("Last Update ") + date(e.DateOfLastUpdate()),
            QStringLiteral("Alias ") + shown(e.SoundsLikeAlias()),
            QStringLiteral("ZELOR ") + shown(e.ZELORNumber()),
            QStringLiteral("ZELOR Expires ") + date(e.ZELORExpirationDate()),
            QStringLiteral("Stars ") + shown(e.Stars()),
            QStringLiteral("YL %1 Big Rig %2 Active %3").arg(e.IsYl()).arg(e.IsBigRig()).arg(e.BigRigActive()),
            QStringLiteral("Team Mate ") + shown(e.TeamMateCall()) + QLatin1Char(' ') + QString::number(e.TeamMateID()),
            QStringLiteral("Starting ") + date(e.StartingDate()),
            QStringLiteral("Silent Key ") + shown(e.SilentKeyDate())};
}

class DirectoryLoadAgreementTest : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        // Columns as a directory row may hold them; Null where a value is left out.
        const struct
        {
            int callId;
            const char* sql; // the row's values after [Call ID]
        } rows[] = {
            // Every text Null.
            {5000, "'W5NUL', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"},
            // Every text empty.
            {5001, "'W5EMP', '', '', '', '', '', '', '', '', '', '', '', '', '', ''"},
            // Beyond Latin-1 and beyond 16 bits; a foreign address.
            {5002, "' OE1\u00c4B ', 'Zo\u00eb', '\u0141', '\u00c6r\u00f8', 'Stra\u00dfe 5 \U0001F600', 'Wien', 'W9', '1010', "
                   "'\u00d6sterreich', 'Wien', 'z\u00fc@example.org', 0, '\u00c4\u00d6', 5551234567, '2021-02-03'"},
            // Bytes that are no UTF-8, and a phone kept as text.
            {5003, "'W5BAD', CAST(x'4bff41' AS TEXT), NULL, CAST(x'c3' AS TEXT), CAST(x'41c328' AS TEXT), 'Ames', 'IA', '50010', "
                   "'United States', 'Story', 'bad@example.org', 1, CAST(x'e282' AS TEXT), '555 123', '2020-12-31 23:59:59'"},
            // The call of 5001 in another spelling: 5001 keeps it.
            {5004, "'w5emp ', 'Dup', NULL, 'Licate', '1 Main St', 'Ames', 'IA', '50010', 'USA', 'Story', NULL, NULL, NULL, 0, NULL"},
            // A wholly blank call.
            {5005, "'   ', 'Blank', 'B', 'Call', NULL, 'Ames', 'IA', NULL, NULL, 'Story', NULL, NULL, NULL, NULL, NULL"},
        };
        for (const auto& r : rows) {
            exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [Middle Initial], [Last Name], "
                                "[Address], [City], [State], [Zip], [Address DX], [Home County], [E Mail Address], [Private Email], "
                                "[Sounds Like Alias], [Phone Number], [Date of Last Update]) VALUES (%1, %2)")
                     .arg(r.callId)
                     .arg(QString::fromUtf8(r.sql)));
        }
        // Dates as typed by hand: a day that does not exist, blanks before one and a time after.
        exec(QStringLiteral("UPDATE [County Hunters] SET [Date of Last Update] = '2021-02-30' WHERE [Call ID] = 5004"));
        exec(QStringLiteral("UPDATE [County Hunters] SET [ZELOR Expiration Date] = ' 2025-12-31T10:00' WHERE [Call ID] = 5002"));
        // Every station also under an old call, so stations not filed under their own call are
        // read back too; 9999 has no station.
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) SELECT [Call ID], 'OLD' || [Call ID] FROM [County Hunters]"));
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (9999, 'OLD9999')"));
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (5002, 'OE1\u00d6LD'), (5000, NULL), (5001, '')"));
        // Side rows of stations and of Call IDs without a station.
        exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES "
                            "(' OE1\u00c4B', ' W9GONE ', 5002, 9999), ('W5NUL', NULL, 5000, NULL), ('W5GHOST', 'W5BAD', 9998, 5003)"));
        exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (5002), (9999)"));
        exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (5003, 1), (5003, 0), (9999, 0)"));
        exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (5002, '1999-05-06'), (5003, NULL), (9999, '2001-01-01')"));
        exec(QStringLiteral("INSERT INTO [Calls - Reassigned] ([Call ID], [Reassigned Call ID], [Starting Date]) VALUES "
                            "(5004, 1, '2019-01-01'), (9999, 2, '2018-01-01')"));
        exec(QStringLiteral("INSERT INTO [District Directors - States] ([State ID], [District ID]) VALUES ('ia', '7'), ('W9', NULL)"));
        addAward(5002, 1004);
        addAward(9999, 1005);

        GetAll(session());
        GetPrevious(session());
    }

    // The columns of every station as the table gives them.
    struct Stored
    {
        qint64 callId;
        QString call, firstName, middleInitial, lastName, address, city, zip, email, alias;
        bool emailPrivate;
    };
    QList<Stored> stored()
    {
        QList<Stored> out;
        SqliteStatement s = session().logDb().prepare(
            QStringLiteral("SELECT [Call ID], [Current Call], [First Name], [Middle Initial], [Last Name], [Address], [City], [Zip], "
                           "[E Mail Address], [Sounds Like Alias], COALESCE([Private Email], 0) FROM [County Hunters]"));
        while (s.step()) {
            out.push_back({s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4), s.text(5), s.text(6), s.text(7), s.text(8), s.text(9),
                           s.integer(10) != 0});
        }
        return out;
    }
};

TEST_F(DirectoryLoadAgreementTest, EveryStationReadsBackItsStoredTexts)
{
    for (const Stored& row : stored()) {
        SCOPED_TRACE(row.callId);
        const auto entry = directory().find(QStringLiteral("OLD%1_1").arg(row.callId));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->CallID(), row.callId);
        EXPECT_EQ(shown(entry->CurrentCall()), shown(row.call.trimmed()));
        EXPECT_EQ(shown(entry->FirstName()), shown(row.firstName));
        EXPECT_EQ(shown(entry->MiddleInitial()), shown(row.middleInitial));
        EXPECT_EQ(shown(entry->LastName()), shown(row.lastName));
        EXPECT_EQ(shown(entry->Address()), shown(row.address));
        EXPECT_EQ(shown(entry->City()), shown(row.city));
        EXPECT_EQ(shown(entry->ZipCode()), shown(row.zip));
        EXPECT_EQ(shown(entry->EmailAddress()), shown(row.emailPrivate ? QStringLiteral("Private") : row.email));
        EXPECT_EQ(shown(entry->SoundsLikeAlias()), shown(row.alias));
    }
}

TEST_F(DirectoryLoadAgreementTest, AStationReadsTheSameUnderItsCallAndUnderItsOldCalls)
{
    int filed = 0;
    for (const Stored& row : stored()) {
        SCOPED_TRACE(row.callId);
        const auto underCall = directory().find(row.call.trimmed());
        if (!underCall || underCall->CallID() != row.callId)
            continue;
        ++filed;
        const auto underOldCall = directory().find(QStringLiteral("OLD%1_1").arg(row.callId));
        ASSERT_TRUE(underOldCall);
        EXPECT_EQ(fieldsOf(*underOldCall), fieldsOf(*underCall));
        EXPECT_EQ(underCall->CallKey(), row.call.trimmed());
    }
    // The placeholder, the small set's four and 5000 to 5003; 5004 lost its call, 5005 has none.
    EXPECT_EQ(filed, 9);
}

// A QSO logged under another call of a station (an old call, a "/M") finds the station by its
// Call ID: the entry filed under the station's own call, reading as the database gives the
// station for that Call ID; a station not filed under its own call, or no station, is none. The
// answer follows entries taken out and a record whose Call ID is changed in place.
TEST_F(DirectoryLoadAgreementTest, AStationFoundByItsCallIdReadsAsTheDatabaseGivesIt)
{
    QList<qint64> ids{9999, 9998, 0, -1};
    int filed = 0;
    for (const Stored& row : stored()) {
        ids << row.callId;
        const auto underCall = directory().find(row.call.trimmed());
        filed += underCall && underCall->CallID() == row.callId ? 1 : 0;
    }
    int found = 0;
    for (qint64 id : std::as_const(ids)) {
        SCOPED_TRACE(id);
        const int position = directory().positionOfStation(id);
        if (position < 0) {
            if (const auto underOldCall = id > 0 ? directory().find(QStringLiteral("OLD%1_1").arg(id)) : nullptr) {
                const auto underCall = directory().find(underOldCall->CurrentCall());
                EXPECT_FALSE(underCall && underCall->CallID() == id);
            }
            continue;
        }
        ++found;
        clsCountyHunter read;
        ASSERT_EQ(GetCallInfo(session(), read, QStringLiteral("OLD%1").arg(id), {}, id), id);
        EXPECT_EQ(directory().CallIdAt(position), id);
        // What posting reads of the station it finds (the texts a load shows as the screens
        // do are the screens').
        const auto posted = [](const clsCountyHunter& e) {
            return QStringList{QString::number(e.CallID()), e.CurrentCall(), e.Stars(),
                               QStringLiteral("YL %1 Big Rig %2 Active %3").arg(e.IsYl()).arg(e.IsBigRig()).arg(e.BigRigActive())};
        };
        EXPECT_EQ(posted(directory().at(position)), posted(read));
        EXPECT_EQ(directory().KeyAt(position).toString(), read.CurrentCall());
    }
    // Every station filed under its own call but the placeholder (Call ID -1), which is none.
    EXPECT_EQ(found, filed - 1);

    const int w5bad = directory().positionOfStation(5003);
    ASSERT_GE(w5bad, 1);
    directory().RemoveAt(w5bad - 1);
    EXPECT_EQ(directory().CallIdAt(directory().positionOfStation(5003)), 5003);
    directory().at(directory().positionOfStation(5003)).setCallID(5010);
    EXPECT_EQ(directory().positionOfStation(5003), -1);
    EXPECT_EQ(directory().CallIdAt(directory().positionOfStation(5010)), 5010);
    directory().clear();
    EXPECT_EQ(directory().positionOfStation(5010), -1);
}

// A station's texts are measured and read in place as text() makes them: each length as the
// made text's, a plain ASCII text as a view of it (Null kept apart from ''), on the odd rows and
// on texts longer than a byte can count.
TEST_F(DirectoryLoadAgreementTest, EveryTextIsMeasuredAndViewedAsItsText)
{
    exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [Address], [City], [E Mail Address], "
                        "[Home County], [Sounds Like Alias]) VALUES (5006, 'W5LONG', ?, ?, ?, '  private  ', ?, ?)"),
         {QString(127, QLatin1Char('a')), QString(128, QLatin1Char('b')), QString(300, QChar(0x00e9)), QString(16384, QLatin1Char('c')),
          QStringLiteral("x")});
    GetAll(session());
    const auto load = state().loadedStations();
    ASSERT_TRUE(load);
    using Field = DirectoryStations::Field;
    int plain = 0;
    int made = 0;
    for (int row = 0; row < load->count(); ++row) {
        const DirectoryStations::TextSizes sizes = load->textSizes(row);
        for (int k = 0; k < DirectoryStations::FieldCount; ++k) {
            const Field which = Field(k);
            const QString text = load->text(row, which);
            const QString where = QStringLiteral("row %1 field %2: ").arg(row).arg(k) + shown(text);
            EXPECT_EQ(sizes[size_t(k)], text.size()) << where.toStdString();
            EXPECT_EQ(load->textSize(row, which), text.size()) << where.toStdString();
            const std::optional<QLatin1StringView> ascii = load->asciiText(row, which);
            const bool allAscii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
            EXPECT_EQ(ascii.has_value(), allAscii) << where.toStdString();
            if (ascii) {
                ++plain;
                EXPECT_EQ(ascii->isNull(), text.isNull()) << where.toStdString();
                EXPECT_EQ(QString(*ascii), text) << where.toStdString();
            } else {
                ++made;
            }
        }
    }
    EXPECT_GT(plain, 0);
    EXPECT_GT(made, 0);
    const int longRow = load->rowOfCallId(5006);
    ASSERT_GE(longRow, 0);
    EXPECT_EQ(load->textSizes(longRow)[size_t(Field::HomeCounty)], 16384);
    EXPECT_EQ(load->asciiText(longRow, Field::Alias).value_or(QLatin1StringView()), QLatin1StringView("x"));
}

TEST_F(DirectoryLoadAgreementTest, OddRowsReadBackAsStored)
{
    const struct
    {
        const char* key;
        QStringList fields;
    } cases[] = {
        {"W5NUL",
         {"Call ID 5000", "Current Call \"W5NUL\"", "First Name <Null>", "Middle Initial <Null>", "Last Name <Null>", "Address <Null>",
          "Address DX <Null>", "City <Null>", "State <Null>", "District <Null>", "Zip <Null>", "Home County <Null>", "Phone <Null>",
          "E Mail <Null>", "Last Update <none>", "Alias <Null>", "ZELOR \"\"", "ZELOR Expires <none>", "Stars \"0\"",
          "YL 0 Big Rig 0 Active 0", "Team Mate <Null> 0", "Starting 1900-01-01", "Silent Key <Null>"}},
        {"W5EMP",
         {"Call ID 5001", "Current Call \"W5EMP\"", "First Name \"\"", "Middle Initial \"\"", "Last Name \"\"", "Address \"\"",
          "Address DX \"\"", "City \"\"", "State \"\"", "District <Null>", "Zip \"\"", "Home County \"\"", "Phone <Null>",
          "E Mail \"\"", "Last Update <none>", "Alias \"\"", "ZELOR \"\"", "ZELOR Expires <none>", "Stars \"0\"",
          "YL 0 Big Rig 0 Active 0", "Team Mate <Null> 0", "Starting 1900-01-01", "Silent Key <Null>"}},
        {"oe1\u00e4b",
         {"Call ID 5002", "Current Call \"OE1\u00c4B\"", "First Name \"Zo\u00eb\"", "Middle Initial \"\u0141\"",
          "Last Name \"\u00c6r\u00f8\"", "Address \"Stra\u00dfe 5 \U0001F600\"", "Address DX \"\u00d6sterreich\"", "City \"Wien\"",
          "State \"DX\"", "District <Null>", "Zip \"1010\"", "Home County \"None\"", "Phone \"5551234567\"",
          "E Mail \"z\u00fc@example.org\"", "Last Update 2021-02-03", "Alias \"\u00c4\u00d6\"", "ZELOR \"\"", "ZELOR Expires 2025-12-31",
          "Stars \"4\"", "YL 1 Big Rig 0 Active 0", "Team Mate \"W9GONE\" 9999", "Starting 1900-01-01", "Silent Key \"1999-05-06\""}},
        {"W5BAD",
         {"Call ID 5003", "Current Call \"W5BAD\"", "First Name \"K\ufffdA\"", "Middle Initial <Null>", "Last Name \"\ufffd\"",
          "Address \"A\ufffd(\"", "Address DX \"USA\"", "City \"Ames\"", "State \"IA\"", "District \"7\"", "Zip \"50010\"",
          "Home County \"Story\"", "Phone <Null>", "E Mail \"Private\"", "Last Update 2020-12-31", "Alias \"\ufffd\ufffd\"",
          "ZELOR \"\"", "ZELOR Expires <none>", "Stars \"0\"", "YL 0 Big Rig 1 Active 0", "Team Mate \"W5GHOST\" 9998",
          "Starting 1900-01-01", "Silent Key <Null>"}},
        {"OLD5004_1",
         {"Call ID 5004", "Current Call \"w5emp\"", "First Name \"Dup\"", "Middle Initial <Null>", "Last Name \"Licate\"",
          "Address \"1 Main St\"", "Address DX \"USA\"", "City \"Ames\"", "State \"IA\"", "District \"7\"", "Zip \"50010\"",
          "Home County \"Story\"", "Phone <Null>", "E Mail <Null>", "Last Update <none>", "Alias <Null>", "ZELOR \"\"",
          "ZELOR Expires <none>", "Stars \"0\"", "YL 0 Big Rig 0 Active 0", "Team Mate <Null> 0", "Starting 2019-01-01",
          "Silent Key <Null>"}},
    };
    for (const auto& c : cases) {
        const auto entry = directory().find(QString::fromUtf8(c.key));
        ASSERT_TRUE(entry) << c.key;
        EXPECT_EQ(fieldsOf(*entry), c.fields) << c.key;
    }
    // 5004's call is filed by 5001; the blank call and the Call IDs without a station are not
    // filed; each old call is, the null and empty ones apart.
    EXPECT_EQ(directory().Item(QStringLiteral("W5EMP")).CallID(), 5001);
    EXPECT_EQ(directory().Item(QStringLiteral("W5EMP")).CallKey(), QStringLiteral("W5EMP"));
    EXPECT_FALSE(directory().find(QStringLiteral("")));
    EXPECT_FALSE(directory().find(QStringLiteral("OLD9999_1")));
    EXPECT_FALSE(directory().find(QStringLiteral("W9GONE")));
    EXPECT_FALSE(directory().find(QStringLiteral("_1")));
    EXPECT_EQ(directory().Item(QStringLiteral("oe1\u00f6ld_1")).CallID(), 5002);
    // The placeholder, the small set's four and 5000 to 5003; the old calls of those and of
    // 5004 and 5005, and one more of 5002.
    EXPECT_EQ(directory().Count(), 9 + 12);
}

} // namespace

} // namespace directory_load_agreement_test
