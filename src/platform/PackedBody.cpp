// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PackedBody.h"

#include <zlib.h>

#include <algorithm>

namespace {

QByteArray normalised(const QByteArray& encoding)
{
    return encoding.trimmed().toLower();
}

bool allZero(const char* bytes, qsizetype size)
{
    return std::all_of(bytes, bytes + size, [](char c) { return c == '\0'; });
}

} // namespace

bool PackedBody::Handles(const QByteArray& encoding)
{
    const QByteArray e = normalised(encoding);
    return e == "gzip" || e == "x-gzip" || e == "deflate";
}

bool PackedBody::IsPacked(const QByteArray& encoding)
{
    const QByteArray e = normalised(encoding);
    return !e.isEmpty() && e != "identity";
}

PackedBody::PackedBody(const QByteArray& encoding)
    : m_stream(std::make_unique<z_stream_s>())
    , m_gzip(normalised(encoding) != "deflate")
{
}

PackedBody::~PackedBody()
{
    if (m_started)
        inflateEnd(m_stream.get());
}

// "deflate" is meant as a zlib stream, but some servers send the bare deflate data: the first
// two bytes tell which.
bool PackedBody::start()
{
    int windowBits = 15 + 16;
    if (!m_gzip) {
        const auto b0 = static_cast<unsigned char>(m_head.at(0));
        const auto b1 = static_cast<unsigned char>(m_head.at(1));
        const bool zlibHeader = (b0 & 0x0f) == 8 && (b0 * 256 + b1) % 31 == 0;
        windowBits = zlibHeader ? 15 : -15;
    }
    *m_stream = z_stream_s{};
    if (inflateInit2(m_stream.get(), windowBits) != Z_OK)
        return false;
    m_started = true;
    return true;
}

PackedBody::Result PackedBody::feed(const QByteArray& data, qint64 room, QByteArray& out)
{
    if (data.isEmpty())
        return Result::Ok;
    if (m_complete) {
        // gzip allows several members one after the other, all of them the body; zero bytes
        // padding the last one out (to a block, as tape and some servers write) are passed over,
        // as the common tools do; anything else after a member is no gzip and the body cannot be
        // trusted.
        if (!m_gzip)
            return Result::Ok;
        if (m_padding || data.at(0) == '\0')
            return padding(data.constData(), data.size());
        if (inflateReset(m_stream.get()) != Z_OK)
            return Result::Damaged;
        m_complete = false;
    }
    QByteArray input = data;
    if (!m_started) {
        m_head += data;
        if (m_head.size() < 2)
            return Result::Ok;
        if (!start())
            return Result::Damaged;
        input = m_head;
        m_head.clear();
    }
    m_stream->next_in = reinterpret_cast<Bytef*>(input.data());
    m_stream->avail_in = static_cast<uInt>(input.size());
    char piece[64 * 1024];
    for (;;) {
        m_stream->next_out = reinterpret_cast<Bytef*>(piece);
        m_stream->avail_out = sizeof piece;
        const int result = inflate(m_stream.get(), Z_NO_FLUSH);
        const qint64 made = qint64(sizeof piece) - m_stream->avail_out;
        if (m_unpacked + made > room)
            return Result::TooLarge;
        out.append(piece, made);
        m_unpacked += made;
        if (result == Z_STREAM_END) {
            m_complete = true;
            if (!m_gzip || m_stream->avail_in == 0)
                return Result::Ok;
            if (*m_stream->next_in == 0)
                return padding(reinterpret_cast<const char*>(m_stream->next_in), m_stream->avail_in);
            // Another member follows in the same piece.
            if (inflateReset(m_stream.get()) != Z_OK)
                return Result::Damaged;
            m_complete = false;
            continue;
        }
        if (result == Z_BUF_ERROR && made == 0)
            return Result::Ok; // all input taken, nothing pending
        if (result != Z_OK && result != Z_BUF_ERROR)
            return Result::Damaged;
        if (m_stream->avail_in == 0 && m_stream->avail_out != 0)
            return Result::Ok;
    }
}

PackedBody::Result PackedBody::padding(const char* bytes, qsizetype size)
{
    m_padding = true;
    return allZero(bytes, size) ? Result::Ok : Result::Damaged;
}
