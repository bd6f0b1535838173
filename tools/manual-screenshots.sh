#!/usr/bin/env bash
# Takes the manual's screenshots from the real window under Wine: the program built here opened on
# our sample plan (tools/run.sh on a virtual display), saved as docs/images/window.png.
# usage: tools/manual-screenshots.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VARDO_ROOT"

env -u DISPLAY tools/run.sh samples/floor_plan.drw
mkdir -p docs/images
cp build/run-win/screenshot.png docs/images/window.png
echo "docs/images/window.png"
