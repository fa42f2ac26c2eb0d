// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "core/clsSettings.h"
#include "directory/CallSignPages.h"
#include "directory/DirectoryLoad.h"
#include "directory/DirectoryScreenHelpers.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "support/LocalHttpServer.h"

#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>

namespace directory_screen_helpers_test {

using namespace CountyHunters;
using Field = CountyHunterScreen::Field;
using Response = LocalHttpServer::Response;

namespace {

// A county-hunter screen as plain values.
class FakeScreen : public CountyHunterScreen
{
public:
    // An unset field reads as an empty string, and because value() is const, asking for it adds no
    // entry to the hash.
    QString text(Field f) const override { return texts.value(f); }
    void setText(Field f, const QString& t) override { texts[f] = t; }
    void setVisible(Field f, bool v) override { visible[f] = v; }
    void setChecked(Field f, bool c) override { checked[f] = c; }
    void setBackColour(Field f, quint32 c) override { colours[f] = c; }
    void setTag(Field f, const QString& t) override { tags[f] = t; }
    void fillStates(const QString& s) override { state = s; }
    void fillCounties(const QString& s, const QString& c) override
    {
        countyState = s;
        county = c;
    }
    // Appends instead of overwriting, so a test can check the whole sequence of calls and not just
    // the last one.
    void setWaitingForWeb(bool w) override { waiting << w; }

