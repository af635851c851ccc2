#!/usr/bin/env bash
# Builds the Debian package from a copy of this source tree (which stays as it is), as a
# packager would: dpkg-buildpackage with the flags and layout of debian/.
#   scripts/build-package.sh OUT_DIR [--source]
# Writes the game's package bible-quiz_VERSION_ARCH.deb and its tools' bible-quiz-tools_...deb
# to OUT_DIR, and with --source the source package too (bible-quiz_VERSION.dsc and .tar.xz).
# JOBS sets the number of parallel jobs.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ "${2---source}" != --source ]; then
  echo "usage: $0 OUT_DIR [--source]" >&2
  exit 2
fi
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
with_source=${2:+yes}
for tool in dpkg-buildpackage dpkg-source dh; do
  command -v "$tool" >/dev/null ||
    { echo "$0: $tool is missing (scripts/install-deps.sh package installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bq-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/bible-quiz
mkdir "$copy"
# The files git keeps or would take (a deleted one left out); outside git, all but the builds.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard) |
    while IFS= read -r -d '' f; do [ -e "$src/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$src" --null --verbatim-files-from -T - -cf - | tar -C "$copy" -xf -
else
  tar -C "$src" --exclude='./build*' --exclude=./node_modules -cf - . | tar -C "$copy" -xf -
fi

log=$out/package-build.log
version=$(dpkg-parsechangelog -l "$copy/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
echo "Building bible-quiz $version ($arch) from a copy of the tree; its log: $log"
# The source package first, while the copy is as clean as the tree.
if [ -n "$with_source" ]; then
  (cd "$work" && dpkg-source -b bible-quiz) >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; exit 1; }
  cp "$work/bible-quiz_$version.dsc" "$work/bible-quiz_$version.tar.xz" "$out/"
fi
jobs=${JOBS:-$(nproc)}
(cd "$copy" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -us -uc) >>"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; exit 1; }
for package in bible-quiz bible-quiz-tools; do
  cp "$work/${package}_${version}_$arch.deb" "$out/"
  echo "$out/${package}_${version}_$arch.deb"
done
