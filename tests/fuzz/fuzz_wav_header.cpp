// SPDX-License-Identifier: GPL-3.0-or-later
// The alert sounds' WAV header: the playing time read from any file put under a sound's name.
#include "FuzzSession.h"
#include "platform/WavHeader.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const int ms = WavHeader::lengthMs(buffer);
    // The time is never negative and never longer than the longest sound counted.
    if (ms < 0 || ms > WavHeader::MaxLengthMs)
        std::abort();
    return 0;
}
