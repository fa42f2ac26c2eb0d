// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/books/clsReport.h"

#include <QList>
#include <QString>

// What a slot book kind fills: its report table and the columns of its slots.
struct clsReport::SlotShape
{
    QString table;       // the report table
    int slotCount = 0;   // the slots the report shows
    QString callColumn;  // "%1" stands for the slot's number
    QString dateColumn;
    QString modeColumn;  // empty: the kind shows no mode
    QString markColumn;  // 1 for a completed county
    QString countCaption; // the progress panel's count caption
    bool everySlot = false; // completed by every slot (else by the last)
};

// The positions of a slot table's columns in the rows read back from it.
struct clsReport::SlotFields
{
    int county = -1;
    QList<int> calls;
    QList<int> dates;
    QList<int> modes;
};
