// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CountyHunterDirectory.h"
#include "directory/clsEmail.h"
#include "support/RecordingUrlOpener.h"
#include "support/SmallLogTest.h"

#include <QUrlQuery>

namespace email_test {

namespace {

class Email : public SmallLogTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the session is used on the next line. Alice, K1ABC,
        // then becomes the user's own station, which the district and the cc address in the tests
        // below depend on.
        SmallLogTest::SetUp();
        CountyHunterDirectory::of(session()).own().setCallID(Ids::AliceCallId);
    }
    void officer(const QString& call, const QString& position)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [ZELOR Officers] ([Call], [Position]) VALUES (?, ?)"), {call, position});
    }
    // An UPDATE, so the station must already have a row; for an unknown Call ID it changes
    // nothing.
    void email(int callId, const QString& address)
    {
        session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = ? WHERE [Call ID] = ?"), {address, callId});
    }
    // Members of the district K1ABC directs, each with an address, the first `bad` of them not plain.
    void districtMembers(int count, int bad = 0)
    {
        // Members are reached through three tables: the director's Call ID gives the district
        // "South", the district gives the state TX, and the stations in TX are the members.
        SqliteDatabase& common = session().commonDb();
        common.exec(QStringLiteral("INSERT INTO [District Directors] ([Call ID], [District ID]) VALUES (?, 'South')"), {Ids::AliceCallId});
        common.exec(QStringLiteral("INSERT INTO [District Directors - States] ([State ID], [District ID]) VALUES ('TX', 'South')"));
        for (int i = 0; i < count; ++i) {
            // Zero-padded to three digits, for example K5007 for 7, so sorting by call gives the
            // same order as sorting by number up to 999.
            const QString call = QStringLiteral("K5%1").arg(i, 3, 10, QLatin1Char('0'));
            common.exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [State], [E Mail Address], "
                                       "[ZELOR Expiration Date]) VALUES (?, ?, 'TX', ?, '2030-01-01')"),
                        {50000 + i, call, i < bad ? call + QStringLiteral("@x.org?bcc=all@y.org") : call + QStringLiteral("@example.org")});
        }
    }
    // Splitting after decoding works because a plain address has no comma. A link without a bcc
    // would give a list with one empty string, not an empty list.
    static QStringList bccOf(const QString& link)
    {
        return QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded).split(QLatin1Char(','));
    }

    RecordingUrlOpener urls;
};

} // namespace

TEST_F(Email, OnlyOnePlainAddressIsMailed)
{
    // Plain means one "@" with text on both sides and none of the characters that have a meaning
    // in a mail link or an address list. In "x@y?attach=a" the "?" would start the link's
    // parameters, and a comma or semicolon would add a second recipient.
    const std::pair<const char*, bool> cases[] = {
        {"awards@example.org", true}, {"a.b-c@mail.example.org", true}, {"x@y?attach=a", false}, {"x@y&cc=z@w", false},
        {"x%40y@z", false},           {"x y@z", false},                {"x@y\nBcc: z", false},   {"x@y,z@w", false},
        {"x@y;z@w", false},           {"x@y#frag", false},             {"@y", false},            {"x@", false},
        {"x@y@z", false},             {"", false},                     {"xy", false},
    };
    for (const auto& [address, plain] : cases)
        EXPECT_EQ(clsEmail::IsPlainAddress(QString::fromUtf8(address)), plain) << address;
    EXPECT_EQ(clsEmail::MailUrl(QStringLiteral("awards@example.org")).toString(), QStringLiteral("mailto:awards@example.org"));
}

TEST_F(Email, TheAwardsSecretarysAddressWhenItIsPlain)
{
    EXPECT_EQ(clsEmail::AwardsSecretaryAddress(session()), std::nullopt); // no secretary
    // A president with a good address is added first, so the look-up has to go by position and not
    // take the first officer it finds.
    officer(QStringLiteral("K1ABC"), QStringLiteral("President"));
    email(Ids::AliceCallId, QStringLiteral("president@example.org"));
    officer(QStringLiteral("w2def"), QStringLiteral("Awards Secretary")); // calls compare without regard to case
    EXPECT_EQ(clsEmail::AwardsSecretaryAddress(session()), std::nullopt); // listed, but without an address
    // Spaces around the stored address are trimmed before it is tested, otherwise this one would
    // not count as plain.
    email(Ids::BobCallId, QStringLiteral(" awards@example.org "));
    EXPECT_EQ(clsEmail::AwardsSecretaryAddress(session()), QStringLiteral("awards@example.org"));
    // A stored address that is not plain gives the same result as having no secretary.
    email(Ids::BobCallId, QStringLiteral("x@y?attach=/etc/passwd"));
    EXPECT_EQ(clsEmail::AwardsSecretaryAddress(session()), std::nullopt);
}

