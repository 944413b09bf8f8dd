#!/usr/bin/env bash
# Installs the Debian packages that building and testing Drevalon need, when any is missing.
# Quick when everything is present: apt-get runs only for missing packages.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
          libpng-dev qt6-base-dev fonts-dejavu-core
          desktop-file-utils appstream shared-mime-info dpkg-dev file)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
