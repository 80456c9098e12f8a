#include "common/allocator.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

void keep_large_blocks_returnable()
{
#if defined(__GLIBC__)
    // Also fixes the threshold: setting it turns glibc's moving threshold off.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace orvane
