#!/usr/bin/env bash
# Fails when a program source includes a header from a higher layer.
# Layers, lowest first: an include may name its own layer or one below it.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(platform core controls editing panels FtpExplorer scripting options frame app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
while IFS= read -r -d '' file; do
  own=${file%%/*}
  while IFS=: read -r line target; do
    top=${target%%/*}
    [ -n "${rank[$top]+x}" ] || continue
    if [ "${rank[$top]}" -gt "${rank[$own]}" ]; then
      echo "$file:$line: $own must not include $target (layer order: ${layers[*]})" >&2
      status=1
    fi
  done < <(grep -n -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$file" \
             | sed -E 's/^([0-9]+):.*"([^"]*)"/\1:\2/')
done < <(find "${layers[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null)

[ $status -eq 0 ] && echo "Layer check passed."
exit $status
