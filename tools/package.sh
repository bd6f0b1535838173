#!/usr/bin/env bash
# Builds VardoHatch.exe (preset win) and makes build/dist/VardoHatch-<version>.zip: the program,
# the Japanese manual as a text file Notepad opens (UTF-8 with a byte-order mark, CR LF), the
# licence, and a sample drawing to try the program with before the host starts it.
# usage: tools/package.sh        prints the zip's path
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VARDO_ROOT"

ensure_packages "${VARDO_WIN_PACKAGES[@]}"
cmake --preset win >/dev/null
cmake --build --preset win -j "$(build_jobs)" --target VardoHatch >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build/win/CMakeCache.txt)
name=VardoHatch-$version
stage=build/dist/$name
rm -rf "$stage" "$stage.zip"
mkdir -p "$stage/sample"

# Text files for Windows: a byte-order mark and CR LF line ends.
windows_text() {
  { printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$1"; } >"$2"
}

cp build/win/src/platform/win32/VardoHatch.exe "$stage/"
windows_text docs/manual-ja.md "$stage/manual-ja.txt"
windows_text LICENSE "$stage/LICENSE.txt"
# The host writes its drawings with CR LF.
sed 's/\r\?$/\r/' samples/floor_plan.drw >"$stage/sample/JWC_TEMP.TXT"
(cd build/dist && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "$VARDO_ROOT/$stage.zip"
