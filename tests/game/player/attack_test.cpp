/*
 * Plays the cat's bite and special through queued button presses and checks what they do to
 * enemies, buttons, animation layers and sounds. A test builds a yard, places tagged boxes around
 * the cat, taps a button and then runs time to just before and just after the moment an effect is
 * due. Where several such moments are checked, the time of the press is kept and later waits are
 * worked out from it, so one wait's length does not shift the next check.
 */
#include "game/creatures/health_behaviour.h"
#include "game/player/attack_behaviour.h"
#include "game/player/on_mesh.h"
#include "game/player/player_animation.h"
#include "game/player/player_move.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "yard.h"

namespace pq::test {
namespace {

HealthBehaviour& enemy(Yard& y, const char* name, vec3 position, vec3 size = vec3(1.0f)) {
  return *y.box(name, "Enemy", position, size).add_component<HealthBehaviour>();
}

// The bite is swept from where the cat stands when it lands, 0.6 s after the
// press, not from where it was pressed.
TEST(PlayerBiteTest, LandsFromWhereTheCatIsPointSixSecondsLater) {
  // Reach is judged at landing. Pressed at z = 0 the hen's face is 4.5 away, but a cat moved to
  // 3.5 is 1.0 away when the bite lands and hits; the second case is the reverse and misses.
  struct Case {
    float press_z, land_z;
    bool hit;
  } cases[] = {{0.0f, 3.5f, true}, {3.5f, 0.0f, false}, {3.5f, 3.5f, true}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.press_z << " -> " << c.land_z);
    Yard y;
    auto& prey = enemy(y, "Hen", {0, 0.5f, 5});  // near face at z = 4.5
    y.cat().set_position({0, 0, c.press_z});
    y.frames(1);
    y.tap("Fire1");
    y.frames(1);
    // Read after the frame that handled the tap, so the 0.6 s are counted from the press itself
    // and not from when it was queued.
    double pressed = y.world->time().time();
    EXPECT_TRUE(y.on<AttackBehaviour>("Cat").attack);
    y.cat().set_position({0, 0, c.land_z});
    y.seconds(0.58);
    EXPECT_EQ(prey.health, 100.0f);
    // Subtracting the time already run puts this check 0.62 s after the press, however long the
    // wait before it really took.
    y.seconds(0.62 - (y.world->time().time() - pressed));
    EXPECT_EQ(prey.health, c.hit ? 75.0f : 100.0f);
  }
}

TEST(PlayerBiteTest, TheFirstThingMetShieldsWhatIsBehind) {
  for (bool shielded : {false, true}) {
    SCOPED_TRACE(shielded);
    Yard y;
    auto& prey = enemy(y, "Rat", {0, 0.5f, 1.6f});  // near face at z = 1.1, within reach
    // The crate fills z = 0.75 to 0.95, between the cat and the rat's face at 1.1. It is not an
    // enemy, yet it must still use up the bite.
    if (shielded) y.box("Crate", "Untagged", {0, 0.5f, 0.85f}, {1, 1, 0.2f});
    y.tap("Fire1");
    y.seconds(0.7);
    EXPECT_EQ(prey.health, shielded ? 100.0f : 75.0f);
  }
}

TEST(PlayerBiteTest, BitesShorterThanTheirLandingEachLand) {
  Yard y;
  // With a wait of 0.2 s, the press at 0.3 s is accepted while the first bite is still on its way
  // to landing at 0.6 s. The second lands at about 0.9 s, so the checks at 0.8 s and 1.2 s see one
  // hit of 25 and then two.
  y.on<AttackBehaviour>("Cat").attackwait = 0.2f;
  auto& prey = enemy(y, "Rat", {0, 0.5f, 1.6f});
  y.tap("Fire1");
  y.seconds(0.3);
  y.tap("Fire1");
  y.seconds(0.5);
  EXPECT_EQ(prey.health, 75.0f);  // the first has landed, the second not yet
  y.seconds(0.4);
  EXPECT_EQ(prey.health, 50.0f);
  EXPECT_EQ(y.audio->count("bite"), 2);
}

TEST(PlayerBiteTest, AnEnemyWithoutHealthIsLoggedOnce) {
  Yard y;
  y.box("Ghost", "Enemy", {0, 0.5f, 1.6f});
  // Both presses get 1.1 s, past the landing at 0.6 s, so a repeated message would show up in the
  // count.
  for (int i = 0; i < 2; ++i) {
    y.tap("Fire1");
    y.seconds(1.1);
  }
  int lines = 0;
  for (const auto& l : y.log.lines())
    lines += l.find("Enemy Ghost has no HealthBehaviour") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(PlayerAttackTest, BiteAndSpecialInOneFramePerformOnlyTheBite) {
  Yard y;
  y.next([](Input& in) {
    in.tap("Fire1");
    in.tap("Fire2");
  });
  y.frames(1);
  EXPECT_EQ(y.on<ClipPlayer>("Cat/Model").current(1), "cat_bite");
  EXPECT_TRUE(y.at("Controls/Special").active_self());
  EXPECT_FALSE(y.at("Controls/SpecialWait").active_self());
  // The special's object would appear 1.2 s after its press. Waiting 1.5 s shows that the special
  // was dropped, not just delayed behind the bite.
  y.seconds(1.5);
  EXPECT_EQ(y.count_roots("ClawBite"), 0);
  EXPECT_EQ(y.audio->count("bite"), 1);
  EXPECT_EQ(y.audio->count("special"), 0);
}

// The bite goes on layer 1 before it plays, so the walk it overlays keeps
// playing and keeps its time, also at the first bite.
TEST(PlayerAttackTest, WalkingSurvivesTheFirstBite) {
  Yard y;
  auto& clips = y.on<ClipPlayer>("Cat/Model");
  y.stick(0.0f, 0.5f);
  y.frames(10);
  ASSERT_EQ(clips.current(0), "cat_walk");
  // The walk's time must go on from this value; a walk restarted by the bite would fall back below
  // it.
  const float walked = clips.find_state("cat_walk")->time;
  y.tap("Fire1");
  y.frames(1);
  EXPECT_EQ(clips.current(1), "cat_bite");
  EXPECT_TRUE(clips.is_playing("cat_walk"));
  EXPECT_GT(clips.find_state("cat_walk")->time, walked);
  // The history also catches a bite that was on layer 0 for only a moment, which the current clips
  // would no longer show.
  for (const ClipEvent& e : clips.history()) EXPECT_FALSE(e.clip == "cat_bite" && e.layer == 0);
}

// The bite blinks the joystick for a thousandth of a second; the stick held
// forward keeps its reading through the blink, so the cat stays stopped until
// the stick is released, and the animation never drops to "sleep".
TEST(PlayerAttackTest, BiteWithTheStickForwardStopsTheCatUntilTheStickIsReleased) {
  Yard y;
  auto& move = y.on<PlayerMove>("Cat");
  auto& anim = y.on<PlayerAnimationC>("Cat");
  y.stick(0.0f, 0.5f);
  y.frames(3);
  ASSERT_EQ(move.speed, 8.0f);
  y.tap("Fire1");
  // Six frames cover the blink and the frames after it, so a stick reading lost when the joystick
  // is hidden or shown again would be noticed.
  for (int frame = 0; frame < 6; ++frame) {
    y.frames(1);
    EXPECT_EQ(move.speed, 0.0f) << "frame " << frame;
    EXPECT_EQ(anim.moveVertical, 0.5f) << "frame " << frame;
  }
  y.stick(0.0f, 0.0f);
  y.frames(1);
  EXPECT_EQ(move.speed, 8.0f);
}

TEST(PlayerAttackTest, TheBiteBlinksTheJoystick) {
  Yard y;
  GameObject& joystick = y.at("Controls/Joystick");
  y.tap("Fire1");
  y.frames(1);
  EXPECT_FALSE(joystick.active_self());
  // The blink is shorter than a frame, so the next frame already brings the joystick back.
  y.frames(1);
  EXPECT_TRUE(joystick.active_self());
}

TEST(PlayerSpecialTest, SwapsTheButtonForSevenSecondsAndHitsTheFirstEnemyOnly) {
  Yard y;
  // The two boxes lie at the same distance, one ahead and one to the right, so the special's
  // object touches both in one physics step.
  auto& near = enemy(y, "Wolf", {0, 0.5f, 0.75f}, vec3(0.5f));
  auto& side = enemy(y, "Fox", {0.75f, 0.5f, 0}, vec3(0.5f));
  GameObject& special = y.at("Controls/Special");
  GameObject& wait = y.at("Controls/SpecialWait");
  y.tap("Fire2");
  y.frames(1);
  double pressed = y.world->time().time();
  EXPECT_EQ(y.on<ClipPlayer>("Cat/Model").current(1), "cat_special");
  EXPECT_FALSE(special.active_self());
  EXPECT_TRUE(wait.active_self());

  y.seconds(1.18);
  EXPECT_EQ(y.count_roots("ClawBite"), 0);
  y.seconds(1.22 - (y.world->time().time() - pressed));
  EXPECT_EQ(y.audio->count("special"), 1);
  y.frames(3);  // a physics step finds both overlaps at once
  // One hit of 30 from a total of 200 leaves 170, while a hit on both would leave 140. The sum is
  // tested because either enemy may be the one found first.
  EXPECT_EQ(near.health + side.health, 170.0f);
  EXPECT_EQ(y.count_roots("ClawBite"), 0);

  y.seconds(6.9 - (y.world->time().time() - pressed));
  EXPECT_FALSE(special.active_self());
  y.seconds(7.02 - (y.world->time().time() - pressed));
  EXPECT_TRUE(special.active_self());
  EXPECT_FALSE(wait.active_self());
}

TEST(PlayerSpecialTest, AnUnusedSpecialObjectGoesAfterItsLifetime) {
  Yard y;
  y.tap("Fire2");
  y.seconds(1.25);
  ASSERT_EQ(y.count_roots("ClawBite"), 1);
  GameObject* spawned = nullptr;
  // The count asserted above guarantees a match here, so the pointer is set before it is used.
  for (GameObject* o : y.world->roots())
    if (o->name().rfind("ClawBite", 0) == 0) spawned = o;
  EXPECT_NEAR(spawned->position().y, y.cat().position().y + 0.4f, 1e-4f);
  // The object appears at about 1.2 s and lives for about 1 s: it is still there at 2.15 s and
  // gone at 2.3 s. No enemy is placed, so no hit can remove it earlier.
  y.seconds(0.9);
  EXPECT_EQ(y.count_roots("ClawBite"), 1);
  y.seconds(0.15);
  EXPECT_EQ(y.count_roots("ClawBite"), 0);
}

TEST(PlayerAttackTest, WithSoundsOffTheBiteIsSilentButTheSpecialSounds) {
  Yard y;
  // The stored flag is inverted: 1 turns sounds off.
  y.store.set_int("Sound", 1);
  y.tap("Fire1");
  y.seconds(1.1);
  y.tap("Fire2");
  y.seconds(1.3);
  EXPECT_EQ(y.audio->count("bite"), 0);
  EXPECT_EQ(y.audio->count("special"), 1);
}

TEST(OnMeshTest, RevealsTheTargetsMeshWithItsSoundAfterTheWait) {
  Yard y;
  GameObject* target = y.world->create_object("Burst");
  auto* mesh = target->add_component<MeshRenderer>();
  mesh->hide();
  GameObject* fx = y.world->create_object("Fx");
  fx->add_component<AudioSource>();
  auto* on = fx->add_component<OnMesh>();
  // The fields are filled before the frame that starts the component. Its 0.5 s wait counts from
  // that start, so the mesh is still hidden at 0.45 s and shown at 0.55 s.
  on->Target = target;
  on->MeshOnSound.name = "mesh_on";
  on->WaitTime = 0.5f;
  y.frames(1);  // starts
  y.seconds(0.45);
  EXPECT_FALSE(mesh->visible());
  y.seconds(0.1);
  EXPECT_TRUE(mesh->visible());
  EXPECT_EQ(y.audio->count("mesh_on"), 1);
}

}  // namespace
}  // namespace pq::test
