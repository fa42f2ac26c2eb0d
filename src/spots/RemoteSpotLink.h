// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/RemoteSpotDatabase.h"

#include <QObject>
#include <QPointer>

class QThread;

// Runs the remote spot database's reads and posts on a worker thread, one at a time, and hands
// each result back on the thread that owns this object. While one runs, busy() is true and a
// further request is refused (the poll's tick is skipped).
class RemoteSpotLink : public QObject
{
    Q_OBJECT

public:
    explicit RemoteSpotLink(QObject* parent = nullptr);
    ~RemoteSpotLink() override;

    bool busy() const { return m_worker != nullptr; }
    // False when busy.
    bool read(const RemoteSpotSettings::ServerAccount& account);
    bool post(const RemoteSpotSettings::ServerAccount& account, const RemoteSpotDatabase::PostRow& row);
    // Waits for the running request (the screen is closing); its result is not delivered.
    void waitAndDrop();

signals:
    void readFinished(const RemoteSpotDatabase::ReadResult& result);
    void postFinished(const RemoteSpotDatabase::PostResult& result);

private:
    QThread* m_worker = nullptr;
    bool m_drop = false;
};
