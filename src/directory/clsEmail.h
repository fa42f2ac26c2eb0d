// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class Session;
class UrlOpener;
class colCountyHunters;

// The program's e-mail: it sends nothing itself but builds "mailto:" links that open a new,
// filled-in message in the user's own mail program: to one address, to the program's users or
// the members of the user's district in blind-copy batches, and the Last County application to
// the awards secretary. Every part of a link is percent-encoded, and an address that is not one
// plain address never goes into a link (it could add recipients, headers or attachments): it is
// left out and named in one message after the last link.
class clsEmail
{
public:
    static constexpr int BatchSize = 90;
    static inline const QString NoSecretaryMessage = QStringLiteral("No valid e-mail address is listed for the Awards Secretary.");
    static inline const QString LastCountySubject = QStringLiteral("Application: Last County Cat 1 or 2 ");

    clsEmail(Session& session, UrlOpener& opener);

    // The recipient of Send.
    void setAddressTo(const QString& address) { m_addressTo = address; }

    // Opens a message to AddressTo (without a recipient when it is empty). Returns 0.
    int Send();
    // Asks for a subject and opens one message per batch to the program's users, or to the
    // members of the district the user directs. Returns 0.
    int EmailLoggerUsers();
    int EmailDistrictMembers();
    // Opens the Last County application to the awards secretary, the user in copy; message
    // becomes the encoded body.
    void EmailLastCounty(QString& message);

    // The awards secretary's address when it is one plain address; nullopt otherwise or when
    // no secretary is listed.
    static std::optional<QString> AwardsSecretaryAddress(Session& session);
    // One address: local part, "@", domain, and none of "?", "&", "%", "#", ",", ";", blanks or
    // control characters.
    static bool IsPlainAddress(const QString& address);
    // "mailto:" and the address, nothing else.
    static QUrl MailUrl(const QString& address);
    // "mailto:?Subject=...&bcc=a,b,..." for each batch of the addresses; those that are not plain
    // go into leftOut instead.
    static QList<QUrl> BatchLinks(const QString& subject, const QStringList& addresses, QStringList& leftOut);
    // The body of a message: every character but letters, digits and "-._~" percent-encoded,
    // a line break added at the end.
    static QString EncodedBody(const QString& message);

private:
    int mailList(colCountyHunters& list, int (*fill)(Session&));
    void tellLeftOut(const QStringList& leftOut);

    Session& m_session;
    UrlOpener& m_opener;
    QString m_addressTo;
};
