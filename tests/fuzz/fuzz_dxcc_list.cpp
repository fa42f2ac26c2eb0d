// SPDX-License-Identifier: GPL-3.0-or-later
// The published DXCC list as the "Update DXCC List" download reads it: cut into its four
// sections, each line read by its columns.
#include "FuzzSession.h"
#include "logging/clsDXCC.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    QString problem;
    if (const std::optional<DxccList> list = clsDXCC::ParseList(FuzzSession::text(data, size), &problem)) {
        for (const DxccEntityRecord& e : list->entities)
            if (e.code <= 0 || e.code > 999 || e.prefix.size() > 25 || e.entity.size() > 75)
                __builtin_trap();
        for (const DxccNoteRecord& n : list->notes)
            if (n.number <= 0 || n.note.size() > 250)
                __builtin_trap();
    } else if (problem.isEmpty()) {
        __builtin_trap(); // a refused text always says why
    }
    for (const QString& item : {FuzzSession::text(data, size).left(40)})
        clsDXCC::NoteNumberOf(item);
    return 0;
}
