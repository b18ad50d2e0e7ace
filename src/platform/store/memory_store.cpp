/*
 * Implements the in-memory store: an absent key or a value of the other kind reads as the default,
 * and the float check here also serves the disk store. A write replaces value and kind together,
 * so set_int over a float makes get_float read 0.0 afterwards.
 */
#include <cmath>

#include "platform/base/log.h"
#include "platform/store/store.h"

namespace pq {

bool Store::finite_or_refused(Log* log, std::string_view key, float value) {
  if (std::isfinite(value)) return true;
  if (log) log->line("store: \"" + std::string(key) + "\" not written: " + std::to_string(value) + " is not a finite number");
  return false;
}

int32_t MemoryStore::get_int(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
  return fallback;
}

float MemoryStore::get_float(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return 0.0f;
}

void MemoryStore::set_int(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryStore::set_float(std::string_view key, float value) {
  if (!finite_or_refused(log_, key, value)) return;
  values_.insert_or_assign(std::string(key), Value(value));
}

bool MemoryStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::map<std::string, Store::Value> MemoryStore::entries() const {
  // The member map orders by std::less<>, which makes it another map type, so the pairs are copied
  // over.
  return {values_.begin(), values_.end()};
}

}  // namespace pq
