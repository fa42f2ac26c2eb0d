// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Clock.h"
#include "support/QtPrinters.h"

// A clock that stands still until told to move.
class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime utc = QDateTime(QDate(2024, 6, 15), QTime(14, 30, 0), Qt::UTC))
        : m_now(std::move(utc))
    {
    }
    QDateTime nowUtc() const override { return m_now; }
    void set(const QDateTime& utc) { m_now = utc; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
