// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

class SqliteDatabase;

// Takes the QSO off every card it is on ([MRC - Data]) and deletes the status row of each of
// those cards that is left without a QSO. Runs in the caller's transaction.
void TakeQsoOffCards(SqliteDatabase& db, qint64 qsoId);

// Deletes the card status rows that no card row with a QSO holds, in one statement when there
// are any. Runs in the caller's transaction.
void DeleteCardsWithoutQsos(SqliteDatabase& db);
