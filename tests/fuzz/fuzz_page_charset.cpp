// SPDX-License-Identifier: GPL-3.0-or-later
// A page's bytes decoded as text by the character set its server or its own meta tag names.
// Input: the Content-Type header's value on the first line, the page after it.
#include "FuzzSession.h"
#include "platform/HttpClient.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray contentType = lineEnd < 0 ? QByteArray() : input.left(lineEnd);
    const QByteArray body = lineEnd < 0 ? input : input.mid(lineEnd + 1);
    HttpClient::DecodePage(body, contentType);
    // Named by the page alone, or by nothing (UTF-8), the text never has more characters than
    // the page has bytes.
    if (HttpClient::DecodePage(body, QByteArray()).size() > body.size())
        std::abort();
    return 0;
}
