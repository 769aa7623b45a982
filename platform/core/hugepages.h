#pragma once
// Huge pages for the few blocks as large as a script.

#include <cstddef>

namespace platform {

// Blocks from this size on ask for huge pages.
constexpr std::size_t HugePageBlock = std::size_t(8) << 20;

// Asks that the whole huge pages inside the untouched `block` be backed by
// huge pages when first written. Does nothing where the kernel has none to give.
void adviseHugePages(void *block, std::size_t size);

} // namespace platform
