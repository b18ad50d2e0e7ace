#pragma once
// GameManager: the hub of the gameplay scene. HUD coins, countdown, play
// controls, pop-ups, music and sound buttons, shadows, scene changes and the
// shared references other components reach through Instance.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/runtime/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace pq {

class AdRequests;

class GameManager : public Component {
  PQ_COMPONENT(GameManager)
 public:
  static inline Ref<GameManager> Instance;
  // "curr_quest" as read at scene start; decides the info box's ad.
  static inline int32_t ID = 0;

  ObjectRef droppoint, pickpoint;
  Ref<Button> eat_btn, pick_btn, drop_btn;
  ObjectRef sound_on_btn, sound_off_btn;
  ObjectRef Music_on_btn, Music_off_btn;
  std::vector<ObjectRef> coin_no_of_position;
  int32_t coin_Currunt_pos = 0;
  Ref<Image> exp_bar;
  int32_t T_Score = 0;
  float TimeCount = 45.0f;
  bool TimeBool = false;
  std::vector<ObjectRef> CfppButtons;
  ObjectRef Player;
  ObjectRef Mate, PlayerKid1, PlayerKid2, PlayerKid3;
  ObjectRef Joystick;
  ObjectRef EnemyDeathBody;
  std::vector<ObjectRef> DeathBodyObject;
  ObjectRef Direc_light;
  Ref<Camera> MainCamera;
  Ref<Image> SuccessBox, FailedBox, PauseBox, SkipBox, RateBox, InfoBox;
  Ref<Image> FadeImage;
  Ref<Image> BackPoppImage;
  Ref<Label> CoinsText;
  ObjectRef ButonsCanvas;
  ObjectRef TimerText;
  Ref<Button> ActionButton;
  AudioClipRef ButtonSound, SuccessSound, FailSound;
  Ref<AudioSource> cat_eat, cat_drink, coin, health_pick;
  AnimationClipRef PlayerEatAnim;

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  void ButtonClickSound();
  void HideCanvas();
  void ShowCanvas();
  void HideGameGUI();
  void ShowGameGUI();
  void ShowFailedBox();
  void FailedBox1();
  void ShowSuccessBox();
  void InfoOK();
  void HideInfoBox();
  void Pause();
  void SkipWindow();
  void ShowRateUs();
  void FadeImageFalse();
  void OffPlayerCanvas();
  void ShowTarget(GameObject* Target);
  void HideTarget(GameObject* Target);
  void Home();
  void Restart();
  void SuccessNext();
  void reset_progress();
  void OnMusic();
  void OffMusic();
  void OnSound();
  void OffSound();

  // Waiting routines that no game code starts (kept for completeness; being
  // routines, they are not callable by name).
  Routine StartOk();
  Routine TimeStopWait(float sec);
  Routine TimeStartWait();

  static void reflect(TypeBuilder<GameManager>& t);

 private:
  AudioSource* own_source();
  void set_active(const ObjectRef& o, bool active, const char* field);
  template <class T>
  void set_active(const Ref<T>& c, bool active, const char* field);
  void control_button(size_t index, bool active);
  AdRequests* ads() const;
};

}  // namespace pq
