#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd build
exec ./mirvolan "$@"
