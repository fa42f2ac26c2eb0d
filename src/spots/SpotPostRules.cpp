// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotPostRules.h"
#include "spots/clsSpot.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace SpotPostRules {

// Turns what is typed into the Post A Spot panel into the row that is sent: TypeCalls cleans the
// calls, CallsLengthRefusal and PostReady judge the entry, and BuildPostRow fills the row without
// repeating their checks. No state is kept between calls, so time, spotter and address come in as
// arguments. In TypeCalls a refused character is left out while the rest is kept, and refusal must
// arrive empty to receive a message.
QString TypeCalls(const QString& typed, QString* refusal)
{
    QString out;
    for (const QChar c : typed) {
        if (c == QLatin1Char('+'))
            continue;
        if (c == QLatin1Char(',') || c == QLatin1Char(' ')) {
            out += QLatin1Char('/');
        } else if (c == QLatin1Char('/') || (c.isLetterOrNumber() && c.unicode() < 128)) {
            out += c.toUpper();
        } else if (refusal && refusal->isEmpty()) {
            *refusal = QStringLiteral("Invalid character '") + c + QLatin1Char('\'');
        }
    }
    return out;
}

QString CallsLengthRefusal(const QString& calls)
{
    return calls.size() > MaxCallsLength ? QStringLiteral("Call entry too long") : QString();
}

// Blanks alone count as empty. The sub mode matters only when its list has entries.
bool PostReady(const Fields& f)
{
    for (const QString* text : {&f.state, &f.county, &f.calls, &f.frequency, &f.mode}) {
        if (text->trimmed().isEmpty())
            return false;
    }
    return f.subModeCount == 0 || !f.subMode.trimmed().isEmpty();
}

RemoteSpotDatabase::PostRow BuildPostRow(const Fields& f, const QString& spotter, const QString& ipAddress, const QDateTime& utc)
{
    RemoteSpotDatabase::PostRow row;
    row.spotter = spotter;
    clsSpot spot;
    spot.setFrequency(f.frequency.trimmed());
    row.frequency = spot.Frequency();
    row.mode = f.mode;
    row.subMode = f.subMode;
    const QString calls = f.calls.trimmed();
    // Only the first "/" splits: "K1ABC/W2XYZ/M" gives "K1ABC" and "W2XYZ/M".
    const qsizetype slash = calls.indexOf(QLatin1Char('/'));
    row.call1 = slash < 0 ? calls : calls.left(slash);
    row.call2 = slash < 0 ? QString() : calls.mid(slash + 1);
    // Time and date both come from this one converted value, so they agree across midnight UTC.
    const QDateTime when = utc.toUTC();
    row.time = when.toString(QStringLiteral("HH:mm:ss"));
    row.date = when.toString(QStringLiteral("MM/dd/yyyy"));
    row.state1 = f.state;
    row.county1 = f.county;
    const QString line = f.countyLine.trimmed();
    if (!line.isEmpty()) {
        // The last three characters are the blank and the state: "Weld CO" gives "Weld" and "CO".
        row.county2 = line.size() > 3 ? line.left(line.size() - 3).trimmed() : QString();
        row.state2 = line.right(2);
    }
    row.usersIp = ipAddress + QLatin1Char(' ');
    return row;
}

QString LocalIpAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace SpotPostRules
