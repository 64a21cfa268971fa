#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the editor need; only what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-webengine-dev qt6-svg-dev qt6-base-dev-tools qt6-qpa-plugins fonts-dejavu-core
  libqscintilla2-qt6-dev
  libtinyxml-dev liblodepng-dev
  libhunspell-dev hunspell-en-us
  openssl ca-certificates libssl-dev libssh-dev libsqlite3-dev libuchardet-dev qtkeychain-qt6-dev gnome-keyring
  universal-ctags
  libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool poppler-utils dbus-daemon
  python3-pyftpdlib vsftpd openssh-server python3-asyncssh curl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
