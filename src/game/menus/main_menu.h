#pragma once
// MainMenu: the controller of the menu scene. Coins and level, the graphics
// option, music and sound switches, the shop panel, the exit dialog, the
// rating link, the resets, and Play. At its start it hands the graphics
// option and the music object to the world's MenuHandoff, which the gameplay
// scene reads once the menu is gone.

#include <cstdint>

#include "platform/render/camera.h"
#include "platform/runtime/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace pq {

struct MenuHandoff;

class MainMenu : public Component {
  PQ_COMPONENT(MainMenu)
 public:
  // Set when the menu scene starts; reads as absent once the scene is gone
  // (the values the gameplay scene needs are in MenuHandoff).
  static inline Ref<MainMenu> Instance;

  Ref<Canvas> MainCanvas;  // carries the canvas group switched by the exit dialog
  Ref<Image> ExitCanvas;
  AudioClipRef ButonClick;
  Ref<Image> NotAvailablePopup;
  Ref<Label> TotalCoinsText;
  Ref<Label> cat_level;
  ObjectRef BackgroundMusic;  // found by the tag "music" when missing
  Ref<Camera> BackCamera;
  ObjectRef main_screen_btn;
  ObjectRef shop_btn;
  ObjectRef mate_canvas;
  ObjectRef kid1_canvas;
  // Entries in shadow order: 0 none, 1 soft, 2 hard.
  Ref<Dropdown> graphics_list;
  int32_t drop_value = 0;
  ObjectRef music_on_btn, music_off_btn;
  ObjectRef sound_on_btn, sound_off_btn;

  void start() override;
  void update() override;

  void ButtonClickSound();
  void PlayLevel();
  void Shop();
  void back_to_main_menu();
  void f_SkinPanel();
  void ShowExitCanvas();
  void NOExit();
  void YesExit();
  void RateUS();
  void Notavailablepopup();
  void ShowTarget(GameObject* Target);
  void HideTarget(GameObject* Target);
  void OnMusic();
  void OffMusic();
  void OnSound();
  void OffSound();
  void CanvasIntrectableON();
  void CanvasIntrectableOF();
  void Reset();
  void reset_progress();

  static void reflect(TypeBuilder<MainMenu>& t);

 private:
  MenuHandoff& handoff() const;
  void set_canvas_interactable(bool on);
  // Shows `on` and hides `off` for 1, the reverse for 0; other values leave both.
  void follow_flag(int32_t flag, const ObjectRef& on, const char* on_field, const ObjectRef& off,
                   const char* off_field);
};

}  // namespace pq
