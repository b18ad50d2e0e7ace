// Walkthroughs of the shipped game as a player meets it: every step is a
// finger on the screen (through the UI's hit testing), the stick's axes or
// the back key; each step checks what the player then sees.

#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "platform/os/os.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/label.h"
#include "platform/ui/ui.h"
#include "touch_play.h"

namespace pq::test {
namespace {

TEST(WalkthroughTest, StartUpMenuSettingsAndTheExitDialog) {
  TouchPlay w("Startup");
  w.store.set_int(keys::curr_quest, 4);
  w.seconds(12.5);
  ASSERT_TRUE(w.shows("Canvas/Main/Play"));
  EXPECT_FALSE(w.shows("Splash"));

  // Settings: each switch says its state; the shadow option steps on a tap.
  w.tap("Canvas/Main/Settings");
  w.seconds(0.5);  // the panel slides in
  const std::string box = "Canvas/SettingsPanel/Box/";
  EXPECT_EQ(w.text(box + "MusicOff/Caption"), "Music: on");
  w.tap(box + "MusicOff");
  EXPECT_EQ(w.key(keys::Music), 1);
  EXPECT_TRUE(w.shows(box + "MusicOn"));
  EXPECT_EQ(w.text(box + "MusicOn/Caption"), "Music: off");
  w.tap(box + "MusicOn");
  EXPECT_EQ(w.key(keys::Music), 0);
  w.tap(box + "SoundOff");
  EXPECT_EQ(w.key(keys::Sound), 1);
  EXPECT_TRUE(w.shows(box + "SoundOn"));
  w.tap(box + "SoundOn");
  EXPECT_EQ(w.key(keys::Sound), 0);
  w.tap(box + "Graphics");
  w.tap(box + "Graphics");
  EXPECT_EQ(w.world->find(box + "Graphics")->get_component<Dropdown>()->selected(), 2);

  // Reset progress asks first; No keeps the story where it was.
  w.tap(box + "ResetProgress");
  ASSERT_TRUE(w.shows("Canvas/ConfirmReset"));
  w.tap("Canvas/ConfirmReset/Box/No");
  EXPECT_FALSE(w.shows("Canvas/ConfirmReset"));
  EXPECT_EQ(w.key(keys::curr_quest), 4);
  w.tap(box + "Close");
  EXPECT_FALSE(w.shows("Canvas/SettingsPanel"));

  // The family panel and its Back.
  w.tap("Canvas/Main/ShopButton");
  EXPECT_TRUE(w.shows("Canvas/Shop"));
  EXPECT_FALSE(w.shows("Canvas/Main"));
  w.tap("Canvas/Shop/Back");
  EXPECT_TRUE(w.shows("Canvas/Main"));

  // Quit asks; No gives the menu back, the back key asks again, Yes leaves.
  w.tap("Canvas/Main/Quit");
  ASSERT_TRUE(w.shows("ExitLayer/Exit"));
  EXPECT_EQ(w.text("ExitLayer/Exit/Box/Text"), "Leave the game?");
  w.tap("ExitLayer/Exit/Box/No");
  EXPECT_FALSE(w.shows("ExitLayer/Exit"));
  w.tap("Canvas/Main/Settings");  // the menu answers again
  EXPECT_TRUE(w.shows("Canvas/SettingsPanel"));
  w.tap(box + "Close");
  w.key_press("Escape");
  ASSERT_TRUE(w.shows("ExitLayer/Exit"));
  w.tap("ExitLayer/Exit/Box/Yes");
  EXPECT_TRUE(os(*w.world).quit_requested());
}

TEST(WalkthroughTest, ResetProgressAfterConfirmingAndPlay) {
  TouchPlay w("MainMenu", {}, {320, 480});
  w.store.set_int(keys::curr_quest, 4);
  w.store.set_int(keys::TotalMoney, 300);
  w.seconds(0.5);
  w.tap("Canvas/Main/Settings");
  w.seconds(0.5);  // the panel slides in
  w.tap("Canvas/SettingsPanel/Box/ResetProgress");
  w.tap("Canvas/ConfirmReset/Box/Yes");
  w.seconds(0.2);
  EXPECT_EQ(w.key(keys::curr_quest), 0);
  EXPECT_EQ(w.key(keys::TotalMoney), 300);  // coins stay
  EXPECT_EQ(w.text("Canvas/Top/Coins"), "300");
  w.tap("Canvas/Main/Play");
  EXPECT_EQ(w.scene(), "Loading");
  w.seconds(2.5);
  EXPECT_EQ(w.scene(), "MainScene");
}

TEST(WalkthroughTest, ShopBrowseBuyTooFewCoinsVideoAndBack) {
  TouchPlay w("MainMenu");
  w.store.set_int(keys::TotalMoney, 1600);
  w.seconds(0.5);
  w.tap("Canvas/Main/Cats");
  ASSERT_EQ(w.scene(), "Inapp");
  w.seconds(3.0);  // the video network gets a video ready
  EXPECT_EQ(w.text("Canvas/Top/Coins"), "1600");
  // The shop opens on the first cat, the one the model wears.
  EXPECT_EQ(w.text("Canvas/PriceBox/Price"), "0");
  EXPECT_FALSE(w.shows("Canvas/Prev"));
  // Nothing to choose until the first browse: the model may wear an earlier choice's coat.
  EXPECT_FALSE(w.shows("Canvas/Choose"));
  EXPECT_FALSE(w.shows("Canvas/Unlock"));
  w.tap("Canvas/Next");  // cat 1: 2000 coins
  EXPECT_EQ(w.text("Canvas/PriceBox/Price"), "2000");
  w.tap("Canvas/Unlock");
  ASSERT_TRUE(w.shows("Canvas/Offer"));  // too few coins: a video for 500?
  w.tap("Canvas/Offer/Close");
  EXPECT_FALSE(w.shows("Canvas/Offer"));
  w.tap("Canvas/Unlock");
  w.tap("Canvas/Offer/Watch");
  w.seconds(11.0);  // the house video plays to its end
  EXPECT_FALSE(w.shows("Canvas/NotAvailable"));
  ASSERT_TRUE(w.shows("Canvas/Earned"));
  EXPECT_EQ(w.key(keys::TotalMoney), 2100);
  w.tap("Canvas/Earned/OK");
  w.tap("Canvas/Unlock");
  EXPECT_EQ(w.key(keys::TotalMoney), 100);
  EXPECT_TRUE(w.shows("Canvas/Choose"));
  // Back leaves without choosing.
  w.tap("Canvas/Back");
  w.seconds(0.1);
  EXPECT_EQ(w.scene(), "MainMenu");
  EXPECT_EQ(w.key(keys::SelectedObject0), 0);
  // And the back key does the same.
  w.tap("Canvas/Main/Cats");
  ASSERT_EQ(w.scene(), "Inapp");
  w.seconds(0.2);
  w.key_press("Escape");
  w.seconds(0.1);
  EXPECT_EQ(w.scene(), "MainMenu");
}

TEST(WalkthroughTest, PlayPauseResumeHome) {
  TouchPlay w("MainScene");
  w.seconds(2.0);
  ASSERT_TRUE(w.shows("Canvas/Popups/Info"));
  EXPECT_EQ(w.text("Canvas/Popups/Info/Text"), "Cat is hungry! Eat 2 Meat pieces .");
  w.tap("Canvas/Popups/Info/OK");
  // The goal and its counter stay in the task panel.
  EXPECT_EQ(w.text("Canvas/Quest/TaskPanel/Goal"), "Cat is hungry! Eat 2 Meat pieces .");
  EXPECT_EQ(w.text("Canvas/Quest/TaskPanel/Count") + "/" + w.text("Canvas/Quest/TaskPanel/Target"), "0/2");
  EXPECT_TRUE(w.shows("Canvas/Controls/Joystick"));
  EXPECT_TRUE(w.shows("Canvas/Controls/Bite"));

  // Quest 0 by touch: up the stick to the first meat piece, eat it.
  w.stick(0.5, 90);
  w.tap("Canvas/Controls/EatMeat");
  EXPECT_EQ(w.text("Canvas/Quest/TaskPanel/Count"), "1");

  w.tap("Canvas/HUD/PauseButton");
  ASSERT_TRUE(w.shows("Canvas/Popups/Pause"));
  EXPECT_FALSE(w.shows("Canvas/Controls/Joystick"));
  w.tap("Canvas/Popups/Pause/Resume");
  EXPECT_FALSE(w.shows("Canvas/Popups/Pause"));
  EXPECT_FALSE(w.shows("Canvas/Popups/Backdrop"));
  EXPECT_TRUE(w.shows("Canvas/Controls/Joystick"));
  EXPECT_TRUE(w.shows("Canvas/Controls/Bite"));
  // The back key pauses too; Home leaves for the menu.
  w.key_press("Escape");
  ASSERT_TRUE(w.shows("Canvas/Popups/Pause"));
  w.tap("Canvas/Popups/Pause/Home");
  w.seconds(0.1);
  EXPECT_EQ(w.scene(), "MainMenu");
}

TEST(WalkthroughTest, DeathKeepsTheViewOnTheCatAndRestartPlaysAgain) {
  TouchPlay w("MainScene");
  w.store.set_int(keys::curr_quest, 6);  // the wolves' quest
  w.seconds(2.0);
  w.tap("Canvas/Popups/Info/OK");
  w.stick(6.5, 133.6);  // towards the first wolf
  vec3 view = w.world->find("Camera")->position();
  w.seconds(28.0);
  ASSERT_TRUE(w.shows("Canvas/Popups/Failed"));
  EXPECT_FALSE(w.shows("Camera"));
  // The stand-in camera stayed where the play camera last stood, by the cat.
  EXPECT_LT(glm::distance(w.world->find("DeathView")->position(), view), 8.0f);
  w.tap("Canvas/Popups/Failed/Restart");
  w.seconds(0.2);
  EXPECT_EQ(w.scene(), "MainScene");
  w.seconds(2.0);
  EXPECT_TRUE(w.shows("Canvas/Popups/Info"));
}

}  // namespace
}  // namespace pq::test
