/*
 * Drives the hub's GameManager through its button handlers and its per-frame update, and reads the
 * effects back from scene objects, the store, the sound and ad records and the log. Most tests
 * seed the store before the hub is built, because settings and quest position are picked up at
 * scene start, then call a handler and step frames or seconds. Effects that are delayed or applied
 * by the frame update are checked after such a step.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/hub_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"

namespace pq {
namespace {

// A hub is built for each quest because the parity belongs to the scene's start. InfoOK is called
// twice to show that the decision holds for later calls too: quests 1 and 3 give two ad calls,
// quest 2 gives none.
TEST(GameManagerTest, InfoOkShowsAnAdOnlyWhenTheSceneStartedOnAnOddQuest) {
  for (int quest : {1, 2, 3}) {
    test::Hub h([&](Store& s) { s.set_int(keys::curr_quest, quest); });
    // The info box opens after a delay, so without this wait there would be no open box for InfoOK
    // to close.
    h.seconds(1.6);
    ASSERT_TRUE(h.active("Popups/Info"));
    h.gm().InfoOK();
    h.gm().InfoOK();
    EXPECT_EQ(h.ads.calls.size(), quest % 2 == 1 ? 2u : 0u) << quest;
    EXPECT_FALSE(h.active("Popups/Info"));
    EXPECT_FALSE(h.active("Popups/Backdrop"));
    EXPECT_TRUE(h.active("Controls/Joystick"));
    EXPECT_TRUE(h.active("Controls/Bite"));  // entry 1, shown by the OK
    EXPECT_TRUE(h.active("Quest/TP"));
    EXPECT_TRUE(h.log.contains(std::to_string(quest)));
  }
}

TEST(GameManagerTest, ShowCanvasWithTheCatGoneShowsOnlyTheButtonCanvas) {
  test::Hub h;
  h.at("Cat").set_active(false);
  h.gm().ShowCanvas();
  EXPECT_TRUE(h.active("Controls"));
  EXPECT_FALSE(h.active("Controls/Joystick"));
  EXPECT_FALSE(h.active("Controls/Jump"));
  EXPECT_FALSE(h.active("Controls/Sprint"));
}

// A stored Sound of 0 means audible and 1 means silent, so the counts expected below are the
// reverse of the setting.
TEST(GameManagerTest, SoundSettingSilencesClicksAndFailureButThePopupStillOpens) {
  for (int sound : {0, 1}) {
    test::Hub h([&](Store& s) { s.set_int(keys::Sound, sound); });
    h.gm().Pause();
    h.gm().ShowFailedBox();
    EXPECT_EQ(h.sounds("click"), sound == 0 ? 1 : 0);
    EXPECT_EQ(h.sounds("fail"), sound == 0 ? 1 : 0);
    // The two steps bracket the delay of the failure box: still closed 2.9 seconds after the call,
    // open by 3.1.
    h.seconds(2.9);
    EXPECT_FALSE(h.active("Popups/Failed"));
    h.seconds(0.2);
    EXPECT_TRUE(h.active("Popups/Failed"));
    EXPECT_TRUE(h.active("Popups/Backdrop"));
    EXPECT_TRUE(h.active("Popups/Pause"));
    // The buttons follow the setting every frame.
    EXPECT_EQ(h.active("HUD/SoundOn"), sound == 1);
    EXPECT_EQ(h.active("HUD/SoundOff"), sound == 0);
  }
}

TEST(GameManagerTest, CountdownShowsWholeSecondsThenUntagsTheCatOnce) {
  test::Hub h;
  GameManager& gm = h.gm();
  gm.TimeBool = true;
  struct Case {
    float left;
    const char* shown;
  };
  // Halves go to the even neighbour, so 2.5 shows 2 while 3.5 shows 4; adding a half and cutting
  // off would turn 2.5 into 3. The other two rows round to the nearest whole number, 44.6 to 45.
  for (const Case c : {Case{2.5f, "2"}, Case{3.5f, "4"}, Case{2.4f, "2"}, Case{44.6f, "45"}}) {
    gm.TimeCount = c.left;
    h.world->step(0.0f);  // no time passes: the label shows the value itself
    EXPECT_EQ(h.text("HUD/Timer"), c.shown) << c.left;
  }
  // So little time is left that three frames use it up. The ten further frames then show that the
  // ending is not repeated, as the success sound stays at one.
  gm.TimeCount = 0.02f;
  h.frames(3);
  EXPECT_FALSE(gm.TimeBool);
  EXPECT_EQ(h.at("Cat").tag(), "Untagged");
  h.frames(10);
  EXPECT_EQ(h.sounds("success"), 1);
}

// Each step of the per-frame update runs on its own: without the coin label
// or the timer label the countdown still runs out and the sound buttons
// still follow the setting.
TEST(GameManagerTest, AMissingLabelFreezesNothingElse) {
  // The labels are cleared after the hub has started, so it is the running update that meets the
  // null pointers.
  test::Hub h;
  GameManager& gm = h.gm();
  gm.CoinsText = nullptr;
  gm.TimerText = nullptr;
  gm.TimeBool = true;
  gm.TimeCount = 0.02f;
  h.store.set_int(keys::Sound, 1);
  h.frames(3);
  EXPECT_FALSE(gm.TimeBool);
  EXPECT_EQ(h.at("Cat").tag(), "Untagged");
  EXPECT_TRUE(h.active("HUD/SoundOn"));
  EXPECT_TRUE(h.log.contains("GameManager (Hub): CoinsText is not set"));
  EXPECT_TRUE(h.log.contains("GameManager (Hub): TimerText is not set"));
}

// The pop-up and leaving operations no other test reaches.
TEST(GameManagerTest, SkipOffCanvasHomeAndSuccessNext) {
  test::Hub h;
  GameManager& gm = h.gm();
  h.at("Popups/Failed").set_active(true);
  gm.SkipWindow();
  EXPECT_FALSE(h.active("Popups/Failed"));
  EXPECT_TRUE(h.active("Popups/Skip"));

  // The bar is filled first so that the zero below can be put down to OffPlayerCanvas.
  h.on<Image>("Cat/Canvas/Bars/Water").set_fill_amount(0.7f);
  gm.OffPlayerCanvas();
  EXPECT_FALSE(h.active("Cat/Canvas"));
  EXPECT_EQ(h.fill("Cat/Canvas/Bars/Water"), 0.0f);

  gm.SuccessNext();
  h.frames(1);
  EXPECT_TRUE(h.log.contains("LevelSelector"));  // not among the fixtures: asked for, logged

  // Earlier calls on the same hub may have clicked already, so the count is compared with this
  // starting value rather than with 1.
  const int clicks = h.sounds("click");
  gm.Home();
  h.frames(1);
  EXPECT_EQ(h.sounds("click"), clicks + 1);
  EXPECT_EQ(h.world->scenes().current(), "MainMenu");
}

// The bonus is 200, so a balance of 70 becomes 270. The store and T_Score have to move together; a
// bonus added to the store alone would leave the running balance at 70.
TEST(GameManagerTest, SuccessBonusIsKeptByTheRunningBalance) {
  test::Hub h([](Store& s) { s.set_int(keys::TotalMoney, 50); });
  GameManager& gm = h.gm();
  EXPECT_EQ(gm.T_Score, 50);
  gm.T_Score = 70;  // two coins collected, stored as 70
  h.store.set_int(keys::TotalMoney, 70);
  gm.ShowSuccessBox();
  EXPECT_EQ(h.store.get_int(keys::TotalMoney), 270);
  EXPECT_EQ(gm.T_Score, 270);
  EXPECT_TRUE(h.active("Popups/Success"));
  h.frames(1);
  EXPECT_EQ(h.text("HUD/Coins"), "270");
}

// Option 7 stands for values outside the known ones and gets the same hard shadows as option 2.
TEST(GameManagerTest, GraphicsOptionSetsTheShadows) {
  struct Case {
    int option;
    ShadowMode shadows;
  };
  for (const Case c : {Case{0, ShadowMode::None}, Case{1, ShadowMode::Soft}, Case{2, ShadowMode::Hard},
                       Case{7, ShadowMode::Hard}}) {
    test::TestWorld w;
    // The option is set before the scene is loaded, so that it is already there when the hub
    // starts.
    MenuHandoff& menu = w.world->emplace_service<MenuHandoff>();
    menu.drop_value = c.option;
    ASSERT_TRUE(w.world->scenes().load_now("QuestHub"));
    w.frames(1);
    EXPECT_EQ(w.world->find("Sun")->get_component<Light>()->shadows, c.shadows) << c.option;
  }
}

// A stored Music of 1 means off and 0 means on. The menu's source is handed over after the hub has
// been built, so the update has to look it up while running.
TEST(GameManagerTest, MusicSettingSwitchesTheMenuMusicSource) {
  test::Hub h([](Store& s) { s.set_int(keys::Music, 1); });
  GameObject* music = h.world->create_object("Music");
  auto* source = music->add_component<AudioSource>();
  h.world->emplace_service<MenuHandoff>().BackgroundMusic = ObjectRef(music);
  h.frames(1);
  EXPECT_FALSE(source->enabled());
  EXPECT_TRUE(h.active("HUD/MusicOn"));
  h.gm().OnMusic();
  h.frames(1);
  EXPECT_TRUE(source->enabled());
  EXPECT_FALSE(h.active("HUD/MusicOn"));
  h.store.set_int(keys::Music, 5);  // neither 0 nor 1: left as it is
  h.frames(1);
  EXPECT_TRUE(source->enabled());
}

TEST(GameManagerTest, ResetProgressClearsRandomModeAndGoesHome) {
  test::Hub h([](Store& s) {
    s.set_int(keys::now_random, 1);
    s.set_int(keys::totalplayedquests, 25);
  });
  ASSERT_TRUE(h.quest().Now_Random);
  // The quest fields are read before the next frame, because that frame leaves the hub for the
  // menu. The count of played quests survives the reset.
  h.gm().reset_progress();
  EXPECT_FALSE(h.quest().Now_Random);
  EXPECT_EQ(h.store.get_int(keys::now_random), 0);
  EXPECT_EQ(h.store.get_int(keys::totalplayedquests), 25);
  h.frames(1);
  EXPECT_EQ(h.world->scenes().current(), "MainMenu");
}

// No frame is run between the call and the checks, so both the ad request and the attempt to load
// the scene must happen within Restart. Comparing the whole list also rules out a second ad call.
TEST(GameManagerTest, RestartAsksForAnAdAndReloadsTheScene) {
  test::Hub h;
  h.gm().Restart();
  EXPECT_EQ(h.ads.calls, std::vector<std::string>{"Restart"});
  EXPECT_TRUE(h.log.contains("unknown scene \"MainScene\""));  // the fixture content has none
}

}  // namespace
}  // namespace pq
