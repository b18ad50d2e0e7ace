#pragma once
// The pose a model shows for what its object's clip player and animator
// play, exactly as they decided it: the clip player's layers from the lowest
// up, each the weighted mix of its clips (cross-fades included) laid over
// the layers below by its total weight (so layer 1 draws over locomotion);
// then the animator's current state, when its clip is on the model, over all
// of that. Clips the model lacks leave the pose below them as it is.

#include "platform/render/model.h"

namespace pq {

class AnimationLibrary;
class Animator;
class ClipPlayer;

// Either component may be null.
Pose animated_pose(const Model& model, const ClipPlayer* player, const Animator* animator,
                   AnimationLibrary& library);

// Seconds into `animation` for a clip `time` seconds in: wrapped when it
// loops, else held at its end.
float clip_time(const ModelAnimation& animation, float time, bool loop);

}  // namespace pq
