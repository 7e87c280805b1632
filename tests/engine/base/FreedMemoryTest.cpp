// Freed memory inside the heap goes back to the system when asked, not before.
#include "engine/base/FreedMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace whisk::testing {
namespace {

// The process's resident size in bytes, from /proc.
long residentBytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST(FreedMemoryTest, FreedBlocksBelowALiveOneAreGivenBack) {
  // 64 MB in blocks small enough for the heap itself (not a mapping of their own), each touched, and
  // one block kept after them, so the heap's top cannot shrink by itself when the others are freed.
  constexpr size_t kBlock = 16 * 1024, kBlocks = 4096;
  std::vector<std::unique_ptr<char[]>> blocks;
  for (size_t i = 0; i < kBlocks; ++i) {
    blocks.emplace_back(new char[kBlock]);
    std::memset(blocks.back().get(), int(i), kBlock);
  }
  std::unique_ptr<char[]> last(new char[kBlock]);
  std::memset(last.get(), 1, kBlock);
  blocks.clear();
  const long kept = residentBytes();
  ASSERT_GT(kept, 0);
  EXPECT_TRUE(returnFreedMemory());
  const long after = residentBytes();
  EXPECT_LT(after, kept - long(kBlock * kBlocks) / 2) << "of the 64 MB freed, more than half is given back: "
                                                       << kept / 1024 << " KB before, " << after / 1024 << " KB after";
  EXPECT_EQ(last[kBlock - 1], 1) << "what is live stays";
}
#endif

}  // namespace
}  // namespace whisk::testing
