// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QComboBox;
class Session;

// One station's fields on an entry screen, the user's or the worked one's: state, county,
// county line and operation. Each county list is filled from the choice above it in the
// county-name spelling asked for, while the screen's own change handlers stay quiet.
class StationFields
{
public:
    // The combos are named prefix + "State", "County", "CountyLine" and "Operation" (prefix
    // "cmbMy" or "cmbHis"); filling is the screen's flag its change handlers stay quiet on.
    // operationTyped false makes the operation a plain list, for a screen that keeps it hidden
    // and never types into it: a list for typing into builds its editor, completer and popup
    // when it is made.
    explicit StationFields(Session& session, bool& filling, const QString& prefix, bool operationTyped = true);

    QComboBox* state() const { return m_state; }
    QComboBox* county() const { return m_county; }
    QComboBox* countyLine() const { return m_countyLine; }
    QComboBox* operation() const { return m_operation; }

    // The chosen state's counties spelled to nameLength letters (0: in full); the county named
    // selectCounty (any case, whatever spelling the list shows) is chosen, else none.
    void fillCounties(int nameLength, const QString& selectCounty = {});
    // The chosen county's county lines spelled to nameLength letters, none chosen; none at all
    // without a chosen county.
    void fillCountyLines(int nameLength);
    // The operations this station may log, select chosen. The change handlers hear it: the
    // screen decides whether they stay quiet.
    void fillOperations(const QString& select);

private:
    QComboBox* const m_state;
    QComboBox* const m_county;
    QComboBox* const m_countyLine;
    QComboBox* const m_operation;
    Session& m_session;
    bool& m_filling;
};
