#!/usr/bin/env bash
# Builds the browser version and plays it in Debian's headless Chromium with real touch events
# (tests/web/run.mjs). Arguments go to run.mjs: --budgets FILE writes the measured figures,
# --shots DIR the title menu at a phone's portrait and landscape viewports.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web.sh

missing=()
for p in chromium nodejs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The desktop build's title menu, which the browser's is compared with.
cmake --build build --target quorvane_screenshots -j "$(nproc)" >/dev/null

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/run.mjs "$@"
