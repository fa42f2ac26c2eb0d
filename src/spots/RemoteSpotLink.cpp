// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/RemoteSpotLink.h"

#include <QThread>
#include <memory>

// Keeps the blocking database calls off the owner's thread. Both requests follow one pattern: a
// QThread runs a lambda that fills a shared result, and the finished handler, run on this object's
// thread, clears m_worker and emits that result. m_worker alone decides whether a new request may
// start, and the worker lambdas never touch it.
RemoteSpotLink::RemoteSpotLink(QObject* parent)
    : QObject(parent)
{
}

RemoteSpotLink::~RemoteSpotLink()
{
    waitAndDrop();
}

void RemoteSpotLink::waitAndDrop()
{
    if (!m_worker)
        return;
    m_drop = true;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_drop = false;
}

bool RemoteSpotLink::read(const RemoteSpotSettings::ServerAccount& account)
{
    if (busy())
        return false;
    // Both lambdas hold the result: the worker writes it before it finishes and the handler reads
    // it only afterwards, so it needs no lock.
    auto result = std::make_shared<RemoteSpotDatabase::ReadResult>();
    m_worker = QThread::create([account, result] { *result = RemoteSpotDatabase::ReadNewest(account); });
    QThread* worker = m_worker;
    connect(worker, &QThread::finished, this, [this, worker, result] {
        // A finish can still be queued when waitAndDrop has deleted its worker; m_worker is null
        // by then, so the result is dropped here.
        if (m_worker != worker)
            return;
        m_worker->deleteLater();
        // Cleared before the signal, so a slot of readFinished can already start the next request.
        m_worker = nullptr;
        if (!m_drop)
            emit readFinished(*result);
    });
    m_worker->start();
    return true;
}

bool RemoteSpotLink::post(const RemoteSpotSettings::ServerAccount& account, const RemoteSpotDatabase::PostRow& row)
{
    if (busy())
        return false;
    auto result = std::make_shared<RemoteSpotDatabase::PostResult>();
    m_worker = QThread::create([account, row, result] { *result = RemoteSpotDatabase::Insert(account, row); });
    QThread* worker = m_worker;
    connect(worker, &QThread::finished, this, [this, worker, result] {
        if (m_worker != worker)
            return;
        m_worker->deleteLater();
        m_worker = nullptr;
        if (!m_drop)
            emit postFinished(*result);
    });
    m_worker->start();
    return true;
}
