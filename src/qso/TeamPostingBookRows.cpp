// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/TeamPostingBookRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace TeamPostingBookRows {

namespace {

// A saved value keeps its storage class: "n" null, "i" integer, "r" real, "t" text.
QString encode(const QVariant& v)
{
    // Tested before the type, so a null of whichever type becomes a bare "n" and its type is not
    // kept.
    if (v.isNull())
        return QStringLiteral("n");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // A Bool is saved as a number: true becomes "i1" and reads back as the integer 1.
        return QStringLiteral("i") + QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // With 17 significant digits a finite double reads back as the same value; with 15,
        // 0.30000000000000004 would come back as 0.3.
        return QStringLiteral("r") + QString::number(v.toDouble(), 'g', 17);
    default:
        return QStringLiteral("t") + v.toString();
    }
}

// The text as a JSON string: quotes, backslashes, control characters and lone surrogates
// escaped, everything else as it is. A posting saves a few hundred rows, each with a few dozen
// texts, so they are written straight into the row's text.
void appendJsonString(QString& out, const QString& text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    const qsizetype n = text.size();
    const QChar* const chars = text.constData();
    // Characters that need no escape go in as runs.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        bool escaped = c < 0x20 || c == u'"' || c == u'\\';
        if (QChar::isHighSurrogate(c))
            escaped = !(i + 1 < n && QChar::isLowSurrogate(chars[i + 1].unicode()));
        else if (QChar::isLowSurrogate(c))
            escaped = !(i > 0 && QChar::isHighSurrogate(chars[i - 1].unicode()));
        if (!escaped)
            continue;
        // Flushes the run before the escaped character and starts the next one after it. For a"b
        // the quote is at 1: "a" goes out, plain becomes 2, and the append after the loop adds
        // "b".
        out.append(chars + plain, i - plain);
        plain = i + 1;
        if (c == u'"' || c == u'\\') {
            // The array has no closing zero, so its size is passed along.
            const char escape[] = {'\\', char(c)};
            out += QLatin1StringView(escape, sizeof escape);
        } else {
            const char escape[] = {'\\', 'u', Hex[(c >> 12) & 0xF], Hex[(c >> 8) & 0xF], Hex[(c >> 4) & 0xF], Hex[c & 0xF]};
            out += QLatin1StringView(escape, sizeof escape);
        }
    }
    // What follows the last escape, or the whole text when nothing was escaped.
    out.append(chars + plain, n - plain);
    out += QLatin1Char('"');
}

QVariant decode(const QString& cell)
{
    // An empty cell reads as null, just as a bare "n" does.
    const QChar kind = cell.isEmpty() ? QLatin1Char('n') : cell.at(0);
    // A bare "t" leaves an empty text here, which thus stays distinct from null.
    const QString text = cell.mid(1);
    bool ok = true;
    QVariant v;
    if (kind == QLatin1Char('n'))
        v = QVariant();
    else if (kind == QLatin1Char('i'))
        v = text.toLongLong(&ok);
    else if (kind == QLatin1Char('r'))
        v = text.toDouble(&ok);
    else if (kind == QLatin1Char('t'))
        v = text;
    else
        ok = false;
    // An unknown letter or a number that does not parse stops the reading, so no made-up value
    // gets back into a book.
    if (!ok)
        throw std::runtime_error("a saved book row of a posting for a team mate is damaged");
    return v;
}

// The ids are written as strings because a JSON number handled as a double is exact only up to
// 2^53: 9007199254740993 would turn into 9007199254740992.
QJsonArray idArray(const QList<qint64>& ids)
{
    QJsonArray a;
    for (qint64 id : ids)
        a << QString::number(id);
    return a;
}

QList<qint64> idList(const QJsonArray& a)
{
    QList<qint64> ids;
    for (const QJsonValue& v : a) {
        bool ok = false;
        // A JSON number instead of a string gives an empty text here, which fails the conversion
        // and counts as damage.
        ids << v.toString().toLongLong(&ok);
        if (!ok)
            throw std::runtime_error("a saved book row of a posting for a team mate is damaged");
    }
    return ids;
}

[[noreturn]] void damaged() { throw std::runtime_error("a saved book row of a posting for a team mate is damaged"); }

} // namespace

QString keysText(const QList<qint64>& counties, const QList<qint64>& stations)
{
    QJsonObject keys;
    keys.insert(QStringLiteral("counties"), idArray(counties));
    keys.insert(QStringLiteral("stations"), idArray(stations));
    // keysAndRowsText cuts the last character off this text to add to the object, so it has to end
    // in the closing brace: the compact form adds no line break after it.
    return QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
}

namespace {

// {"columns":[...],"values":[...]} of one row, as a compact JSON document writes the object, with
// its table first when asked: {"table":"...","columns":[...],"values":[...]}.
void appendRow(QString& out, const QsoBookPosting::SavedRow& row, bool withTable)
{
    out += QLatin1Char('{');
    if (withTable) {
        out += QLatin1String("\"table\":");
        appendJsonString(out, row.table);
        out += QLatin1Char(',');
    }
    out += QLatin1String("\"columns\":[");
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        appendJsonString(out, row.columns.at(i));
    }
    out += QLatin1String("],\"values\":[");
    // Values pair with columns by position alone, so both lists must keep the same order.
    for (qsizetype i = 0; i < row.values.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        // Encoded first, then escaped: the integer 5 is written as "i5", and the text a"b as
        // "ta\"b".
        appendJsonString(out, encode(row.values.at(i)));
    }
    out += QLatin1String("]}");
}

