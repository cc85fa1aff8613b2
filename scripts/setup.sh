#!/usr/bin/env bash
# Installs the Debian packages that are missing (as root, or through sudo) and
# configures the build in build/; the callers build what they need.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(qt6-base-dev qt6-qpa-plugins cmake ninja-build g++ libgtest-dev libbenchmark-dev fonts-dejavu-core)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" != 0 ]; then as_root=(sudo); fi
  "${as_root[@]}" apt-get update -qq
  # Through env, since sudo does not pass the caller's environment on.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
