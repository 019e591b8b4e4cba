#!/usr/bin/env bash
# Renders the pictures under tools/assets/resimler/ to assets/_standart/images/*.png.
#   make-images.sh <build folder>   (svg-png is built with the rest of the tree)
set -euo pipefail
cd "$(dirname "$0")/../.."
arac=${1:-build}/tools/assets/svg-png
hedef=assets/_standart/images
mkdir -p "$hedef"
for kaynak in tools/assets/resimler/*.svg; do
  ad=$(basename "$kaynak" .svg)
  "$arac" "$kaynak" "$hedef/$ad.png" 96
done
echo "$(ls tools/assets/resimler/*.svg | wc -l) pictures written"
