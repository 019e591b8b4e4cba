#!/usr/bin/env bash
# Runs the screenshot tour under a virtual X display with openbox:
#   run-tour.sh <screenshot-tour binary> <output folder>
set -euo pipefail
ikili=$1
cikti=$2
mkdir -p "$cikti"
exec xvfb-run -a -s "-screen 0 1440x960x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  QT_QPA_PLATFORM=xcb "$0" "$1"
  rc=$?
  kill $wm 2>/dev/null || true
  exit $rc
' "$ikili" "$cikti"