    QHash<Field, QString> texts;
    QHash<Field, bool> visible;
    QHash<Field, bool> checked;
    QHash<Field, quint32> colours;
    QHash<Field, QString> tags;
    // "untouched" marks that fillStates was not called. An empty string could not show this, as a
    // call may well pass one.
    QString state = QStringLiteral("untouched");
    QString countyState;
    QString county = QStringLiteral("untouched");
    QList<bool> waiting;
};

// An unreadable file gives an empty string, so a missing fixture shows up as a failed look-up in
// the test that uses the page.
QString fixturePage()
{
    QFile file(QStringLiteral(VURIDA_SOURCE_DIR "/tests/directory/fixtures/callsign-page.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ScreenHelpers : public DirectoryTest
{
protected:
    // Writes the address to the settings, where LookUpCallOnWeb reads it. A test can therefore
    // change the server between two look-ups on the same session and client.
    void setLookUpServer(const QString& address)
    {
        session().settings().setValue(QString::fromLatin1(Session::AppName), CallLookUpSection, CallLookUpKey, address);
    }
    QNetworkAccessManager manager;
    // Takes a pointer to manager, which has to stay declared above it: members are built in
    // declaration order and destroyed in reverse.
    HttpClient client{&manager};
    FakeScreen screen;
};

} // namespace

TEST_F(ScreenHelpers, ShowCountyHunterDataFillsTheScreenFromTheEntry)
{
    // The rows are changed before GetAll runs and the screen is filled after it. The phone number
    // is stored as bare digits, so the dashes seen later come from the display code.
    exec(QStringLiteral("UPDATE [County Hunters] SET [Private Email] = 1, [E Mail Address] = 'bob@example.org', [Phone Number] = 6055550123 "
                        "WHERE [Call ID] = ?"),
         {FixtureBuilder::Ids::BobCallId});
    exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (?, '2000-01-01')"), {FixtureBuilder::Ids::BobCallId});
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (?, 6055550199, 'Cell')"),
         {FixtureBuilder::Ids::BobCallId});
    GetAll(session());
    // Picks the station to show. The txtCall field is an output here, filled from this value.
    screen.str1stKeyCall = QStringLiteral("W2DEF");
    ShowCountyHunterData(session(), screen);
    EXPECT_EQ(screen.texts.value(Field::txtCall), QStringLiteral("W2DEF"));
    EXPECT_EQ(screen.texts.value(Field::txtCallID), QString::number(FixtureBuilder::Ids::BobCallId));
    // The stored date 2000-01-01 is shown as the word "Unknown", yet the date and its label stay
    // visible.
    EXPECT_EQ(screen.texts.value(Field::txtSKDate), QStringLiteral("Unknown"));
    EXPECT_TRUE(screen.visible.value(Field::txtSKDate));
    EXPECT_TRUE(screen.visible.value(Field::lblSKDate));
    EXPECT_EQ(screen.texts.value(Field::txtPhoneNumber), QStringLiteral("605-555-0123"));
    EXPECT_EQ(screen.texts.value(Field::txtPhoneNumberCell), QStringLiteral("605-555-0199"));
    EXPECT_TRUE(screen.checked.value(Field::ckbBigRig));
    EXPECT_EQ(screen.state, QStringLiteral("SD"));
    EXPECT_EQ(screen.texts.value(Field::txtEmailAddress), QStringLiteral("Private"));

    // Runs on the screen just filled: the address showing "Private" gets the tag and the locked
    // colour, while the phone number, which is shown openly, gets an empty tag and the normal
    // colour.
    LockPrivateFields(session(), screen);
    EXPECT_EQ(screen.tags.value(Field::txtEmailAddress), QStringLiteral("Locked"));
    EXPECT_EQ(screen.colours.value(Field::txtEmailAddress), session().userSettings().InputBoxLockedBackColor());
    EXPECT_EQ(screen.tags.value(Field::txtPhoneNumber), QString());
    EXPECT_EQ(screen.colours.value(Field::txtPhoneNumber), session().userSettings().InputBoxBackColor());

    // A station that is no silent key hides the date.
    screen.str1stKeyCall = QStringLiteral("K1ABC");
    ShowCountyHunterData(session(), screen);
    // The default of true makes a missing entry fail the check. As the first station left the
    // field visible in this same screen, the second call has to hide it itself.
    EXPECT_FALSE(screen.visible.value(Field::txtSKDate, true));
    EXPECT_FALSE(screen.visible.value(Field::lblSKDate, true));
}

TEST_F(ScreenHelpers, LookUpReadsTheCallsPageFromTheSite)
{
    LocalHttpServer server;
    // Responses are registered by path without the query, so one entry answers for whichever call
    // sign is asked.
    server.setResponse(QStringLiteral("/getcall.html"), Response::page(fixturePage().toUtf8()));
    server.setResponse(QStringLiteral("/x/getcall.html"), Response::page("<p>Call K1ABC was not found in our database.</p>"));
    // The space is dropped and the ampersand is escaped: "W9 AB&C" is requested as W9AB%26C. Left
    // raw, the & would end the callsign parameter after "W9AB".
    screen.texts[Field::txtCall] = QStringLiteral("W9 AB&C");
    setLookUpServer(server.url(QString()));
    EXPECT_TRUE(LookUpCallOnWeb(session(), screen, client));
    EXPECT_EQ(screen.texts.value(Field::txtQRZ),
              QStringLiteral("John Q Public\r\n123 Main St Se\r\nFond du Lac Wi 54935\r\n\r\nCounty: Fond du Lac\r\n"));
    // Stops the test here if no request arrived, since first() on an empty list is invalid.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, QByteArray("/getcall.html?callsign=W9AB%26C"));
    // The waiting state is raised once and lowered twice during a successful look-up. This must be
    // checked before the later look-ups add to the list.
    EXPECT_EQ(screen.waiting, (QList<bool>{true, false, false}));
    EXPECT_TRUE(screen.visible.value(Field::fraDisplay));
    EXPECT_FALSE(screen.visible.value(Field::lblCheckQRZ, true));

    screen.texts[Field::txtCall] = QStringLiteral("K1ABC");
    // The path /getcall.html is appended to the configured address, so the suffix "/x" leads to
    // the second response, the page that reports the call as not found.
    setLookUpServer(server.url(QStringLiteral("/x")));
    t.prompt().expectTell(QStringLiteral("Error: Call: K1ABC\r\nNot Found on Web Site"));
    EXPECT_FALSE(LookUpCallOnWeb(session(), screen, client));

    // A port on which nothing listens makes the connection fail on the local machine, giving the
    // connection message instead of the one for an unknown call.
    setLookUpServer(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
    t.prompt().expectTell(QStringLiteral("Unable to make Internet connection"));
    EXPECT_FALSE(LookUpCallOnWeb(session(), screen, client));

    // Taken after the earlier look-ups, so the final comparison shows that a look-up without a
    // configured server sends no request.
    const int before = int(server.requests().size());
    setLookUpServer(QString());
    t.prompt().expectTell(NoLookUpServerMessage);
    EXPECT_FALSE(LookUpCallOnWeb(session(), screen, client));
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(ScreenHelpers, PastedTextFillsTheFieldsItCanRead)
{
    // A one-letter middle word is taken as the initial, and a two-word name leaves the initial
    // alone. "John Ab Public" changes no field and asks for entry by hand, while the single word
    // "Cher" changes nothing and adds no such message.
    const struct
    {
        const char* text;
        const char* first;
        const char* middle;
        const char* last;
        bool box;
    } names[] = {
        {"john q public", "John", "Q", "Public", false},
        {"  mary   smith ", "Mary", "kept", "Smith", false},
        {"John Ab Public", "kept", "kept", "kept", true},
        {"Cher", "kept", "kept", "kept", false},
    };
    for (const auto& c : names) {
        // A new screen for each name keeps the result of one case from satisfying the next.
        FakeScreen s;
        // Filled beforehand so that a field the parser skips ("kept") can be told from one it
        // clears.
        for (Field f : {Field::txtFirstName, Field::txtMiddleInitial, Field::txtLastName})
            s.texts[f] = QStringLiteral("kept");
        s.texts[Field::txtQRZ] = QLatin1String(c.text);
        t.prompt().expectTell(QStringLiteral("NOTICE"));
        if (c.box)
            t.prompt().expectTell(QStringLiteral("Enter Name data by hand!!"));
        ParseCallSignText(session(), s);
        EXPECT_EQ(s.texts.value(Field::txtFirstName), QLatin1String(c.first)) << c.text;
        EXPECT_EQ(s.texts.value(Field::txtMiddleInitial), QLatin1String(c.middle)) << c.text;
        EXPECT_EQ(s.texts.value(Field::txtLastName), QLatin1String(c.last)) << c.text;
        EXPECT_EQ(s.state, QStringLiteral("untouched")) << c.text; // no city line
    }

    // Five lines in the layout that the web look-up produces, but with different letter case, so
    // the checks below also cover recasing: "se" becomes "SE" and "Fond Du Lac" becomes "Fond du
    // Lac".
    screen.texts[Field::txtQRZ] = QStringLiteral("John Q Public\r\n123 se main st\r\nFond Du Lac WI 54935\r\n\r\nCounty: Fond du Lac\r\n");
    t.prompt().expectTell(QStringLiteral("NOTICE"));
    ParseCallSignText(session(), screen);
    EXPECT_EQ(screen.texts.value(Field::txtAddress), QStringLiteral("123 SE Main St"));
    EXPECT_EQ(screen.texts.value(Field::txtCity), QStringLiteral("Fond du Lac"));
    EXPECT_EQ(screen.texts.value(Field::txtZipCode), QStringLiteral("54935"));
    EXPECT_EQ(screen.state, QStringLiteral("WI"));
    // The county list is filled for the state read from the city line, with the county from the
    // "County:" line passed along.
    EXPECT_EQ(screen.countyState, QStringLiteral("WI"));
    EXPECT_EQ(screen.county, QStringLiteral("Fond du Lac"));
}

TEST(CallSignText, TidyAddressText)
{
    // A direction is capitalised when more text follows it, so the last "Ne" of "12 Ne Elm Se Rd
    // Ne" stays as it is. The box rule matches whole words, which leaves the "po" in "Tampo"
    // alone, and it applies to repeated matches in one text.
    const std::pair<const char*, const char*> cases[] = {
        {"12 Elm St Se Apt 2", "12 Elm St SE Apt 2"},
        {"12 Ne Elm Se Rd Ne", "12 NE Elm SE Rd Ne"},
        {"Po Box 9", "P.O. Box 9"},
        {"P.o. Box 9", "P.O. Box 9"},
        {"P o Box 9, Po Box 10", "P.O. Box 9, P.O. Box 10"},
        {"7 Tampo Rd", "7 Tampo Rd"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CallSignPages::TidyAddressText(QLatin1String(in)), QLatin1String(out)) << in;
}

TEST(CallSignText, APageWithoutItsMarkersGivesNothing)
{
    // The third page does have the opening marker but holds a single line of text. That is too
    // little for an address, so the result is nullopt and not a partly filled text.
    for (const char* page : {"", "<html>no marker</html>",
                             "TD ALIGN=\"LEFT\"><font face=\"arial\" size=3 color=\"#000000\"><b>only one line<br>"})
        EXPECT_EQ(CallSignPages::ParseCallSignPage(QLatin1String(page)), std::nullopt) << page;
}

} // namespace directory_screen_helpers_test
