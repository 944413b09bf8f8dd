#!/usr/bin/env bash
# Builds the Debian package of the game in one command: installs what is missing, builds the
# programs in build/ and packs them with CPack into build/drevalon_VERSION_ARCH.deb. Install it
# with: apt-get install ./build/drevalon_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target drevalon drevalon-cli
rm -f build/drevalon_*.deb
(cd build && cpack -G DEB >/dev/null)
ls build/drevalon_*.deb
