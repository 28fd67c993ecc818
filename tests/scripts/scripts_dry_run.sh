#!/usr/bin/env bash
# Usage: scripts_dry_run.sh <checkout>
# Every script of scripts/ runs as a user starts it, as far as its own checks go: argument checks,
# the packages it needs, the tools it looks up and the build commands it would give (VEL_DRY_RUN=1
# stops each before the long work). A script that breaks (an unset variable, a moved file) fails
# here at once rather than the next time somebody runs it by hand. The landing script runs in a
# scratch clone, whose main it must not move.
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
export VEL_DRY_RUN=1 VEL_JOBS=2

expect() { # name, text the output must hold, command...
  local name=$1 want=$2
  shift 2
  if ! (cd "$src" && "$@") >"$work/out" 2>&1; then
    echo "FAIL: $name exited $?:"; cat "$work/out"; failures=$((failures + 1)); return
  fi
  if [ -n "$want" ] && ! grep -qF -- "$want" "$work/out"; then
    echo "FAIL: $name did not say \"$want\":"; cat "$work/out"; failures=$((failures + 1))
  fi
}

status_before=$(git -C "$src" status --porcelain --untracked-files=all)
expect "scripts/deps" "" scripts/deps
expect "scripts/run" "--target velmeria mkclient veltestserver velmeria-setup" scripts/run
expect "scripts/test" "cmake --build build-tsan" scripts/test
expect "VEL_QUICK=1 scripts/test" "cmake --build build " env VEL_QUICK=1 scripts/test
# A checkout whose coverage folder is configured already for every folder names no option to set again.
expect "scripts/coverage" "coverage: dry run: would run the tests" scripts/coverage
expect "VEL_COVERAGE_FOLDERS scripts/coverage" "-DVEL_COVERAGE_FOLDERS=src/navi;src/net" \
  env VEL_COVERAGE_FOLDERS="src/navi src/net" scripts/coverage
expect "scripts/build asan" "cmake --build build-asan -j 2 --target fuzz_gpak" scripts/build asan fuzz_gpak
expect "scripts/fuzz-campaign" "dry run: would fuzz" scripts/fuzz-campaign 60 2
expect "scripts/check-layers" "" scripts/check-layers
[ "$status_before" = "$(git -C "$src" status --porcelain --untracked-files=all)" ] ||
  { echo "FAIL: a dry run changed the checkout"; failures=$((failures + 1)); }

# The landing script: a clone with main checked out and one branch of one commit.
git clone -q --shared "$src" "$work/clone" && (
  cd "$work/clone" &&
  git checkout -q -B main &&
  git -c user.name=t -c user.email=t@t checkout -q -b topic &&
  git -c user.name=t -c user.email=t@t commit -q --allow-empty -m topic &&
  git checkout -q main
) || { echo "FAIL: cannot make the scratch clone"; exit 1; }
main_before=$(git -C "$work/clone" rev-parse main)
land=$src/scripts/land
src_saved=$src
src=$work/clone
expect "scripts/land" "would replay topic (1 commits) onto main" "$land" topic
if (cd "$work/clone" && "$land" no-such-branch) >"$work/out" 2>&1; then
  echo "FAIL: scripts/land took a branch that does not exist"; failures=$((failures + 1))
fi
[ "$main_before" = "$(git -C "$work/clone" rev-parse main)" ] || { echo "FAIL: a dry landing moved main"; failures=$((failures + 1)); }
src=$src_saved

if [ "$failures" -ne 0 ]; then echo "$failures script(s) failed their dry run"; exit 1; fi
echo "every script ran its dry run"
