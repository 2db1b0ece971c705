#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the till need.
# Skips what is installed already; needs root only when something is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++
    # compiled objects kept between builds and clones (the build uses it where it is there)
    ccache
    qt6-base-dev qt6-svg-dev qcoro-qt6-dev nlohmann-json3-dev libcups2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
    # the layout check of the sources
    clang-format-14
    # fonts of the screens and the receipt
    fonts-inter fonts-crosextra-carlito fonts-dejavu-core
    # tests: a PDF printer queue, PDF reading, a virtual display and the keys its server makes
    cups printer-driver-cups-pdf poppler-utils xvfb xauth libx11-6 libxtst6
    # the screen reader's test: a session bus, the accessibility bus and a reader over it
    dbus at-spi2-core python3-pyatspi
    # the network indicator's test: a network namespace of its own (ip netns, run as root)
    iproute2
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root:" >&2
    echo "  ${missing[*]}" >&2
    echo "setup: run this script as root (or with sudo)." >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
