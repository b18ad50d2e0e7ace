#!/usr/bin/env bash
# Screenshots of the 3D view under Xvfb, for people to look at:
#   scripts/screenshots.sh [OUT_DIR] [BUILD_DIR]   (default /tmp/pawquest-shots, build/dev)
# MainScene after the first OK, the cat walking, biting and eating, a hen and
# a wolf near the cat, the shop with each coat, and the main scene with
# shadows off, hard and soft, then the world's pieces (world_screenshots.sh).
# Builds the client in BUILD_DIR first when it is
# one of the presets' trees (build/dev, build/release, build/asan).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/pawquest-shots}
build=${2:-build/dev}
preset=$(basename "$build")
if [[ -f CMakePresets.json && "$build" == build/* ]]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${JOBS:-3}" --target pawquest >/dev/null
fi
client=$build/app/client/pawquest
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME FRAMES CONTENT SCENE [TIMELINE LINES...]: one picture, a fresh store each.
shot() {
  local name=$1 frames=$2 content=$3 scene=$4
  shift 4
  printf '%s\n' "$@" >"$work/$name.timeline"
  rm -rf "$work/store"
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1024x768x24" "$client" \
    --content "$content" --scene "$scene" --frames "$frames" --timeline "$work/$name.timeline" \
    --store "$work/store" --screenshot "$out/$name.png" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; exit 1; }
  echo "$out/$name.png"
}

ok="2.0 click Canvas/Popups/Info/OK"
shot main_after_ok 150 content MainScene "$ok"
shot cat_walking 190 content MainScene "$ok" "2.2 axis Vertical 1"
shot cat_biting 190 content MainScene "$ok" "2.6 axis \"Mouse X\" 0.4" "2.9 axis \"Mouse X\" 0" "3.0 press Fire1"
shot cat_eating 215 content MainScene "$ok" "2.2 axis Vertical 1" "2.6 axis Vertical 0" "3.0 click Canvas/Controls/EatMeat"

# A copy of the content where the scene is changed for one picture.
variant() {
  local name=$1 edit=$2
  rm -rf "$work/$name"
  cp -r content "$work/$name"
  python3 - "$work/$name/scenes/MainScene.json" "$edit" <<'PY'
import json, sys
path, edit = sys.argv[1], sys.argv[2]
scene = json.load(open(path))
objects = {o["name"]: o for o in scene["objects"]}
if edit.startswith("shadows="):
    for c in objects["Sun"]["components"]:
        if c["type"] == "Light":
            c.setdefault("fields", {})["shadows"] = edit.split("=")[1]
elif edit == "visitors":
    # A wolf and a hen come up to the cat, in front of it and to its sides.
    objects["Wolf1"]["position"] = [1.6, 0, 3.2]
    objects["Wolf1"]["rotation"] = [0, 200, 0]
    objects["Hen1"]["position"] = [-1.2, 0.3, 2.4]
json.dump(scene, open(path, "w"), indent=1)
PY
  echo "$work/$name"
}
shot hen_and_wolf 130 "$(variant visitors visitors)" MainScene "$ok"
for mode in none hard soft; do
  shot "shadows_$mode" 150 "$(variant "shadows_$mode" "shadows=$mode")" MainScene "$ok"
done

# Close-ups of the cat's clips from its side: a scene of the cat alone,
# its clip player playing one clip, the picture 0.25 s in.
studio=$work/studio
rm -rf "$studio"
cp -r content "$studio"
for clip in cat_idle cat_walk cat_run cat_bite cat_eat cat_drink; do
  python3 - "$studio/scenes/Studio_$clip.json" "$clip" <<'PY'
import json, sys
path, clip = sys.argv[1], sys.argv[2]
scene = {"objects": [
    {"name": "Camera", "position": [-2.4, 0.6, 0.1], "rotation": [8, 90, 0],
     "components": [{"type": "Camera", "fields": {"field_of_view": 40, "clear_color": [0.55, 0.75, 0.95, 1]}}]},
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"shadows": "soft"}}]},
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20],
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "ground_mesh", "material": "Grass"}}]},
    {"name": "Cat", "position": [0, 0.25, 0], "scale": [0.45, 0.5, 0.9],
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "cat_mesh", "material": "CatFur"}},
                    {"type": "ClipPlayer", "fields": {"clip": clip}}]}]}
json.dump(scene, open(path, "w"), indent=1)
PY
  shot "studio_$clip" 15 "$studio" "Studio_$clip"
done

# The shop opens on the first coat; each call of the Next button's method
# shows the next one.
next=()
for coat in grey orange black white; do
  shot "shop_$coat" 60 content Inapp "${next[@]}"
  next+=("0.$((${#next[@]} + 4)) call Shop InAppPurchase NextButton")
done

# The world's pieces: the guard, the foxes, the prey on the rocks, the
# checkpoint chains, a fox's remains, the house and the settings panel.
"$(dirname "$0")/world_screenshots.sh" "$build" "$out/world"
