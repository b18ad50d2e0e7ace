#pragma once
// The records QuestGame is configured with: one quest's definition and the
// task panel's images and labels.

#include <vector>

#include "platform/runtime/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace pq {

// Only the lengths of the lists matter: they are a story quest's targets.
struct QuestID {
  SpriteRef QuestImage;
  std::vector<ObjectRef> Food;
  std::vector<ObjectRef> Water;
  std::vector<ObjectRef> Enemies;
  std::vector<ObjectRef> Gift;

  static void reflect(TypeBuilder<QuestID>& t) {
    t.field("QuestImage", &QuestID::QuestImage)
        .field("Food", &QuestID::Food)
        .field("Water", &QuestID::Water)
        .field("Enemies", &QuestID::Enemies)
        .field("Gift", &QuestID::Gift);
  }
};

struct ReplacedImage {
  std::vector<Ref<Image>> TaskPanel;
  static void reflect(TypeBuilder<ReplacedImage>& t) { t.field("TaskPanel", &ReplacedImage::TaskPanel); }
};

struct ReplacedText {
  std::vector<Ref<Label>> TotalText;
  std::vector<Ref<Label>> CountText;
  std::vector<Ref<Label>> targettext;
  static void reflect(TypeBuilder<ReplacedText>& t) {
    t.field("TotalText", &ReplacedText::TotalText)
        .field("CountText", &ReplacedText::CountText)
        .field("targettext", &ReplacedText::targettext);
  }
};

}  // namespace pq
