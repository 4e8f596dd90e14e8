#!/usr/bin/env bash
# Two hosts started as the README says meet at the native table server, chat and play a
# game: on both screens each line shows under its sender's name, and both see the game to
# one result. Their players' hands are pentahost's --autoplay: it presses Start and clicks
# the computer's picks on the board, so the plug-in itself sends the ready and the stones.
# Then two watching hosts see the server's computer players play a game through it.
# Usage: NativeServer.sh PENTAHOST_EXE PENTACLIENT_DLL NATIVE_PENTASERVER
# (the Wine lane's copy of the library, PENTA_PLUGIN_DLL, in place of PENTACLIENT_DLL)
set -euo pipefail
host=$1 plugin=${PENTA_PLUGIN_DLL:-$2} server=$3
if [ ! -x "$server" ]; then
  echo "no native table server at $server: build the native-asan preset first" >&2
  exit 1
fi
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

serve() {  # pentaserver options; sets port and server_pid
  "$server" --port 0 "$@" >"$work/server.out" 2>&1 &
  server_pid=$!
  port=""
  for _ in $(seq 300); do
    port=$(sed -n 's/^pentaserver: listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "the server did not listen:"; cat "$work/server.out"; exit 1; }
}
serve --computers 0

plugin_w=$(winepath -w "$plugin")
join() {  # nick, user ID, table key, line to say
  wine "$host" --server "127.0.0.1:$port" --nick "$1" --user-id "$2" --table-key "$3" \
    --plugin "$plugin_w" --say "$4" --until-chat 1 --autoplay --time-limit 240 </dev/null
}
game_result() {  # host output file
  tr -d '\r' <"$1" | grep -o 'game over: result type [0-9]*, seat -\?[0-9]*.*' || true
}
join Alice 1001 1 "hi there, good luck" >"$work/alice.out" 2>&1 &
alice=$!
join Bob 1002 2 "thanks, you too" >"$work/bob.out" 2>&1 &
bob=$!
status=0
wait "$alice" || status=1
wait "$bob" || status=1

failed=0
results=()
for who in alice bob; do
  iconv -f GBK -t UTF-8 "$work/$who.out" | tr -d '\r' >"$work/$who.txt"
  echo "== $who"
  cat "$work/$who.txt"
  for line in "Alice：hi there, good luck" "Bob：thanks, you too"; do
    if ! grep -qxF "pentahost: chat: $line" "$work/$who.txt"; then
      echo "FAILED: $who's chat view lacks \"$line\""
      failed=1
    fi
  done
  results+=("$(game_result "$work/$who.out")")
done
if [ -z "${results[0]}" ] || [ "${results[0]}" != "${results[1]}" ]; then
  echo "FAILED: the two players did not play one game to one result"
  failed=1
elif ! [[ ${results[0]} =~ ^game\ over:\ result\ type\ [123], ]]; then
  # A line of five, a forbidden move or a full board: the stones decided the game.
  echo "FAILED: the game did not end on the board: ${results[0]}"
  failed=1
fi
[ "$status" = 0 ] || { echo "FAILED: a host did not end cleanly"; failed=1; }
kill "$server_pid" 2>/dev/null || true

serve --computers 2 --wait-users 2 --one-game --quiet
watch() {  # nick, user ID
  wine "$host" --self-play --time-limit 240 --server "127.0.0.1:$port" --nick "$1" --user-id "$2" --table-key "$2" \
    --plugin "$plugin_w" </dev/null
}
watch east 31 >"$work/east.out" 2>&1 &
east=$!
watch west 32 >"$work/west.out" 2>&1 &
west=$!
wait "$east" || { echo "FAILED: east did not end cleanly"; failed=1; }
wait "$west" || { echo "FAILED: west did not end cleanly"; failed=1; }
results=()
for who in east west; do
  result=$(game_result "$work/$who.out")
  echo "== $who: ${result:-no result}"
  results+=("$result")
done
if [ -z "${results[0]}" ] || [ "${results[0]}" != "${results[1]}" ]; then
  echo "FAILED: the two hosts did not see one game to one result"
  failed=1
fi
exit "$failed"
