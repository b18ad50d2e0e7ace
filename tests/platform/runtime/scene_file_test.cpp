/*
 * Feeds scene descriptions to the reader and checks both what it builds and how it refuses bad
 * input. Text becomes a JSON document, the document becomes a scene description checked against
 * the registered component types and the test content, and only then is the description
 * instantiated in a world. Failures come back as false or an empty result with a message naming
 * file, path and problem. Most scenes are written inline, and a few are read by name from the test
 * content.
 */
#include <gtest/gtest.h>

#include "platform/runtime/debug_components.h"
#include "platform/runtime/scene_file.h"
#include "test_world.h"

namespace pq {
namespace {

// Has one field for each kind of value the reader must check or resolve: two kinds of asset, an
// object, a component, a list, a vector and a prefab.
class AssetUser : public Component {
  PQ_COMPONENT(AssetUser)
 public:
  SpriteRef icon;
  AudioClipRef clip;
  ObjectRef target;
  Ref<AxisMover> mover;
  std::vector<int32_t> numbers;
  vec3 offset{0.0f};
  // Same type as target, yet written differently in a scene: a plain string is the path of an
  // object, while {"prefab": "Crate"} names a template.
  ObjectRef prefab;
  static void reflect(TypeBuilder<AssetUser>& t) {
    t.field("icon", &AssetUser::icon)
        .field("clip", &AssetUser::clip)
        .field("target", &AssetUser::target)
        .field("mover", &AssetUser::mover)
        .field("numbers", &AssetUser::numbers)
        .field("offset", &AssetUser::offset)
        .field("prefab", &AssetUser::prefab);
  }
};

struct SceneFileTest : ::testing::Test {
  // The reader finds component types by name, so this one has to be registered before any text
  // that uses it is parsed. The framework builds a fixture for each test, so this runs once per
  // test.
  SceneFileTest() { types().add<AssetUser>(); }
  test::TestWorld w;

  // Takes only text that is valid JSON, as the problem under test lies in the scene. It uses
  // EXPECT because ASSERT can't be used in a function that returns a value.
  std::string error_of(const std::string& text) {
    SceneDesc desc;
    std::string error;
    EXPECT_FALSE(parse_scene_json(w.content, Json::parse(text), "x.json", desc, error)) << text;
    return error;
  }
};

TEST_F(SceneFileTest, EachKindOfErrorNamesFilePathAndProblem) {
  struct Case {
    const char* doc;
    const char* message;
  };
  // The path walks keys and list indexes down to the fault, so numbers/1 is the second element,
  // 2.5. A missing key is reported at the object that lacks it. The numbers out of range are valid
  // JSON: 1e300 fits a double but not a float, and 18446744073709551615 is the largest unsigned
  // 64-bit value.
  const Case cases[] = {
      {R"({"things": []})", "x.json: /things: unknown key \"things\""},
      {R"({"objects": [{"tag": "A"}]})", "x.json: /objects/0: missing \"name\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "x.json: /objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "AxisMover", "fields": {"sped": 1}}]}]})",
       "x.json: /objects/0/components/0/fields/sped: unknown field \"sped\" of AxisMover"},
      {R"({"objects": [{"name": "A", "components": [{"type": "AxisMover", "fields": {"speed": "fast"}}]}]})",
       "x.json: /objects/0/components/0/fields/speed: expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {"target": "B/C"}}]}]})",
       "x.json: /objects/0/components/0/fields/target: no object at \"B/C\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {"mover": "/A"}}]}]})",
       "x.json: /objects/0/components/0/fields/mover: object \"/A\" has no AxisMover"},
      {R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {"icon": "nope"}}]}]})",
       "x.json: /objects/0/components/0/fields/icon: unknown asset \"nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {"icon": "meow"}}]}]})",
       "x.json: /objects/0/components/0/fields/icon: asset \"meow\" is a audio_clip, expected a sprite"},
      {R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {"numbers": [1, 2.5]}}]}]})",
       "x.json: /objects/0/components/0/fields/numbers/1: expected an integer"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "x.json: /objects/0/position: expected an array of 3 numbers"},
      {R"({"objects": [{"name": "A", "position": [1, 2, 1e300]}]})", "x.json: /objects/0/position: number out of float range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "AxisMover", "fields": {"speed": -1e39}}]}]})",
       "x.json: /objects/0/components/0/fields/speed: number out of float range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {"numbers": [18446744073709551615]}}]}]})",
       "x.json: /objects/0/components/0/fields/numbers/0: integer out of 32-bit range"},
      {R"({"objects": [{"prefab": "Missing"}]})", "x.json: /objects/0/prefab: unknown prefab \"Missing\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "AssetUser", "fields": {"prefab": {"prefab": "Gone"}}}]}]})",
       "x.json: /objects/0/components/0/fields/prefab: unknown prefab \"Gone\""},
  };
  // Compared whole, so a change in the wording of a message must be made here as well.
  for (const auto& c : cases) EXPECT_EQ(error_of(c.doc), c.message);
}

