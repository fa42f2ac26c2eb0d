// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QtGlobal>

// The Test Mode trace of a cluster session, one line per line received or sent, kept to a
// bounded size whatever the cluster sends: when a line would take the file past its limit, the
// older half is dropped (at a line's start) and the newest lines are kept.
class ClusterTraceFile
{
public:
    static constexpr qint64 MaxBytes = 2 * 1024 * 1024;

    explicit ClusterTraceFile(QString path, qint64 maxBytes = MaxBytes);

    // Adds the line; false when the file cannot be written (the trace is then left as it is).
    bool append(const QString& line);
    QString path() const { return m_path; }

private:
    bool keepNewest(qint64 room);

    QString m_path;
    qint64 m_maxBytes;
};
