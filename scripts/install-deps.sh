#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the window and the install (man pages
# from --help, the desktop files' validators) need.
# Idempotent: only missing packages are installed, and the package lists are
# refreshed once, only when something is missing.
set -euo pipefail

# g++ brings gcc's sanitizer runtimes (libasan, libubsan, libtsan) that `make test-sanitize`
# links against.
packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libpugixml-dev libtinygltf-dev
  libssl-dev libcurl4-openssl-dev libpng-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libgl-dev
  xvfb libgl1-mesa-dri xauth x11-utils libepoxy-dev python3
  help2man desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
