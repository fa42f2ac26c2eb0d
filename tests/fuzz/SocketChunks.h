// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <cstddef>

// The input cut into chunks as a socket hands them over: sizes from 1 byte to a few KB, drawn
// from the input's own bytes so that a run depends on its input only.
inline QList<QByteArray> SocketChunks(const unsigned char* data, size_t size)
{
    QList<QByteArray> chunks;
    size_t at = 0;
    unsigned step = 0;
    while (at < size) {
        const size_t length = 1 + (size_t(data[at]) * 31u + step++ * 17u) % 3000u;
        const size_t take = length < size - at ? length : size - at;
        chunks << QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(take));
        at += take;
    }
    return chunks;
}
