#!/usr/bin/env bash
# Runs every gtest binary that CTest knows once as a whole (CTest runs each
# case alone, which hides state that leaks from one case into the next) and
# lists the binaries that fail whole, with their failing cases.
#   tools/butun-ikililer.sh [build folder] [name filter (grep -E)]
# Set JOBS for binaries at once (default 2) and SURE for the seconds one binary
# may take (default 900).
set -uo pipefail
BUILD=$(cd "${1:-build}" && pwd)
FILTRE=${2:-}
JOBS=${JOBS:-2}
SURE=${SURE:-900}
KAYIT=$(mktemp -d /tmp/butun-ikililer.XXXXXX)

# The executable of each gtest case CTest lists, once per binary.
(cd "$BUILD" && ctest --show-only=json-v1 2>/dev/null) |
  jq -r '.tests[] | select(.command != null) | select(any(.command[]; startswith("--gtest_filter="))) | select(.command[0] | test("valgrind") | not) | .command[0]' |
  sort -u | { if [ -n "$FILTRE" ]; then grep -E "$FILTRE"; else cat; fi; } >"$KAYIT/liste"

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
