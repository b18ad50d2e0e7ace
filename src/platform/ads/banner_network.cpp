/*
 * Keeps the state of banners and interstitials and leaves the network's own behaviour to hooks
 * that subclasses fill in. Calls from the game change the state maps, record an event and, where
 * the network has to act, run on_initialize, on_load or on_open. The network reports back through
 * complete_initialization, finish_load and close. Callbacks to the game are posted instead of
 * being called on the spot, and before_end_of_frame advances the ad clock and runs the queue.
 */
#include "platform/ads/banner_network.h"

namespace pq {

void BannerState::reflect(TypeBuilder<BannerState>& t) {
  t.field("unit_id", &BannerState::unit_id)
      .field("size", &BannerState::size)
      .field("position", &BannerState::position)
      .field("loading", &BannerState::loading)
      .field("loaded", &BannerState::loaded)
      .field("visible", &BannerState::visible);
}

void InterstitialState::reflect(TypeBuilder<InterstitialState>& t) {
  t.field("unit_id", &InterstitialState::unit_id)
      .field("loading", &InterstitialState::loading)
      .field("loaded", &InterstitialState::loaded)
      .field("open", &InterstitialState::open);
}

BannerNetwork::BannerNetwork(World& world) : world_(world) {
  world_.add_service(this);
}

BannerNetwork::~BannerNetwork() {
  // Pairs with add_service in the constructor, so the world is not left with a pointer to a
  // destroyed network.
  world_.remove_service(this);
}

// ---------------------------------------------------------------------------
// Start-up and the main-thread executor

void BannerNetwork::initialize(std::function<void()> on_complete) {
  record("initialize");
  if (initialized_) {
    // A second call is answered like the first, without starting again.
    if (on_complete) post(std::move(on_complete));
    return;
  }
  // A non-empty list means start-up is already under way, so several calls before completion run
  // on_initialize once. That is why empty callbacks are stored too; complete_initialization skips
  // them when posting.
  bool first = on_initialized_.empty();
  on_initialized_.push_back(std::move(on_complete));
  if (first) on_initialize();
}

void BannerNetwork::run_on_main_thread(std::function<void()> routine) {
  if (routine) post(std::move(routine));
}

void BannerNetwork::complete_initialization() {
  if (initialized_) return;
  initialized_ = true;
  record("initialized");
  for (auto& fn : on_initialized_)
    if (fn) post(std::move(fn));
  on_initialized_.clear();
}

void BannerNetwork::before_end_of_frame() {
  // Unscaled time keeps the ad clock going while game time is slowed or stopped. on_frame comes
  // before the queue, so what a network reports there is posted before the queue runs.
  now_ += world_.time().unscaled_delta_time();
  on_frame(now_);
  queue_.run_frame(world_.time().frame());
}

// ---------------------------------------------------------------------------
// Banners

void BannerNetwork::log_dead(const char* kind, uint32_t id, const char* op) const {
  // Ids are handed out upwards from next_id_, so a lower one was in use once. With next_id_ at 4,
  // a missing id 2 reads "destroyed", while 0 and 9 read "never made".
  const char* why = id != 0 && id < next_id_ ? "destroyed" : "never made";
  world_.log().once(
      std::string("ads.") + kind + "." + op + "." + std::to_string(id),
      std::string("ads: ") + op + " of " + kind + " " + std::to_string(id) + " ignored: " + why);
}

BannerState* BannerNetwork::live(AdBanner banner, const char* op) {
  auto it = banners_.find(banner.id);
  if (it != banners_.end()) return &it->second;
  log_dead("banner", banner.id, op);
  return nullptr;
}

AdBanner BannerNetwork::create_banner(const std::string& unit_id, BannerSize size,
                                      BannerPosition position) {
  // Banners and interstitials draw from the same counter, so an id belongs to at most one ad of
  // either kind.
  AdBanner b{next_id_++};
  BannerState& s = banners_[b.id];
  s.unit_id = unit_id;
  s.size = size;
  s.position = position;
  record("create_banner " + std::to_string(b.id) + " " + unit_id + " " + name_of(size) + " " +
         name_of(position));
  return b;
}

void BannerNetwork::load(AdBanner banner, const AdRequest&) {
  BannerState* s = live(banner, "load");
  if (!s) return;
  // The flags must be set before on_load, because finish_load ignores a banner that is not
  // loading; a network may therefore answer from inside the hook. A reload also drops the earlier
  // loaded state until the new result arrives.
  s->loading = true;
  s->loaded = false;
  record("load_banner " + std::to_string(banner.id));
  on_load(banner);
}

void BannerNetwork::finish_load(AdBanner banner, bool filled) {
  auto it = banners_.find(banner.id);
  // An answer for a banner destroyed meanwhile, or a second answer to one load, is dropped without
  // a log line, since the game did nothing wrong.
  if (it == banners_.end() || !it->second.loading) return;
  it->second.loading = false;
  it->second.loaded = filled;
  record((filled ? "banner_loaded " : "banner_no_fill ") + std::to_string(banner.id));
}

void BannerNetwork::show(AdBanner banner) {
  if (BannerState* s = live(banner, "show")) {
    // Unlike showing an interstitial, this does not require a loaded ad, so the game may call it
    // before or during a load.
    s->visible = true;
    record("show_banner " + std::to_string(banner.id));
  }
}

void BannerNetwork::hide(AdBanner banner) {
  if (BannerState* s = live(banner, "hide")) {
    s->visible = false;
    record("hide_banner " + std::to_string(banner.id));
  }
}

void BannerNetwork::destroy(AdBanner banner) {
  if (live(banner, "destroy")) {
    banners_.erase(banner.id);
    record("destroy_banner " + std::to_string(banner.id));
  }
}

const BannerState* BannerNetwork::banner(AdBanner banner) const {
  auto it = banners_.find(banner.id);
  return it == banners_.end() ? nullptr : &it->second;
}

std::vector<AdBanner> BannerNetwork::banners() const {
  std::vector<AdBanner> out;
  for (auto& [id, s] : banners_) out.push_back(AdBanner{id});
  return out;
}

std::vector<AdInterstitial> BannerNetwork::interstitials() const {
  std::vector<AdInterstitial> out;
  for (auto& [id, s] : interstitials_) out.push_back(AdInterstitial{id});
  return out;
}

std::vector<AdBanner> BannerNetwork::shown_banners() const {
  std::vector<AdBanner> out;
  for (auto& [id, s] : banners_)
    if (s.shown()) out.push_back(AdBanner{id});
  return out;
}

// ---------------------------------------------------------------------------
// Interstitials

InterstitialState* BannerNetwork::live(AdInterstitial interstitial, const char* op) {
  auto it = interstitials_.find(interstitial.id);
  if (it != interstitials_.end()) return &it->second;
  log_dead("interstitial", interstitial.id, op);
  return nullptr;
}

AdInterstitial BannerNetwork::create_interstitial(const std::string& unit_id) {
  AdInterstitial i{next_id_++};
  interstitials_[i.id].unit_id = unit_id;
  record("create_interstitial " + std::to_string(i.id) + " " + unit_id);
  return i;
}

void BannerNetwork::set_on_closed(AdInterstitial interstitial, std::function<void()> on_closed) {
  // Each interstitial has one handler: setting another replaces it, and setting an empty one turns
  // the notification off.
  if (live(interstitial, "set_on_closed")) on_closed_[interstitial.id] = std::move(on_closed);
}

void BannerNetwork::load(AdInterstitial interstitial, const AdRequest&) {
  InterstitialState* s = live(interstitial, "load");
  if (!s) return;
  s->loading = true;
  s->loaded = false;
  record("load_interstitial " + std::to_string(interstitial.id));
  on_load(interstitial);
}

void BannerNetwork::finish_load(AdInterstitial interstitial, bool filled) {
  auto it = interstitials_.find(interstitial.id);
  if (it == interstitials_.end() || !it->second.loading) return;
  it->second.loading = false;
  it->second.loaded = filled;
  record((filled ? "interstitial_loaded " : "interstitial_no_fill ") +
         std::to_string(interstitial.id));
}

bool BannerNetwork::is_loaded(AdInterstitial interstitial) const {
  auto it = interstitials_.find(interstitial.id);
  return it != interstitials_.end() && it->second.loaded;
}

void BannerNetwork::show(AdInterstitial interstitial) {
  InterstitialState* s = live(interstitial, "show");
  if (!s) return;
  // Both refusals, nothing loaded and already open, are recorded as not_loaded.
  if (!s->loaded || s->open) {
    record("show_interstitial " + std::to_string(interstitial.id) + " not_loaded");
    return;
  }
  // One load pays for one showing. After load, fill, show and close, another show is refused until
  // a new load is filled. The state changes before on_open, so the hook can already call close.
  s->loaded = false;
  s->open = true;
  record("show_interstitial " + std::to_string(interstitial.id));
  on_open(interstitial);
}

void BannerNetwork::close(AdInterstitial interstitial) {
  auto it = interstitials_.find(interstitial.id);
  // Only an open interstitial can close, so a repeated close posts no second notification.
  if (it == interstitials_.end() || !it->second.open) return;
  it->second.open = false;
  record("interstitial_closed " + std::to_string(interstitial.id));
  auto handler = on_closed_.find(interstitial.id);
  // The handler is posted without a move and stays in the map for the next showing of this
  // interstitial.
  if (handler != on_closed_.end() && handler->second) post(handler->second);
}

void BannerNetwork::destroy(AdInterstitial interstitial) {
  if (!live(interstitial, "destroy")) return;
  // Closing by destroying is the game's own doing: no closed notification.
  interstitials_.erase(interstitial.id);
  // Handlers live in a map of their own, so the entry has to be removed separately from the state.
  on_closed_.erase(interstitial.id);
  record("destroy_interstitial " + std::to_string(interstitial.id));
}

const InterstitialState* BannerNetwork::interstitial(AdInterstitial interstitial) const {
  auto it = interstitials_.find(interstitial.id);
  return it == interstitials_.end() ? nullptr : &it->second;
}

// If several are open, the first in map order is returned. With none open the result is the zero
// handle, which tests false.
AdInterstitial BannerNetwork::open_interstitial() const {
  for (auto& [id, s] : interstitials_)
    if (s.open) return AdInterstitial{id};
  return {};
}

// ---------------------------------------------------------------------------

Json BannerNetwork::dump() const {
  Json banners = Json::array(), interstitials = Json::array();
  for (auto& [id, s] : banners_) {
    Json j = record_of<BannerState>().write(&s, plain_writer());
    // The record holds only the reflected fields; the id is the map key and shown is computed, so
    // both are added by hand.
    j["id"] = id;
    j["shown"] = s.shown();
    banners.push_back(std::move(j));
  }
  for (auto& [id, s] : interstitials_) {
    Json j = record_of<InterstitialState>().write(&s, plain_writer());
    j["id"] = id;
    interstitials.push_back(std::move(j));
  }
  return Json{
      {"initialized", initialized_}, {"banners", banners}, {"interstitials", interstitials}};
}

}  // namespace pq
