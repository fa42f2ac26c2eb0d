// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/clsEmail.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLists.h"
#include "directory/colCountyHunters.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/UrlOpener.h"

namespace {

// Encodes the reserved characters too, so an "&" in a subject becomes "%26" and cannot start
// another link field.
QByteArray encoded(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

// An address keeps its "@" readable; IsPlainAddress has already kept out what would split it.
QByteArray encodedAddress(const QString& address)
{
    return QUrl::toPercentEncoding(address, "@");
}

// Takes text whose parts are already encoded. Strict mode yields an invalid link for malformed
// text instead of repairing it.
QUrl linkOf(const QByteArray& text)
{
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

} // namespace

clsEmail::clsEmail(Session& session, UrlOpener& opener)
    : m_session(session)
    , m_opener(opener)
{
}

// The empty address is let through separately, because IsPlainAddress refuses it although a
// message without a recipient is wanted here. A refused address opens nothing and is only
// reported.
int clsEmail::Send()
{
    const QString address = m_addressTo.trimmed();
    if (!address.isEmpty() && !IsPlainAddress(address)) {
        tellLeftOut({address});
        return 0;
    }
    m_opener.openUrl(MailUrl(address));
    return 0;
}

int clsEmail::EmailLoggerUsers()
{
    return mailList(CountyHunterDirectory::of(m_session).searchList(), &CountyHunters::GetZelorLoggerUsers);
}

int clsEmail::EmailDistrictMembers()
{
    return mailList(CountyHunterDirectory::of(m_session).districtList(), &CountyHunters::GetDistrictMembers);
}

// The subject is asked first, so cancelling leaves the shared list as it was; an empty but
// confirmed subject goes on. The reference to the list is taken before fill runs, so fill has to
// load that same list object.
int clsEmail::mailList(colCountyHunters& list, int (*fill)(Session&))
{
    const std::optional<QString> subject = m_session.prompt().inputText(m_session.appTitle(), QStringLiteral("Enter Subject"));
    if (!subject)
        return 0;
    fill(m_session);
    QStringList addresses;
    for (const auto& entry : list)
        addresses << entry->EmailAddress().trimmed();
    QStringList leftOut;
    for (const QUrl& link : BatchLinks(*subject, addresses, leftOut))
        m_opener.openUrl(link);
    tellLeftOut(leftOut);
    return 0;
}

// Without a usable secretary address it stops before message is touched, so the caller still has
// the plain text.
void clsEmail::EmailLastCounty(QString& message)
{
    const std::optional<QString> secretary = AwardsSecretaryAddress(m_session);
    if (!secretary) {
        m_session.prompt().tell(m_session.appTitle(), NoSecretaryMessage, Prompt::Icon::Exclamation);
        return;
    }
    message = EncodedBody(message);
    // The user's own address as stored: a member who keeps it private still wants the copy.
    const QString own = m_session.logDb()
                            .scalar(QStringLiteral("SELECT [E Mail Address] FROM [County Hunters] WHERE [Call ID] = ?"),
                                    {CountyHunterDirectory::of(m_session).own().CallID()})
                            .toString()
                            .trimmed();
    QByteArray link = "mailto:" + encodedAddress(*secretary) + "?Subject=" + encoded(LastCountySubject);
    // A missing or unusable address of the user costs only the copy: the application still opens,
    // and just a non-empty refused address is reported afterwards.
    const bool ownPlain = IsPlainAddress(own);
    if (ownPlain)
        link += "&cc=" + encodedAddress(own);
    // The body is already percent-encoded, hence pure ASCII, and Latin-1 loses nothing. Encoding
    // it again would turn "%0D" into "%250D".
    link += "&Body=" + message.toLatin1();
    m_opener.openUrl(linkOf(link));
    if (!ownPlain && !own.isEmpty())
        tellLeftOut({own});
}

// Does nothing for an empty list, so mailList can call it unconditionally.
void clsEmail::tellLeftOut(const QStringList& leftOut)
{
    if (leftOut.isEmpty())
        return;
    m_session.prompt().tell(m_session.appTitle(),
                            QStringLiteral("These addresses were left out, as each is not one plain e-mail address:\r\n")
                                + leftOut.join(QStringLiteral("\r\n")),
                            Prompt::Icon::Exclamation);
}

// Finds the officer's address through the call, ignoring ASCII case. Only one row is examined: if
// its address is not plain, no second secretary is tried. No matching row gives empty text, which
// IsPlainAddress refuses.
std::optional<QString> clsEmail::AwardsSecretaryAddress(Session& session)
{
    const QVariant address = session.logDb().scalar(
        QStringLiteral("SELECT [E Mail Address] FROM [ZELOR Officers] INNER JOIN [County Hunters] "
                       "ON [ZELOR Officers].[Call] = [County Hunters].[Current Call] COLLATE NOCASE "
                       "WHERE [Position] = 'Awards Secretary' LIMIT 1"));
    const QString text = address.toString().trimmed();
    if (!IsPlainAddress(text))
        return std::nullopt;
    return text;
}

// Tests the shape only: "a@b" passes, without a dot in the domain, while "a@b@c" fails. Callers
// trim first, as a blank at either end is refused too.
bool clsEmail::IsPlainAddress(const QString& address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The first test covers both a missing "@" (-1) and one with nothing before it (0).
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral("?&%#,;").contains(c))
            return false;
    }
    return true;
}

QUrl clsEmail::MailUrl(const QString& address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    return url;
}

// With 200 plain addresses the links carry 90, 90 and 20. Refused addresses take no place in a
// batch and are appended to leftOut, which is not cleared here.
QList<QUrl> clsEmail::BatchLinks(const QString& subject, const QStringList& addresses, QStringList& leftOut)
{
    QList<QUrl> links;
    QByteArrayList batch;
    auto flush = [&] {
        if (batch.isEmpty())
            return;
        // Mail programs take the blind copies as one list, separated by commas.
        links << linkOf("mailto:?Subject=" + encoded(subject) + "&bcc=" + batch.join(','));
        batch.clear();
    };
    for (const QString& address : addresses) {
        if (!IsPlainAddress(address)) {
            // A station without an address is passed over silently, as there is nothing to name in
            // the message.
            if (!address.isEmpty())
                leftOut << address;
            continue;
        }
        batch << encodedAddress(address);
        if (batch.size() == BatchSize)
            flush();
    }
    // Sends the last, partly filled batch. After exactly 180 addresses, or none, the batch is
    // empty and flush adds no link.
    flush();
    return links;
}

// The line break is appended already encoded, after the text, so it is not encoded twice: "A&B"
// becomes "A%26B%0D%0A".
QString clsEmail::EncodedBody(const QString& message)
{
    return QString::fromLatin1(encoded(message)) + QStringLiteral("%0D%0A");
}
