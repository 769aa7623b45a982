#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build and test dependencies is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libjpeg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation shared-mime-info desktop-file-utils xdg-utils
    qt6-translations-l10n
)

# `setup.sh fuzz`: also clang and its libFuzzer, which only `make fuzz` needs;
# `setup.sh desktop`: also what `make bench-desktop` starts and drives.
case "${1:-}" in
    fuzz) packages+=(clang libclang-rt-dev) ;;
    desktop) packages+=(scite xvfb python3-xlib openbox) ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
