#!/usr/bin/env bash
# Fails when a built DLL's export table differs from its .def file: every name, and every
# ordinal that the .def file gives, must be there, and nothing else.
#   check-exports.sh OBJDUMP DLL DEF
set -euo pipefail
objdump=$1 dll=$2 def=$3

# "name ordinal" per export of the .def (ordinal "-" where none is given).
expected=$(sed -n '/^EXPORTS/,$p' "$def" | tail -n +2 | sed 's/;.*//' | awk 'NF {
  name = $1; sub(/=.*/, "", name); ord = "-"
  for (i = 2; i <= NF; i++) if ($i ~ /^@[0-9]+$/) ord = substr($i, 2)
  print name, ord }' | sort)

table=$("$objdump" -p "$dll")
base=$(sed -n "s/.*Ordinal Base[[:space:]]*\([0-9][0-9]*\).*/\1/p" <<<"$table" | head -n1)
actual=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" | sed -n 's/^\s*\[ *\([0-9]*\)\] \(.*\)$/\2 \1/p' |
  awk -v base="${base:-1}" '{ print $1, $2 + base }' | sort)

# Names without an ordinal in the .def match any ordinal.
status=0
while read -r name ord; do
  [ -n "$name" ] || continue
  if [ "$ord" = - ]; then
    grep -q "^$name " <<<"$actual" || { echo "$dll: missing export $name"; status=1; }
  else
    grep -qx "$name $ord" <<<"$actual" || { echo "$dll: missing export $name at ordinal $ord"; status=1; }
  fi
done <<<"$expected"
while read -r name ord; do
  [ -n "$name" ] || continue
  grep -q "^$name " <<<"$expected" || { echo "$dll: unexpected export $name"; status=1; }
done <<<"$actual"
exit $status
