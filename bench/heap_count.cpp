/*
 * Replaces the allocation entry points: each one counts its request while counting is on, then
 * hands the work to glibc's __libc_ functions. TraceFirst sets a budget of call stacks to print to
 * standard error.
 */
#include "bench/heap_count.h"

#include <errno.h>
#include <execinfo.h>

#include <atomic>
#include <cstddef>
#include <cstdio>

// glibc's own entry points, which the replacements below hand the work to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace heap_count {
namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gCounted{0};
// How many more counted allocations may print a call stack.
std::atomic<int> gTracesLeft{0};
thread_local bool tTracing = false;  // the trace's own allocations are not traced

void Note(size_t size) {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  gCounted.fetch_add(1, std::memory_order_relaxed);
  // The relaxed load skips the atomic subtraction once the budget is spent. fetch_sub catches two
  // threads that both saw the last trace left.
  if (tTracing || gTracesLeft.load(std::memory_order_relaxed) <= 0 ||
      gTracesLeft.fetch_sub(1) <= 0) {
    return;
  }
  // Printing the trace may allocate; the flag stops those allocations from tracing themselves.
  tTracing = true;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  std::fprintf(stderr, "--- allocation of %zu bytes while counting:\n", size);
  backtrace_symbols_fd(frames, depth, 2);
  tTracing = false;
}

}  // namespace

void SetCounting(bool on) { gCounting.store(on, std::memory_order_relaxed); }

long Counted() { return gCounted.load(); }

void TraceFirst(int traces) {
  // backtrace loads its unwinder on first use, which allocates: do it now.
  void* frame[1];
  backtrace(frame, 1);
  gTracesLeft = traces;
}

}  // namespace heap_count

extern "C" {

void* malloc(size_t size) {
  heap_count::Note(size);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  heap_count::Note(count * size);
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  heap_count::Note(size);
  return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
  heap_count::Note(size);
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  heap_count::Note(size);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) {
  // A rejected alignment returns EINVAL before Note, so it is never counted.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  heap_count::Note(size);
  void* taken = __libc_memalign(alignment, size);
  // On failure the caller's pointer is left untouched.
  if (taken == nullptr) return ENOMEM;
  *block = taken;
  return 0;
}

}  // extern "C"
