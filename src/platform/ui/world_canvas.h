#pragma once
// World-space canvases (the bar over the cat, creature health bars) as
// camera-facing sprites for the 3D view. A world-space canvas is laid out like a
// screen one (rect.h), its own Rect (or its reference size) centred on its object,
// one canvas unit a metre times the object's world scale (0.01 makes a 100-unit
// bar a metre wide).

#include <vector>

#include "platform/render/scene_mesh.h"

namespace pq {

class World;

// Appends the images of every enabled world-space canvas, parents before children.
void append_world_canvas_sprites(World& world, std::vector<SceneSprite>& out);

}  // namespace pq
