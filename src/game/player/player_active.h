#pragma once
// PlayerActive: on the gameplay hub, wires the cat for play when the scene
// starts. The model in play is always entry 0 of PlayerModel; the stored cat,
// hat and sock selection is read and held, not applied (the chosen cat shows
// through the shared cat material the shop sets).

#include <vector>

#include "platform/runtime/component.h"

namespace pq {

struct PlayerSockObject {
  std::vector<ObjectRef> PlayerSockItems;
  static void reflect(TypeBuilder<PlayerSockObject>& t);
};

class PlayerActive : public Component {
  PQ_COMPONENT(PlayerActive)
 public:
  ObjectRef Player;
  std::vector<ObjectRef> PlayerModel;
  ObjectRef activeplayer;
  int32_t ID = 0;
  int32_t HatNo = 0;
  int32_t SockNo = 0;
  std::vector<MaterialRef> PlayerMaterial;
  std::vector<ObjectRef> PlayerHat;
  std::vector<PlayerSockObject> playersock;

  void start() override;
  // Makes entry 0 of PlayerModel the mainModel of the cat's movement and animation.
  void ChangePlayerModel();
  GameObject* ActivePlayer() const { return activeplayer.get(); }
  static void reflect(TypeBuilder<PlayerActive>& t);
};

}  // namespace pq
