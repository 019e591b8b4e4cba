#!/usr/bin/env bash
# Time to a complete message list of 100, 1,000 and 5,000 rows, printed, never
# asserted: the board's window under its own Xvfb and openbox, drawn as the
# program draws it there (the machine's software rendering).
#
#   bash tools/bench/liste-doldurma.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
ninja -C "$BUILD_DIR" ListeDoldurma_bench >/dev/null

PIDS=()
temizle() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap temizle EXIT

EKRAN=
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then EKRAN=":$n"; break; fi
done
[ -n "$EKRAN" ] || { echo "no free display"; exit 1; }
Xvfb "$EKRAN" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do xdpyinfo -display "$EKRAN" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$EKRAN openbox >/dev/null 2>&1 &
PIDS+=($!)
sleep 1

DISPLAY=$EKRAN QT_QPA_PLATFORM=xcb "$BUILD_DIR/tests/ListeDoldurma_bench" 2>&1 \
  | grep --line-buffered -v '^\(\[\|Running\|Run on\|CPU Caches\|  L[123]\|Load Average\|\*\*\*\)' || true
