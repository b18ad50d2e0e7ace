#pragma once
// Seeded uniform integers. Tests can script the next values.

#include <cstdint>
#include <deque>
#include <random>

namespace pq {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }

  // Uniform in [min, max); returns min when the range is empty.
  int range(int min, int max);
  // Queues values that the next calls of range() return, clamped into their range.
  void script(std::initializer_list<int> values) { scripted_.insert(scripted_.end(), values); }

 private:
  std::mt19937_64 engine_;
  std::deque<int> scripted_;
};

}  // namespace pq
