#pragma once

namespace orvane {

// Makes the allocator give every large block (a whole-Bible document's text, a version file) a
// mapping of its own, grown in place and returned to the system when freed. glibc otherwise
// raises that threshold after the first large block is freed, and from then on copies growing
// buffers inside its heap, where the pages of the old copy stay with the process: a search of
// "the" then costs 25 MB instead of 13 MB, depending on what start-up freed. Called once at
// start; does nothing with other allocators.
void keep_large_blocks_returnable();

} // namespace orvane
