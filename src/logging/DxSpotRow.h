// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// One spot of the DX spots page as the DXCC screen's cluster grid shows it.
struct DxSpotRow
{
    QString spotter;
    QString frequency;
    QString dxCall;
    QString time;
    QString date;
    QString country;
    QString comment;

    // The cells in the grid's column order.
    QStringList cells() const { return {spotter, frequency, dxCall, time, date, country, comment}; }
    // The grid's titles, in the same order.
    static QStringList titles()
    {
        return {QStringLiteral("Spotter"), QStringLiteral("Frequency"), QStringLiteral("DX Station"), QStringLiteral("Time"),
                QStringLiteral("Date"),    QStringLiteral("Country"),   QStringLiteral("Comments")};
    }
};
