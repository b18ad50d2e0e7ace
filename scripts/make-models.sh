#!/usr/bin/env bash
# Remakes every model in content/models from tools/models (byte for byte the
# same on every run). --preview DIR also renders contact sheets into DIR.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ "${1:-}" == --preview ]]; then
  exec python3 "$root/tools/models/make_models.py" --preview "${2:?--preview needs a folder}" "$root/content/models"
fi
exec python3 "$root/tools/models/make_models.py" "$root/content/models"
