/*
 * Looks up the text names of the ad enums and supplies one shared write context for dumping ad
 * records.
 */
#include "platform/ads/ad_types.h"

namespace pq {

namespace {

template <class E>
const char* enum_name(E value) {
  for (auto& [v, name] : EnumNames<E>::values)
    if (v == value) return name;
  // A value missing from the table yields printable text rather than a null pointer.
  return "?";
}

class PlainWriter : public WriteContext {
 public:
  Json object(Handle) const override { return Json(); }
  Json component(Handle) const override { return Json(); }
};

}  // namespace

const char* name_of(BannerSize size) {
  return enum_name(size);
}
const char* name_of(BannerPosition position) {
  return enum_name(position);
}
const char* name_of(VideoResult result) {
  return enum_name(result);
}

const WriteContext& plain_writer() {
  static const PlainWriter writer;
  return writer;
}

}  // namespace pq
