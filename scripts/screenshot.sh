#!/usr/bin/env bash
# Starts the Standalone app on a virtual display and saves a screenshot of its window.
#
#   scripts/screenshot.sh [OUTPUT.png]      (default: build/screenshots/standalone.png)
#
# Uses the app built in the build folder, else the installed one. Needs what build.sh or
# test.sh install (Xvfb, ImageMagick).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$THUDMOR_ROOT/scripts/standalone-session.sh"

output="${1:-$THUDMOR_BUILD_DIR/screenshots/standalone.png}"
mkdir -p "$(dirname "$output")"

run_on_virtual_display capture_window "$output"
echo "Saved $output"
