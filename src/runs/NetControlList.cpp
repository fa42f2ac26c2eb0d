// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetControlList.h"

// Keeps the mobiles of a net as one ordered queue and moves a mobile through it: added at the end,
// brought to the top when its run starts and sent to the bottom when it stops. StartRun and
// StopRun build on the same move methods the user's reordering needs. Positions are one above the
// list index, and a move renumbers other rows, so a caller must go on with the returned position.
QString NetControlMobile::callIdsText() const
{
    return callId2 != 0 ? QString::number(callId1) + QLatin1Char('/') + QString::number(callId2) : QString::number(callId1);
}

QString NetControlMobile::countyIdsText() const
{
    return countyId2 != 0 ? QString::number(countyId1) + QLatin1Char('/') + QString::number(countyId2) : QString::number(countyId1);
}

QString NetControlList::NumberText(int position)
{
    return QStringLiteral("%1").arg(position, 3);
}

int NetControlList::FindCallInQueue(const QString& typed, const QString& names) const
{
    if (names.trimmed().compare(QLatin1String("New Call"), Qt::CaseInsensitive) == 0)
        return 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        // The typed text must contain the row's calls, not the reverse: "A1/B2" finds a row "A1",
        // but "A1" does not find a row "A1/B2".
        if (typed.contains(m_rows.at(i).calls, Qt::CaseInsensitive))
            return i + 1;
    }
    return 0;
}

int NetControlList::AddMobile(const QString& calls, const QString& names)
{
    if (!m_rows.isEmpty() && FindCallInQueue(calls, names) != 0)
        return 0;
    NetControlMobile mobile;
    mobile.calls = calls;
    m_rows.append(mobile);
    return int(m_rows.size());
}

int NetControlList::StartRun(int position, NetControlMobile run)
{
    if (!valid(position)) {
        // The blank row only makes room; it is overwritten below.
        m_rows.prepend(NetControlMobile{});
        position = 1;
    }
    run.mark = QLatin1String(Active);
    run.stop = QDateTime();
    // Replaces the whole row, so run must bring its start, names and IDs along.
    m_rows[position - 1] = run;
    return MoveToTop(position);
}

int NetControlList::StopRun(int position, const QDateTime& stop)
{
    if (!valid(position))
        return 0;
    // Moves first and then writes at the new place: with three mobiles, position 1 becomes 3, and
    // the old index would already hold another mobile.
    const int last = MoveToBottom(position);
    NetControlMobile& row = m_rows[last - 1];
    row.stop = stop;
    row.mark.clear();
    return last;
}

int NetControlList::MoveUp(int position)
{
    if (!valid(position) || position == 1)
        return position;
    m_rows.swapItemsAt(position - 1, position - 2);
    return position - 1;
}

int NetControlList::MoveDown(int position)
{
    if (!valid(position) || position == m_rows.size())
        return position;
    m_rows.swapItemsAt(position - 1, position);
    return position + 1;
}

int NetControlList::MoveToTop(int position)
{
    if (!valid(position))
        return position;
    // Shifts instead of swapping, so the others keep their order: position 3 of A B C D gives C A
    // B D.
    m_rows.move(position - 1, 0);
    return 1;
}

int NetControlList::MoveToBottom(int position)
{
    if (!valid(position))
        return position;
    m_rows.move(position - 1, m_rows.size() - 1);
    return int(m_rows.size());
}

void NetControlList::Delete(int position)
{
    if (valid(position))
        m_rows.removeAt(position - 1);
}

QString NetControlList::ToggleHold(int position)
{
    // The empty result also stands for a released hold.
    if (!valid(position))
        return {};
    QString& mark = m_rows[position - 1].mark;
    if (mark == QLatin1String(Hold))
        mark.clear();
    else if (mark.isEmpty())
        mark = QLatin1String(Hold);
    return mark;
}
