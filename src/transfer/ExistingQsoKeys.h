#pragma once
#include <QSet>
#include <QString>

class SqliteDatabase;

// The QSOs of a log by the fields an import's duplicate rule compares: Call ID, his and my
// County ID, date, band (blanks around it not counting), mode and time, the texts without regard
// to ASCII case as the log's columns compare them. Read once, then kept up to date by the import
// as it writes, so each staged row is tested in memory instead of by a query.
class ExistingQsoKeys
{
public:
    // Reads every QSO of [QSO - Master].
    void load(SqliteDatabase& db);
    bool contains(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band, const QString& mode,
                  const QString& time) const;
    // A QSO just written with these values.
    void insert(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band, const QString& mode,
                const QString& time);

    // The fields as compared: texts in upper case, the band trimmed by the caller's rule.
    struct Key {
        qint64 callId, countyId, myCountyId;
        QString date, band, mode, time;
        bool operator==(const Key& o) const = default;
    };

private:
    static Key key(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, QString band, const QString& mode,
                   const QString& time);
    QSet<Key> m_keys;
};

size_t qHash(const ExistingQsoKeys::Key& key, size_t seed = 0);
