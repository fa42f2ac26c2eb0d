// SPDX-License-Identifier: GPL-3.0-or-later
// The KwikLog date, time and code decoders on any text: the first byte picks the date form and
// the auto-fix choice, the rest is the field's bytes.
#include "FuzzSession.h"
#include "transfer/KwikLogFields.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % 5; // 0 and 4 are no form
    const bool yearFix = data[0] & 0x80;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = CleanKwikLogText(bytes);
    if (text.size() > bytes.size() || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')) || text.contains(QChar(0)))
        std::abort();

    const QString date = ConvertKwikLogDate(text, form, yearFix, 2019);
    if ((form < 1 || form > 3) && !date.isEmpty())
        std::abort();
    if (text.isEmpty() && !date.isEmpty())
        std::abort();
    // Eight digits of form 1 always give a date of ten characters.
    if (form == 1 && text.size() == 8 && IsKwikLogNumber(text) && !text.contains(QLatin1Char('.')) && !text.startsWith(QLatin1Char('+'))
        && !text.startsWith(QLatin1Char('-')) && date.size() != 10)
        std::abort();

    const QString qsoDate = KwikLogQsoDate(text, 2019);
    if (text.isEmpty() != qsoDate.isEmpty())
        std::abort();
    if (KwikLogQsoTime(text).size() != 5)
        std::abort();

    for (const QString& decoded : {ConvertKwikLogBand(text), ConvertKwikLogMode(text), ConvertKwikLogYesNo(text)})
        if (decoded.size() > 3)
            std::abort();
    const QString band = BandFromFrequency(text.left(2), text);
    if (band != text.left(2) && band.size() > 3)
        std::abort();
    if (KwikLogProperCase(text).size() != text.toLower().size())
        std::abort();
    return 0;
}
