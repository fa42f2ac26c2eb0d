// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/DxccListFixture.h"
#include "support/LocalHttpServer.h"
#include "support/SmallLogTest.h"

#include "core/SchemaUpgrade.h"
#include "logging/clsDXCC.h"
#include "platform/HttpClient.h"
#include "platform/NullProgressReporter.h"
#include "platform/SettingsStore.h"

#include <QNetworkAccessManager>

namespace dxcc_list_test {

namespace {

using Response = LocalHttpServer::Response;

// Common ground for the DXCC list tests: a small log with the DXCC tables, a local HTTP server and
// a clsDXCC working on the same session. A test gets its list in one of two ways: storeStandard()
// parses and stores the fixture directly, while serve() followed by download() takes the full path
// through settings, HTTP, parsing, storing and the message to the user.
class DxccListTest : public SmallLogTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the tables are created in the session's log.
        SmallLogTest::SetUp();
        CreateDXCCTables(session());
    }
    void setServer(const QString& address)
    {
        // The address goes in through the settings, the place from which the download takes it, so
        // a test that never calls this has no server set.
        session().settings().setValue(QString::fromLatin1(Session::AppName), clsDXCC::HostSection, clsDXCC::HostKey, address);
    }
    // Puts the text at the path the download asks for and points the setting at the server's root.
    // A status other than 200 simulates a server that answers with an error.
    void serve(const QString& text, int status = 200)
    {
        server.setResponse(clsDXCC::ListPath, Response::page(text.toUtf8(), status));
        setServer(server.url(QStringLiteral("/")));
    }
    // Returns the download's own result. The message to the user goes to the test prompt, so
    // expectTell() has to be called before this.
    bool download()
    {
        NullProgressReporter progress;
        return dxcc.DownloadCountries(client, progress);
    }
    void storeStandard()
    {
        // Parsing and storing without HTTP leaves the server's request count at zero and shows no
        // download message, so a test can then check only what its own download does.
        const std::optional<::DxccList> list = clsDXCC::ParseList(DxccListFixture::standard());
        // A failed ASSERT leaves only this helper; the calling test goes on and would fail on its
        // empty tables.
        ASSERT_TRUE(list);
        dxcc.StoreList(*list);
    }
    int rows(const char* table)
    {
        // The table name is put into the SQL text, since a name cannot be a bound parameter; the
        // brackets are needed for its spaces and hyphens.
        return int(db().scalar(QStringLiteral("SELECT Count(*) FROM [%1]").arg(QLatin1String(table))).toLongLong());
    }
    // The country ID is 6000 plus the entity code, so France with code 227 is 6227. Date, time,
    // mode and band are the same for all contacts, which leaves only the ID, the call and the
    // entity to tell them apart.
    void addDxccQso(qint64 qsoId, const QString& call, int countryId)
    {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master - DXCC] ([QSO ID], [Call], [Entity ID], [Date], [Time], [Mode], [Band]) "
                                 "VALUES (?, ?, ?, '2026-03-01', '14:05:00', 'SSB', '20')"),
                  {qsoId, call, countryId});
    }

    // Built before SetUp() runs, so at this point the DXCC tables do not exist yet.
    clsDXCC dxcc{session()};
    LocalHttpServer server;
    // Declared before the client, which holds a pointer to it: members are destroyed in reverse
    // order, so the manager outlives the client.
    QNetworkAccessManager manager;
    HttpClient client{&manager};
};

