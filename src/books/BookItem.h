// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// One book of a book list: a [Book List] row's name and tracking flag, and the worked and needed
// counts of the book summary (0 in lists loaded without counts).
struct BookItem
{
    QString BookName;
    // "True" or "False", as the list has always carried it; isTracked() reads it back.
    QString Tracked = QStringLiteral("False");
    qint16 WorkedCount = 0;
    qint16 NeededCount = 0;
    bool BookNeeded = false;
    qint16 GridRow = 0;

    bool isTracked() const { return Tracked.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }
};
