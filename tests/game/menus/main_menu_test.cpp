/*
 * Drives the main menu's methods and reads the outcome from the store, widgets, ad banners,
 * recorded sounds and current scene. `Menu` writes presets to the store, loads the scene and then
 * starts the banner network, so the menu's start has seen the presets before a test touches it.
 * Store writes show at once, while scene changes and labels or buttons refreshed per frame need a
 * frame before they are checked.
 */
#include "game/menus/main_menu.h"

#include <gtest/gtest.h>

#include "game/core/handoff.h"
#include "game/core/keys.h"
#include "game/menus/menu_world.h"
#include "platform/audio/audio_source.h"
#include "platform/os/os.h"
#include "platform/runtime/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"

namespace pq {
namespace {

// A menu that is up and running, with its ads started. The presets callback receives the store
// before the scene exists; settings written later would miss whatever the menu reads only at
// start.
struct Menu : test::MenuWorld {
  template <class Presets>
  explicit Menu(Presets before) {
    before(store);
    open("MainMenu");
    start_ads();
    frames(1);
  }
  // No presets leaves the store empty, as on a fresh install.
  Menu() : Menu([](Store&) {}) {}
  MainMenu& menu() { return get<MainMenu>("Menu"); }
  bool interactable() { return get<CanvasGroup>("Canvas").interactable; }
  bool music_enabled() { return get<AudioSource>("Music").enabled(); }
  int clicks() { return audio->count("click"); }
};

TEST(MainMenuTest, FreshInstallShowsZerosAndHandsOverItsValues) {
  Menu w;
  EXPECT_EQ(w.text("Canvas/Level"), "0");
  EXPECT_EQ(w.text("Canvas/Coins"), "0");
  EXPECT_EQ(w.get<Dropdown>("Canvas/Graphics").selected(), 0);
  EXPECT_TRUE(w.active("BackCamera"));
  EXPECT_TRUE(w.music_enabled());
  EXPECT_EQ(MainMenu::Instance.get(), &w.menu());
  MenuHandoff* handoff = w.world->find_service<MenuHandoff>();
  ASSERT_NE(handoff, nullptr);
  EXPECT_EQ(handoff->drop_value, 0);
  // The handoff points at the scene's own music object, not at a second one.
  EXPECT_EQ(handoff->BackgroundMusic.get(), w.world->find("Music"));
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

TEST(MainMenuTest, SettingsDriveButtonsAndMusicOnlyForZeroOrOne) {
  // A stored 0 means on: the music plays and the Off button is offered. A stored 1 means off, with
  // the On button offered. 5 and 7 match neither, so both buttons of each pair and the music
  // source stay untouched.
  struct Case {
    int music, sound;
    bool music_on_btn, music_off_btn, sound_on_btn, sound_off_btn, music_plays;
  };
  // The fixture starts every button active, so 5 shows as "left as it was".
  for (const Case c :
       {Case{0, 0, false, true, false, true, true}, Case{1, 1, true, false, true, false, false},
        Case{5, 7, true, true, true, true, true}}) {
    Menu w([&](Store& s) {
      s.set_int(keys::Music, c.music);
      s.set_int(keys::Sound, c.sound);
    });
    SCOPED_TRACE(c.music);
    EXPECT_EQ(w.active("Canvas/MusicOn"), c.music_on_btn);
    EXPECT_EQ(w.active("Canvas/MusicOff"), c.music_off_btn);
    EXPECT_EQ(w.active("Canvas/SoundOn"), c.sound_on_btn);
    EXPECT_EQ(w.active("Canvas/SoundOff"), c.sound_off_btn);
    EXPECT_EQ(w.music_enabled(), c.music_plays);
  }
}

TEST(MainMenuTest, SwitchesWriteTheKeyAndTheClickTestsSoundFirst) {
  // Sound 1 is off. OnSound looks at the key before it writes 0, so the press that turns sounds on
  // is itself silent.
  Menu w([](Store& s) { s.set_int(keys::Sound, 1); });
  w.menu().OnSound();  // sounds were off: no click
  EXPECT_EQ(w.clicks(), 0);
  EXPECT_EQ(w.store.get_int(keys::Sound), 0);
  // Sound is 0 by now, so this press is heard and the count goes from 0 to 1.
  w.menu().OnMusic();
  EXPECT_EQ(w.clicks(), 1);
  EXPECT_FLOAT_EQ(w.audio->played().back().volume, 0.5f);
  w.menu().OffMusic();
  w.frames(1);
  EXPECT_FALSE(w.music_enabled());
  // Music buttons follow only at scene start, sound buttons every frame.
  EXPECT_FALSE(w.active("Canvas/MusicOn"));
  w.menu().OffSound();
  w.frames(1);
  EXPECT_TRUE(w.active("Canvas/SoundOn"));
  // Still 1: OffMusic and OffSound made no click, although sounds were on when each was called.
  EXPECT_EQ(w.clicks(), 1);
}

TEST(MainMenuTest, BackKeyOpensTheExitDialogOnceUntilDeclined) {
  Menu w;
  AdsManager& ads = w.manager();
  w.world->input().press_key(Key::Escape);
  w.frames(3);  // held: opens once
  EXPECT_TRUE(w.active("Canvas/Exit"));
  EXPECT_FALSE(w.interactable());
  EXPECT_EQ(w.clicks(), 1);
  // The dialog swaps banners: SuccessBanner shows while it is open, bannerView comes back when it
  // is declined.
  EXPECT_EQ(w.ads.banners.banner(ads.SuccessBanner)->visible, true);
  EXPECT_EQ(w.ads.banners.banner(ads.bannerView)->visible, false);
  // Releasing the key first makes the next press a new one rather than more of the same hold.
  w.world->input().release_key(Key::Escape);
  w.menu().NOExit();
  EXPECT_FALSE(w.active("Canvas/Exit"));
  EXPECT_TRUE(w.interactable());
  EXPECT_EQ(w.ads.banners.banner(ads.bannerView)->visible, true);
  w.world->input().press_key(Key::Escape);
  w.frames(1);
  EXPECT_TRUE(w.active("Canvas/Exit"));
  w.menu().YesExit();
  // Quitting is only recorded as a request, so the test can go on and read it.
  EXPECT_TRUE(os(*w.world).quit_requested());
}

TEST(MainMenuTest, PlayLevelStoresTheChosenOptionAndTheHandoffOutlivesTheMenu) {
  Menu w([](Store& s) { s.set_int(keys::ddvalue, 1); });
  EXPECT_EQ(w.get<Dropdown>("Canvas/Graphics").selected(), 1);
  // Choosing changes the widget alone. PlayLevel copies the choice to the store and to the
  // handoff, which is why both read 2 afterwards while the key still holds 1 here.
  w.get<Dropdown>("Canvas/Graphics").set_selected(2);
  EXPECT_EQ(w.store.get_int(keys::ddvalue), 1);  // chosen, not stored yet
  w.menu().PlayLevel();
  EXPECT_EQ(w.store.get_int(keys::ddvalue), 2);
  w.frames(1);
  EXPECT_EQ(w.world->scenes().current(), "Loading");
  // The menu went away with its scene, so the static reference tests false; the handoff is still
  // found through the world.
  EXPECT_FALSE(MainMenu::Instance);
  MenuHandoff& handoff = *w.world->find_service<MenuHandoff>();
  EXPECT_EQ(handoff.drop_value, 2);
  EXPECT_EQ(handoff.BackgroundMusic.get(), w.world->find("Music"));  // kept alive by MusicOn
}

TEST(MainMenuTest, ShopPanelShowsTheMatePanelOnlyUntilTheMateJoined) {
  // 0 means the mate has not joined and its panel is offered; 1 hides that panel, while Kid1 shows
  // in both cases.
  for (int mate : {0, 1}) {
    Menu w([&](Store& s) { s.set_int(keys::inapp_mate, mate); });
    // Kept so that a new request can be recognised by a changed value.
    AdInterstitial before = w.manager().interstitialAd;
    w.menu().Shop();
    EXPECT_NE(w.manager().interstitialAd, before);  // none loaded: GameStart asked for another
    EXPECT_FALSE(w.active("Canvas/Main"));
    EXPECT_TRUE(w.active("Canvas/Shop"));
    EXPECT_EQ(w.active("Canvas/Shop/Mate"), mate == 0);
    EXPECT_TRUE(w.active("Canvas/Shop/Kid1"));
    w.menu().back_to_main_menu();
    EXPECT_TRUE(w.active("Canvas/Main"));
    // active_self() reads each panel's own flag. active_in_hierarchy() would be false for Mate and
    // Kid1 merely because Shop is hidden, and would not show that they were switched off too.
    EXPECT_FALSE(w.at("Canvas/Shop").active_self());
    EXPECT_FALSE(w.at("Canvas/Shop/Mate").active_self());
    EXPECT_FALSE(w.at("Canvas/Shop/Kid1").active_self());
  }
}

TEST(MainMenuTest, ResetForgetsEverythingButResetProgressKeepsCoinsAndSettings) {
  // Both halves start from the same store, so the differences come from the method called.
  auto presets = [](Store& s) {
    s.set_int(keys::TotalMoney, 900);
    s.set_int(keys::currunt_lvl, 4);
    s.set_int(keys::Music, 1);
    s.set_int(keys::ddvalue, 2);
    s.set_int(keys::inapp_mate, 1);
    s.set_float(keys::currunt_exp__bar, 0.5f);
  };
  {
    Menu w(presets);
    w.menu().Reset();
    EXPECT_TRUE(w.store.entries().empty());
    w.frames(1);
    // Coins are refreshed while the menu runs, so they drop to 0 without a reload; the level label
    // is not.
    EXPECT_EQ(w.text("Canvas/Coins"), "0");
    EXPECT_EQ(w.text("Canvas/Level"), "4");  // until the menu starts again
    EXPECT_EQ(w.world->scenes().current(), "MainMenu");
  }
  {
    Menu w(presets);
    w.menu().reset_progress();
    // Level, experience and the mate are cleared, while coins, music and the graphics option keep
    // their preset values.
    EXPECT_EQ(w.store.get_int(keys::currunt_lvl), 0);
    EXPECT_EQ(w.store.get_float(keys::currunt_exp__bar), 0.0f);
    EXPECT_EQ(w.store.get_int(keys::inapp_mate), 0);
    EXPECT_EQ(w.store.get_int(keys::TotalMoney), 900);
    EXPECT_EQ(w.store.get_int(keys::Music), 1);
    EXPECT_EQ(w.store.get_int(keys::ddvalue), 2);
    // The first frame reloads the scene, the second has run its start.
    w.frames(2);
    EXPECT_EQ(w.text("Canvas/Level"), "0");  // the menu started again
  }
}

TEST(MainMenuTest, TargetsPopupsAndTheRatingLink) {
  Menu w;
  GameObject* panel = w.world->find("Canvas/Panel");
  w.menu().ShowTarget(panel);
  // Showing a target brings up the same banner as the exit dialog, and hiding it restores the
  // usual one.
  EXPECT_TRUE(w.ads.banners.banner(w.manager().SuccessBanner)->visible);
  w.menu().HideTarget(panel);
  EXPECT_FALSE(panel->active_self());
  EXPECT_TRUE(w.ads.banners.banner(w.manager().bannerView)->visible);
  w.menu().ShowTarget(nullptr);  // a binding without its object
  EXPECT_TRUE(w.log.contains("MainMenu (Menu): Target is not set"));
  w.menu().Notavailablepopup();
  EXPECT_FALSE(w.active("Canvas/NotAvail"));
  w.menu().CanvasIntrectableOF();
  EXPECT_FALSE(w.interactable());
  w.menu().CanvasIntrectableON();
  EXPECT_TRUE(w.interactable());
  w.menu().RateUS();
  // The requested link is kept in a list, so its exact text can be compared.
  EXPECT_EQ(os(*w.world).opened_links(),
            std::vector<std::string>{"market://details?id=test.bundle"});
  w.menu().f_SkinPanel();
  w.frames(1);
  EXPECT_EQ(w.world->scenes().current(), "Inapp");
}

}  // namespace
}  // namespace pq