TEST_F(SceneFileTest, ReferencesPrefabsAndAssetsResolveOnLoad) {
  // Hub refers to its own child and to Crate1, which comes later in the list, so references can be
  // resolved only once all objects are known.
  const char* doc = R"({"objects": [
    {"name": "Hub", "components": [{"type": "AssetUser", "fields": {
      "icon": "paw", "target": "Hub/Arm", "mover": "Crate1", "numbers": [3, 4], "offset": [1, 2, 3],
      "prefab": {"prefab": "Crate"}}}],
     "children": [{"name": "Arm"}]},
    {"prefab": "Crate", "name": "Crate1"}
  ]})";
  SceneDesc desc;
  std::string error;
  ASSERT_TRUE(parse_scene_json(w.content, Json::parse(doc), "x.json", desc, error)) << error;
  instantiate_scene(*w.world, desc);
  auto* u = w.world->find("Hub")->get_component<AssetUser>();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->icon.name, "paw");
  EXPECT_EQ(u->target.get(), w.world->find("Hub/Arm"));
  EXPECT_EQ(u->mover.get(), w.world->find("Crate1")->get_component<AxisMover>());
  EXPECT_EQ(u->numbers, (std::vector<int32_t>{3, 4}));
  ASSERT_TRUE(u->prefab);
  // The field leads to a template, which exists but is never active, so it must not be taken for
  // an object in the scene.
  EXPECT_TRUE(u->prefab->is_template());
  EXPECT_FALSE(u->prefab->active_in_hierarchy());
  // A copy of the template is a live object with the prefab's fields.
  GameObject* copy = w.world->instantiate(*u->prefab, {0, 0, 0}, quat{1, 0, 0, 0});
  EXPECT_TRUE(copy->active_in_hierarchy());
  // The scene text gives the crate no speed or tag. These values, and the Lid child, come from the
  // prefab through the template.
  EXPECT_FLOAT_EQ(copy->get_component<AxisMover>()->speed, 2.0f);
  EXPECT_EQ(copy->tag(), "Prop");
  EXPECT_NE(copy->find_child("Lid"), nullptr);
}

// Whatever the text, the reader reports file, path and problem and never
// throws or overflows the stack.
TEST_F(SceneFileTest, EveryJsonLibraryErrorAndDeepNestingAreReported) {
  struct Case {
    std::string text;
    const char* message;
  };
  std::string deep_children = R"({"objects": [)";
  // Each round opens an object and a list, two levels, and nothing is closed. The expected message
  // is about depth, not the missing ends, so depth has to be judged first.
  for (int i = 0; i < 3000; ++i) deep_children += R"({"name": "A", "children": [)";
  // Only the start of each message is given, since the JSON library's own words follow the
  // parenthesis. In the last case 127 real brackets stay within the limit of 128; counting the
  // four inside the string would make 131.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "x.json: /: not valid JSON ("},
      {"{\"objects\": [", "x.json: /: not valid JSON ("},
      {"\xff\xfe", "x.json: /: not valid JSON ("},
      {std::string(5000, '[') + std::string(5000, ']'), "x.json: /: nested deeper than 128 levels"},
      {deep_children, "x.json: /: nested deeper than 128 levels"},
      {std::string(Content::kMaxJsonDepth - 1, '[') + "\"[[[[\"" + std::string(Content::kMaxJsonDepth - 1, ']'),
       "x.json: /: expected an object with an \"objects\" list"},  // brackets in a text do not count
  };
  for (const auto& c : cases) {
    // Some of these texts run to thousands of characters, so a failure shows only the first 60.
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string error;
    auto doc = Content::parse_json(c.text, "x.json", error);
    // Either stage may be the one to refuse. Text that parses, such as the nested lists in the
    // last case, must then fail as a scene, and both stages write to the same error.
    if (doc) {
      SceneDesc desc;
      EXPECT_FALSE(parse_scene_json(w.content, *doc, "x.json", desc, error));
    }
    // True only when the message begins with the expected text.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST_F(SceneFileTest, UnreadableFilesAreReportedNotThrown) {
  SceneDesc desc;
  std::string error;
  // A name that climbs out of the scene folder gets the same answer as one that does not exist,
  // and nothing of the file is reported.
  EXPECT_FALSE(parse_scene(w.content, "../../etc/passwd", desc, error));
  EXPECT_EQ(error, "unknown scene \"../../etc/passwd\"");
  EXPECT_FALSE(parse_scene(w.content, "NotThere", desc, error));
  EXPECT_FALSE(parse_scene(w.content, "Broken", desc, error));
  // Searched for, not compared, because a folder may stand before the file name. The path leads to
  // the first component of the second object.
  EXPECT_NE(error.find("Broken.json: /objects/1/components/0/type: unknown component type \"Nope\""),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

// Entries for a component type the prefab already has are overrides, but each prefab component
// takes one entry at most. Without a prefab, each entry is a component of its own.
TEST(SceneFileMergeTest, TwoComponentsOfOneTypeStayTwoAndPrefabOverridesMergeOnce) {
  test::TestWorld w;
  const char* doc = R"({"objects": [
    {"name": "Twin", "components": [{"type": "AxisMover", "fields": {"speed": 1}},
                                     {"type": "AxisMover", "fields": {"speed": 2}}]},
    {"prefab": "Crate", "name": "C", "components": [{"type": "AxisMover", "fields": {"speed": 7}},
                                                    {"type": "AxisMover", "fields": {"speed": 8}}]}
  ]})";
  SceneDesc desc;
  std::string error;
  ASSERT_TRUE(parse_scene_json(w.content, Json::parse(doc), "x.json", desc, error)) << error;
  instantiate_scene(*w.world, desc);
  auto twins = w.world->find("Twin")->get_components<AxisMover>();
  ASSERT_EQ(twins.size(), 2u);
  // Merging by type alone would have left a single mover, with the second speed written over the
  // first.
  EXPECT_FLOAT_EQ(twins[1]->speed, 2.0f);
  auto crate = w.world->find("C")->get_components<AxisMover>();
  ASSERT_EQ(crate.size(), 2u);  // the prefab's, overridden, and one more
  EXPECT_FLOAT_EQ(crate[0]->speed, 7.0f);
  // The scene text sets only the speed, so the prefab's other fields must survive the override.
  EXPECT_EQ(crate[0]->horizontal, "CrateX");
  EXPECT_FLOAT_EQ(crate[1]->speed, 8.0f);
}

}  // namespace
}  // namespace pq
