#!/usr/bin/env bash
# Makes the program's short sounds with sox. sox on Debian writes MP3 only with
# libsox-fmt-mp3; without it the files are RIFF/WAV under the .mp3 names, which
# the GStreamer backend of Qt Multimedia detects by content and plays all the same.
set -euo pipefail
cd "$(dirname "$0")/../.."

if sox -h 2>/dev/null | grep -q 'AUDIO FILE FORMATS:.* mp3'; then
  TUR=mp3
else
  TUR=wav
fi

STD=assets/_standart/ses
APP=assets/ses
mkdir -p "$STD" "$APP"

ses() {  # ses <out> <sox effect chain...>
  local hedef=$1; shift
  sox -q -n -r 44100 -c 1 -b 16 -t "$TUR" "$hedef" "$@"
}

# warning: two falling square-ish beeps
ses "$STD/uyari.mp3" synth 0.14 square 880 gain -14 : synth 0.2 square 660 fade 0 0.2 0.05 gain -14
# success: a rising two-note chime
ses "$STD/olumlu.mp3" synth 0.12 sine 660 gain -8 : synth 0.22 sine 990 fade 0 0.22 0.12 gain -8
# screenshot: a short noise burst like a shutter
ses "$STD/ekran_alinti.mp3" synth 0.09 brownnoise fade 0.002 0.09 0.06 gain -6
# message sent: a quick upward sweep
ses "$STD/mesaj_gonder.mp3" synth 0.18 sine 500-1200 fade 0.005 0.18 0.08 gain -10
# floating button: a soft pop
ses "$STD/yuzen_dugme.mp3" synth 0.08 sine 1300-500 fade 0.002 0.08 0.05 gain -8
# notice on the board: a three-note bell
ses "$APP/bildirim.mp3" synth 0.18 sine 784 gain -8 : synth 0.18 sine 988 gain -8 : \
  synth 0.35 sine 1175 fade 0 0.35 0.2 gain -8

echo "sounds written as $TUR"
