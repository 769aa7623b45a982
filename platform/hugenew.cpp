// The editor control keeps a script's text and its styles in two blocks of the
// script's size, which it zero-fills as it takes them. Faulted in 4 KiB pages,
// those blocks cost more than all the rest of opening a large script; in huge
// pages, a small part of it. The control allocates through operator new, so
// the program's own operator new asks for them.

#include "platform/core/hugepages.h"

#include <cstdlib>
#include <new>

// AddressSanitizer keeps operator new and delete as a pair of its own.
#if !defined(__SANITIZE_ADDRESS__)

void *operator new(std::size_t size)
{
    if (size == 0)
        size = 1;
    while (true) {
        if (void *block = std::malloc(size)) {
            if (size >= platform::HugePageBlock)
                platform::adviseHugePages(block, size);
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

#endif
