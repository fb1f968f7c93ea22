#!/usr/bin/env bash
# Installs the program as the README says, without the tests, into a
# temporary prefix and checks that everything a desktop needs is there.
#   install-check.sh SOURCE_DIR CONFIG_DIR BUILT_DIR
# BUILD_TESTING=OFF is checked by configuring SOURCE_DIR in CONFIG_DIR: no
# test is configured. What is installed comes from BUILT_DIR, the build the
# tests run in, whose install rules are the same: compiling the program a
# second time would tell nothing more and cost minutes.
set -euo pipefail
source_dir=$1
config=$2
built=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake -S "$source_dir" -B "$config" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
if [ -e "$config/tests" ]; then
  echo "BUILD_TESTING=OFF still configured the tests" >&2
  exit 1
fi
cmake --install "$built" --prefix "$prefix" >/dev/null

missing=0
for file in bin/pembrook bin/pembrook-launch share/applications/pembrook.desktop \
  share/icons/hicolor/scalable/apps/pembrook.svg \
  share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128}/apps/pembrook.png \
  share/pembrook/Language/{English,Deutsch,Magyar}.ini share/pembrook/agents.ini \
  share/doc/pembrook/README.md share/doc/pembrook/docs/screenshots/page1.png; do
  if [ ! -s "$prefix/$file" ]; then
    echo "not installed: $file" >&2
    missing=1
  fi
done
for program in bin/pembrook bin/pembrook-launch; do
  [ -x "$prefix/$program" ] || { echo "not executable: $program" >&2; missing=1; }
done
# The installed README is the source tree's.
cmp -s "$source_dir/README.md" "$prefix/share/doc/pembrook/README.md" || { echo "README differs" >&2; missing=1; }
exit "$missing"
