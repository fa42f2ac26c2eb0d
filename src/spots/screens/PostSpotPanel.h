// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The Post A Spot panel's controls: the calls with their directory names, state, county, an
// optional county-line county, frequency, mode and sub mode, and the Clear, Cancel and Post
// buttons.
struct PostSpotPanel
{
    QLineEdit* txtPostCalls = nullptr;
    QLabel* lblNamesx = nullptr;
    QComboBox* cmbPostState = nullptr;
    QComboBox* cmbPostCounty = nullptr;
    QComboBox* cmbPostCountyLine = nullptr;
    QLineEdit* txtPostFrequency = nullptr;
    QComboBox* cmbPostModes = nullptr;
    QLabel* lblPostSubModes = nullptr;
    QComboBox* cmbPostSubModes = nullptr;
    QGroupBox* fraPostASpotbuttons = nullptr;
    QPushButton* cmdPostClear = nullptr;
    QPushButton* cmdCancelPost = nullptr;
    QPushButton* cmdPoatSpot = nullptr;

    // Fills the frame with the controls.
    void build(QGroupBox* frame);
};
