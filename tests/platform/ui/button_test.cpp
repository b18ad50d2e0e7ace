/*
 * Checks which listeners a button press calls, in what order, and when a press is ignored.
 * Listeners are either closures or component methods found by name through reflection, and both
 * kinds are added under an id, where 0 means none was added. ButtonScene builds a panel with a
 * button inside; the fixture shares it with the table test, which makes a new scene for each case.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "test_world.h"

namespace pq {
namespace {

class Zone : public Component {
  PQ_COMPONENT(Zone)
 public:
  int32_t tasks = 0;
  void CheckPointTask() { ++tasks; }
  // Registers the method under the text that add_listener looks up; Zone has no other name to
  // offer.
  static void reflect(TypeBuilder<Zone>& t) { t.method("CheckPointTask", &Zone::CheckPointTask); }
};

// The initialisers use the members above them, so the order world, panel, object, button must
// stay.
struct ButtonScene {
  test::TestWorld w;
  GameObject* panel = w.world->create_object("Panel");
  GameObject* object = w.world->create_object("Action", panel);
  Button* button = object->add_component<Button>();
  std::vector<std::string> calls;
};

struct ButtonTest : ::testing::Test, ButtonScene {};

TEST_F(ButtonTest, ListenersRunInOrderAndARemovedOneDoesNot) {
  button->add_listener([&] { calls.push_back("a"); });
  ListenerId b = button->add_listener([&] { calls.push_back("b"); });
  button->add_listener([&] { calls.push_back("c"); });
  EXPECT_TRUE(button->remove_listener(b));
  EXPECT_FALSE(button->remove_listener(b));
  EXPECT_FALSE(button->remove_listener(0));
  button->press();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(button->presses, 1);
}

TEST_F(ButtonTest, ListenerRemovedOrAddedDuringAPressWaitsForTheNextPress) {
  ListenerId second = 0;
  button->add_listener([&] {
    calls.push_back("first");
    // Takes effect within the running press: second has not had its turn yet and is skipped. The
    // listener added next has to wait for the following press.
    button->remove_listener(second);
    button->add_listener([&] { calls.push_back("late"); });
  });
  second = button->add_listener([&] { calls.push_back("second"); });
  button->press();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // This press adds another "late", which waits in turn, so the list shows one and not two.
  button->press();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(ButtonTest, MethodListenersOfTwoZonesBothRunAndDieWithTheirZone) {
  Zone* a = w.world->create_object("ZoneA")->add_component<Zone>();
  Zone* b = w.world->create_object("ZoneB")->add_component<Zone>();
  EXPECT_NE(button->add_listener(*a, "CheckPointTask"), 0u);
  EXPECT_NE(button->add_listener(*b, "CheckPointTask"), 0u);
  button->press();
  EXPECT_EQ(a->tasks, 1);
  EXPECT_EQ(b->tasks, 1);

  // Destroyed without its leave handler: the press must not reach it (the
  // sanitizer would flag a call on freed memory).
  w.world->destroy(&a->object());
  // Lets the frame finish the destruction, so that the next press meets a zone that is really
  // gone.
  w.frames(1);
  button->press();
  EXPECT_EQ(b->tasks, 2);
  EXPECT_EQ(button->listener_count(), 1u);

  button->remove_listeners_of(*b);
  button->press();
  EXPECT_EQ(b->tasks, 2);

  // A misspelt method gives id 0 both times but is logged once, so repeated attempts do not flood
  // the log.
  EXPECT_EQ(button->add_listener(*b, "CheckPointTsk"), 0u);
  EXPECT_EQ(button->add_listener(*b, "CheckPointTsk"), 0u);
  EXPECT_EQ(std::count_if(
                w.log.lines().begin(), w.log.lines().end(),
                [](const std::string& l) { return l.find("CheckPointTsk") != std::string::npos; }),
            1);
}

TEST(ButtonPressTest, PressDoesNothingUnlessTheButtonCanBePressed) {
  struct Case {
    const char* what;
    void (*apply)(ButtonScene&);
    bool runs;
  } cases[] = {
      {"as made", [](ButtonScene&) {}, true},
      {"object inactive", [](ButtonScene& t) { t.object->set_active(false); }, false},
      {"parent inactive", [](ButtonScene& t) { t.panel->set_active(false); }, false},
      {"component disabled", [](ButtonScene& t) { t.button->set_enabled(false); }, false},
      {"not interactable", [](ButtonScene& t) { t.button->interactable = false; }, false},
      {"group not interactable",
       [](ButtonScene& t) { t.panel->add_component<CanvasGroup>()->interactable = false; }, false},
      {"group disabled",
       [](ButtonScene& t) {
         auto* g = t.panel->add_component<CanvasGroup>();
         g->interactable = false;
         // A disabled group no longer counts, so its interactable = false does not block the
         // press.
         g->set_enabled(false);
       },
       true},
  };
  for (const Case& c : cases) {
    // A new scene per case keeps one case's changes from reaching the next.
    ButtonScene t;
    int ran = 0;
    t.button->add_listener([&] { ++ran; });
    c.apply(t);
    t.button->press();
    EXPECT_EQ(ran, c.runs ? 1 : 0) << c.what;
    // An ignored press is not counted either.
    EXPECT_EQ(t.button->presses, c.runs ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace pq
