#!/usr/bin/env bash
# Renders the scalable icon at 256 pixels with librsvg and compares it with the 256-pixel PNG drawn from the
# same shapes: the root-mean-square difference must stay under 2 % (a moved eye alone makes 7 %).
# Usage: check_icon_svg.sh <assets/icons folder> <scratch folder>
set -uo pipefail
icons=$1 scratch=$2
rendered=$scratch/brimto-svg-256.png
rsvg-convert -w 256 -h 256 "$icons/brimto.svg" -o "$rendered" || { echo "FAIL: rsvg-convert"; exit 1; }
metric=$(compare -metric RMSE "$rendered" "$icons/brimto-256.png" null: 2>&1)
echo "RMSE against brimto-256.png: $metric"
share=$(sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' <<<"$metric")
[[ -n "$share" ]] || { echo "FAIL: compare printed no difference"; exit 1; }
awk -v d="$share" 'BEGIN { exit !(d < 0.02) }' || { echo "FAIL: the SVG differs from the PNG by $share"; exit 1; }
echo "the SVG draws the PNG's picture"
