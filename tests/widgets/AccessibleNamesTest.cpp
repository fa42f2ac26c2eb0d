// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AccessibleNames.h"

#include <QAccessible>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace accessible_names_test {

namespace {

// Checks how NameFieldsByTheirLabels gives fields their spoken names from the labels laid out near
// them. The first test fills grid, form and row layouts inside a captioned frame, runs the naming
// once over the finished screen, and reads each name back through Qt's accessibility interface, as
// a screen reader does. The second test passes label texts straight to AccessibleNameOf, which
// turns a caption into a name.
template <typename T>
T* named(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A widget without an accessibility interface gives a marker text, so the comparison fails with a
// readable message instead of following a null pointer.
QString spokenName(QWidget* w)
{
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
    return spoken ? spoken->text(QAccessible::Name) : QStringLiteral("<none>");
}

// Every way a screen puts a label by its field, inside a captioned frame whose caption would
// otherwise name them all.
TEST(AccessibleNames, EachFieldIsNamedByItsOwnLabel)
{
    QWidget screen;
    auto* frame = new QGroupBox(QStringLiteral("QSO Entry - Right Click Here For Options"), &screen);
    (new QVBoxLayout(&screen))->addWidget(frame);
    auto* column = new QVBoxLayout(frame);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Call(s):")), 0, 0);
    auto* calls = named(new QLineEdit, "txtCalls");
    grid->addWidget(calls, 1, 0);
    // This label stands left of its field, while "Call(s):" stands above its own; the ampersand
    // marks a shortcut key and must not be spoken.
    grid->addWidget(new QLabel(QStringLiteral("&His RST:")), 2, 0);
    auto* rst = named(new QLineEdit, "txtHisRST");
    grid->addWidget(rst, 2, 1);
    // The inner group has no caption, so the label above the group has to reach both combo boxes
    // inside it.
    auto* counties = named(new QGroupBox, "fraHisCounty");
    auto* countyRow = new QHBoxLayout(counties);
    auto* county = named(new QComboBox, "cmbHisCounty");
    auto* countyLine = named(new QComboBox, "cmbHisCountyLine");
    countyRow->addWidget(county);
    countyRow->addWidget(countyLine);
    grid->addWidget(new QLabel(QStringLiteral("County / County Line:")), 0, 2);
    grid->addWidget(counties, 1, 2);
    column->addLayout(grid);

    auto* form = new QFormLayout;
    auto* frequency = named(new QLineEdit, "txtFrequency");
    form->addRow(QStringLiteral("Frequency:"), frequency);
    column->addLayout(form);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Minutes")));
    auto* minutes = named(new QSpinBox, "txtMinutes");
    row->addWidget(minutes);
    // The buddy label comes after its field in the row, so the buddy link has to name the field,
    // not the order of the widgets.
    auto* buddy = new QLabel(QStringLiteral("Time:"));
    auto* time = named(new QLineEdit, "txtTime");
    buddy->setBuddy(time);
    row->addWidget(time);
    row->addWidget(buddy);
    auto* own = named(new QLineEdit, "txtOwn");
    // A name set beforehand wins over the label standing directly before the field.
    own->setAccessibleName(QStringLiteral("Own name"));
    row->addWidget(new QLabel(QStringLiteral("Ignored:")));
    row->addWidget(own);
    column->addLayout(row);

    auto* version = named(new QLabel(QStringLiteral("Version \r\n1.0")), "lblVersion");
    column->addWidget(version);

    NameFieldsByTheirLabels(&screen);

    const struct {
        QWidget* field;
        const char* name;
    } cases[] = {{calls, "Call(s)"},          {rst, "His RST"},     {county, "County / County Line"},
                 {countyLine, "County / County Line"}, {frequency, "Frequency"}, {minutes, "Minutes"},
                 {time, "Time"},              {own, "Own name"},    {version, "Version 1.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(spokenName(c.field), QLatin1String(c.name)) << c.field->objectName().toStdString();
}

TEST(AccessibleNames, LabelTextBecomesAName)
{
    // A doubled ampersand stands for one real one, so "Q&&A :" becomes "Q&A", and the colon goes
    // together with the space before it.
    const struct {
        const char* label;
        const char* name;
    } cases[] = {{"Call(s):", "Call(s)"}, {"&Band:", "Band"}, {"Q&&A :", "Q&A"}, {"Version \r\n1.0", "Version 1.0"}, {"Date", "Date"}};
    for (const auto& c : cases)
        EXPECT_EQ(AccessibleNameOf(QLatin1String(c.label)), QLatin1String(c.name)) << c.label;
}

} // namespace

} // namespace accessible_names_test
