/*
 * Presses buttons whose on_click bindings name a target object, a component type, a method and
 * arguments as data, then checks what the called components hold. The first three tests build a
 * TestWorld and call press() directly; the last goes through run_sim with a timeline and reads the
 * same kind of state from the dump. Revealer is added to types() before any binding refers to it
 * by name.
 */
#include <gtest/gtest.h>

#include "dump_query.h"

#include "platform/render/mesh_toggle.h"
#include "platform/runtime/debug_components.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "sim/sim_run.h"
#include "test_world.h"

namespace pq {
namespace {

// Takes an object argument from a binding.
class Revealer : public Component {
  PQ_COMPONENT(Revealer)
 public:
  ObjectRef shown;
  void ShowTarget(GameObject* target) { shown = ObjectRef(target); }
  static void reflect(TypeBuilder<Revealer>& t) {
    t.field("shown", &Revealer::shown);
    t.method("ShowTarget", &Revealer::ShowTarget);
  }
};

TEST(UiSceneTest, SceneBindingCallsItsMethodWithItsArgument) {
  test::TestWorld w;
  ASSERT_TRUE(w.world->scenes().load_now("UiPanel"));
  auto* play = w.world->find("Hud/Play")->get_component<Button>();
  play->press();
  play->press();
  // Two presses of a binding whose argument is 5 (the dump test below reads it back) make 10.
  EXPECT_EQ(w.store.get_int("score"), 10);
  EXPECT_TRUE(w.world->find("Effect")->get_component<MeshToggle>()->visible);
  EXPECT_FLOAT_EQ(w.world->find("Hud/ExpBar")->get_component<Image>()->fill_amount(), 1.0f);
  EXPECT_EQ(w.world->find("Hud/Graphics")->get_component<Dropdown>()->selected(), 1);
}

TEST(UiSceneTest, ObjectArgumentsPointAtCopiesInsideACopiedPanel) {
  types().add<Revealer>();
  test::TestWorld w;
  GameObject* panel = w.world->create_object("Panel");
  GameObject* inner = w.world->create_object("Box", panel);
  GameObject* outer = w.world->create_object("Outer");
  auto* hub = panel->add_component<Revealer>();
  auto* button = panel->add_component<Button>();
  // The first binding's target and argument both lie inside the panel, so a copy has to redirect
  // both to its own objects. The second targets an object outside the panel, which has no copy to
  // redirect to.
  button->on_click = {{ObjectRef(panel), "Revealer", "ShowTarget", {ObjectRef(inner)}},
                      {ObjectRef(outer), "Revealer", "ShowTarget", {}}};
  outer->add_component<Revealer>();

  GameObject* copy = w.world->instantiate(*panel);
  copy->get_component<Button>()->press();
  EXPECT_EQ(copy->get_component<Revealer>()->shown.get(), copy->child(0));
  // A copied binding that still pointed at the original panel would have set this.
  EXPECT_EQ(hub->shown.get(), nullptr);
  EXPECT_EQ(outer->get_component<Revealer>()->shown.get(), nullptr);  // no argument: none
}

TEST(UiSceneTest, BadBindingsAreLoggedOnceAndSkipped) {
  types().add<Revealer>();
  test::TestWorld w;
  GameObject* o = w.world->create_object("Hub");
  o->add_component<Revealer>();
  auto* counter = o->add_component<StoreCounter>();
  auto* button = o->add_component<Button>();
  // The first four fail in different ways: unknown method, missing component, no target, text for
  // an integer. The valid one comes last, so it also shows that the bad ones do not stop the list.
  button->on_click = {{ObjectRef(o), "Revealer", "Nope", {}},
                      {ObjectRef(o), "Missing", "Add", {}},
                      {nullptr, "StoreCounter", "Add", {}},
                      {ObjectRef(o), "StoreCounter", "Add", {std::string("five")}},
                      {ObjectRef(o), "StoreCounter", "Add", {2}}};
  w.frames(1);  // start reports them
  // Counted before the presses, so the later comparison shows that pressing logs nothing more.
  size_t lines = w.log.lines().size();
  EXPECT_EQ(lines, 4u);
  button->press();
  button->press();
  EXPECT_EQ(w.log.lines().size(), lines);
  // Two presses times 2, from the one good binding.
  EXPECT_EQ(w.store.get_int(counter->key), 4);
  EXPECT_TRUE(w.log.contains("Button \"Hub\": on_click 0: Revealer has no method \"Nope\""));
}

TEST(UiSceneTest, SimulatorClicksAndDumpsTheUi) {
  SimOptions o;
  o.content = PQ_FIXTURES_DIR;
  o.scene = "UiPanel";
  o.duration = 1.0;
  o.timeline = std::string(PQ_FIXTURES_DIR) + "/ui.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  EXPECT_EQ(r.dump["store"]["int"]["score"], 10);
  auto fields = [&](const std::string& path, const std::string& type) { return test::dump_fields(r.dump, path, type); };
  // The first test, with the same two presses but no timeline, ends at 1.
  EXPECT_EQ(fields("Hud/Graphics", "Dropdown")["selected"], 2);
  EXPECT_EQ(fields("Hud/Play", "Button")["presses"], 2);
  EXPECT_EQ(fields("Hud/Play", "Button")["on_click"][0]["argument"], 5);
  EXPECT_EQ(fields("Hud/ExpBar", "Image")["fill_amount"], 1.0);
  EXPECT_EQ(fields("Effect", "MeshToggle")["visible"], true);
  EXPECT_EQ(fields("Hud/Play/Caption", "Label")["text"], "<b>Play</b>");
}

}  // namespace
}  // namespace pq
