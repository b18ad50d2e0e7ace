/*
 * Checks browsing, buying and choosing cats, along with resets and faulty lists. `ShopWorld`
 * writes presets before it opens the shop, because start reads the balance, ownership and chosen
 * cat from the store. Tests then call the shop's methods and compare store keys, labels, buttons
 * and the fur texture. Ownership sits under "cat0", "cat1" and so on, apart from the chosen cat,
 * so buying and choosing are checked separately.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/menus/in_app_purchase.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_world.h"
#include "platform/render/material.h"
#include "platform/runtime/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/canvas.h"

namespace pq {
namespace {

struct ShopWorld : test::MenuWorld {
  template <class Presets>
  explicit ShopWorld(Presets before) {
    before(store);
    open("Inapp");
  }
  ShopWorld() : ShopWorld([](Store&) {}) {}
  InAppPurchase& shop() { return get<InAppPurchase>("Shop"); }
  // Reads the material by name from the world, not from the shop, so it still works after the
  // shop's scene has been left.
  std::string fur() { return materials(*world).get(MaterialRef{"CatFur"})->main_texture.name; }
};

TEST(ShopTest, StartOwnsTheFirstCatAndWearsTheChosenOne) {
  // Cat 2 is chosen although nothing marks it as owned; SelectedObject1 stays unset and so reads 0
  // in the list below.
  ShopWorld w([](Store& s) {
    s.set_int(keys::TotalMoney, 1500);
    s.set_int(keys::SelectedObject0, 2);
    s.set_int(keys::SelectedObject2, 1);
  });
  InAppPurchase& shop = w.shop();
  EXPECT_EQ(w.text("Canvas/Coins"), "1500");
  EXPECT_TRUE(w.active("Cat"));
  EXPECT_EQ(w.text("Canvas/Price"), "0");  // cat 0's price although cat 1 is on show
  // Browsing begins at 1, whatever cat was chosen.
  EXPECT_EQ(shop.CurrentObject, 1);
  EXPECT_EQ(w.store.get_int("cat0"), 1);
  // Cat 1 is not owned, yet Unlock stays hidden until browsing lands on an unowned cat.
  EXPECT_FALSE(w.active("Canvas/Unlock"));
  // The worn texture follows the chosen index 2, the third texture, not the browsing position.
  EXPECT_EQ(w.fur(), "cat_c");
  EXPECT_EQ(shop.SelectedObject, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

TEST(ShopTest, BrowsingStopsAtBothEndsAndFollowsOwnership) {
  ShopWorld w([](Store& s) { s.set_int("cat2", 1); });
  InAppPurchase& shop = w.shop();
  shop.NextButton();  // from 1 straight to 2
  EXPECT_EQ(shop.CurrentObject, 2);
  EXPECT_EQ(w.fur(), "cat_c");
  EXPECT_EQ(w.text("Canvas/Price"), "3000");
  EXPECT_FALSE(w.active("Canvas/Unlock"));
  EXPECT_TRUE(w.active("Canvas/Play"));
  // Already at the last index, so the call changes nothing.
  shop.NextButton();
  EXPECT_EQ(shop.CurrentObject, 2);
  // Next and Prev are refreshed by the frame, while texture, price and Unlock change within the
  // call itself.
  w.frames(1);
  EXPECT_FALSE(w.active("Canvas/Next"));
  EXPECT_TRUE(w.active("Canvas/Prev"));

  shop.BackButton();
  EXPECT_EQ(w.fur(), "cat_b");
  EXPECT_TRUE(w.active("Canvas/Unlock"));
  EXPECT_FALSE(w.active("Canvas/Play"));
  shop.BackButton();
  // The first call went from 1 to 0; this one finds the lower end and stays there.
  shop.BackButton();
  EXPECT_EQ(shop.CurrentObject, 0);
  w.frames(1);
  EXPECT_TRUE(w.active("Canvas/Next"));
  EXPECT_FALSE(w.active("Canvas/Prev"));
  // Leaving without choosing keeps the last browsed look on the shared material.
  w.world->scenes().load("MainScene");
  w.frames(1);
  EXPECT_EQ(w.fur(), "cat_a");
}

TEST(ShopTest, BuyingNeedsTheFullPrice) {
  struct Case {
    int balance;
    bool bought;
    int left;
  };
  // 1000 is exactly the price and is enough, leaving 0; 999 is one short, so the balance stays and
  // the offer opens.
  for (const Case c : {Case{1000, true, 0}, Case{999, false, 999}}) {
    ShopWorld w([&](Store& s) { s.set_int(keys::TotalMoney, c.balance); });
    w.shop().f_UnlockButton();  // cat 1 costs 1000
    EXPECT_EQ(w.store.get_int(keys::TotalMoney), c.left) << c.balance;
    EXPECT_EQ(w.store.get_int("cat1"), c.bought ? 1 : 0);
    EXPECT_EQ(w.active("Canvas/Offer"), !c.bought);
    EXPECT_EQ(w.log.contains("Not Enough Coins"), !c.bought);
    EXPECT_EQ(w.store.get_int(keys::SelectedObject0), 0);  // buying does not choose
    if (c.bought) {
      EXPECT_EQ(w.text("Canvas/Coins"), "0");
      EXPECT_TRUE(w.active("Canvas/Play"));
    }
  }
}

TEST(ShopTest, OkClosesTheOfferAndFreesTheCanvas) {
  // An empty store means a balance of 0, below the price of 1000, which is the way to get the
  // offer open.
  ShopWorld w;
  w.shop().f_UnlockButton();
  ASSERT_TRUE(w.active("Canvas/Offer"));
  w.shop().ok();
  EXPECT_FALSE(w.active("Canvas/Offer"));
  EXPECT_TRUE(w.get<CanvasGroup>("Canvas").interactable);
}

TEST(ShopTest, ChoosingOwnsRecordsAndReturnsToTheMenu) {
  {
    // In the menu scene: the menu's main screen comes back.
    test::MenuWorld w;
    w.open("MainMenu");
    w.get<MainMenu>("Menu").Shop();
    // The menu scene has no shop component here, so one is added with two cats in its lists.
    // CurrentObject is left at its default, which makes cat 1 the one chosen.
    auto* shop = w.world->create_object("Shop")->add_component<InAppPurchase>();
    shop->wolftextures = {TextureRef{"cat_a"}, TextureRef{"cat_b"}};
    shop->PlayerKey = {"cat0", "cat1"};
    shop->TexturePrice = {0, 500};
    shop->f_PlayButton();
    EXPECT_EQ(w.store.get_int("cat1"), 1);  // owned without being bought
    EXPECT_EQ(w.store.get_int(keys::SelectedObject0), 1);
    EXPECT_EQ(w.store.get_int(keys::goto_player), 1);
    // The list in memory is updated along with the key.
    EXPECT_EQ(shop->SelectedObject[0], 1);
    EXPECT_TRUE(w.active("Canvas/Main"));
    EXPECT_FALSE(w.at("Canvas/Shop").active_self());
  }
  // In the shop's own scene the menu is gone: choosing goes back to it.
  ShopWorld alone;
  alone.shop().f_PlayButton();
  // The return to the menu is a scene load and needs a frame, unlike the panel switch above.
  alone.frames(1);
  EXPECT_EQ(alone.world->scenes().current(), "MainMenu");
  EXPECT_EQ(alone.store.get_int(keys::SelectedObject0), 1);
}

TEST(ShopTest, ResetRefillsCoinsAndReloadsTheShop) {
  ShopWorld w([](Store& s) { s.set_int(keys::TotalMoney, 12); });
  // Moves to cat 2, so that finding 1 at the end proves the shop was loaded anew.
  w.shop().NextButton();
  w.shop().Reset();
  EXPECT_EQ(w.store.get_int(keys::TotalMoney), 20000);
  // The label is already right before the reload.
  EXPECT_EQ(w.text("Canvas/Coins"), "20000");
  w.frames(2);
  EXPECT_EQ(w.world->scenes().current(), "Inapp");
  EXPECT_EQ(w.shop().CurrentObject, 1);
}

TEST(ShopTest, BadListsAreLoggedAndNeverReadOutOfRange) {
  // 9 lies past the three textures, so start must log it instead of indexing.
  ShopWorld w([](Store& s) { s.set_int(keys::SelectedObject0, 9); });
  EXPECT_TRUE(w.log.contains("InAppPurchase (Shop): no texture for the chosen cat 9"));
  InAppPurchase& shop = w.shop();
  shop.TexturePrice.pop_back();  // cat 2 has no price now
  // Goes from 1 to 2, an index the shortened price list no longer has.
  shop.NextButton();
  EXPECT_TRUE(w.log.contains("differ in length"));
  EXPECT_TRUE(w.log.contains("no cat 2"));
  // With cat 2 still current there is no price to charge; the call must simply return.
  shop.f_UnlockButton();
  shop.wolfMaterials.clear();
  // Steps back to cat 1 and writes its price before it reaches the empty material list.
  shop.BackButton();
  EXPECT_TRUE(w.log.contains("wolfMaterials is empty"));
  EXPECT_EQ(w.text("Canvas/Price"), "1000");  // what came before the failure stays
}

}  // namespace
}  // namespace pq
