#!/usr/bin/env bash
# Installs the Khronos glTF validator (npm gltf-validator) into .cache/gltf-validator
# when it is missing; the model tests run it from there. Needs node and npm.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/.cache/gltf-validator"
version=2.0.0-dev.3.10
if [[ -f "$dir/node_modules/gltf-validator/package.json" ]]; then exit 0; fi
if ! command -v npm >/dev/null; then
  echo "setup-gltf-validator: installing nodejs and npm"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q nodejs npm
fi
mkdir -p "$dir"
npm install --prefix "$dir" --no-audit --no-fund --silent "gltf-validator@$version"
