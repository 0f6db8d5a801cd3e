#!/usr/bin/env bash
# scripts/run's start of its helper processes: it waits for each helper
# however slowly it comes up, never goes on before the helper answers, and
# names a helper that fails or hangs, with its messages.
# Arguments: the checkout, the back-office simulator, the report-server simulator.
set -euo pipefail
repo=$1 sim=$2 rsim=$3
# shellcheck source=../../scripts/run
source "$repo/scripts/run"
set +e

work=$(mktemp -d)
trap 'stop_helpers; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# start_helper as scripts/run runs it, under set -e: a failing command inside
# ends the start. Sets pid and port on success.
start() {
  pid='' port=''
  (
    set -Eeuo pipefail
    start_helper "$@"
    # shellcheck disable=SC2154 # set by start_helper
    echo "$helper_pid $helper_port" >"$work/started"
  )
  local status=$?
  [ "$status" -eq 0 ] && read -r pid port <"$work/started" && helpers_pids+=("$pid")
  rm -f "$work/started"
  return "$status"
}

# A helper that takes its time before it even starts (and so before its log
# has a line).
cat >"$work/slow" <<'SH'
#!/bin/sh
sleep 2
exec "$@"
SH
# A helper that announces its port two seconds before it listens there.
cat >"$work/early" <<'SH'
#!/bin/sh
port=$1
shift
echo "velmaro-backoffice-sim: listening on 127.0.0.1:$port" >&2
sleep 2
exec "$@" --port "$port"
SH
chmod +x "$work/slow" "$work/early"

# 1. Both simulators, each started slowly: ready when the start returns.
mkdir -p "$work/sandbox" "$work/docs"
start "back-office simulator" "$work/sim.log" "$work/slow" "$sim" --port 0 --sandbox "$work/sandbox"
if [ $? -eq 0 ]; then
  answers "$port" || fail "the start went on before the slow back-office simulator answered"
else
  fail "the start gave up on a slow back-office simulator"
fi
start "report-server simulator" "$work/rs.log" "$work/slow" "$rsim" --port 0 --documents "$work/docs"
if [ $? -eq 0 ]; then
  answers "$port" || fail "the start went on before the slow report-server simulator answered"
else
  fail "the start gave up on a slow report-server simulator"
fi

# 2. A port announced before it is listened on: the start waits for it. The
# port is free when chosen; should another program take it in the two
# seconds, another one is tried.
started=
for _ in 1 2 3; do
  free=
  for candidate in $(shuf -i 20000-60000 -n 20); do
    if ! answers "$candidate"; then free=$candidate && break; fi
  done
  [ -n "$free" ] || continue
  start "back-office simulator" "$work/early.log" "$work/early" "$free" "$sim" --sandbox "$work/sandbox" 2>"$work/early.out"
  if [ $? -eq 0 ]; then
    started=1
    answers "$free" || fail "the start went on on an announced port nobody listened on yet"
    break
  fi
  grep -q "cannot listen on 127.0.0.1:$free" "$work/early.log" || break
done
[ -n "$started" ] || fail "the start gave up on a helper that listened two seconds after announcing: $(cat "$work/early.out")"

# 3. A helper that ends: named, with its status and its messages.
start "back-office simulator" "$work/dead.log" "$work/slow" "$sim" --port nessuna 2>"$work/dead.out"
[ $? -ne 0 ] || fail "a helper that ended was taken as started"
grep -q "^run: the back-office simulator did not come up (it ended with status [1-9][0-9]* before answering)" \
  "$work/dead.out" || fail "the end of a helper is not told: $(cat "$work/dead.out")"
grep -q "^run: its messages (in $work/dead.log):" "$work/dead.out" || fail "where to look is not told"
grep -q "^  velmaro-backoffice-sim: " "$work/dead.out" || fail "the helper's own message is not shown"

# 4. A helper that never answers: given up after the time limit, and stopped.
cat >"$work/mute" <<SH
#!/bin/sh
echo \$\$ >"$work/mute.pid"
exec sleep 60
SH
chmod +x "$work/mute"
VELMARO_HELPER_TIMEOUT=2 start "report-server simulator" "$work/mute.log" "$work/mute" 2>"$work/mute.out"
[ $? -ne 0 ] || fail "a helper that never answered was taken as started"
grep -q "^run: the report-server simulator did not come up (it did not answer within 2 seconds)" "$work/mute.out" ||
  fail "a helper that never answered is not told: $(cat "$work/mute.out")"
grep -q "^run: it left no message in $work/mute.log" "$work/mute.out" || fail "an empty log is not told"
! kill -0 "$(cat "$work/mute.pid")" 2>/dev/null || fail "the helper that never answered was left running"

# 5. The port of the last start, read from the properties file, is taken
# again while it is free, so a program still running finds a helper started
# anew; a port in use, or none, gives a free one.
printf '[DOCUMENTAZIONE]\r\nPORT=1\r\nURL_SERVER_BIRT=http://127.0.0.1:8089/birt\r\n[BACKOFFICE]\r\nHOST=127.0.0.1\r\nPORT=4321\r\n' \
  >"$work/props.ini"
[ "$(get_property "$work/props.ini" BACKOFFICE PORT)" = 4321 ] || fail "PORT of BACKOFFICE not read"
[ "$(get_property "$work/props.ini" documentazione url_server_birt)" = http://127.0.0.1:8089/birt ] ||
  fail "URL_SERVER_BIRT not read"
[ -z "$(get_property "$work/props.ini" MAIN PORT)" ] || fail "a key of a missing section was read"
for bad in "" 0 70000 12a "-5"; do
  [ "$(kept_port "$bad")" = 0 ] || fail "\"$bad\" kept as a port"
done
start "back-office simulator" "$work/first.log" "$sim" --port 0 --sandbox "$work/sandbox"
first=$port
[ "$(kept_port "$first")" = 0 ] || fail "a port in use was kept"
kill "$pid"
for _ in $(seq 50); do answers "$first" || break; sleep 0.1; done
[ "$(kept_port "$first")" = "$first" ] || fail "a free port was not kept"
(
  set -Eeuo pipefail
  start_helper_on "back-office simulator" "$work/again.log" "$first" "$sim" --sandbox "$work/sandbox"
  echo "$helper_pid $helper_port" >"$work/started"
)
read -r pid port <"$work/started" && helpers_pids+=("$pid")
[ "$port" = "$first" ] || fail "started again on $port, not on the port of the last start $first"
(
  set -Eeuo pipefail
  start_helper_on "back-office simulator" "$work/taken.log" "$first" "$sim" --sandbox "$work/sandbox2"
  echo "$helper_pid $helper_port" >"$work/started"
)
read -r pid port <"$work/started" && helpers_pids+=("$pid")
if ! { [ -n "$port" ] && [ "$port" != "$first" ] && answers "$port"; }; then
  fail "with the last port taken, no other free port: \"$port\""
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "start of the helpers: every case passed"
