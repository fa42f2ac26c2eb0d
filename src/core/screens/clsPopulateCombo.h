// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/PickLists.h"

#include <QList>
#include <QString>

class QComboBox;
class QWidget;
class Session;

// Fills the shared pick-list combos of every screen: clears the combo, adds the entries with
// their IDs as item data, and selects the entry equal (without regard to case) to the value
// given, none when nothing matches. Most members raise the session's events-suppressed flag
// while they work, so the screens' change and click handlers ignore the filling. Screens are
// told apart by their form name (the object name of the "frm..." window the combo sits on).
class clsPopulateCombo
{
public:
    explicit clsPopulateCombo(Session& session);

    // The books the book engine has selected, but those holding "DX". Leaves the flag alone.
    void SelectedBooks(QComboBox* Combo, const QList<BookListItem>& selectedBooks);
    // The user's books (no "Special", nothing holding "DX" or "Net"; with NthTimeOnly only
    // "USA - CA" and the Nth-time books); selects the book whose table ("Book - " + name) is
    // currentUsaCaTable, else the first; shows the combo. Leaves the flag alone.
    void AllBooks(QComboBox* Combo, bool NthTimeOnly, const QList<BookListItem>& books, const QString& currentUsaCaTable);
    // The DXCC entities by name, Country ID as item data; the second entry is selected (the
    // first when there is only one). The given name plays no part. Leaves the flag alone.
    void Countries(QComboBox* Combo, const QString& Country);
    // The bands (no "75", "70 CM" for the 70 cm band); "All" first and selected when Band is
    // "All", else the entry equal to the trimmed Band.
    void Band(QComboBox* Combo, const QString& Band);
    // The sub-modes of the mode; the one equal to SubMode selected, else the first. An empty
    // combo is hidden, any other shown.
    void LoadModesSub(QWidget* frmForm, QComboBox* Combo, qint64 ModeID, const QString& SubMode,
                      const QList<SubModeListItem>& subModes);
    // The loaded modes, Mode ID as item data, never "Invalid"; the groups "Data", "Phone" and
    // "Image" are left out on the entry and spots screens, plain on the log screen and shown
    // with " (All)" elsewhere. "All" first and selected when Mode is "All".
    void LoadModes(QWidget* frmForm, QComboBox* Combo, const QString& Mode, const QList<ModeListItem>& modes);
    // The state IDs; no "XX" when Mobile, no "DX" when NonDX; "ALL" first and selected when blnAll.
    void State(QComboBox* Combo, const QString& State, bool Mobile, bool blnAll, bool NonDX);
    // "All", then the states but "DX" and "XX".
    void StatesOnly(QComboBox* Combo, const QString& State);
    // The directory's cities of the state, each once.
    void City(QComboBox* Combo, const QString& State, const QString& City);
    // The counties of the state (abbreviated per the county-name choice, except on the spots
    // screen and in cmbMyCounty), County ID as item data. The entry selected gives the
    // session's his-county text; for "DX" and "XX" the first entry is selected. An empty County
    // becomes "XXXXXX" in the caller's variable.
    void County(QComboBox* Combo, const QString& State, QString& County);
    // The counties sharing a line with the county (County ID 1 to 9998), each followed by a
    // blank and its state, County ID as item data. Without county lines the combo keeps what
    // it held. An empty CountyLine becomes "XXXXXX" in the caller's variable.
    void CountyLine(QComboBox* Combo, qint64 CountyID, QString& CountyLine);
    // "F", "M", "P" and "U" ("U" not in cmbMyOperation).
    void Operation(QComboBox* Combo, const QString& Operation);

private:
    Session& m_session;
};
