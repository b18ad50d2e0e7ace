#include "platform/runtime/heap_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/sanitizer.h"

namespace pq {
namespace {

// The kernel's flags for the mapping that holds `p` ("hg": advised for huge pages).
std::string flags_of_mapping(const void* p) {
  auto at = reinterpret_cast<std::uintptr_t>(p);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> lo >> dash >> hi && dash == '-')
      inside = lo <= at && at < hi;
    else if (inside && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return "";
}

// The crowd's tables and Bullet's objects are made after the call: small and
// large blocks alike must come from a range the kernel may back with huge pages.
TEST(HeapPagesTest, LaterBlocksSmallAndLargeLieInARangeAdvisedForHugePages) {
  if (PQ_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer's allocator serves every block";
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
    GTEST_SKIP() << "this kernel has no huge pages";
  ASSERT_TRUE(back_heap_with_huge_pages());
  std::vector<std::unique_ptr<char[]>> blocks;
  for (size_t size : {size_t{64}, size_t{64} << 10, size_t{1} << 20, size_t{8} << 20}) {
    blocks.push_back(std::make_unique<char[]>(size));
    EXPECT_NE(flags_of_mapping(blocks.back().get()).find(" hg"), std::string::npos)
        << size << " bytes";
  }
}

}  // namespace
}  // namespace pq
