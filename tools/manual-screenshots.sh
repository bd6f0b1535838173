#!/usr/bin/env bash
# Takes the manual's screenshots from the real window under Wine: the program built here opened on
# our sample plan (tools/run.sh on a virtual display), then driven by X input: "モノクロ化" and two
# rooms clicked (marked.png), then the spacing set to 4 mm, the angle to 45 degrees and the hatch
# run (hatched.png). Saved in docs/images/.
# usage: tools/manual-screenshots.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VARDO_ROOT"

# The two rooms: the large one on the left and the one at the top right, off their room marks.
marking="column:45,66 click:0.16,0.66 click:0.81,0.45 shot:marked"
settings="column:85,88 key:End key:shift+Home type:4 column:90,112 key:End key:shift+Home type:45"
VARDO_RUN_STEPS="$marking $settings key:alt+g shot:hatched" \
  env -u DISPLAY tools/run.sh samples/floor_plan.drw
mkdir -p docs/images
cp build/run-win/screenshot.png docs/images/window.png
cp build/run-win/marked.png docs/images/marked.png
cp build/run-win/hatched.png docs/images/hatched.png
echo "docs/images/window.png docs/images/marked.png docs/images/hatched.png"
