// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The DX spots page by band as its site lays it out: a block of preformatted spot lines opened by
// "<pre><br>" and closed by "</pre><p", each call a link to a call-sign look-up page whose
// address ends in "/db/" and the call. In the text shown (link address call, blank, link text)
// the columns are: spotter 1-13, frequency 14-23, DX call 24-43, comment 44-79, time 84-89,
// day 90-91, month 93-95, country 97 on.
namespace DxSpotsPageFixture {

struct Spot
{
    QString spotter;
    QString frequency;
    QString dxCall;
    QString comment;
    QString time;
    QString day;
    QString month;
    QString country;
};

inline QString shown(const QString& call)
{
    return call + QLatin1Char(' ') + call;
}

inline QString link(const QString& call)
{
    return QStringLiteral("<A href=\"http://lookup.example/db/%1\" class=\"qrz\" target=\"_blank\">%1</A>").arg(call);
}

// The line as the page shows it.
inline QString shownLine(const Spot& s)
{
    return shown(s.spotter).leftJustified(13) + s.frequency.rightJustified(9) + QLatin1Char(' ') + shown(s.dxCall).leftJustified(20)
           + s.comment.leftJustified(36) + QStringLiteral("    ") + s.time.leftJustified(6) + s.day.rightJustified(2) + QLatin1Char(' ')
           + s.month.leftJustified(3) + QLatin1Char(' ') + s.country;
}

// The line as the page's HTML holds it.
inline QString htmlLine(const Spot& s)
{
    QString line = shownLine(s);
    line.replace(shown(s.dxCall), link(s.dxCall));
    line.replace(0, shown(s.spotter).size(), link(s.spotter));
    return line;
}

inline QList<Spot> spots(int count)
{
    QList<Spot> list;
    for (int i = 0; i < count; ++i)
        list << Spot{QStringLiteral("W%1LPL").arg(i % 10), QStringLiteral("%1.%2").arg(14000 + i * 7).arg(i % 10),
                     QStringLiteral("JA%1ABC").arg(i % 10), QStringLiteral("CQ DX up %1, loud O'Brien's test").arg(i),
                     QStringLiteral("%1%2").arg(9 + i / 6, 2, 10, QLatin1Char('0')).arg(i * 5 % 60, 2, 10, QLatin1Char('0')),
                     QString::number(13 - i % 3), QStringLiteral("Dec"), i % 2 ? QStringLiteral("Japan") : QStringLiteral("Cote d'Ivoire")};
    return list;
}

inline QString page(const QList<Spot>& list)
{
    QStringList lines;
    for (const Spot& s : list)
        lines << htmlLine(s);
    return QStringLiteral("<html><head><title>DX spots by band</title></head><body>\n<h3>Spots</h3>\n<pre><br>") + lines.join(QLatin1Char('\n'))
           + QStringLiteral("\n</pre><p>Spots of the last hour.</p></body></html>\n");
}

} // namespace DxSpotsPageFixture
