/*
 * Checks calls and coroutines that run later in world time: when they fire, and what cancelling,
 * deactivating or destroying does to them. Ticker counts what reached it, and the fixture puts one
 * on an object in a fresh world. Tests schedule work, advance the world by frames or seconds and
 * read the counters. The last test covers the seeded random generator, which needs no world.
 */
#include <gtest/gtest.h>

#include "test_world.h"

namespace pq {
namespace {

class Ticker : public Component {
  PQ_COMPONENT(Ticker)
 public:
  int32_t calls = 0;
  int32_t last_arg = 0;
  int32_t steps = 0;
  void Ping() { ++calls; }
  void PingWith(int32_t v) { last_arg = v; }
  // This loop has no end of its own; it stops only when the routine is stopped from outside.
  Routine Count(float every) {
    for (;;) {
      co_await wait_seconds(every);
      ++steps;
    }
  }
  Routine Frames() {
    co_await next_frame();
    ++steps;
    co_await next_frame();
    ++steps;
  }
  // Calls by name find only the methods registered here, so invoke("Ping") depends on this list.
  static void reflect(TypeBuilder<Ticker>& t) {
    t.field("calls", &Ticker::calls);
    t.method("Ping", &Ticker::Ping).method("PingWith", &Ticker::PingWith);
  }
};

struct DeferredTest : ::testing::Test {
  // Members are initialised in this order, and each needs the one before it: world, object,
  // component.
  test::TestWorld w;
  GameObject* o = w.world->create_object("o");
  Ticker* t = o->add_component<Ticker>();
};

TEST_F(DeferredTest, CallRunsAfterItsDelayEvenWhenTheObjectWasDeactivated) {
  t->invoke("Ping", 0.5f);
  o->set_active(false);
  w.seconds(0.4);
  EXPECT_EQ(t->calls, 0);
  w.seconds(0.2);
  EXPECT_EQ(t->calls, 1);
}

TEST_F(DeferredTest, CallOnADestroyedObjectIsDropped) {
  t->invoke("Ping", 0.1f);
  w.world->destroy(o);
  w.seconds(0.5);  // would crash under the sanitizer if it ran on freed memory
  EXPECT_FALSE(w.log.contains("Ping"));
}

TEST_F(DeferredTest, CallDueInTheFrameOfTheDestroyIsDroppedToo) {
  // With no delay the call is already due when the object is destroyed, so the next frame has to
  // deal with both.
  t->invoke("Ping", 0.0f);
  w.world->destroy(o);
  w.frames(1);
  EXPECT_EQ(w.world->find("o"), nullptr);
}

TEST_F(DeferredTest, UnknownMethodDoesNothingAndIsLoggedOnce) {
  t->invoke("  ShowInfoBox", 0.1f);
  t->invoke("  ShowInfoBox", 0.2f);
  w.seconds(0.5);
  EXPECT_EQ(t->calls, 0);
  int mentions = 0;
  for (auto& l : w.log.lines()) mentions += l.find("ShowInfoBox") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

TEST_F(DeferredTest, CancelAndScaledTime) {
  t->invoke("Ping", 0.2f);
  EXPECT_TRUE(t->is_invoking("Ping"));
  t->cancel_invoke("Ping");
  w.world->time().set_time_scale(0.5f);
  t->invoke("Ping", 0.5f);
  w.frames(54);  // 0.9 s of frames, 0.45 scaled
  // Had the cancel failed, the first call would have come due at 0.2 scaled seconds and been
  // counted by now.
  EXPECT_EQ(t->calls, 0);
  // 66 frames make 1.1 s, or 0.55 scaled, just past the 0.5 delay.
  w.frames(12);
  EXPECT_EQ(t->calls, 1);
}

TEST_F(DeferredTest, MethodsAreCallableByNameWithTheirArgument) {
  const MethodInfo* m = t->type_info().find_method("PingWith");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->arg, ArgKind::Int);
  // The argument's exact type matters, as it is one of several kinds a call can carry; int32_t
  // matches ArgKind::Int.
  m->call(*t, int32_t{7});
  EXPECT_EQ(t->last_arg, 7);
  m->call(*t, std::monostate{});  // a deferred call passes nothing: the default
  EXPECT_EQ(t->last_arg, 0);
}

TEST_F(DeferredTest, RoutineWaitsScaledSecondsAndStopsWhenDeactivated) {
  t->start_routine(t->Count(0.25f));
  w.seconds(0.6);
  // Steps fall at 0.25 and 0.5 s; the third would come at 0.75.
  EXPECT_EQ(t->steps, 2);
  o->set_active(false);
  w.seconds(1.0);
  o->set_active(true);
  w.seconds(1.0);
  EXPECT_EQ(t->steps, 2);  // ended, not paused
}

TEST_F(DeferredTest, RoutineStopsWhenItsObjectIsDestroyedOrStopped) {
  RoutineId id = t->start_routine(t->Count(0.1f));
  w.seconds(0.25);
  int seen = t->steps;
  EXPECT_EQ(seen, 2);
  t->stop_routine(id);
  w.seconds(0.5);
  EXPECT_EQ(t->steps, seen);

  t->start_routine(t->Count(0.1f));
  w.world->destroy(o);
  w.seconds(0.5);  // the sanitizer catches a resume into a freed component
}

TEST_F(DeferredTest, NextFrameResumesOncePerFrame) {
  t->start_routine(t->Frames());
  // Starting a routine gets it no further than its first wait, so nothing is counted yet.
  EXPECT_EQ(t->steps, 0);
  w.frames(1);
  EXPECT_EQ(t->steps, 1);
  w.frames(1);
  EXPECT_EQ(t->steps, 2);
  w.frames(3);
  // The routine ended after its second step, so further frames have nothing to resume.
  EXPECT_EQ(t->steps, 2);
}

TEST(RandomTest, HalfOpenRangeSeededAndScriptable) {
  Random a(42), b(42);
  for (int i = 0; i < 200; ++i) {
    int x = a.range(1, 15);
    EXPECT_GE(x, 1);
    EXPECT_LT(x, 15);
    // Both generators must be drawn from equally often, or the equal seeds stop giving equal
    // values.
    EXPECT_EQ(x, b.range(1, 15));
  }
  // Equal bounds return that bound, although a half-open range would be empty.
  EXPECT_EQ(a.range(3, 3), 3);
  a.script({5, 99});
  EXPECT_EQ(a.range(0, 10), 5);
  EXPECT_EQ(a.range(0, 10), 9);  // scripted values stay in range
}

}  // namespace
}  // namespace pq
