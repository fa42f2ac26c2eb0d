// SPDX-License-Identifier: GPL-3.0-or-later
// The DX spots page of the DXCC screen: its block of spot lines cut out, the call-sign links
// stripped and the lines read into rows by their columns.
#include "FuzzSession.h"
#include "spots/clsCluster.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString page = FuzzSession::text(data, size);
    // The page itself is read as a block too, so the line reader sees raw input as well.
    for (const QString& block : {clsCluster::SpotBlock(page).value_or(QString()), page}) {
        const QString text = clsCluster::StripLinks(block);
        if (text.contains(QLatin1Char('"')))
            __builtin_trap(); // quotes never reach the lines
        if (clsCluster::FillClusterGrid(text, 2026).size() > clsCluster::MaxRows)
            __builtin_trap();
    }
    return 0;
}
