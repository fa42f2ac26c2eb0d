// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// One mobile of the net, as the list of mobiles and the run history show it.
struct NetControlMobile
{
    // One call, or two joined by "/".
    QString calls;
    // Start of the current or last run; stop of the last run (none while it runs).
    QDateTime start;
    QDateTime stop;
    QString names;
    // "ST County", and " / " with the county line's list entry after it.
    QString stateAndCounty;
    // "" waiting, "Hold" or "Active" (running).
    QString mark;
    // Call ID of each call (0: no second call) and County ID of the county and county line
    // (0: none).
    qint64 callId1 = 0;
    qint64 callId2 = 0;
    qint64 countyId1 = 0;
    qint64 countyId2 = 0;

    QString callIdsText() const;   // "id1" or "id1/id2"
    QString countyIdsText() const; // "cty1" or "cty1/cty2"
    bool operator==(const NetControlMobile&) const = default;
};

// The list of mobiles of a net in their order, without the grid: the queue operations, Start
// and Stop. Positions count from 1 (the first mobile); 0 means no mobile.
class NetControlList
{
public:
    static constexpr const char* Hold = "Hold";
    static constexpr const char* Active = "Active";

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const NetControlMobile& at(int position) const { return m_rows.at(position - 1); }
    const QList<NetControlMobile>& rows() const { return m_rows; }

    // The Number cell of a position: right-aligned in three characters ("  1").
    static QString NumberText(int position);

    // The first mobile whose calls the typed text holds (without regard to case); a mobile
    // without calls matches any text. None while the names read "New Call" (an unknown call
    // is never one of the list). 0 when none matches.
    int FindCallInQueue(const QString& typed, const QString& names) const;

    // Appends a mobile with the calls unless FindCallInQueue finds it; its position, or 0 when
    // nothing was added.
    int AddMobile(const QString& calls, const QString& names);
    // The running mobile: written at the given position (0: inserted at the top), marked
    // "Active" without a stop, and brought to the top; its position (1).
    int StartRun(int position, NetControlMobile run);
    // The running mobile at the given position goes to the bottom with its stop, waiting again;
    // its new position (the last).
    int StopRun(int position, const QDateTime& stop);

    int MoveUp(int position);
    int MoveDown(int position);
    int MoveToTop(int position);
    int MoveToBottom(int position);
    void Delete(int position);
    // "Hold" and "" swap; a running mobile keeps "Active". The new mark.
    QString ToggleHold(int position);
    void Clear() { m_rows.clear(); }

private:
    bool valid(int position) const { return position >= 1 && position <= m_rows.size(); }
    QList<NetControlMobile> m_rows;
};
