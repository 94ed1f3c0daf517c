#!/usr/bin/env bash
# Unpacks the Debian source package PACKAGE into DEST, from the same archives that this
# machine installs its packages from, without touching the system's package lists.
#   fetch-debian-source.sh PACKAGE DEST
set -euo pipefail
package=$1 dest=$2
work=$(realpath -m "$dest/../apt")
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$dest"

# A private copy of the machine's own archive list, for sources instead of binaries.
: >"$work/sources.list"
[ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types: *deb$/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f" >"$work/parts/$(basename "$f")"
done

apt=(apt-get -qq -o Dir::Etc::sourcelist="$work/sources.list" -o Dir::Etc::sourceparts="$work/parts"
  -o Dir::State::lists="$work/lists" -o Dir::Cache="$work/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
"${apt[@]}" update
cd "$dest"
"${apt[@]}" source --download-only "$package"
dpkg-source --no-check -x ./*.dsc unpacked >/dev/null
