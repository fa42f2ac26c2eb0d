// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/screens/PostSpotPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds the controls for posting a spot and lays them out in a given frame. The helpers name each
// widget, build makes the input controls first, places them in a grid of captions and fields, and
// puts the button box below. The panel's pointers are null until build has run. The lists are left
// empty and no signals are connected here, so the code using the panel does both.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Right-aligned so that the text ends next to the field it describes.
QLabel* caption(const char* name, const QString& text)
{
    auto* label = named(new QLabel(text), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

void PostSpotPanel::build(QGroupBox* frame)
{
    txtPostCalls = named(new QLineEdit, "txtPostCalls");
    lblNamesx = named(new QLabel, "lblNamesx");
    cmbPostState = named(new QComboBox, "cmbPostState");
    cmbPostCounty = named(new QComboBox, "cmbPostCounty");
    cmbPostCountyLine = named(new QComboBox, "cmbPostCountyLine");
    txtPostFrequency = named(new QLineEdit, "txtPostFrequency");
    cmbPostModes = named(new QComboBox, "cmbPostModes");
    // The one caption kept in a member, so it can be shown or hidden together with its box.
    lblPostSubModes = caption("lblPostSubModes", QStringLiteral("Sub Mode:"));
    cmbPostSubModes = named(new QComboBox, "cmbPostSubModes");
    for (QComboBox* list : {cmbPostState, cmbPostCounty, cmbPostCountyLine, cmbPostModes, cmbPostSubModes})
        list->setMinimumWidth(180);
    // Must follow the loop, which sets 180 for this list too.
    cmbPostState->setMinimumWidth(80);

    auto* grid = new QGridLayout;
    // The last widget of each line passes row++, which uses the current row and then moves on: the
    // names label goes to row 0 and the State caption after it to row 1. A widget added after the
    // increment lands one line lower.
    int row = 0;
    grid->addWidget(caption("lblPostCalls", QStringLiteral("Call(s):")), row, 0);
    grid->addWidget(txtPostCalls, row, 1);
    grid->addWidget(caption("lblPostNames", QStringLiteral("Name(s):")), row, 2);
    grid->addWidget(lblNamesx, row++, 3);
    grid->addWidget(caption("lblPostState", QStringLiteral("State:")), row, 0);
    grid->addWidget(cmbPostState, row, 1);
    grid->addWidget(caption("lblPostFrequency", QStringLiteral("Frequency - MHZ:")), row, 2);
    grid->addWidget(txtPostFrequency, row++, 3);
    grid->addWidget(caption("lblPostCounty", QStringLiteral("County::")), row, 0);
    grid->addWidget(cmbPostCounty, row, 1);
    grid->addWidget(caption("lblPostModes", QStringLiteral("Mode:")), row, 2);
    grid->addWidget(cmbPostModes, row++, 3);
    grid->addWidget(caption("lblPostCountyLine", QStringLiteral("County Line::")), row, 0);
    grid->addWidget(cmbPostCountyLine, row, 1);
    grid->addWidget(lblPostSubModes, row, 2);
    grid->addWidget(cmbPostSubModes, row++, 3);

    fraPostASpotbuttons = named(new QGroupBox, "fraPostASpotbuttons");
    auto* buttons = new QHBoxLayout(fraPostASpotbuttons);
    cmdPostClear = named(new QPushButton(QStringLiteral("Clear")), "cmdPostClear");
    cmdCancelPost = named(new QPushButton(QStringLiteral("Cancel")), "cmdCancelPost");
    cmdPoatSpot = named(new QPushButton(QStringLiteral("Post")), "cmdPoatSpot");
    for (QPushButton* b : {cmdPostClear, cmdCancelPost, cmdPoatSpot}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    // Post starts hidden, leaving Clear and Cancel in view until other code shows it.
    cmdPoatSpot->hide();

    // Installing the layouts in the frame makes it the parent of the grid's widgets and the button
    // box. Centring keeps the box at its own width.
    auto* column = new QVBoxLayout(frame);
    column->addLayout(grid);
    column->addWidget(fraPostASpotbuttons, 0, Qt::AlignHCenter);
}
