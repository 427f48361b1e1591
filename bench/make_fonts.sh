#!/usr/bin/env bash
# A sign shop's many fonts for the start-up figures: the Noto families Debian
# packages, unpacked from their packages into a private folder (nothing is
# installed), with a fontconfig configuration that offers only them. Both the
# program and its anchor see them when FONTCONFIG_FILE points at it:
#
#   bench/make_fonts.sh DIR            downloads and unpacks into DIR once
#   export FONTCONFIG_FILE=DIR/fonts.conf
#   bench/observe.sh start             (or build/bench_startup)
#
# Prints the export line and the number of families fontconfig then lists.
set -euo pipefail

dir=${1:?usage: make_fonts.sh DIR}
mkdir -p "$dir/debs" "$dir/root" "$dir/cache"
dir=$(cd "$dir" && pwd)
packages=(fonts-noto-core fonts-noto-extra fonts-noto-ui-core fonts-noto-ui-extra)

cd "$dir/debs"
for p in "${packages[@]}"; do
  ls "$p"_*.deb >/dev/null 2>&1 || apt-get download "$p" >/dev/null
done
for deb in "$dir"/debs/*.deb; do
  dpkg-deb -x "$deb" "$dir/root"
done

cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dir/root/usr/share/fonts</dir>
  <cachedir>$dir/cache</cachedir>
</fontconfig>
EOF
FONTCONFIG_FILE=$dir/fonts.conf fc-cache "$dir/root/usr/share/fonts" >/dev/null 2>&1 || true
echo "export FONTCONFIG_FILE=$dir/fonts.conf"
echo "families: $(FONTCONFIG_FILE=$dir/fonts.conf fc-list : family | sort -u | wc -l)" >&2
