#include "spots/screens/EditSpotPanel.h"

#include "needs/screens/NeedsAtAGlanceTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

template <typename W>
W* named(const QString& name)
{
    auto* w = new W;
    w->setObjectName(name);
    return w;
}

QLabel* valueLabel(const QString& name)
{
    QLabel* l = named<QLabel>(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

void EditSpotPanel::build(QGroupBox* fraQSO)
{
    auto* panel = new QHBoxLayout(fraQSO);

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
    panel->addWidget(fraSpotData);

    auto* inputs = new QFormLayout;
    txtDate = valueLabel(QStringLiteral("txtDate"));
    txtTime = valueLabel(QStringLiteral("txtTime"));
    txtCalls = named<QLineEdit>(QStringLiteral("txtCalls"));
    lblSpotNames = named<QLabel>(QStringLiteral("lblSpotNames"));
    lblSpotInfo = named<QLabel>(QStringLiteral("lblSpotInfo"));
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
    inputs->addRow(QStringLiteral("Date"), txtDate);
    inputs->addRow(QStringLiteral("Time"), txtTime);
    inputs->addRow(QStringLiteral("Calls"), txtCalls);
    inputs->addRow(lblSpotNames, lblSpotInfo);
    inputs->addRow(QStringLiteral("Operation"), cmbOperationHis);
    inputs->addRow(QStringLiteral("State"), cmbHisState);
    inputs->addRow(QStringLiteral("County"), cmbHisCounty);
    inputs->addRow(QStringLiteral("County Line"), cmbHisCountyLine);
    inputs->addRow(QStringLiteral("Frequency"), txtFrequency);
    inputs->addRow(QStringLiteral("Band"), cmbBand);
    inputs->addRow(QStringLiteral("Mode"), cmbMode);
    inputs->addRow(lblSubMode, cmbSubMode);
    lblSubMode->hide();
    cmbSubMode->hide();
    panel->addLayout(inputs, 1);

    fraNeedsAtAGlanceCounty = new QGroupBox;
    fraNeedsAtAGlanceCounty->setObjectName(QStringLiteral("fraNeedsAtAGlanceCounty"));
    auto* needs = new QVBoxLayout(fraNeedsAtAGlanceCounty);
    tblNeedsAtAGlanceCounty = new NeedsAtAGlanceTable(QStringLiteral("County"));
    needs->addWidget(tblNeedsAtAGlanceCounty);
    fraNeedsAtAGlanceCounty->hide();
    panel->addWidget(fraNeedsAtAGlanceCounty, 0, Qt::AlignTop);
}
