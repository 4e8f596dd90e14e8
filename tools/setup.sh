#!/usr/bin/env bash
# Installs everything Pentaclient needs on Debian 12 (run as root), then cross-builds
# static libpng and libjpeg-turbo for win32 from Debian's own source packages.
# A second run with everything in place is quick and quiet.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${PENTACLIENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pentaclient}
deps="$cache/win32-deps"

packages=(
  cmake ninja-build g++ clang llvm lld libclang-rt-14-dev pkg-config dpkg-dev
  mingw-w64 g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev
  wine wine32:i386 xvfb xauth x11-utils fonts-wqy-zenhei
  zlib1g-dev libpng-dev libjpeg-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  libasio-dev libcli11-dev python3 python3-pil file ccache
)

say() { printf 'setup: %s\n' "$*"; }

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local added=0
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    added=1
  fi
  local src=/etc/apt/sources.list.d/pentaclient-src.sources
  if [ ! -f "$src" ]; then
    as_root tee "$src" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    added=1
  fi
  local todo
  todo=$(missing_packages)
  [ -z "$todo" ] && [ "$added" -eq 0 ] && return 0
  say "installing: $(echo $todo | tr '\n' ' ')"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  # shellcheck disable=SC2086
  [ -z "$todo" ] || as_root apt-get install -y -qq --no-install-recommends $todo >/dev/null
}

# Runs a step of a cross-build quietly; on failure shows the end of its output and stops.
quietly() {
  local log=$1; shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 30 "$log"
    say "failed: $* (full output: $log)"
    exit 1
  fi
}

cross_build() {
  local name=$1 srcpkg=$2 stamp="$deps/.$1.done"
  [ -f "$stamp" ] && return 0
  say "cross-building $name for win32 into $deps"
  local work="$cache/src" log="$cache/$name-build.log"
  rm -rf "$work/$name" && mkdir -p "$work/$name" "$deps" && : >"$log"
  (cd "$work/$name" && quietly "$log" apt-get source -qq --download-only "$srcpkg" \
     && quietly "$log" dpkg-source -x --no-check ./*.dsc src)
  local options=()
  case $name in
    libpng) options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
                     -DZLIB_LIBRARY=/usr/i686-w64-mingw32/lib/libz.a
                     -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include) ;;
    libjpeg) options=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
                      -DCMAKE_SYSTEM_PROCESSOR=x86) ;;
  esac
  quietly "$log" cmake -S "$work/$name/src" -B "$work/$name/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" "${options[@]}"
  quietly "$log" cmake --build "$work/$name/build"
  quietly "$log" cmake --install "$work/$name/build"
  rm -rf "$work/$name" "$log"
  touch "$stamp"
}

install_packages
cross_build libpng libpng1.6
cross_build libjpeg libjpeg-turbo
