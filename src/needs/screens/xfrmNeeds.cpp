// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/screens/xfrmNeeds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a small window with one row of three labels per band, fills the labels from a county's
// needs and highlights one of them. The constructor creates every label once; Fill and
// HighlightBand then reach them through m_rows, whose index is also the band's index in m_bands.
// Highlighting tests the text already in a cell, so Fill has to run first, and a later Fill leaves
// the old colours until HighlightBand runs again.
xfrmNeeds::xfrmNeeds(Session& session, const QStringList& bands, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_bands(bands)
{
    setObjectName(QStringLiteral("xfrmNeeds"));
    setWindowTitle(QStringLiteral("Needs at a Glance"));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblNeeds"));
    layout->addWidget(m_title);

    auto* frame = new QGroupBox(QStringLiteral("Band    CW     SSB   Digital"), this);
    frame->setObjectName(QStringLiteral("fraNeeds"));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < bands.size(); ++i) {
        auto* band = new QLabel(bands[i], frame);
        band->setObjectName(QStringLiteral("lblBand_%1").arg(i));
        grid->addWidget(band, i, 0);
        std::array<QLabel*, clsNeedsAtAGlance::GroupCount> cells{};
        const char* names[] = {"lblCW", "lblSSB", "lblDigital"};
        // The group number indexes both names and cells, so the order of names must follow the
        // group constants.
        for (int g = 0; g < clsNeedsAtAGlance::GroupCount; ++g) {
            auto* cell = new QLabel(frame);
            cell->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names[g])).arg(i));
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumWidth(40);
            // Without this a label would not paint the Window colour that paint() sets.
            cell->setAutoFillBackground(true);
            grid->addWidget(cell, i, g + 1);
            cells[g] = cell;
        }
        m_rows << cells;
    }
    layout->addWidget(frame);

    auto* hide = new QPushButton(QStringLiteral("Hide"), this);
    hide->setObjectName(QStringLiteral("cmdHide"));
    connect(hide, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(hide);
}

void xfrmNeeds::setTitle(const QString& title)
{
    m_title->setText(title);
}

void xfrmNeeds::Fill(qint64 countyId)
{
    const QList<NeedsBandTable::Row> rows = NeedsBandTable::Rows(clsNeedsAtAGlance(m_session).GetBandVSMode(countyId), m_bands);
    // Stops at the shorter list, so a row without a counterpart is left as it was.
    for (int i = 0; i < rows.size() && i < m_rows.size(); ++i) {
        m_rows[i][clsNeedsAtAGlance::CW]->setText(rows[i].cw);
        m_rows[i][clsNeedsAtAGlance::SSB]->setText(rows[i].ssb);
        m_rows[i][clsNeedsAtAGlance::SSB]->setVisible(rows[i].ssbShown);
        m_rows[i][clsNeedsAtAGlance::Digital]->setText(rows[i].digital);
    }
}

void xfrmNeeds::HighLightNeeds(const QString& band, const QString& mode, const QString&, qint64)
{
    HighlightBand(band, mode);
}

void xfrmNeeds::HighlightBand(const QString& band, const QString& mode)
{
    const int group = NeedsBandTable::GroupOf(mode);
    for (int i = 0; i < m_rows.size(); ++i) {
        for (int g = 0; g < clsNeedsAtAGlance::GroupCount; ++g) {
            QLabel* cell = m_rows[i][g];
            // With band "20M" and a CW mode, only the CW cell of the 20M row can light up, and
            // only if it reads "Y"; every other cell is repainted plain.
            paint(cell, m_bands[i].trimmed() == band.trimmed() && g == group && cell->text() == QLatin1String("Y"));
        }
    }
}

void xfrmNeeds::paint(QLabel* cell, bool highlighted)
{
    // Starting from the window's own palette each time is what removes an earlier highlight.
    QPalette colours = palette();
    if (highlighted) {
        colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
        colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
    }
    cell->setPalette(colours);
    // Kept for cellHighlighted(), which reads this property instead of comparing colours.
    cell->setProperty("highlighted", highlighted);
}

// bandIndex must be below bandCount() and group below GroupCount.
QString xfrmNeeds::cellText(int bandIndex, int group) const
{
    return m_rows.value(bandIndex)[group]->text();
}

bool xfrmNeeds::cellShown(int bandIndex, int group) const
{
    // isHidden() reflects the cell's own setting, so the answer holds even while the window itself
    // is not shown.
    return !m_rows.value(bandIndex)[group]->isHidden();
}

bool xfrmNeeds::cellHighlighted(int bandIndex, int group) const
{
    return m_rows.value(bandIndex)[group]->property("highlighted").toBool();
}
