#!/usr/bin/env bash
# Checks that calls go down the layers: no source file under src/ includes a header of a layer
# above its own. The order (lowest first) is the one of docs/ARCHITECTURE.md and of the static
# libraries in CMakeLists.txt; folders on one line form one layer.
#   scripts/check_layers.sh        exit status 0 when every include goes down or sideways
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
  "platform"
  "runtime"
  "files"
  "net"
  "engine"
  "geometry"
  "gl textures widgets shell"
  "wizard"
)

declare -A level
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do level[$folder]=$i; done
done

status=0
for folder in "${!level[@]}"; do
  [ -d "src/$folder" ] || { echo "check_layers: src/$folder is missing" >&2; status=1; continue; }
done
for dir in src/*/; do
  folder=$(basename "$dir")
  [ -n "${level[$folder]+x}" ] || { echo "check_layers: src/$folder has no layer" >&2; status=1; }
done

# Every quoted include of a folder header, as "file:line:folder".
while IFS=: read -r file line target; do
  folder=$(echo "$file" | cut -d/ -f2)
  [ -n "${level[$folder]+x}" ] || continue
  if [ -z "${level[$target]+x}" ]; then
    echo "$file:$line: includes $target/, which is no layer" >&2
    status=1
  elif [ "${level[$target]}" -gt "${level[$folder]}" ]; then
    echo "$file:$line: $folder includes $target/, a layer above it" >&2
    status=1
  fi
done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' src --include='*.cpp' --include='*.h' |
         sed -E 's/^([^:]+):([0-9]+):.*"([a-z_]+)\/$/\1:\2:\3/')

# The installer-maker is a program of the core: nothing of the drawn half.
while IFS=: read -r file line target; do
  if [ "${level[$target]:-99}" -gt "${level[geometry]}" ]; then
    echo "$file:$line: the installer-maker includes $target/, which is not in the core" >&2
    status=1
  fi
done < <(grep -noE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' tools/make-install-set.cpp |
         sed -E 's/^([0-9]+):.*"([a-z_]+)\/$/tools\/make-install-set.cpp:\1:\2/')

if [ "$status" -eq 0 ]; then echo "check_layers: every include goes down the layers"; fi
exit "$status"
