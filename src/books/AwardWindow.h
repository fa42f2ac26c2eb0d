// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The span of days in which a QSO counts for the award book being posted or rebuilt, with the
// awards of its series on either side.
struct AwardWindow
{
    QDate startDate = QDate(1900, 1, 1);
    QDate endDate = QDate(1900, 1, 1);
    // The start date at 00:00:00 and the end date at 23:59:59 (local time, as QSO dates are kept).
    QDateTime startMoment = QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0));
    QDateTime endMoment = QDateTime(QDate(1900, 1, 1), QTime(23, 59, 59));
    // The award of the series earned just before this book's award; empty when none.
    QString previousAwardName;
    // The award that follows this book's award, or the series' current book.
    QString nextAwardName;

    void setStart(const QDate& date)
    {
        startDate = date;
        startMoment = QDateTime(date, QTime(0, 0, 0));
    }
    void setEnd(const QDate& date)
    {
        endDate = date;
        endMoment = QDateTime(date, QTime(23, 59, 59));
    }
};
