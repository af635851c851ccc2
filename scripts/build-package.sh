#!/usr/bin/env bash
# Builds the Debian packages from a copy of this source tree (which stays as it is), as a
# packager would: the upstream tarball made from the tree (debian/ left out), then
# dpkg-buildpackage with the flags and layout of debian/.
#   scripts/build-package.sh OUT_DIR
# Writes to OUT_DIR the game's package bible-quiz_VERSION_ARCH.deb and its tools'
# bible-quiz-tools_... (with their -dbgsym packages), and the source package: bible-quiz_UPSTREAM.orig.tar.xz,
# bible-quiz_VERSION.debian.tar.xz and .dsc, with the build's .changes and .buildinfo.
# JOBS sets the number of parallel jobs.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUT_DIR" >&2
  exit 2
fi
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
for tool in dpkg-buildpackage dpkg-source dh xz; do
  command -v "$tool" >/dev/null ||
    { echo "$0: $tool is missing (scripts/install-deps.sh package installs it)" >&2; exit 1; }
done

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
stamp=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
work=$(mktemp -d "${TMPDIR:-/tmp}/bq-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/bible-quiz-$upstream
mkdir "$copy"
# The files git keeps or would take (a deleted one left out); outside git, all but the builds.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard) |
    while IFS= read -r -d '' f; do [ -e "$src/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$src" --null --verbatim-files-from -T - -cf - | tar -C "$copy" -xf -
else
  tar -C "$src" --exclude='./build*' --exclude=./node_modules -cf - . | tar -C "$copy" -xf -
fi

# The upstream tarball: the tree without debian/, the same bytes from the same tree (names
# sorted, times those of the changelog's entry, no owners).
tar -C "$work" --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner \
  --mode='u+rwX,go+rX,go-w' --format=gnu --exclude="bible-quiz-$upstream/debian" \
  -cf - "bible-quiz-$upstream" | xz -6 -T1 >"$work/bible-quiz_$upstream.orig.tar.xz"

log=$out/package-build.log
echo "Building bible-quiz $version ($arch) and its source package from a copy of the tree; its log: $log"
jobs=${JOBS:-$(nproc)}
(cd "$copy" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc) >"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; exit 1; }
for f in "bible-quiz_$upstream.orig.tar.xz" "bible-quiz_$version.debian.tar.xz" \
  "bible-quiz_$version.dsc" "bible-quiz_${version}_$arch.buildinfo" "bible-quiz_${version}_$arch.changes"; do
  cp "$work/$f" "$out/"
done
echo "$out/bible-quiz_${version}_$arch.changes"
# The packages, with the debug symbols debhelper puts in packages of their own (-dbgsym).
for deb in "$work"/*.deb; do
  cp "$deb" "$out/"
  echo "$out/$(basename "$deb")"
done
