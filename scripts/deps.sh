#!/usr/bin/env bash
# Installs the Debian packages Brivex needs to build, run and test
# ("deps.sh run": only what building and running the program need).
# Only what is missing is installed; uses sudo when not root.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6 qt6-translations-l10n
  libqt6printsupport6 libgl-dev
  libhunspell-dev hunspell-de-de hunspell libfontconfig-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core adwaita-icon-theme
  xvfb xauth x11-utils xclip imagemagick dbus xdotool libxcb-damage0-dev libxcb-xtest0-dev
  poppler-utils unrtf cups cups-bsd cups-client printer-driver-cups-pdf
  pulseaudio pulseaudio-utils
  clang libclang-rt-14-dev clang-format lld
  desktop-file-utils appstream xdg-utils lintian
  python3-gi gir1.2-atspi-2.0 at-spi2-core dbus-bin dbus-daemon python3
)
# What building the program alone and running it need.
RUN_PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6 qt6-translations-l10n
  libqt6printsupport6 libgl-dev
  libhunspell-dev hunspell-de-de libfontconfig-dev
  fonts-liberation2 fonts-dejavu-core adwaita-icon-theme xdg-utils
)
if [ "${1:-}" = run ]; then PKGS=("${RUN_PKGS[@]}"); fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
