// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>
#include <cstddef>
#include <cstring>

// A hash for short keys (calls, a column's stored texts) that mixes eight bytes at a step. The
// general byte hash costs more than everything else a look-up or a row's read does, and these
// keys come from the user's own files, so a keyed hash buys nothing here.
inline size_t ShortKeyHash(const void* data, size_t size, size_t seed) noexcept
{
    const char* p = static_cast<const char*>(data);
    quint64 h = quint64(seed) ^ (quint64(size) * 0x9E3779B97F4A7C15ULL);
    const auto mix = [&h](quint64 w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    };
    for (; size >= 8; size -= 8, p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (size > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size);
        mix(w);
    }
    return size_t(h ^ (h >> 29));
}
