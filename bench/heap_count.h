// Heap allocations counted where they all end up: at malloc, calloc, realloc
// and the aligned forms, so what SDL, FreeType and the C library take counts
// as much as the game's own `new`. Linking this file into a program replaces
// those functions for the whole process; the C library still does the work.
#pragma once

namespace heap_count {

// Counting is off until switched on; it counts on every thread.
void SetCounting(bool on);
long Counted();
// Prints the call stacks of the first `traces` allocations counted from now
// (names need the program linked with -rdynamic).
void TraceFirst(int traces);

}  // namespace heap_count
