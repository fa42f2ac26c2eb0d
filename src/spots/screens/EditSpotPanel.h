// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/CallDisplay.h"

#include <QString>

class NeedsAtAGlanceTable;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The Edit Spot panel's controls: the spot as the page gave it under "Spot Data", the parsed
// values the user can correct before the spot goes to the entry screen (the starred ones are
// required for the copy), the Needs at a Glance of the county and of the county line and the two needs grids with the notes
// that stand in for them. The calls box, names and stars are the panel's call display.
struct EditSpotPanel
{
    // The calls box with the names and stars, as the directory look-up fills them; its keys are
    // those of the panel's calls.
    class Calls : public CallDisplay
    {
    public:
        explicit Calls(EditSpotPanel& panel)
            : m_panel(panel)
        {
        }
        Kind displayKind() const override { return Kind::Spots; }
        QString txtCalls() const override;
        void setTxtCalls(const QString& text, int selectionStart, int selectionLength) override;
        QString lblNames() const override;
        void setLblNames(const QString& text) override;
        QString lblInfo() const override;
        void setLblInfo(const QString& text) override;
        void setCkbBigRigVisible(bool) override {}

    private:
        EditSpotPanel& m_panel;
    };

    // Builds the controls into the frame (which has no layout yet).
    void build(QGroupBox* fraQSO);

    Calls calls{*this};

    QGroupBox* fraSpotData = nullptr;
    QLabel* txtSpotDate = nullptr;
    QLabel* txtSpotTime = nullptr;
    QLabel* txtSpotCalls = nullptr;
    QLabel* txtSpotCountyState = nullptr;
    QLabel* txtSpotFrequency = nullptr;
    QLabel* txtSpotMode = nullptr;

    QGroupBox* fraParsedData = nullptr;
    QLabel* txtDate = nullptr;
    QLabel* txtTime = nullptr;
    QLabel* lblSpotNames = nullptr;
    QLabel* lblSpotInfo = nullptr;
    QLineEdit* txtCalls = nullptr;
    QComboBox* cmbOperationHis = nullptr;
    QComboBox* cmbHisState = nullptr;
    QComboBox* cmbHisCounty = nullptr;
    QComboBox* cmbHisCountyLine = nullptr;
    QLineEdit* txtFrequency = nullptr;
    QComboBox* cmbBand = nullptr;
    QComboBox* cmbMode = nullptr;
    QLabel* lblSubMode = nullptr;
    QComboBox* cmbSubMode = nullptr;
    QLabel* lblRequired = nullptr;
    QLabel* lblNeedsInfo = nullptr;
    QLabel* lblGridNote = nullptr;

    QGroupBox* fraNeedsAtAGlanceCounty = nullptr;
    NeedsAtAGlanceTable* tblNeedsAtAGlanceCounty = nullptr;
    // The chosen county-line county's table, under the county's.
    QGroupBox* fraNeedsAtAGlanceCountyLine = nullptr;
    NeedsAtAGlanceTable* tblNeedsAtAGlanceCountyLine = nullptr;

    QTableWidget* msgMyNeedsGrid = nullptr;
    QTableWidget* msgTeamMateNeedsGrid = nullptr;
    QLabel* txtNoNeedsNote = nullptr;
    QLabel* txtNoNeedsNoteTM = nullptr;
    QLabel* lblPolarisGemini = nullptr;
    QLabel* lblPolarisGeminiTM = nullptr;
    // Test Mode text of the last grid rebuild; never shown.
    QLabel* lblTest = nullptr;
};
