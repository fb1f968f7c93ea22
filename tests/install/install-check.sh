#!/usr/bin/env bash
# Installs the program as the README says, without the tests: configures with
# BUILD_TESTING=OFF in a build folder of its own, builds, installs into a
# temporary prefix and checks that everything a desktop needs is there.
#   install-check.sh SOURCE_DIR BUILD_DIR [COMPILER_LAUNCHER]
# The build folder is kept between runs (and the compiler launcher, ccache,
# is the test build's), so that only the first run compiles everything.
set -euo pipefail
source_dir=$1
build=$2
launcher=${3:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >/dev/null
# No test is configured, so none is built.
if [ -e "$build/tests" ]; then
  echo "BUILD_TESTING=OFF still configured the tests" >&2
  exit 1
fi
cmake --build "$build" -j2 >/dev/null
cmake --install "$build" >/dev/null

missing=0
for file in bin/pembrook bin/pembrook-launch share/applications/pembrook.desktop \
  share/icons/hicolor/scalable/apps/pembrook.svg \
  share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128}/apps/pembrook.png \
  share/pembrook/Language/{English,Deutsch,Magyar}.ini \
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
