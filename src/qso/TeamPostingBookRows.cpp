// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/TeamPostingBookRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace TeamPostingBookRows {

namespace {

// A saved value keeps its storage class: "n" null, "i" integer, "r" real, "t" text.
QJsonValue encode(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("n");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QStringLiteral("i") + QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("r") + QString::number(v.toDouble(), 'g', 17);
    default:
        return QStringLiteral("t") + v.toString();
    }
}

QVariant decode(const QString& cell)
{
    const QChar kind = cell.isEmpty() ? QLatin1Char('n') : cell.at(0);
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
    if (!ok)
        throw std::runtime_error("a saved book row of a posting for a team mate is damaged");
    return v;
}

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
    return QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
}

QString rowText(const QsoBookPosting::SavedRow& row)
{
    QJsonArray columns;
    QJsonArray values;
    for (const QString& c : row.columns)
        columns << c;
    for (const QVariant& v : row.values)
        values << encode(v);
    QJsonObject o;
    o.insert(QStringLiteral("columns"), columns);
    o.insert(QStringLiteral("values"), values);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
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
        if (table.isEmpty()) {
            saved.found = true;
            saved.counties = idList(o.value(QStringLiteral("counties")).toArray());
            saved.stations = idList(o.value(QStringLiteral("stations")).toArray());
            continue;
        }
        QsoBookPosting::SavedRow row{table, {}, {}};
        for (const QJsonValue& c : o.value(QStringLiteral("columns")).toArray())
            row.columns << c.toString();
        for (const QJsonValue& v : o.value(QStringLiteral("values")).toArray())
            row.values << decode(v.toString());
        saved.rows << row;
    }
    if (!saved.found && !saved.rows.isEmpty())
        throw std::runtime_error("the saved book rows of a posting for a team mate lack their counties");
    return saved;
}

} // namespace TeamPostingBookRows
