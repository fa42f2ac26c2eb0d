#pragma once
#include <QDateTime>

// The source of "now". The program reads UTC from it every time (never a bias kept from start),
// so a change to or from daylight time never puts the clock off.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime nowUtc() const = 0;
    virtual QDateTime nowLocal() const { return nowUtc().toLocalTime(); }
};

class SystemClock : public Clock
{
public:
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
};
