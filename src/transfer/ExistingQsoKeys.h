// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ColumnPool.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

class SqliteDatabase;

// The QSOs of a log by the fields an import's duplicate rule compares: Call ID, his and my
// County ID, date, band (blanks around it not counting), mode and time, the texts without regard
// to ASCII case as the log's columns compare them. Read once, then kept up to date by the import
// as it writes, so each staged row is tested in memory instead of by a query.
class ExistingQsoKeys
{
public:
    // Reads the QSOs of [QSO - Master] on these dates (as the Date column compares them), and
    // any whose date is not a text; a QSO on another date cannot match a key of these dates.
    void load(SqliteDatabase& db, const QStringList& dates);
    bool contains(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band, const QString& mode,
                  const QString& time) const;
    // A QSO just written with these values.
    void insert(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band, const QString& mode,
                const QString& time);

    // The fields as compared, each text by its number: a log holds few distinct dates, bands,
    // modes and times, and a key of numbers is made, hashed and compared without a text.
    struct Key {
        qint64 callId, countyId, myCountyId;
        int date, band, mode, time;
        bool operator==(const Key& o) const = default;
    };
    // The key of these values; a text no QSO holds has -1. Asked once a row, its answer serves
    // both the test and the insert that may follow.
    Key find(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band, const QString& mode,
             const QString& time) const;
    bool contains(const Key& key) const;
    // A QSO just written with these values, whose key find gave.
    void insert(Key key, const QString& date, const QString& band, const QString& mode, const QString& time);

private:
    // The texts of one field, each numbered once: by its upper-case form when the field compares
    // without regard to case.
    class Texts
    {
    public:
        explicit Texts(bool anyCase)
            : m_anyCase(anyCase)
        {
        }
        // The number of the text (UTF-8), numbered now when it is new.
        int add(QByteArrayView utf8);
        // The text's number; -1 when no key holds it.
        int find(QByteArrayView utf8) const;

    private:
        QByteArray keyOf(QByteArrayView utf8) const;

        bool m_anyCase;
        QHash<ColumnPoolKey, int> m_numbers;
    };

    // The band compares exactly, as its column does.
    Texts m_dates{true}, m_bands{false}, m_modes{true}, m_times{true};
    QSet<Key> m_keys;
    mutable std::array<QByteArray, 4> m_utf8; // find's texts as UTF-8
};

size_t qHash(const ExistingQsoKeys::Key& key, size_t seed = 0);