// The full path on a good page: the message, the row counts and samples from each of the four
// tables have to agree with the fixture.
TEST_F(DxccListTest, DownloadFillsTheFourTablesFromOneFetch)
{
    serve(DxccListFixture::standard());
    t.prompt().expectTell(QStringLiteral("The DXCC list was updated: 14 entities with 3 notes, 2 deleted entities with 2 notes."));
    EXPECT_TRUE(download());
    // Both sections and both sets of notes stand on one page, so a second request would mean that
    // the page was fetched again for another table.
    EXPECT_EQ(server.requests().size(), 1);

    EXPECT_EQ(rows("DXCC - Entities"), 14);
    EXPECT_EQ(rows("DXCC - Entities - Notes"), 3);
    EXPECT_EQ(rows("DXCC - Deleted Entities"), 2);
    EXPECT_EQ(rows("DXCC - Deleted Entities - Notes"), 2);

    // The page has the code as "001"; finding the row by 1 shows that it was stored as a number.
    RecordSet first = db().query(QStringLiteral("SELECT [Country ID], [Prefix], [Entity], [Continent], [ITU Zone], [CQ Zone] "
                                                "FROM [DXCC - Entities] WHERE [Entity Code] = 1"));
    ASSERT_EQ(first.recordCount(), 1);
    // 6000 + 1, the ID under which contacts refer to the entity.
    EXPECT_EQ(first.number(QStringLiteral("Country ID")), 6001);
    EXPECT_EQ(first.text(QStringLiteral("Prefix")), QStringLiteral("T3"));
    EXPECT_EQ(first.text(QStringLiteral("Entity")), QStringLiteral("Test Entity One"));
    EXPECT_EQ(first.text(QStringLiteral("Continent")), QStringLiteral("OC"));
    EXPECT_EQ(first.text(QStringLiteral("ITU Zone")), QStringLiteral("65"));
    EXPECT_EQ(first.text(QStringLiteral("CQ Zone")), QStringLiteral("31"));

    // Footnote marks are no part of a prefix; an apostrophe is part of a name.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Prefix] FROM [DXCC - Entities] WHERE [Entity Code] = 110")).toString(), QStringLiteral("KH6"));
    // The page has "1A0 #", so the space before the mark has to go as well.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Prefix] FROM [DXCC - Entities] WHERE [Entity Code] = 246")).toString(), QStringLiteral("1A0"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Entity] FROM [DXCC - Entities] WHERE [Country ID] = 6428")).toString(),
              QStringLiteral("Cote d'Ivoire"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Note] FROM [DXCC - Entities - Notes] WHERE [Number] = 9")).toString(),
              QStringLiteral("Counts only for the island's own stations."));
    // Code 155 is Malaya, whose CQ zone 28 is the fifth column; a shift in the columns would show
    // here.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [CQ Zone] FROM [DXCC - Deleted Entities] WHERE [Entity Code] = 155")).toInt(), 28);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Note] FROM [DXCC - Deleted Entities - Notes] WHERE [Number] = 2")).toString(),
              QStringLiteral("Counts for contacts made before 1963."));
}

// A download replaces the stored list and does not add to it, in all four tables.
TEST_F(DxccListTest, ASecondDownloadLeavesOnlyItsOwnRows)
{
    storeStandard();
    using E = DxccListFixture::Entity;
    // None of these codes and note numbers occur in the same section of the standard list, so a
    // row left from the first list cannot pass for a new one.
    const QString second = DxccListFixture::text({E{QStringLiteral("ZS"), QStringLiteral("South Africa"), QStringLiteral("AF"), QStringLiteral("57"), QStringLiteral("38"), QStringLiteral("462")}},
                                                 {DxccListFixture::noteLine(4, QStringLiteral("A note of the new list."))},
                                                 {E{QStringLiteral("ZS9"), QStringLiteral("Walvis Bay"), QStringLiteral("AF"), QStringLiteral("57"), QStringLiteral("38"), QStringLiteral("488")}},
                                                 {DxccListFixture::noteLine(7, QStringLiteral("Deleted note of the new list."))});
    serve(second);
    t.prompt().expectTell(QStringLiteral("updated: 1 entities with 1 notes, 1 deleted entities with 1 notes"));
    EXPECT_TRUE(download());
    // group_concat joins the values of all rows, so the bare "462" proves both the value and that
    // it is the only row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([Entity Code]) FROM [DXCC - Entities]")).toString(), QStringLiteral("462"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([Number]) FROM [DXCC - Entities - Notes]")).toString(), QStringLiteral("4"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([Entity Code]) FROM [DXCC - Deleted Entities]")).toString(), QStringLiteral("488"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([Number]) FROM [DXCC - Deleted Entities - Notes]")).toString(), QStringLiteral("7"));
}

// One way for a download to fail, with the reason the user must be given.
struct FailedFetch
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    int status;              // 0: the server's port is closed
    // Not used when the status is 0, since no page is served then.
    const char* body;
    const char* message;     // a part of the message the user is told
};

// Adds the parameter to the common fixture, so the failure cases have the same helpers.
class DxccFailedDownload : public DxccListTest, public ::testing::WithParamInterface<FailedFetch>
{
};

