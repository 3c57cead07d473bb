#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Runs apt-get as root, or through sudo for a normal user.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source juce-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    libflac-dev libvorbis-dev libogg-dev
    # JUCE's LV2 hosting reads the plug-in's class (an instrument is an lv2:GeneratorPlugin)
    # through the LV2 core schema bundles, which only this package installs.
    lv2-dev
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    fonts-roboto-unhinted fonts-open-sans
    # A virtual display for the tests and scripts that open real windows, and the tools that
    # take and read their screenshots.
    xvfb xauth x11-utils imagemagick
    # The host tests click into a plug-in's editor through the display's XTEST extension.
    libxtst-dev
    # The Debian package: its dependencies (dpkg-shlibdeps), its checks (lintian) and the
    # desktop entry's.
    dpkg-dev lintian desktop-file-utils
)
if [[ "${THUDMOR_WITH_CLANG:-0}" == 1 ]]; then
    packages+=(clang libclang-rt-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo > /dev/null; then
    as_root=(sudo)
else
    echo "error: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
