// The store's open path: the input is the store file found at start-up. It
// must open (fresh, moved aside, or read as it is), read and save a frame.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_common.h"
#include "platform/store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("pawquest-fuzz-store-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / pq::kStoreFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pq::Log& log = pq::fuzz::quiet_log();
  log.clear();
  auto store = pq::open_sqlite_store(dir, log);
  for (auto& [key, value] : store->entries()) (void)store->has(key);
  store->set_int("curr_quest", 3);
  store->set_float("currunt_exp__bar", 0.5f);
  store->end_frame();
  return 0;
}
