#!/usr/bin/env bash
# How fast the lock is whole again, printed, never asserted. Runs the lock's
# tests (tests/virelodesktop/KilitDirenci_test.cpp: the window managers'
# pointer bindings, a menu open when the board locks, windows raised every
# 100 ms, the window manager replaced or killed while locked) one case after
# another, and prints per case, over the runs:
#   - the longest time the X server showed the lock not whole (not over the
#     whole screen, something above it, or the keyboard or the pointer free),
#     looked at every 20 ms or so;
#   - for the cases set up on an open board: from the lock's window coming
#     over the screen to the lock whole.
# The looks are 20 ms apart, so a figure is good to about that; -1 is never
# whole. A case that failed before its figures counts under "failed" only.
#
#   bash tools/bench/kilit-toparlanma.sh [runs, default 1] [gtest filter, e.g. '*openbox_*']
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${1:-1}
FILTER=${2:-*}
ninja -C "$BUILD_DIR" virelodesktop virelodesktop_KilitDirenci_test >/dev/null

OUT=$(mktemp /tmp/kilit-toparlanma.XXXXXX)
trap 'rm -f "$OUT"' EXIT
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/virelodesktop_KilitDirenci_test" \
  --gtest_filter="*KilitDirenciTest*$FILTER" --gtest_repeat="$RUNS" >"$OUT" 2>&1 || true

awk '
  function deger(ad,   i, kv) {
    for (i = 4; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == ad) return kv[2] }
    return ""
  }
  function ortanca(s,   a, n, i, j, t) {
    n = split(s, a, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n ? a[int((n + 1) / 2)] : "-"
  }
  function enCok(s,   a, n, i, m) {
    n = split(s, a, " "); m = ""
    for (i = 1; i <= n; ++i) if (m == "" || a[i] + 0 > m + 0) m = a[i]
    return m == "" ? "-" : m
  }
  /^kilit-toparlanma / {
    d = $2 " " $3
    if (!(d in gorulen)) { gorulen[d] = 1; sira[++n] = d }
    kez[d]++
    bosluk[d] = bosluk[d] " " deger("longest-gap-ms")
    v = deger("whole-after-lock-up-ms"); if (v != "") butun[d] = butun[d] " " v
    v = deger("lock-up-after-ms"); if (v != "") kilit[d] = kilit[d] " " v
  }
  # The result line of each case, not the summary at the end of a run.
  /^\[  FAILED  \] .*KilitDirenciTest.* ms\)$/ {
    t = $4; sub(/,$/, "", t); split(t, p, "/"); d = p[3]; sub(/_/, " ", d)
    if (!(d in gorulen)) { gorulen[d] = 1; sira[++n] = d }
    hatali[d]++
  }
  END {
    printf "%-50s %5s %7s  %-24s %-24s %s\n", "case", "timed", "failed", "longest gap ms med/max", "lock up to whole med/max", "lock up after ms"
    for (i = 1; i <= n; ++i) {
      d = sira[i]
      printf "%-50s %5d %7d  %-24s %-24s %s\n", d, kez[d], hatali[d] + 0,
        ortanca(bosluk[d]) " / " enCok(bosluk[d]),
        (d in butun) ? ortanca(butun[d]) " / " enCok(butun[d]) : "-",
        (d in kilit) ? ortanca(kilit[d]) " / " enCok(kilit[d]) : "-"
    }
    if (!n) print "no case ran: see the test binary for the filter"
  }
' "$OUT"
