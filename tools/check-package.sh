#!/usr/bin/env bash
# Checks the release package tools/package.sh makes: the files it holds, the texts in the form
# Windows' Notepad reads, and that the program in it opens its sample drawing under Wine (on a
# virtual display, as tools/run.sh shows it) and closes again without writing it.
# usage: tools/check-package.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VARDO_ROOT"

fail() {
  echo "check-package.sh: $*" >&2
  exit 1
}

zip=$(tools/package.sh)
name=$(basename "$zip" .zip)
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$name/LICENSE.txt" "$name/VardoHatch.exe" "$name/manual-ja.txt" \
  "$name/sample/JWC_TEMP.TXT" | sort)
[[ $listing == "$expected" ]] || fail "the zip holds"$'\n'"$listing"$'\n'"rather than"$'\n'"$expected"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
dir=$work/$name
for text in manual-ja.txt LICENSE.txt; do
  [[ $(head -c 3 "$dir/$text" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
    fail "$text has no UTF-8 byte-order mark"
  if grep -q $'[^\r]$' "$dir/$text"; then fail "$text has a line without CR LF"; fi
done
grep -q "塗りハッチ" "$dir/manual-ja.txt" || fail "the manual is not the Japanese one"
grep -q "MIT License" "$dir/LICENSE.txt" || fail "the licence is not the MIT licence"
cmp -s "$dir/VardoHatch.exe" build/win/src/platform/win32/VardoHatch.exe ||
  fail "the program in the zip is not the one built"

# The program from the zip on its sample, on a virtual display whatever the caller's.
env -u DISPLAY VARDO_RUN_PROGRAM="$dir/VardoHatch.exe" tools/run.sh "$dir/sample/JWC_TEMP.TXT" ||
  fail "the program in the zip did not open its sample under Wine"
cmp -s build/run-win/JWC_TEMP.TXT "$dir/sample/JWC_TEMP.TXT" ||
  fail "the sample drawing changed though the window was only closed"
echo "The package $zip holds what it should, and its program opens under Wine."
