#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev librecast-dev
  libvorbis-dev libtinygltf-dev python3
  clang libclang-rt-14-dev lld)
if [[ "${PAWQUEST_CLIENT:-0}" == 1 ]]; then
  packages+=(libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgles2 libegl1 libimgui-dev libtinygltf-dev libstb-dev
    fonts-dejavu-core libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth xdg-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
