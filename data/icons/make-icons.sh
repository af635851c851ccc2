#!/bin/sh
# Cuts the open book out of the title picture and writes it as the game's icon: square,
# transparent around the book, in the 4:3 shape the picture has on a PC monitor.
# Usage: make-icons.sh TITLE.png OUT_DIR NAME SIZE...   (writes OUT_DIR/NAME-SIZE.png)
set -eu
[ $# -ge 4 ] || { echo "usage: $0 TITLE.png OUT_DIR NAME SIZE..." >&2; exit 2; }
title=$1 out=$2 name=$3
shift 3
command -v convert >/dev/null || { echo "$0: needs ImageMagick's convert" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The book lies on brown ground and black shadow, here in the picture's bottom right corner.
region=180x110+455+235
convert "$title" -crop "$region" +repage "$work/region.png"
# The book is what is neither brown nor black; the dithered specks around it are dropped and
# the few dark pixels inside it kept.
convert "$work/region.png" -fill black -opaque '#AA5500' -fill white +opaque black \
  -define connected-components:area-threshold=200 -define connected-components:mean-color=true \
  -connected-components 8 -threshold 50% "$work/mask.png"
convert "$work/region.png" "$work/mask.png" -alpha off -compose copy_opacity -composite \
  -trim +repage "$work/book.png"
read -r w h <<SIZE
$(identify -format '%w %h' "$work/book.png")
SIZE
if [ "$w" -lt 100 ] || [ "$h" -lt 60 ]; then
  echo "$0: no book found in $title ($w x $h)" >&2
  exit 1
fi

# Sharp pixels first (four times over), then each size scaled down smoothly: a row of the
# picture is 480/350 as tall as a column is wide.
convert "$work/book.png" -scale 400% "$work/big.png"
for size in "$@"; do
  bw=$((size * 31 / 32))
  bh=$((bw * h * 480 / (w * 350)))
  convert "$work/big.png" -filter Lanczos -resize "${bw}x${bh}!" -background none -gravity center \
    -extent "${size}x${size}" -strip -define png:exclude-chunks=date,time "$out/$name-$size.png"
done