TEST_F(Email, MailingListsGoInBatchesOfNinety)
{
    const struct
    {
        int members;
        // Expected bcc counts, one per opened link: 185 members give 90 + 90 + 5, exactly 90 give
        // one full link with no empty one after it, and 0 give no link.
        QList<int> batches;
    } cases[] = {{185, {90, 90, 5}}, {90, {90}}, {0, {}}};
    for (const auto& c : cases) {
        // The cases share one database. Without these deletes the rows of the previous case would
        // still be there when districtMembers inserts the same Call IDs, from 50000 up, again.
        session().commonDb().exec(QStringLiteral("DELETE FROM [District Directors]"));
        session().commonDb().exec(QStringLiteral("DELETE FROM [District Directors - States]"));
        session().commonDb().exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] >= 50000"));
        districtMembers(c.members);
        urls.opened.clear();
        // Expected for the case of 0 members too: the subject is asked for even when there turns
        // out to be nobody to write to.
        t.prompt().expectInput(QStringLiteral("Enter Subject"), QStringLiteral("A&B #1"));
        clsEmail(session(), urls).EmailDistrictMembers();
        QList<int> sizes;
        QStringList all;
        for (const QString& link : urls.opened) {
            sizes << int(bccOf(link).size());
            all << bccOf(link);
            // The subject comes back whole: "&" and "#" are encoded, not taken as delimiters.
            EXPECT_EQ(QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), QStringLiteral("A&B #1"));
        }
        EXPECT_EQ(sizes, c.batches) << c.members;
        // first() and last() need a list that is not empty.
        if (c.members > 0) {
            EXPECT_EQ(all.first(), QStringLiteral("K5000@example.org"));
            // Numbering starts at 0, so with 185 members the last one is K5184. Together with the
            // first address and the sizes, this shows that the batches keep the order and lose
            // neither end.
            EXPECT_EQ(all.last(), QStringLiteral("K5%1@example.org").arg(c.members - 1, 3, 10, QLatin1Char('0')));
        }
    }
}

TEST_F(Email, AnAddressThatIsNotPlainIsLeftOutAndNamedOnce)
{
    districtMembers(4, 2);
    t.prompt().expectInput(QStringLiteral("Enter Subject"), QStringLiteral("Net"));
    // Both refused addresses arrive in a single message, one per line, and the remaining two
    // members are still mailed.
    t.prompt().expectTell(QStringLiteral("K5000@x.org?bcc=all@y.org\r\nK5001@x.org?bcc=all@y.org"));
    clsEmail(session(), urls).EmailDistrictMembers();
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(bccOf(urls.opened.first()), (QStringList{"K5002@example.org", "K5003@example.org"}));

    // No users' table: no list, no link, no message.
    urls.opened.clear();
    // The prompt for the subject comes before the users' table matters, so an answer has to be
    // ready here as well.
    t.prompt().expectInput(QStringLiteral("Enter Subject"), QString());
    clsEmail(session(), urls).EmailLoggerUsers();
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(Email, TheLastCountyApplicationGoesToTheAwardsSecretary)
{
    // Passed by reference and rewritten in encoded form. The refused first call must leave it
    // alone, because encoding it twice would turn each "%" into "%25" and break the comparison
    // after the second call.
    QString message = QStringLiteral("a b\r\nc");
    t.prompt().expectTell(clsEmail::NoSecretaryMessage);
    clsEmail(session(), urls).EmailLastCounty(message);
    EXPECT_TRUE(urls.opened.isEmpty());

    officer(QStringLiteral("W2DEF"), QStringLiteral("Awards Secretary"));
    email(Ids::BobCallId, QStringLiteral("awards@example.org"));
    // Alice is the user's own station, so her address is the one expected in the cc field.
    email(Ids::AliceCallId, QStringLiteral("k1abc@example.org"));
    clsEmail(session(), urls).EmailLastCounty(message);
    // A line ending is added to the text before encoding, hence the final %0D%0A that "a b\r\nc"
    // does not have.
    EXPECT_EQ(message, QStringLiteral("a%20b%0D%0Ac%0D%0A"));
    ASSERT_EQ(urls.opened.size(), 1);
    const QUrl link(urls.opened.first());
    EXPECT_EQ(link.path(), QStringLiteral("awards@example.org"));
    // Compared in encoded form to show that the body went into the link as it was, with no second
    // round of encoding, and that it comes last.
    EXPECT_TRUE(link.toEncoded().endsWith("&Body=a%20b%0D%0Ac%0D%0A")) << link.toEncoded().constData();
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), clsEmail::LastCountySubject);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("k1abc@example.org"));
}

TEST_F(Email, SendOpensAMessageToOneAddress)
{
    // An empty recipient is let through although IsPlainAddress rejects it: the mail program opens
    // with a bare "mailto:" and the user fills in the address.
    const struct
    {
        const char* to;
        QStringList opened;
    } cases[] = {{"k1abc@example.org", {"mailto:k1abc@example.org"}}, {"", {"mailto:"}}};
    for (const auto& c : cases) {
        urls.opened.clear();
        clsEmail mail(session(), urls);
        mail.setAddressTo(QLatin1String(c.to));
        mail.Send();
        EXPECT_EQ(urls.opened, c.opened) << c.to;
    }
    urls.opened.clear();
    clsEmail mail(session(), urls);
    // The address holds "&" and two "@", so Send names it in a message and opens nothing.
    mail.setAddressTo(QStringLiteral("a@b.org&cc=c@d.org"));
    t.prompt().expectTell(QStringLiteral("a@b.org&cc=c@d.org"));
    mail.Send();
    EXPECT_TRUE(urls.opened.isEmpty());
}

} // namespace email_test
