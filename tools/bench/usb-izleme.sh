#!/usr/bin/env bash
# The USB watch's CPU per hour on this machine, before and after it stopped
# running lsblk every second: the watch alone, in a process of its own, with the
# real lsblk and /sys/block; the lsblk children's CPU is counted in. Figures
# are printed, never asserted.
#
#   bash tools/bench/usb-izleme.sh [--build DIR] [seconds per run, default 60]
#   (--build DIR: the build in DIR as it stands, without running ninja)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/ortak.sh
insaSec "$@"
set -- "${ARGS[@]}"
SURE=${1:-60}
derle UsbIzleme_bench
BENCH="$BUILD_DIR/tests/UsbIzleme_bench"
[ -x "$BENCH" ] || BENCH=$(find "$BUILD_DIR" -name UsbIzleme_bench -type f -perm -u+x | head -1)

printf 'the watch over %d s per run (process + lsblk children):\n' "$SURE"
for kip in eski yeni; do
  read -r _ ben cocuk sayi < <(QT_QPA_PLATFORM=offscreen "$BENCH" "$kip" "$SURE" 2>/dev/null | tail -1)
  case $kip in eski) ad='before (lsblk every second)';; yeni) ad='after (device folder, lsblk on change)';; esac
  awk -v ad="$ad" -v b="$ben" -v c="$cocuk" -v s="$SURE" -v n="$sayi" 'BEGIN{
    t = b + c
    printf "  %-40s %7.1f CPU s per hour (%.2f %% of one core; own %.1f, children %.1f), %d lsblk runs\n",
           ad, t * 3600 / s, 100 * t / s, b * 3600 / s, c * 3600 / s, n }'
done
