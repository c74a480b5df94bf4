#!/usr/bin/env bash
# Installs what is missing, builds the game (not the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages
build_game build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd build
exec ./mirvolan "$@"