// A failed download must leave the four tables as they were. The standard list is stored first, so
// that a table emptied before the failure was noticed would show in the counts.
TEST_P(DxccFailedDownload, KeepsTheStoredListAndSaysWhy)
{
    storeStandard();
    const FailedFetch& c = GetParam();
    // With no listener on the port the connection itself fails, in contrast to the 404 case, where
    // a server does answer.
    if (c.status == 0)
        setServer(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
    else
        serve(QString::fromUtf8(c.body), c.status);
    t.prompt().expectTell(QString::fromUtf8(c.message));
    EXPECT_FALSE(download());
    t.prompt().verify();
    // expectTell() has checked the reason; the same last message must also tell the user that the
    // old list is still there.
    EXPECT_TRUE(t.prompt().shown().last().text.contains(QStringLiteral("The stored list was kept.")));
    EXPECT_EQ(rows("DXCC - Entities"), 14);
    EXPECT_EQ(rows("DXCC - Entities - Notes"), 3);
    EXPECT_EQ(rows("DXCC - Deleted Entities"), 2);
    EXPECT_EQ(rows("DXCC - Deleted Entities - Notes"), 2);
}

// The three pages with status 200 stop at different points of the layout: "WebPage" has no rule of
// underscores, "NoNotes" has a rule and an entity but no notes heading, and "NoDeletedSection"
// gets as far as the notes. The expected address ends before the port, which is known only at run
// time.
INSTANTIATE_TEST_SUITE_P(
    Cases, DxccFailedDownload,
    ::testing::Values(FailedFetch{"NotFound", 404, "Not Found", "The DXCC list could not be read from http://127.0.0.1"},
                      FailedFetch{"ClosedPort", 0, "", "The DXCC list could not be read from http://127.0.0.1"},
                      FailedFetch{"NoNotes", 200,
                                  "Prefix   Entity\r\n______   ______\r\nZS                      South Africa                       AF    57    38    462\r\n",
                                  "is not the DXCC list: it has no \"NOTES\" after the current entities"},
                      FailedFetch{"NoDeletedSection", 200,
                                  "______\r\nZS                      South Africa                       AF    57    38    462\r\nNOTES:\r\n  1  A note\r\n",
                                  "it has no \"Deleted Entities\" section"},
                      FailedFetch{"WebPage", 200, "<html><body>Moved</body></html>", "it has no column rule"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without an address the download must fail before any request, name the setting the user has to
// fill in, and keep the stored list. The test server is running, so a request sent to it would be
// counted.
TEST_F(DxccListTest, NoServerSetSendsNothing)
{
    storeStandard();
    t.prompt().expectTell(QStringLiteral("No address is set for the DXCC list server (\"DXCC List Server\" in the section \"Web\""));
    EXPECT_FALSE(download());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(rows("DXCC - Entities"), 14);
}

// Lines that cannot be keyed are dropped and reported, while a repeated key is dropped in favour
// of the first line.
TEST_F(DxccListTest, LinesWithoutCodeOrNumberAreLeftOutAndCountedARepeatedCodeKeepsTheFirst)
{
    using E = DxccListFixture::Entity;
    QList<E> entities = {E{QStringLiteral("ZS"), QStringLiteral("South Africa"), QStringLiteral("AF"), QStringLiteral("57"), QStringLiteral("38"), QStringLiteral("462")},
                         E{QStringLiteral("ZS8"), QStringLiteral("Marion I."), QStringLiteral("AF"), QStringLiteral("57"), QStringLiteral("38"), QString()},
                         E{QStringLiteral("ZX"), QStringLiteral("Second South Africa"), QStringLiteral("AF"), QStringLiteral("57"), QStringLiteral("38"), QStringLiteral("462")}};
    QStringList notes = {DxccListFixture::noteLine(3, QStringLiteral("Kept.")), QStringLiteral("    A note line without its number."),
                         DxccListFixture::noteLine(3, QStringLiteral("Repeated number."))};
    serve(DxccListFixture::text(entities, notes, DxccListFixture::deleted(), DxccListFixture::deletedNotes()));
    // One entity without a code and one note without a number make 2. The repeated code 462 and
    // the repeated note number 3 are not part of this count, or it would be 4.
    t.prompt().expectTell(QStringLiteral("2 line(s) without an entity code or note number were left out."));
    EXPECT_TRUE(download());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([Entity]) FROM [DXCC - Entities]")).toString(), QStringLiteral("South Africa"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([Note]) FROM [DXCC - Entities - Notes]")).toString(), QStringLiteral("Kept."));
}

// With no contacts, each of the 14 entities is still needed and the card counts are all zero.
TEST_F(DxccListTest, CountsWithoutDxccContacts)
{
    storeStandard();
    EXPECT_EQ(dxcc.GetTotalEntities(), 14);
    EXPECT_EQ(dxcc.GetTotalNeeds(), 14);
    EXPECT_EQ(dxcc.GetTotalConfirmed(), 0);
    EXPECT_EQ(dxcc.GetNotReturned(), 0);
    EXPECT_EQ(dxcc.GetNotSent(), 0);
}

// Needs are counted by entity and not by contact: the four contacts cover France, Hawaii and
// Mexico, so 14 - 3 = 11 remain. A second contact with France changes nothing.
TEST_F(DxccListTest, CountsFollowContactsAndCards)
{
    storeStandard();
    addDxccQso(1, QStringLiteral("F5ABC"), 6227);
    addDxccQso(2, QStringLiteral("F5ABC"), 6227);
    addDxccQso(3, QStringLiteral("KH6XY"), 6110);
    addDxccQso(4, QStringLiteral("XE1AA"), 6050);
    // France: one card back of two contacts; Hawaii: sent, not back; Mexico: not sent.
    db().exec(QStringLiteral("INSERT INTO [DXCC - QSL Status] ([QSO ID], [Entity ID], [Date Sent], [Date Returned]) VALUES "
                             "(1, 6227, '2026-03-02', '2026-04-01'), (3, 6110, '2026-03-02', NULL), (4, 6050, NULL, NULL)"));
    // An entity leaves the needs once it is worked, card or no card; counting only confirmed ones
    // would give 13.
    EXPECT_EQ(dxcc.GetTotalNeeds(), 11);
    EXPECT_EQ(dxcc.GetTotalConfirmed(), 1);
    EXPECT_EQ(dxcc.GetNotReturned(), 1);
    // This is contact 4, whose card row has no sent date. Contact 2 has no card row at all and
    // adds nothing here.
    EXPECT_EQ(dxcc.GetNotSent(), 1);
}

// One step of typing a call: the list on screen, the text typed so far and the list that must
// follow.
struct LookUp
{
    const char* name;
    // GetByPrefix() is given this list because for some inputs the answer is to leave it
    // unchanged. Each prefix here should belong to one entity only, since its ID is looked up by
    // prefix; "F" would match two.
    QStringList shown;      // the prefixes listed before the change
    const char* call;
    QStringList expected;   // the prefixes listed after it
};

// Adds the parameter to the common fixture for the look-up cases.
class DxccLookUp : public DxccListTest, public ::testing::WithParamInterface<LookUp>
{
};

// Compares the prefixes in order as well as in content, so the cases also fix the sorting of the
// list.
TEST_P(DxccLookUp, ListsThePossibleEntities)
{
    storeStandard();
    const LookUp& c = GetParam();
    QList<DxccListItem> shown;
    for (const QString& prefix : c.shown) {
        // Looks for the prefix as stored, without footnote marks: "KH6", not "KH6*".
        const qint64 id = db().scalar(QStringLiteral("SELECT [Country ID] FROM [DXCC - Entities] WHERE [Prefix] = ?"), {prefix}).toLongLong();
        shown << DxccListItem{id, prefix, QStringLiteral("shown")};
    }
    QStringList got;
    for (const DxccListItem& item : dxcc.GetByPrefix(QString::fromLatin1(c.call), shown))
        got << item.prefix;
    EXPECT_EQ(got, c.expected);
}

// None of the calls below begins with "TU", so a result of "TU" means the list was kept, and any
// other result means it was replaced or emptied.
const QStringList Before = {QStringLiteral("TU")};

// The number of characters typed decides the rule. "F" finds the prefix "F" but not "FW,3D2/R",
// and lists it once though two entities have it. "AD" lies within "AA-AK" and "AL" just beyond it,
// so that list is empty. "KH" gives KH6 before KH0, the reverse of their order on the page. With
// five characters, "3D2/C" is a whole prefix and keeps the list, while "3D2/R" replaces it with
// the entry holding it after a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, DxccLookUp,
    ::testing::Values(
        LookUp{"WholeOneLetterPrefixOfSeveralEntities", Before, "F", {QStringLiteral("F")}},
        LookUp{"LetterOnlyAfterCommas", Before, "W", {QStringLiteral("XE,W"), QStringLiteral("K,W,N,AA-AK")}},
        LookUp{"LetterOfNoPrefixEmptiesTheList", Before, "Q", {}},
        LookUp{"TwoLettersStartingPrefixes", Before, "KH", {QStringLiteral("KH6"), QStringLiteral("KH0")}},
        LookUp{"TwoLettersInARange", Before, "AD", {QStringLiteral("K,W,N,AA-AK")}},
        LookUp{"TwoLettersBeyondTheRange", Before, "AL", {}},
        LookUp{"ThirdLetterStillStartingAPrefixKeepsTheList", {QStringLiteral("KH0"), QStringLiteral("KH6")}, "KH6",
               {QStringLiteral("KH0"), QStringLiteral("KH6")}},
        LookUp{"ThirdLetterInARange", Before, "AE1", {QStringLiteral("K,W,N,AA-AK")}},
        LookUp{"FiveLettersEqualToAPrefixKeepTheList", Before, "3D2/C", {QStringLiteral("TU")}},
        LookUp{"FiveLettersOnlyStartingAPrefixAreNoMatch", Before, "3D2/R", {QStringLiteral("FW,3D2/R")}},
        LookUp{"SixLettersStartingAPrefixKeepTheList", Before, "3D2/RO", {QStringLiteral("TU")}},
        LookUp{"EmptyCallKeepsTheList", Before, "", {QStringLiteral("TU")}},
        LookUp{"SevenLettersKeepTheList", Before, "3D2/ROT", {QStringLiteral("TU")}},
        LookUp{"LowerCaseCall", Before, "kh", {QStringLiteral("KH6"), QStringLiteral("KH0")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks how a note number is found in a listed line, then how the note itself is read from the
// stored list.
TEST_F(DxccListTest, NoteNumberStandsWithinTheFirstElevenCharacters)
{
    storeStandard();
    struct Case
    {
        const char* text;
        std::optional<int> number;
    };
    // The limit applies to the opening bracket. In "1234567890(9)" it is character 11 and the
    // number is found; in "VP8,LU,CE9,(9)" it is character 12 and there is none. A bracket that is
    // never closed gives no number either.
    for (const Case& c : {Case{"VK0(9) Heard I.", 9}, Case{"VP8,LU,CE9,(9) South Shetland Is.", std::nullopt},
                          Case{"1234567890(9) x", 9}, Case{"TU Cote d'Ivoire", std::nullopt}, Case{"X(12 unclosed", std::nullopt}}) {
        // The text is added to the failure message because all cases share this one line.
        EXPECT_EQ(clsDXCC::NoteNumberOf(QString::fromLatin1(c.text)), c.number) << c.text;
    }
    EXPECT_EQ(dxcc.GetNote(9), QStringLiteral("Counts only for the island's own stations."));
    // A number without a note gives an empty text.
    EXPECT_EQ(dxcc.GetNote(5), QString());
}

// What the log knows about a call: whether it was worked, its contacts with the entity's name, and
// the card status of a single contact.
TEST_F(DxccListTest, ContactHistoryOfACall)
{
    storeStandard();
    addDxccQso(1, QStringLiteral("F5ABC"), 6227);
    addDxccQso(2, QStringLiteral("KH6XY"), 6110);
    addDxccQso(3, QStringLiteral("F5ABC"), 6227);
    db().exec(QStringLiteral("INSERT INTO [DXCC - QSL Status] ([QSO ID], [Entity ID], [Date Sent], [Note]) VALUES (1, 6227, '2026-03-02', 'Bureau')"));

    // The call has to match as a whole: "F5A" is only the start of a logged call. Upper and lower
    // case make no difference, as the next check shows.
    EXPECT_FALSE(dxcc.HasDXCCContacts(QStringLiteral("F5A")));
    EXPECT_TRUE(dxcc.HasDXCCContacts(QStringLiteral("f5abc")));
    EXPECT_FALSE(dxcc.HasDXCCContacts(QStringLiteral("F5ABD")));

    RecordSet contacts = dxcc.ContactsOf(QStringLiteral("f5abc"));
    // Contacts 1 and 3; the one with KH6XY must not appear.
    ASSERT_EQ(contacts.recordCount(), 2);
    EXPECT_EQ(contacts.text(QStringLiteral("Country")), QStringLiteral("France"));
    // Stored as 14:05:00 and given without the seconds.
    EXPECT_EQ(contacts.text(QStringLiteral("Log Time")), QStringLiteral("14:05"));
    EXPECT_EQ(contacts.number(QStringLiteral("QSO ID")), 1);

    RecordSet cards = dxcc.CardStatusOf(1);
    ASSERT_EQ(cards.recordCount(), 1);
    EXPECT_EQ(cards.text(QStringLiteral("Note")), QStringLiteral("Bureau"));
    EXPECT_EQ(cards.text(QStringLiteral("Entity")), QStringLiteral("France"));
    // Contact 3 is in the log but has no card row, so the result is empty, even though contact 1
    // with the same call has one.
    EXPECT_EQ(dxcc.CardStatusOf(3).recordCount(), 0);
}

} // namespace

} // namespace dxcc_list_test
