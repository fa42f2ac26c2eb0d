// SPDX-License-Identifier: GPL-3.0-or-later
// The call-sign look-up site's page of a call, and the look-up text that the paste parser
// splits into a station's fields (read from the page or pasted by the user).
#include "FuzzSession.h"
#include "directory/CallSignPages.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString input = FuzzSession::text(data, size);
    CallSignPages::IsNotFoundPage(input);
    // The text the page gives is the paste parser's input; the raw input is pasted text too.
    if (const std::optional<QString> text = CallSignPages::ParseCallSignPage(input))
        CallSignPages::ParsePastedText(*text);
    CallSignPages::ParsePastedText(input);
    CallSignPages::TidyAddressText(input);
    return 0;
}
