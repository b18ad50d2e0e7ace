#pragma once
// InAppPurchase: the cat shop. Browse the cats, buy one with coins, choose an
// owned one for play. A cat shows by changing the main texture of one shared
// material, so the look stays on every model wearing it until changed again.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace pq {

class InAppPurchase : public Component {
  PQ_COMPONENT(InAppPurchase)
 public:
  ObjectRef MainPlayer;
  // Parallel lists, one entry per cat in browsing order.
  std::vector<TextureRef> wolftextures;
  std::vector<std::string> PlayerKey;
  std::vector<int32_t> TexturePrice;
  std::vector<MaterialRef> wolfMaterials;  // the first is the shared one
  ObjectRef next_btn, prev_btn;
  int32_t CurrentObject = 1;
  std::vector<int32_t> SelectedObject{0, 0, 0};
  Ref<Label> PriceText;
  Ref<Label> TotalCoinsText;
  Ref<Button> UnlockButton;
  Ref<Button> PlayButton;
  Ref<Image> WatchVideoPopup;
  Ref<Canvas> MainCanvas;

  void start() override;
  void update() override;

  void NextButton();
  void BackButton();
  void f_UnlockButton();
  void f_PlayButton();
  void ok();
  void TexturePlayer();
  void CallInStart();
  void Reset();
  void ShowTarget(GameObject* Target);
  void HideTarget(GameObject* Target);

  static void reflect(TypeBuilder<InAppPurchase>& t);

 private:
  // The cat count; logs once when the parallel lists disagree.
  int32_t cats() const;
  // False (logged) when `index` is not a cat of all three parallel lists.
  bool valid_cat(int32_t index, const char* where) const;
  void show_texture(int32_t index);
  void show_price(int32_t index);
  void show_buttons(int32_t index);
  void show_cat();
  void show_balance();
};

// Back to the menu the way choosing a cat returns there, without choosing.
void leave_shop(World& world);

// The shop's way out without choosing: its Back button and the back key
// (Escape) both call Back.
class ShopBack : public Component {
  PQ_COMPONENT(ShopBack)
 public:
  void Back();
  void update() override;
  static void reflect(TypeBuilder<ShopBack>& t);
};

}  // namespace pq
