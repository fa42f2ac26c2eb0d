// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/QsoBookEntries.h"

#include "books/BookCatalogue.h"
#include "core/SchemaNames.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QHash>
#include <QPair>
#include <optional>

// Prepares one SELECT for each book table that has QSO slots, which held then runs for a given QSO
// to turn the slots it fills into text keys. A caller takes held before and after a change and
// gives both sets to givesUp, which reports whether a key was lost. The tables and columns are
// fixed at construction, so an object made earlier does not see a book table added to the log
// later.
QsoBookEntries::QsoBookEntries(SqliteDatabase& log)
    : m_log(log)
{
    for (const QString& name : log.tableNames()) {
        // Table and column names become part of the SQL text, where they cannot be bound as
        // values, so a name that fails the check is left out.
        if (!name.startsWith(QLatin1String("Book - "), Qt::CaseInsensitive) || !SchemaNames::isValidName(name))
            continue;
        Table t;
        t.name = name;
        QStringList keys;
        for (const QString& column : log.columnNames(name)) {
            if (!SchemaNames::isValidName(column))
                continue;
            if (column.contains(QLatin1String("QSO ID"), Qt::CaseInsensitive))
                t.slotColumns << column;
            else
                keys << column;
        }
        // Without a slot column the WHERE clause below would be empty and the statement invalid.
        if (t.slotColumns.isEmpty())
            continue;
        const BookCatalogue::Book* book = BookCatalogue::find(name);
        // A table the catalogue does not know keeps its slots in the key: at worst a QSO is
        // taken to give up an entry it still holds.
        t.fixedSlots = !book || book->traits().fixedSlots;
        const BookCatalogue::SlotStands stands = book ? book->traits().slotStands : BookCatalogue::SlotStands::Qso;
        if (stands == BookCatalogue::SlotStands::Mode)
            t.stands = Table::Stands::Mode;
        else if (stands == BookCatalogue::SlotStands::Station)
            t.stands = Table::Stands::Station;
        // The key columns are selected first and the slots after them; held relies on this order
        // when it reads slot s at position keyCount + s.
        QStringList columns;
        QStringList matches;
        for (const QString& k : std::as_const(keys))
            columns << SchemaNames::QuoteColumnName(k);
        for (const QString& s : std::as_const(t.slotColumns)) {
            columns << SchemaNames::QuoteColumnName(s);
            matches << SchemaNames::QuoteColumnName(s) + QStringLiteral(" IN (?, ?)");
        }
        t.keyCount = int(keys.size());
        t.select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                   + SchemaNames::QuoteTableName(name) + QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" OR "));
        m_tables << t;
    }
}

QSet<QString> QsoBookEntries::held(qint64 qsoId)
{
    // A QSO may fill several slots of one row (one per star or award of the station): each
    // counts, so a repost into fewer of them gives up the slots it no longer fills.
    QHash<QString, int> counts;
    // The QSO's mode and station, read once and only for a slot that stands for one of them.
    std::optional<QPair<QString, QString>> modeAndStation;
    auto stood = [&](Table::Stands stands) {
        if (!modeAndStation) {
            RecordSet q = m_log.query(QStringLiteral("SELECT [Mode], [Call ID] FROM [QSO - Master] WHERE [QSO ID] = ?"), {qsoId});
            q.moveFirst();
            // The mode is trimmed and upper-cased so that a change of spelling alone does not look
            // like a lost entry. A QSO without a master row gives two empty texts.
            modeAndStation = q.eof() ? QPair<QString, QString>() : QPair<QString, QString>(q.value(0).toString().trimmed().toUpper(), q.value(1).toString());
        }
        return stands == Table::Stands::Mode ? QStringLiteral("|mode ") + modeAndStation->first : QStringLiteral("|station ") + modeAndStation->second;
    };
    for (const Table& t : std::as_const(m_tables)) {
        QVariantList values;
        // Each slot's condition takes two values, the ID and its negative: QSO 5 in a table of two
        // slots binds 5, -5, 5, -5.
        for (qsizetype i = 0; i < t.slotColumns.size(); ++i)
            values << qsoId << -qsoId;
        RecordSet rows = m_log.query(t.select, values);
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            QString row = t.name;
            for (int k = 0; k < t.keyCount; ++k)
                row += QLatin1Char('|') + rows.value(k).toString();
            for (int s = 0; s < t.slotColumns.size(); ++s) {
                const QVariant v = rows.value(t.keyCount + s);
                // The row matched because at least one slot holds this QSO; its other slots may be
                // empty or hold other QSOs.
                if (v.isNull() || qAbs(v.toLongLong()) != qsoId)
                    continue;
                QString entry = row + (v.toLongLong() < 0 ? QStringLiteral("|self") : QStringLiteral("|own"));
                if (t.fixedSlots)
                    entry += QLatin1Char('|') + t.slotColumns.at(s);
                if (t.stands != Table::Stands::County)
                    entry += stood(t.stands);
                // Slots that give the same key add up here, be they in one row or in rows whose
                // key columns are equal.
                ++counts[entry];
            }
        }
    }
    QSet<QString> entries;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        // A set cannot hold duplicates, so a count becomes numbered keys: three slots give #1, #2
        // and #3. If two remain after a repost, #3 is missing and givesUp returns true.
        for (int n = 1; n <= it.value(); ++n)
            entries.insert(it.key() + QStringLiteral("|#") + QString::number(n));
    }
    return entries;
}

bool QsoBookEntries::givesUp(const QSet<QString>& before, const QSet<QString>& after)
{
    // The comparison runs one way: entries gained do not matter, and an empty before gives false.
    for (const QString& entry : before) {
        if (!after.contains(entry))
            return true;
    }
    return false;
}
