// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>

// The source of "now". The program reads UTC from it every time (never a bias kept from start),
// so a change to or from daylight time never puts the clock off.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime nowUtc() const = 0;
    virtual QDateTime nowLocal() const { return nowUtc().toLocalTime(); }
    // Today's local date; the book rules ask for it once per QSO and book.
    virtual QDate todayLocal() const { return nowLocal().date(); }
};

class SystemClock : public Clock
{
public:
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
    // Working out local time reads the zone rules each time; the date is kept until the next
    // local midnight or change of offset, and for a minute at most, so a new zone is seen.
    QDate todayLocal() const override;

private:
    mutable QDate m_today;
    mutable QDateTime m_todayFrom; // UTC
    mutable QDateTime m_todayUntil; // UTC
};
