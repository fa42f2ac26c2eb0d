// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <array>

class Session;

// Needs at a Glance: for one county, which band and mode-group combinations the log has never
// worked there — eleven bands (6 to 160 m) across, CW, SSB and Digital down. Digital is every
// mode whose [Modes] type is "Data"; a mode that is none of the three, or a band outside the
// eleven, counts for no cell.
class clsNeedsAtAGlance
{
public:
    static constexpr int BandCount = 11;
    static constexpr int GroupCount = 3;
    enum Group { CW = 0, SSB, Digital };

    // "6", "10", ... "160", as [QSO - Master].[Band] holds them.
    static const QStringList& Bands();
    static const QStringList& Groups();

    // needed[group][band]: no QSO of the county on the band in the group.
    struct Table
    {
        qint64 countyId = 0;
        std::array<std::array<bool, BandCount>, GroupCount> needed{};
    };

    explicit clsNeedsAtAGlance(Session& session);

    // The county's table, read from the current log in one statement.
    Table GetBandVSMode(qint64 countyId);

private:
    Session& m_session;
};
