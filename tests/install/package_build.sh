#!/usr/bin/env bash
# Builds the Debian packages and the source package (with its .changes) into OUT_DIR for the
# other package tests.
# Usage: package_build.sh SOURCE_DIR OUT_DIR
set -euo pipefail
rm -rf "$2"
"$1/scripts/build-package.sh" "$2"