// Undoes appendRow, with the table passed in because rowText leaves it out. A missing array gives
// an empty list, and the two counts are not compared here; putBackQsoRows refuses a row whose
// counts differ.
QsoBookPosting::SavedRow rowOf(const QString& table, const QJsonObject& o)
{
    QsoBookPosting::SavedRow row{table, {}, {}};
    for (const QJsonValue& c : o.value(QStringLiteral("columns")).toArray())
        row.columns << c.toString();
    for (const QJsonValue& v : o.value(QStringLiteral("values")).toArray())
        row.values << decode(v.toString());
    return row;
}

} // namespace

QString rowText(const QsoBookPosting::SavedRow& row)
{
    QString out;
    out.reserve(32 + row.columns.size() * 24);
    // The table is left out since read takes it from the pair the text comes in.
    appendRow(out, row, false);
    return out;
}

QString keysAndRowsText(const QList<qint64>& counties, const QList<qint64>& stations, const QList<QsoBookPosting::SavedRow>& rows,
                        const QList<QsoBookPosting::SavedRow>& moreRows)
{
    // The object of keysText with the rows added after the keys.
    QString out = keysText(counties, stations);
    // Takes off the closing brace so the rows join the same object:
    // {"counties":["5"],"stations":[]} goes on as ,"rows":[ after the stations.
    out.chop(1);
    out.reserve(out.size() + 16 + (rows.size() + moreRows.size()) * 256);
    out += QLatin1String(",\"rows\":[");
    // Shared by both lists, so a comma also falls between the last of rows and the first of
    // moreRows, and none leads when rows is empty.
    bool first = true;
    for (const QList<QsoBookPosting::SavedRow>* list : {&rows, &moreRows}) {
        for (const QsoBookPosting::SavedRow& row : *list) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            appendRow(out, row, true);
        }
    }
    out += QLatin1String("]}");
    return out;
}

QString changesText(const QList<QsoBookPosting::SavedRow>& before, const QList<QsoBookPosting::SavedRow>& after,
                    const QList<QsoBookPosting::SavedRow>& rows)
{
    // With no keys given, both id lists are written empty, yet read still finds the row of keys.
    QString out = keysAndRowsText({}, {}, rows);
    out.chop(1);
    out.reserve(out.size() + 32 + (before.size() + after.size()) * 256);
    // The second name begins with the bracket that closes the "before" array; the "after" array is
    // closed past the loop. Both names are written even for empty lists, as read goes by their
    // presence.
    for (const auto& [name, list] : {qMakePair(QLatin1String(",\"before\":["), &before), qMakePair(QLatin1String("],\"after\":["), &after)}) {
        out += name;
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            appendRow(out, list->at(i), true);
        }
    }
    out += QLatin1String("]}");
    return out;
}

Saved read(const QList<QPair<QString, QString>>& rows)
{
    Saved saved;
    for (const auto& [table, text] : rows) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            damaged();
        const QJsonObject o = doc.object();
        // The empty table name marks the row of keys; other pairs hold one book row each and are
        // handled below the branch.
        if (table.isEmpty()) {
            saved.found = true;
            saved.counties = idList(o.value(QStringLiteral("counties")).toArray());
            saved.stations = idList(o.value(QStringLiteral("stations")).toArray());
            // The rows written with the keys, each naming its table.
            const auto rowsIn = [&](const QString& name, QList<QsoBookPosting::SavedRow>& into) {
                // A name the object lacks gives an empty array, so a text written by keysText
                // alone reads without error.
                for (const QJsonValue& r : o.value(name).toArray()) {
                    const QJsonObject ro = r.toObject();
                    const QString rowTable = ro.value(QStringLiteral("table")).toString();
                    // Without its table a row could not be put back anywhere, so the whole reading
                    // fails instead of passing it over.
                    if (!r.isObject() || rowTable.isEmpty())
                        damaged();
                    into << rowOf(rowTable, ro);
                }
            };
            rowsIn(QStringLiteral("rows"), saved.rows);
            // Goes by the names, not by what they hold: a posting that changed no book row still
            // counts as one saved by its changes, and Undo then deletes its QSOs without making
            // the books again.
            saved.changes = o.contains(QStringLiteral("before")) || o.contains(QStringLiteral("after"));
            rowsIn(QStringLiteral("before"), saved.before);
            rowsIn(QStringLiteral("after"), saved.after);
            continue;
        }
        saved.rows << rowOf(table, o);
    }
    // Undo puts rows back in the books only when the keys were found, so rows without them would
    // be dropped unnoticed. No rows at all is no error: found stays false and Undo has the books
    // made again as it deletes the QSOs.
    if (!saved.found && !saved.rows.isEmpty())
        throw std::runtime_error("the saved book rows of a posting for a team mate lack their counties");
    return saved;
}

} // namespace TeamPostingBookRows
