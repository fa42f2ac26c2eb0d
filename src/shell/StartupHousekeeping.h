// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The repairs of every sign-in: orphan rows of the directory, flag and card tables, the book
// list kept in step with the book tables, one known duplicate directory entry, and the items of
// the independent-city menus. Each routine runs on the current call's log (the shared tables
// attached), is one transaction, and finds nothing to do when run a second time.

// One item of an independent-city menu: the City ID is the item's index, the caption
// "<City> <State ID>".
struct IndependentCityItem
{
    qint64 cityId = 0;
    QString caption;
    bool operator==(const IndependentCityItem&) const = default;
};

// The items of the three menus, each in the order of [State ID], [City], [City ID].
struct IndependentCityMenus
{
    QList<IndependentCityItem> dc; // "Washington DC" (mnuIndependentCitiesDC): City ID 5001
    QList<IndependentCityItem> nv; // "Independent Cities  - NV" (mnuIndependentCitiesNV): City ID 5002
    QList<IndependentCityItem> va; // "Independent Cities - VA" (mnuIndependentCitiesVA): every other city
};

// Deletes [YLs] and [Big Rigs] rows of Call IDs gone from [County Hunters], big-rig marks of
// deleted QSOs, repeated [MRC - Data] rows of one QSO (the first recorded stays) and then the
// [MRC - Status] rows of cards that hold no QSO.
void CleanUpOrphanRows(Session& session);
// The tables that clean-up reads.
const QStringList& OrphanCleanUpTables();

// Adds a tracked [Book List] row for every "Book - " table that has none (sort code 2 for the
// Nth-time books, 1 for "USA - CA", 10 otherwise), gives the Nth-time books code 2, and
// replaces the row "125 Meters" by "1.25 Meters". Rows whose table is missing stay.
void SyncBookList(Session& session);

// Reads [Independent Cities] into the three menus' items.
IndependentCityMenus LoadIndependentCityMenus(Session& session);

// Merges the known duplicate directory entry 3341 into 3674.
void MergeDuplicateCountyHunter(Session& session);

// Removes the station oldCallId from the directory, its YL, silent-key and team rows, and moves
// its QSOs of the current log to newCallId. Does nothing (returns false) when both are the same
// or newCallId has no [County Hunters] row, so no QSO is ever left pointing at no station.
bool MergeCountyHunters(Session& session, qint64 oldCallId, qint64 newCallId);
