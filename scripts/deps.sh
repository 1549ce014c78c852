#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
pkgs=(cmake g++ make pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
      libgl-dev libegl-dev zlib1g-dev libpng-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      libassimp-dev assimp-utils
      libxcb1-dev libxdamage-dev xvfb xauth
      xdotool openbox clang-format jq locales
      clang libclang-rt-dev)  # the fuzz targets: clang with libFuzzer and the sanitizers' runtimes
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests of numbers on a German desktop need that locale; it is made
# from the locales package's sources when missing.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "de_DE.UTF-8 could not be made: its tests skip"
fi
