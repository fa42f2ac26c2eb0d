// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HugePageHeap.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace huge_page_heap_test {

namespace {

#if defined(__linux__)
// The VmFlags of the mapping that holds the address, empty when none does.
QList<QByteArray> flagsOfMappingAt(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        // A mapping starts with its range "start-end" in hex; the lines after it describe it.
        const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
        bool okStart = false, okEnd = false;
        const std::uintptr_t start = range.size() == 2 ? range[0].toULongLong(&okStart, 16) : 0;
        const std::uintptr_t end = range.size() == 2 ? range[1].toULongLong(&okEnd, 16) : 0;
        if (okStart && okEnd) {
            inside = at >= start && at < end;
            continue;
        }
        if (inside && line.startsWith("VmFlags:"))
            return line.mid(8).simplified().split(' ');
    }
    return {};
}
#endif

#if defined(__GLIBC__)
// Whether the C library's allocator serves malloc in this program: by the time a test runs the
// test framework has allocated plenty. Under AddressSanitizer (or any allocator put in its place)
// that heap stays empty, and what these tests look at is not there.
bool cLibraryServesMalloc()
{
    return mallinfo2().arena > 0;
}
#endif

} // namespace

#if defined(__GLIBC__) && defined(__linux__)
// The room is in the heap, free for what comes next, and that memory takes huge pages: a block
// carved from it afterwards lies in a mapping marked for them.
TEST(HugePageHeapTest, LeavesRoomInTheHeapThatTakesHugePages)
{
    if (!cLibraryServesMalloc())
        GTEST_SKIP() << "malloc is not the C library's here";
    constexpr std::size_t Room = std::size_t(32) << 20;
    const HugePageHeap room(Room);
    EXPECT_GE(mallinfo2().fordblks, Room);
    // A block of several megabytes from the room, below the size that would get a mapping of its own.
    constexpr std::size_t Size = std::size_t(8) << 20;
    auto* block = static_cast<char*>(std::malloc(Size));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, Size);
    const QList<QByteArray> flags = flagsOfMappingAt(block + Size / 2);
    ASSERT_FALSE(flags.isEmpty());
    if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"))) {
        EXPECT_TRUE(flags.contains("hg")) << flags.join(' ').toStdString();
    }
    std::free(block);
}

// Once it ends and the program is idle the heap gives back what was left free: the room does not
// stay with the program.
TEST(HugePageHeapTest, GivesTheRoomBackWhenItEnds)
{
    if (!cLibraryServesMalloc())
        GTEST_SKIP() << "malloc is not the C library's here";
    constexpr std::size_t Room = std::size_t(48) << 20;
    {
        const HugePageHeap room(Room);
        ASSERT_GE(mallinfo2().arena, Room);
    }
    QCoreApplication::processEvents();
    EXPECT_LT(mallinfo2().fordblks, Room / 2);
}
#endif

} // namespace huge_page_heap_test
