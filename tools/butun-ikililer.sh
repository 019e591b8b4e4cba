#!/usr/bin/env bash
# Runs every gtest binary that CTest knows once as a whole (CTest runs each
# case alone, which hides state that leaks from one case into the next) and
# lists the binaries that fail whole, with their failing cases.
#   tools/butun-ikililer.sh [build folder] [name filter (grep -E)]
# Set JOBS for binaries at once (default 2) and SURE for the seconds one binary
# may take (default 900).
set -uo pipefail
KAYIT=
dur() {
  echo "tools/butun-ikililer.sh: $*" >&2
  [ -z "$KAYIT" ] || rm -rf "$KAYIT"
  exit 2
}
command -v jq >/dev/null || dur "jq is not installed (bash scripts/install-deps installs it); no binary was run"
command -v ctest >/dev/null || dur "ctest is not installed; no binary was run"
BUILD=$(cd "${1:-build}" 2>/dev/null && pwd) || dur "no build folder ${1:-build}; no binary was run"
FILTRE=${2:-}
JOBS=${JOBS:-2}
SURE=${SURE:-900}
KAYIT=$(mktemp -d /tmp/butun-ikililer.XXXXXX)

# The executable of each gtest case CTest lists, once per binary.
(cd "$BUILD" && ctest --show-only=json-v1 2>"$KAYIT/ctest.err") >"$KAYIT/ctest.json" ||
  dur "ctest could not list the tests of $BUILD: $(head -5 "$KAYIT/ctest.err"); no binary was run"
jq -r '.tests[] | select(.command != null) | select(any(.command[]; startswith("--gtest_filter="))) | select(.command[0] | test("valgrind") | not) | .command[0]' \
  "$KAYIT/ctest.json" >"$KAYIT/tumu" || dur "jq could not read CTest's list; no binary was run"
sort -u "$KAYIT/tumu" | { if [ -n "$FILTRE" ]; then grep -E "$FILTRE"; else cat; fi; } >"$KAYIT/liste" || true
if [ ! -s "$KAYIT/liste" ]; then
  if [ -n "$FILTRE" ]; then dur "no test binary of $BUILD matches '$FILTRE'; none was run"; fi
  dur "CTest lists no test binary in $BUILD (is it built?); none was run"
fi

calistir() {
  local exe=$1 kayit=$2 ad
  ad=$(basename "$exe")
  if QT_QPA_PLATFORM=offscreen timeout "$SURE" "$exe" >"$kayit/$ad.log" 2>&1; then
    echo "ok    $ad"
  else
    echo "FAIL  $ad" | tee -a "$kayit/basarisiz"
  fi
}
export -f calistir
export SURE
xargs -a "$KAYIT/liste" -P "$JOBS" -I{} bash -c 'calistir "$1" "$2"' _ {} "$KAYIT"

echo "--- $(wc -l <"$KAYIT/liste") binaries run whole; logs in $KAYIT"
if [ -s "$KAYIT/basarisiz" ]; then
  echo "failed whole:"
  sort "$KAYIT/basarisiz" | while read -r _ ad; do
    echo "  $ad"
    grep -E '^\[  FAILED  \] [A-Za-z0-9_/.]+\.[A-Za-z0-9_/]+' "$KAYIT/$ad.log" | grep -v ' listed below' |
      sed 's/ (.*//' | sort -u | sed 's/^\[  FAILED  \]/     /'
    grep -q '^\[  PASSED  \]\|^\[  FAILED  \]' "$KAYIT/$ad.log" || echo "      (no summary: crashed or timed out; see $ad.log)"
  done
  exit 1
fi
echo "every binary passed whole"
