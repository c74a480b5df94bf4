# Shared steps of play.sh and test.sh: install what is missing, configure, build.
# Sourced, not run.

MIRVOLAN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfltk1.3-dev libglu1-mesa-dev libgl1-mesa-dri
  libjpeg-dev libfreetype-dev libfontconfig-dev libsimpleini-dev fonts-liberation2
  xvfb xauth xdotool x11-xserver-utils
  clang-14 libclang-rt-14-dev
)

install_missing_packages() {
  local missing=() p
  for p in "${MIRVOLAN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get install -y -q "${missing[@]}" ||
    { "${sudo[@]}" apt-get update -q && "${sudo[@]}" apt-get install -y -q "${missing[@]}"; }
}

# configure_and_build <build dir> [cmake options...]: everything, tests included.
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

# build_game <build dir> [cmake options...]: only the game and what it needs
# (its data and the tools that make it), so the first frame comes sooner.
build_game() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --target mirvolan
}
