#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is there it prints nothing and changes nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libsqlite3-dev libpq-dev postgresql
  libzip-dev libpugixml-dev qt6-pdf-dev libreoffice-calc-nogui
  # the office suite kept running for a client's prints is driven through its Python binding
  python3-uno
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk qt6-translations-l10n
  xvfb xauth
  # the window tests that type and click through the X server (XTest)
  libx11-dev libxtst-dev libxcb1-dev
  # screenshots of the programs under Xvfb: xwd, convert, and xdotool to type and click
  x11-apps imagemagick xdotool
  # the stacks of a test run that hangs, and the processes it started
  gdb procps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
