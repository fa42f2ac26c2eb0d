// The ORSEMAY spotting page parser on any page text: a spot list or a reported failure.
#include "FuzzSession.h"
#include "platform/HttpClient.h"
#include "spots/SpotPages.h"
#include "spots/SpotsState.h"
#include "spots/colSpots.h"

#include <cstdlib>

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
    const bool parsed = pages.ParseSpotsORSEMAY(FuzzSession::text(data, size));
    // A failure is told once and leaves an empty list; a success tells nothing.
    const long told = FuzzSession::messagesTold() - before;
    if (parsed ? told != 0 : (told != 1 || SpotsState::of(FuzzSession::session()).colWebSpots().Count() != 0))
        std::abort();
    return 0;
}
