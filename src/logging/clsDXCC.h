// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <optional>

class HttpClient;
class ProgressReporter;
class RecordSet;
class Session;
class SettingsStore;

// One entity of the published DXCC list as its columns read.
struct DxccEntityRecord
{
    int code = 0;
    QString prefix;
    QString entity;
    QString continent;
    QString ituZone;
    QString cqZone;
};

// One footnote of the list.
struct DxccNoteRecord
{
    int number = 0;
    QString note;
};

// The four sections of the list, read whole before anything is stored.
struct DxccList
{
    QList<DxccEntityRecord> entities;
    QList<DxccNoteRecord> notes;
    QList<DxccEntityRecord> deletedEntities;
    QList<DxccNoteRecord> deletedNotes;
    // Records without an entity code or note number, left out.
    int skipped = 0;
};

// An entity as the look-up lists it: "prefix entity", Country ID as its data.
struct DxccListItem
{
    qint64 countryId = 0;
    QString prefix;
    QString entity;
    QString text() const { return prefix + QLatin1Char(' ') + entity; }
    bool operator==(const DxccListItem&) const = default;
};

// The DXCC entity list of the maintainer's log: the download of the published list into the
// four DXCC tables, the counts of his DXCC progress, the look-up of a call's possible entities
// and the history of his DXCC contacts. Every value from the list or the screen is bound.
class clsDXCC
{
public:
    // Where the list lives: its server is a setting (section "Web"), empty until it is set.
    static inline const QString HostSection = QStringLiteral("Web");
    static inline const QString HostKey = QStringLiteral("DXCC List Server");
    static inline const QString ListPath = QStringLiteral("/files/file/DXCC/2013_Current_Deleted.txt");
    static inline const QString MessageTitle = QStringLiteral("Update DXCC List");

    explicit clsDXCC(Session& session);

    // The list's address, or empty when no server is set.
    static QString ListUrl(SettingsStore& settings);

    // Fetches the list once, reads it whole and refills the four tables in one transaction.
    // Every outcome is told: a missing server (nothing is sent), a failed fetch, a text that is
    // not the list or a refused write keep the stored list. True when the tables were refilled.
    bool DownloadCountries(HttpClient& http, ProgressReporter& progress);

    // The list's text cut into its sections; nullopt with the reason in *problem when a section
    // is missing or holds no entity.
    static std::optional<DxccList> ParseList(const QString& text, QString* problem = nullptr);
    // Replaces the four tables by the list, all or nothing.
    void StoreList(const DxccList& list, ProgressReporter* progress = nullptr);

    // The counts of the screen's "DXCC Info".
    int GetTotalEntities();
    int GetTotalNeeds();
    // Entities that a returned card confirms.
    int GetTotalConfirmed();
    int GetNotReturned();
    int GetNotSent();

    // The possible entities of a call after it changed to call, from the list shown before.
    QList<DxccListItem> GetByPrefix(const QString& call, const QList<DxccListItem>& shown);
    // The entities whose prefix begins with the two-letter call.
    QList<DxccListItem> GetCountry(const QString& call);
    // True when a call of at least 4 characters has a DXCC contact.
    bool HasDXCCContacts(const QString& call);

    // The footnote number in an item's text: the number in parentheses whose "(" stands within
    // the first 11 characters.
    static std::optional<int> NoteNumberOf(const QString& itemText);
    // The footnote's text, empty when there is none.
    QString GetNote(int number);

    // The DXCC contacts of a call, oldest first, with the columns the contacts grid shows.
    RecordSet ContactsOf(const QString& call);
    // The card status rows of one DXCC contact.
    RecordSet CardStatusOf(qint64 qsoId);

private:
    QList<DxccListItem> items(const QString& where, const QVariantList& params);
    int count(const QString& sql);

    Session& m_session;
};
