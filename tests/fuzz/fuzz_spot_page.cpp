// SPDX-License-Identifier: GPL-3.0-or-later
// A spotting page parser on any page text: a spot list or a reported failure. Built once for
// each site, VURIDA_FUZZ_SPOT_SITE naming it (0 the first, 1 the second).
#include "FuzzSession.h"
#include "platform/HttpClient.h"
#include "spots/SpotPages.h"
#include "spots/SpotsState.h"
#include "spots/colSpots.h"

#include <cstdlib>

namespace {

#if VURIDA_FUZZ_SPOT_SITE == 0
constexpr auto Parse = &SpotPages::ParseSpotsTALLOWIN;
#else
constexpr auto Parse = &SpotPages::ParseSpotsORSEMAY;
#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv, FuzzSession::WithSession);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    // No request is ever sent: only the parser is driven.
    static HttpClient client;
    static SpotPages pages(FuzzSession::session(), client);
    const long before = FuzzSession::messagesTold();
    const bool parsed = (pages.*Parse)(FuzzSession::text(data, size));
    // A failure is told once and leaves an empty list; a success tells nothing.
    const long told = FuzzSession::messagesTold() - before;
    if (parsed ? told != 0 : (told != 1 || SpotsState::of(FuzzSession::session()).colWebSpots().Count() != 0))
        std::abort();
    return 0;
}
