// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/screens/EditSpotPanel.h"

#include "logging/screens/EntryScreenFields.h"
#include "needs/screens/NeedsAtAGlanceTable.h"
#include "needs/screens/NeedsGridView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// Builds the spot editing panel inside a given frame and lets the call display read and write its
// calls box and two labels. build creates the controls, stores them in the panel's pointers and
// nests them in layouts: given and parsed values side by side on top, then the notes, then the two
// needs grids. The Calls methods go straight through those pointers, which are null until build
// has run, so build must come first. Parts that depend on later input start hidden, and the code
// that fills them has to show them.
template <typename W>
W* named(const QString& name)
{
    auto* w = new W;
    w->setObjectName(name);
    return w;
}

// A value the user can read but not edit, framed to look like a field. Controls made here are
// labels even where their names begin with txt. The minimum width keeps the frame visible while
// the text is empty.
QLabel* valueLabel(const QString& name)
{
    QLabel* l = named<QLabel>(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

// Element n of the panel's caption array.
QLabel* caption(int n, const QString& text)
{
    QLabel* l = named<QLabel>(QStringLiteral("lblQSO_%1").arg(n));
    l->setText(text);
    return l;
}

} // namespace

QString EditSpotPanel::Calls::txtCalls() const
{
    return m_panel.txtCalls->text();
}

// The selection is passed along with the text, so the shared helper gets both in one call and the
// caller need not touch the box itself.
void EditSpotPanel::Calls::setTxtCalls(const QString& text, int selectionStart, int selectionLength)
{
    EntryScreenFields::setCallsText(m_panel.txtCalls, text, selectionStart, selectionLength);
}

// The member is lblSpotNames, but the widget's object name is lblNames; a search by object name
// needs the latter. The info label differs in the same way.
QString EditSpotPanel::Calls::lblNames() const
{
    return m_panel.lblSpotNames->text();
}

void EditSpotPanel::Calls::setLblNames(const QString& text)
{
    m_panel.lblSpotNames->setText(text);
}

QString EditSpotPanel::Calls::lblInfo() const
{
    return m_panel.lblSpotInfo->text();
}

void EditSpotPanel::Calls::setLblInfo(const QString& text)
{
    m_panel.lblSpotInfo->setText(text);
}

// Widgets are made without a parent; they get one when the layout holding them becomes part of a
// frame's layout. A control left out of every layout therefore needs its parent set by hand, as
// lblTest does at the end.
void EditSpotPanel::build(QGroupBox* fraQSO)
{
    auto* column = new QVBoxLayout(fraQSO);
    auto* top = new QHBoxLayout;
    column->addLayout(top);

    fraSpotData = new QGroupBox(QStringLiteral("Spot Data"));
    fraSpotData->setObjectName(QStringLiteral("fraSpotData"));
    auto* spot = new QFormLayout(fraSpotData);
    txtSpotDate = valueLabel(QStringLiteral("txtSpotDate"));
    txtSpotTime = valueLabel(QStringLiteral("txtSpotTime"));
    txtSpotCalls = valueLabel(QStringLiteral("txtSpotCalls"));
    txtSpotCountyState = valueLabel(QStringLiteral("txtSpotCountyState"));
    txtSpotFrequency = valueLabel(QStringLiteral("txtSpotFrequency"));
    txtSpotMode = valueLabel(QStringLiteral("txtSpotMode"));
    spot->addRow(QStringLiteral("Date"), txtSpotDate);
    spot->addRow(QStringLiteral("Time"), txtSpotTime);
    spot->addRow(QStringLiteral("Calls"), txtSpotCalls);
    spot->addRow(QStringLiteral("County State"), txtSpotCountyState);
    spot->addRow(QStringLiteral("Frequency"), txtSpotFrequency);
    spot->addRow(QStringLiteral("Mode"), txtSpotMode);
    // The spot as given, with the county's Needs at a Glance under it, beside the parsed values.
    auto* given = new QVBoxLayout;
    given->addWidget(fraSpotData);
    top->addLayout(given);

    // The parsed values in two columns: who and when on the left, where and how on the right.
    fraParsedData = new QGroupBox(QStringLiteral("Parsed Data"));
    // The object name differs from the member name fraParsedData, so a search by name must use
    // this text.
    fraParsedData->setObjectName(QStringLiteral("lblParsedData"));
    auto* inputs = new QGridLayout(fraParsedData);
    txtDate = valueLabel(QStringLiteral("txtDate"));
    txtTime = valueLabel(QStringLiteral("txtTime"));
    txtCalls = named<QLineEdit>(QStringLiteral("txtCalls"));
    lblSpotNames = named<QLabel>(QStringLiteral("lblNames"));
    lblSpotInfo = named<QLabel>(QStringLiteral("lblInfo"));
    cmbOperationHis = named<QComboBox>(QStringLiteral("cmbOperationHis"));
    cmbHisState = named<QComboBox>(QStringLiteral("cmbHisState"));
    cmbHisCounty = named<QComboBox>(QStringLiteral("cmbHisCounty"));
    cmbHisCountyLine = named<QComboBox>(QStringLiteral("cmbHisCountyLine"));
    txtFrequency = named<QLineEdit>(QStringLiteral("txtFrequency"));
    cmbBand = named<QComboBox>(QStringLiteral("cmbBand"));
    cmbMode = named<QComboBox>(QStringLiteral("cmbMode"));
    lblSubMode = named<QLabel>(QStringLiteral("lblSubMode"));
    lblSubMode->setText(QStringLiteral("Sub Mode"));
    cmbSubMode = named<QComboBox>(QStringLiteral("cmbSubMode"));
    // Typed text is checked by the type-ahead; the sub-mode is only ever chosen.
    for (QComboBox* list : {cmbOperationHis, cmbHisState, cmbHisCounty, cmbHisCountyLine, cmbBand, cmbMode, cmbSubMode}) {
        // NoInsert keeps a typed text that matches no item from being added to the list when Enter
        // is pressed.
        list->setEditable(list != cmbSubMode);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMinimumWidth(120);
    }
    // Set after the loop, which would otherwise put these two back to 120.
    cmbHisCounty->setMinimumWidth(160);
    cmbHisCountyLine->setMinimumWidth(160);
    auto* names = new QVBoxLayout;
    names->addWidget(lblSpotNames);
    names->addWidget(lblSpotInfo);
    // A pair's place in the list is its grid row, while the caption number only forms the object
    // name lblQSO_n. Moving a pair moves its row and leaves its name alone.
    const QList<QPair<QLabel*, QWidget*>> left{{caption(1, QStringLiteral("Date")), txtDate},
                                               {caption(7, QStringLiteral("Time")), txtTime},
                                               {caption(2, QStringLiteral("*Call(s)")), txtCalls},
                                               {caption(13, QStringLiteral("*Oper. His")), cmbOperationHis}};
    const QList<QPair<QLabel*, QWidget*>> right{{caption(3, QStringLiteral("*His State")), cmbHisState},
                                                {caption(4, QStringLiteral("*His County")), cmbHisCounty},
                                                {caption(0, QStringLiteral("His County Line")), cmbHisCountyLine},
                                                {caption(10, QStringLiteral("*Band")), cmbBand},
                                                {caption(11, QStringLiteral("*Frequency (MHZ)")), txtFrequency},
                                                {caption(12, QStringLiteral("*Mode")), cmbMode},
                                                {lblSubMode, cmbSubMode}};
    for (int i = 0; i < left.size(); ++i) {
        inputs->addWidget(left[i].first, i, 0);
        inputs->addWidget(left[i].second, i, 1);
    }
    // The names follow the last left-hand pair: with 4 pairs they start at row 4 and span rows 4
    // and 5, beside Frequency and Mode on the right. The caption is aligned to the top to stand
    // level with the first of the two labels.
    inputs->addWidget(caption(5, QStringLiteral("Name(s)")), left.size(), 0, Qt::AlignTop);
    inputs->addLayout(names, left.size(), 1, 2, 1);
    for (int i = 0; i < right.size(); ++i) {
        inputs->addWidget(right[i].first, i, 2);
        inputs->addWidget(right[i].second, i, 3);
    }
    // Caption and box are separate grid cells, so both have to be hidden or shown together.
    lblSubMode->hide();
    cmbSubMode->hide();
    // The county line's Needs at a Glance goes under the parsed values, so the two tables sit
    // side by side and the panel keeps its height.
    auto* parsed = new QVBoxLayout;
    parsed->addWidget(fraParsedData);
    top->addLayout(parsed, 1);

    // Makes one frame with its table and stores both in the members passed by reference. The
    // suffix ends the frame's object name, so "County" gives fraNeedsAtAGlanceCounty, and is
    // handed to the table too. The frame is hidden before it joins the layout and so does not
    // appear along with the panel; left alignment keeps it at its own width instead of the
    // column's.
    const auto glance = [&](QGroupBox*& frame, NeedsAtAGlanceTable*& table, const QString& suffix, QVBoxLayout* under) {
        frame = new QGroupBox(QStringLiteral("State and County:"));
        frame->setObjectName(QStringLiteral("fraNeedsAtAGlance") + suffix);
        table = new NeedsAtAGlanceTable(suffix);
        (new QVBoxLayout(frame))->addWidget(table);
        frame->hide();
        under->addWidget(frame, 0, Qt::AlignLeft);
    };
    glance(fraNeedsAtAGlanceCounty, tblNeedsAtAGlanceCounty, QStringLiteral("County"), given);
    glance(fraNeedsAtAGlanceCountyLine, tblNeedsAtAGlanceCountyLine, QStringLiteral("CountyLine"), parsed);
    // These stretches must come after both glance calls: they take the spare height at the bottom,
    // and a frame added later would be pushed below it.
    given->addStretch(1);
    parsed->addStretch(1);

    lblRequired = caption(6, QStringLiteral("* Required to Allow Copy to 'Log Entry - Fixed'"));
    lblNeedsInfo = named<QLabel>(QStringLiteral("lblNeedsInfo"));
    lblNeedsInfo->setText(QStringLiteral("Required Fields (*)  must filled in before your Needs will show"));
    lblGridNote = named<QLabel>(QStringLiteral("lblGridNote"));
    lblGridNote->setText(QStringLiteral("Click on any number in the \"State Needs\" Column to see the Counties still needed for that Book."));
    for (QLabel* note : {lblRequired, lblNeedsInfo, lblGridNote}) {
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    // Hidden after the loop that lays out all three notes; the other two are visible from the
    // start.
    lblGridNote->hide();

    // Each grid with its Polaris/Gemini notice above it and the no-needs note below; the user's
    // grid stands centred alone, or on the left with the team mate's on the right.
    msgMyNeedsGrid = named<QTableWidget>(QStringLiteral("msgMyNeedsGrid"));
    msgTeamMateNeedsGrid = named<QTableWidget>(QStringLiteral("msgTeamMateNeedsGrid"));
    txtNoNeedsNote = named<QLabel>(QStringLiteral("txtNoNeedsNote"));
    txtNoNeedsNoteTM = named<QLabel>(QStringLiteral("txtNoNeedsNoteTM"));
    lblPolarisGemini = named<QLabel>(QStringLiteral("lblPolarisGemini"));
    lblPolarisGeminiTM = named<QLabel>(QStringLiteral("lblPolarisGeminiTM"));
    auto* grids = new QHBoxLayout;
    // With the matching stretch after the boxes, this shares the spare width equally. Hidden
    // widgets take no room in a layout, so while one side is hidden the other stands in the
    // middle.
    grids->addStretch(1);
    const QList<std::array<QWidget*, 3>> sides{{lblPolarisGemini, msgMyNeedsGrid, txtNoNeedsNote},
                                               {lblPolarisGeminiTM, msgTeamMateNeedsGrid, txtNoNeedsNoteTM}};
    // Each array runs from top to bottom, and the grid must stay at index 1, because the stretch
    // below is given by that position.
    for (const auto& side : sides) {
        auto* box = new QVBoxLayout;
        // The grid takes the height there is, up to its rows; what is left stays below it.
        for (QWidget* w : side) {
            box->addWidget(w, w == side[1] ? 1 : 0);
            w->hide();
        }
        box->addStretch(0);
        grids->addLayout(box);
    }
    grids->addStretch(1);
    // The grids grow with their rows into the room the panel has (the screen sets their
    // height to their rows once they are drawn); rows past that room scroll.
    for (QTableWidget* grid : {msgMyNeedsGrid, msgTeamMateNeedsGrid}) {
        NeedsGridView::prepare(*grid);
        grid->setMinimumSize(420, 110);
    }
    for (QLabel* note : {txtNoNeedsNote, txtNoNeedsNoteTM, lblPolarisGemini, lblPolarisGeminiTM}) {
        // Changes a copy of the label's own font, so family and size stay as they were and only
        // the weight differs.
        QFont bold = note->font();
        bold.setBold(true);
        note->setFont(bold);
        note->setAlignment(Qt::AlignCenter);
    }
    for (QLabel* note : {txtNoNeedsNote, txtNoNeedsNoteTM}) {
        note->setFrameShape(QFrame::Box);
        // Makes the label paint its own background, so a colour set in its palette shows behind
        // the note.
        note->setAutoFillBackground(true);
    }
    // The only part of the column with a stretch factor, so extra height goes to the grids and not
    // to the values or notes above.
    column->addLayout(grids, 1);

    lblTest = named<QLabel>(QStringLiteral("lblTest"));
    // This label is in no layout, so the frame is made its parent here and deletes it along with
    // the other controls. Without the hide it would appear at the frame's corner when the frame is
    // shown.
    lblTest->setParent(fraQSO);
    lblTest->hide();
}
