#include "hugepages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void adviseHugePages(void *block, std::size_t size)
{
    // The kernel's huge page on x86-64 and on arm64 with 4 KiB pages.
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (from + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (from + size) & ~(huge - 1);
    if (start < end)
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

} // namespace platform
