#!/usr/bin/env bash
# make lint: clang-format (check only) and clang-tidy over the project's own C++, its size
# limits and its rooms' includes, shellcheck over its shell scripts, eslint over the page's and
# its browser tests' JavaScript.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
# Only what the build compiles: the web host's Emscripten-only files are built by Emscripten.
mapfile -t units < <(git ls-files '*.cpp' | grep -Fxf <(sed -n 's|^ *"file": "'"$PWD"'/\(.*\)",\?$|\1|p' "$build/compile_commands.json"))
[ ${#units[@]} -gt 0 ] || { echo "lint: $build/compile_commands.json names none of the sources" >&2; exit 1; }
printf '%s\n' "${units[@]}" | xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null

./scripts/include-graph.sh >/dev/null
./scripts/code-size.sh --check

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck "${scripts[@]}"

[ -x node_modules/.bin/eslint ] ||
  { echo "lint: eslint is missing: run scripts/install-deps.sh lint (npm ci)" >&2; exit 1; }
node_modules/.bin/eslint --max-warnings 0 web bench/web-floor tests/web eslint.config.js
echo "lint: clean"
