#!/bin/sh
# A picture every few seconds of the first five minutes of play, under a
# virtual X server: the start-up screen and the menu (menu/), then play from
# the story's start with the scripted first quests (play/).
#
#   scripts/first-minutes.sh [OUT_DIR]    (default: shots)
#
# Uses $PAWQUEST when set, else the release client (built when missing).
set -eu
cd "$(dirname "$0")/.."
out=${1:-shots}
client=${PAWQUEST:-build/release/app/client/pawquest}
if [ ! -x "$client" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 3 --target pawquest
fi
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
mkdir -p "$out/menu" "$out/play"
run() {
  SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' "$client" --content content --store "$store" "$@"
}
# Start-up splash, then the menu with its settings panel opened and closed.
run --scene Startup --timeline content/timelines/menu_tour.timeline --frames 1500 --shots "$out/menu" --shot-every 2.5
# Five minutes of play: the first six quests and a wolf, then the cat waits out the rest.
run --scene MainScene --timeline content/timelines/story_start.timeline --frames 18000 --shots "$out/play" --shot-every 10
ls "$out/menu" "$out/play" | grep -c png | xargs echo pictures:
