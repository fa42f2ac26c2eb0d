// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <memory>

struct z_stream_s;

// Unpacks a body sent gzip- or deflate-packed as its pieces arrive, and never yields more than
// the room it is given: a small answer that unpacks to gigabytes stops at the limit, whatever
// its ratio.
class PackedBody
{
public:
    enum class Result { Ok, TooLarge, Damaged };

    // The Content-Encoding values this unpacks; "" and "identity" mean nothing is packed.
    static bool Handles(const QByteArray& encoding);
    static bool IsPacked(const QByteArray& encoding);

    explicit PackedBody(const QByteArray& encoding);
    ~PackedBody();
    PackedBody(const PackedBody&) = delete;
    PackedBody& operator=(const PackedBody&) = delete;

    // Unpacks data onto out; TooLarge as soon as it would give more than room bytes in all
    // (counted over every call), Damaged when the data is no packed stream.
    Result feed(const QByteArray& data, qint64 room, QByteArray& out);
    // The packed stream has come to its end: for gzip, the end of a member, which may be followed
    // by another (taken as the rest of the body) or by zero bytes of padding (passed over; anything
    // else there, or after the padding, is Damaged); for deflate,
    // the end of the body (what follows it is ignored).
    bool complete() const { return m_complete; }
    qint64 unpacked() const { return m_unpacked; }

private:
    bool start();
    // Bytes after the last gzip member that begin with a zero: Ok when all are zero.
    Result padding(const char* bytes, qsizetype size);

    std::unique_ptr<z_stream_s> m_stream;
    bool m_gzip = false;
    bool m_started = false;
    bool m_complete = false;
    bool m_padding = false; // zero bytes came after the last member: no member may follow
    QByteArray m_head;      // the first bytes, until they tell a zlib stream from a raw one
    qint64 m_unpacked = 0;
};
