#pragma once
#include <QString>

class NeedsAtAGlanceTable;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The controls of the Edit Spot panel that a row click fills: the spot as the page gave it
// under "Spot Data", the QSO date and time, names and stars, and the inputs the user can
// correct before the spot goes to the entry screen, with the county's Needs at a Glance.
struct EditSpotPanel
{
    // Builds the controls into the frame (which has no layout yet).
    void build(QGroupBox* fraQSO);

    QGroupBox* fraSpotData = nullptr;
    QLabel* txtSpotDate = nullptr;
    QLabel* txtSpotTime = nullptr;
    QLabel* txtSpotCalls = nullptr;
    QLabel* txtSpotCountyState = nullptr;
    QLabel* txtSpotFrequency = nullptr;
    QLabel* txtSpotMode = nullptr;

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

    QGroupBox* fraNeedsAtAGlanceCounty = nullptr;
    NeedsAtAGlanceTable* tblNeedsAtAGlanceCounty = nullptr;
};
