#include "platform/core/hugepages.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;

// Whether the mapping holding `address` is marked for huge pages ("hg" in its VmFlags).
bool markedHuge(std::uintptr_t address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return false;
    bool inside = false;
    // Its size reads as 0, so it is read to its end rather than to its size.
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's line starts "from-to perms", its fields' lines "Name:".
        const qsizetype space = line.indexOf(' ');
        const qsizetype dash = line.left(space).indexOf('-');
        if (dash > 0 && line.at(space - 1) != ':') {
            const std::uintptr_t from = line.left(dash).toULongLong(nullptr, 16);
            const std::uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            inside = from <= address && address < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.split(' ').contains("hg");
        }
    }
    return false;
}

TEST(HugePagesTest, MarksOnlyTheWholeHugePagesInsideTheBlock)
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "the kernel has no transparent huge pages";
    // Room for a block that starts a page past a huge page's start and ends a page short of another's end.
    const std::size_t room = 8 * Huge;
    void *mapped = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(mapped) + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t page = 4096;

    struct Case {
        const char *name;
        std::uintptr_t start, size;
        bool huge[5];   // marks at: just before the block, its start, the first whole huge page, its last, just past it
    };
    const Case cases[] = {
        {"unaligned ends", first + page, 3 * Huge - 2 * page, {false, false, true, false, false}},
        {"aligned ends", first, 2 * Huge, {false, true, true, true, false}},
        {"smaller than a huge page", first + page, Huge, {false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::madvise(mapped, room, MADV_NOHUGEPAGE), 0);
        platform::adviseHugePages(reinterpret_cast<void *>(c.start), c.size);
        const std::uintptr_t at[5] = {c.start - 1, c.start, first + Huge, c.start + c.size - 1, c.start + c.size};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(markedHuge(at[i]), c.huge[i]) << "place " << i;
    }
    ::munmap(mapped, room);
}

} // namespace
