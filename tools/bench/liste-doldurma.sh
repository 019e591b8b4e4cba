#!/usr/bin/env bash
# Time to a complete message list of 100, 1,000 and 5,000 rows, printed, never
# asserted: the board's window under its own Xvfb and openbox, drawn as the
# program draws it there (the machine's software rendering).
#
#   bash tools/bench/liste-doldurma.sh [--build DIR]
#   (--build DIR: the build in DIR as it stands, without running ninja)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/ortak.sh
insaSec "$@"
derle ListeDoldurma_bench
gerekli tests/ListeDoldurma_bench

RUN=$(mktemp -d /tmp/virelo-bench.XXXXXX)
temizle() {
  surecleriBitir
  rm -rf "$RUN"
}
trap temizle EXIT

ekranBaslat xvfb Xvfb -screen 0 1920x1080x24 -nolisten tcp -noreset
yoneticiBaslat openbox

DISPLAY=$EKRAN QT_QPA_PLATFORM=xcb "$BUILD_DIR/tests/ListeDoldurma_bench" 2>&1 \
  | grep --line-buffered -v '^\(\[\|Running\|Run on\|CPU Caches\|  L[123]\|Load Average\|\*\*\*\)' || true
