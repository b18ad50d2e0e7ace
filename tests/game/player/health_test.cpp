/*
 * Checks how the cat loses health, water and hunger, what the HUD shows meanwhile, and that death
 * runs its course once. Tests set the values directly, then call for damage or run a frame; the
 * lethal cases end in a shared check that looks at the yard after the failure box has had time to
 * open.
 */
#include "game/player/player_health_behaviour.h"
#include "platform/ui/image.h"
#include "yard.h"

namespace pq::test {
namespace {

// What is left of the yard after a death, gathered in one go. The two counts are there to expose a
// death that ran twice, which the flags alone would not show.
struct Dead {
  bool cat_gone, camera_active, failed_box;
  int bodies, fail_sounds;
};

Dead after_death(Yard& y) {
  y.seconds(3.1);  // the failure box follows 3 s after the failure sound
  // The cat is looked up by name, since a reference taken before its death would no longer be
  // valid.
  return {y.world->find("Cat") == nullptr, y.at("Camera").active_self(),
          y.at("Popups/Failed").active_self(), y.count_roots("CatBody"), y.audio->count("fail")};
}

void expect_died_once(Yard& y) {
  Dead d = after_death(y);
  EXPECT_TRUE(d.cat_gone);
  EXPECT_FALSE(d.camera_active);
  EXPECT_TRUE(d.failed_box);
  EXPECT_EQ(d.bodies, 1);
  EXPECT_EQ(d.fail_sounds, 1);
}

TEST(PlayerHealthTest, AHitOfExactlyTheRemainingHealthKills) {
  // From 30 health these leave 1, 0 and -15: one survivor, the exact boundary and an overshoot.
  for (int damage : {29, 30, 45}) {
    SCOPED_TRACE(damage);
    Yard y;
    auto& h = y.on<PlayerHealthBehaviour>("Cat");
    h.health = 30.0f;
    // Copied before the hit, because the body must lie where the cat stood and the cat itself will
    // be gone.
    vec3 where = y.cat().position();
    h.TakeDamage(damage);
    EXPECT_EQ(h.health, 30.0f - damage);  // may go negative
    EXPECT_EQ(y.audio->count("hurt"), 1);
    if (damage < 30) {
      y.frames(1);
      EXPECT_NE(y.world->find("Cat"), nullptr);
      EXPECT_FLOAT_EQ(y.on<Image>("HUD/Health").fill_amount(), 0.01f);
      continue;
    }
    EXPECT_FLOAT_EQ(y.on<Image>("HUD/Health").fill_amount(), 0.0f);
    EXPECT_FALSE(y.at("HUD/Health").active_self());
    expect_died_once(y);
    for (GameObject* o : y.world->roots())
      if (o->name() == "CatBody") {
        EXPECT_EQ(o->position(), where);
      }
  }
}

TEST(PlayerHealthTest, TwoHitsHalfASecondApartShareOneFlashEnd) {
  Yard y;
  auto& h = y.on<PlayerHealthBehaviour>("Cat");
  auto& flash = y.on<Image>("HUD/Flash");
  ASSERT_FALSE(flash.enabled());
  h.TakeDamage(10);
  double first = y.world->time().time();
  EXPECT_TRUE(flash.enabled());
  y.seconds(0.5);
  h.TakeDamage(10);
  y.seconds(0.98 - (y.world->time().time() - first));
  EXPECT_TRUE(flash.enabled());
  y.seconds(1.02 - (y.world->time().time() - first));
  EXPECT_FALSE(flash.enabled());  // the first hit's timer hides the second's flash too
  // The second hit's own second ends 1.5 s after the first hit. This runs to about 1.62 s, to show
  // that its late timer does not disturb the hidden flash.
  y.seconds(0.6);
  EXPECT_FALSE(flash.enabled());
  EXPECT_EQ(h.health, 80.0f);
  EXPECT_EQ(y.audio->count("hurt"), 2);
}

// Needs drain by a fixed amount per frame; reaching exactly 0 kills that frame.
TEST(PlayerHealthTest, ThirstOrHungerAtExactlyZeroKills) {
  struct Case {
    const char* what;
    float water, hunger;
    bool dies;
  } cases[] = {
      {"water to exactly 0", 0.007f, 100.0f, true},
      {"hunger to exactly 0", 100.0f, 0.009f, true},
      {"water just above", 0.0071f, 100.0f, false},
      {"hunger just above", 100.0f, 0.0091f, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    Yard y;
    auto& h = y.on<PlayerHealthBehaviour>("Cat");
    h.water = c.water;
    h.hunger = c.hunger;
    // One frame takes 0.007 of water and 0.009 of hunger, so 0.0071 and 0.0091 leave 0.0001 and
    // the cat lives.
    y.frames(1);
    EXPECT_EQ(y.world->find("Cat") == nullptr, c.dies);
    if (c.dies) expect_died_once(y);
  }
}

TEST(PlayerHealthTest, DrainIsPerFrameAndBarsDivideByAHundred) {
  Yard y;
  auto& h = y.on<PlayerHealthBehaviour>("Cat");
  // Above 100 on purpose: 149.3 / 100 would overfill the bar, which must stop at 1.
  h.water = 150.0f;
  h.health = 50.0f;
  // Read here rather than assumed, because the yard's own frames have already drained some.
  float hunger = h.hunger;
  y.world->time().set_time_scale(0.0f);  // drains even while time stands still
  y.frames(100);
  EXPECT_NEAR(h.water, 150.0f - 0.7f, 1e-3f);
  EXPECT_NEAR(h.hunger, hunger - 0.9f, 1e-3f);
  EXPECT_FLOAT_EQ(y.on<Image>("HUD/Water").fill_amount(), 1.0f);
  EXPECT_NEAR(y.on<Image>("HUD/Hunger").fill_amount(), h.hunger / 100.0f, 1e-6f);
  EXPECT_FLOAT_EQ(y.on<Image>("HUD/Health").fill_amount(), 0.5f);
}

// A hit and an empty need, or two hits, before the cat disappears at the end
// of the frame: one body, one failure.
TEST(PlayerHealthTest, TheCatDiesOnceWhateverMeetsInOneFrame) {
  // Variant 0 empties both needs in one frame, variant 1 puts a lethal hit before that, and
  // variant 2 puts two.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    Yard y;
    auto& h = y.on<PlayerHealthBehaviour>("Cat");
    h.water = 0.007f;
    h.hunger = 0.009f;
    if (variant >= 1) h.TakeDamage(100);
    if (variant == 2) h.TakeDamage(100);
    y.frames(1);
    expect_died_once(y);
  }
}

}  // namespace
}  // namespace pq::test
