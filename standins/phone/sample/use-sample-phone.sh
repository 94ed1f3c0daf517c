#!/usr/bin/env bash
# Sets up the emulated phone for a trial run. Copies the sample store into FOLDER once (later runs
# keep what the synchronisations changed), writes the phone's settings beside it, and prints the
# shell lines that point the phone at them, for example:
#   eval "$(standins/phone/sample/use-sample-phone.sh build/run/phone)"
# phone.json (Windows paths) serves Tarnwick.dll through TESS_PHONE_CONFIG; phone-pty.json (Unix
# paths) serves phone_pty --config; the direct emulator reads the store from the connection
# setting "PhoneStore", printed as TESS_PHONE_STORE.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
here=$(dirname "$(realpath "$0")")
folder=$(realpath -m "$1")
mkdir -p "$folder"
store="$folder/phone-data.json"
[ -f "$store" ] || cp "$here/phone-data.json" "$store"

windows() { printf 'Z:%s' "$1" | tr / '\\'; }
json() { printf '%s' "$1" | sed 's/\\/\\\\/g; s/"/\\"/g'; }
printf '{"store": "%s"}\n' "$(json "$(windows "$store")")" >"$folder/phone.json"
printf '{"store": "%s"}\n' "$(json "$store")" >"$folder/phone-pty.json"

printf 'export TESS_PHONE_CONFIG=%q\n' "$(windows "$folder/phone.json")"
printf 'export TESS_PHONE_STORE=%q\n' "$(windows "$store")"
