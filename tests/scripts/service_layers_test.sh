#!/usr/bin/env bash
# The save services are widget-free: from every salva*.h/.cpp of src/ follow
# the project's includes, and from each header the .cpp beside it (what it
# links). No file so reached may be of forms/ or lists/, or include a header
# of Qt Widgets, and none of a window area reaches into another window area:
# what several areas share lives below them (orders/ and down). A service
# that needs a window's work takes it as a hook.
# Arguments: the checkout, the include folders of Qt Widgets (";" between).
set -uo pipefail
src=$1/src
widgets=
IFS=';' read -ra dirs <<<"$2"
for d in "${dirs[@]}"; do
  [ "${d##*/}" = QtWidgets ] && widgets=$d
done
cd "$src" || exit 2
[ -d "$widgets" ] || {
  echo "no Qt Widgets headers at $widgets" >&2
  exit 2
}

declare -A from
queue=()
for f in */salva*.h */salva*.cpp; do
  [ -f "$f" ] && queue+=("$f") && from[$f]=$f
done
[ ${#queue[@]} -gt 0 ] || {
  echo "no service found under $src" >&2
  exit 2
}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The way from a service to the file, for the message.
way() {
  local f=$1 path=$1
  while [ "${from[$f]}" != "$f" ]; do
    f=${from[$f]}
    path="$f -> $path"
  done
  echo "$path"
}
# The folders below the window areas.
shared() {
  case $1 in
  platform/* | common/* | db/* | backoffice/* | orders/*) return 0 ;;
  *) return 1 ;;
  esac
}
reach() {
  if [ -f "$2" ] && ! shared "$1" && ! shared "$2" && [ "${1%%/*}" != "${2%%/*}" ]; then
    fail "$(way "$1") includes $2 of another window area"
  fi
  if [ -f "$2" ] && [ -z "${from[$2]+x}" ]; then
    from[$2]=$1
    queue+=("$2")
  fi
}

while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}
  queue=("${queue[@]:1}")
  case $f in
  forms/* | lists/*)
    fail "$(way "$f")"
    continue
    ;;
  esac
  while read -r header; do
    name=${header#QtWidgets/}
    [ -f "$widgets/$name" ] && fail "$(way "$f") includes <$header>"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$f")
  while read -r inc; do
    reach "$f" "$inc"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
  [[ $f == *.h ]] && reach "$f" "${f%.h}.cpp"
done

[ $failures -eq 0 ] && echo "${#from[@]} files reached from the services, none of them a widget"
exit $((failures > 0))
