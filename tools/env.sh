# Shared by tools/test and tools/run: install what is missing, configure and build.
# Sourced, not run.

ZENTAK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZENTAK_BUILD="${ZENTAK_BUILD:-$ZENTAK_ROOT/build}"
ZENTAK_FUZZ_BUILD="${ZENTAK_FUZZ_BUILD:-$ZENTAK_ROOT/build-fuzz}"

ZENTAK_PACKAGES=(
  cmake ninja-build g++ ccache clang libclang-rt-14-dev libssl-dev
  qt6-base-dev qt6-charts-dev qt6-multimedia-dev qt6-svg-dev qt6-webengine-dev
  libemf2svg-dev libemf-dev libxlsxwriter-dev zlib1g-dev libbenchmark-dev libgtest-dev libgmock-dev python3
  openssl  # the signing tool the updater tests sign their manifests with
  xvfb xauth xdotool qt6-qpa-plugins fonts-dejavu-core  # tests that click and read the screen of a real X server
  openbox x11-utils libxcb1-dev  # the same under a window manager, read with xprop and xwininfo
  x11-xserver-utils  # xrdb: the X server's Xft.dpi for the larger-font runs
)

zentak_install_packages() {
  local missing=()
  local p
  for p in "${ZENTAK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# ZENTAK_JOBS caps the parallel jobs of the build and of ctest (several work trees may build at once).
zentak_jobs() {
  if [ -n "${ZENTAK_JOBS:-}" ]; then echo "$ZENTAK_JOBS"; else nproc 2>/dev/null || echo 2; fi
}

zentak_build() {
  export CCACHE_DIR="${CCACHE_DIR:-$ZENTAK_ROOT/.cache/ccache}"
  cmake -S "$ZENTAK_ROOT" -B "$ZENTAK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$ZENTAK_BUILD" -j "$(zentak_jobs)"
}

zentak_build_fuzz() {
  export CCACHE_DIR="${CCACHE_DIR:-$ZENTAK_ROOT/.cache/ccache}"
  cmake -S "$ZENTAK_ROOT" -B "$ZENTAK_FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTAK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$ZENTAK_FUZZ_BUILD" -j "$(zentak_jobs)"
}
