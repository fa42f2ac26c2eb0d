// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/NeedsBandTable.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class Session;

// The older "Needs at a Glance" window: a title and, per band of its list, whether the county
// is still needed in CW, SSB and Digital. The county window lists eleven bands, the county-line
// window ten. Nothing in use opens it.
class xfrmNeeds : public QWidget
{
    Q_OBJECT
public:
    xfrmNeeds(Session& session, const QStringList& bands, QWidget* parent = nullptr);

    // The title above the table (lblNeeds).
    void setTitle(const QString& title);
    // Reads the county's table and writes the cells.
    void Fill(qint64 countyId);
    // Only highlights the band and mode.
    void HighLightNeeds(const QString& band, const QString& mode, const QString& calls, qint64 countyId);
    // Paints the cell of the band and mode group when it reads "Y"; restores every other cell.
    void HighlightBand(const QString& band, const QString& mode);

    int bandCount() const { return int(m_rows.size()); }
    QString cellText(int bandIndex, int group) const;
    bool cellShown(int bandIndex, int group) const;
    bool cellHighlighted(int bandIndex, int group) const;

private:
    void paint(QLabel* cell, bool highlighted);

    Session& m_session;
    QStringList m_bands;
    QLabel* m_title = nullptr;
    QList<std::array<QLabel*, clsNeedsAtAGlance::GroupCount>> m_rows;
};
