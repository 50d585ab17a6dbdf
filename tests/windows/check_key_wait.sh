#!/bin/sh
# check_key_wait.sh PROGRAM KEY: runs the self-check program under Wine on a
# terminal of its own (script), with Wine's environment from the caller, and
# fails unless the program waits at its prompt, then ends with status 0 when
# the terminal sends KEY (a printf format: q, or \003 for Ctrl+C), with no
# Enter and no echo.
set -eu
program=$1
key=$2
dir=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$dir"' EXIT
mkfifo "$dir/keys"
# exec: no shell stays between the terminal and Wine to catch a Ctrl+C first.
timeout 120 script -qfec "exec wine '$program'" /dev/null <"$dir/keys" >"$dir/screen" 2>&1 &
session=$!
exec 3>"$dir/keys"

tries=0
until grep -q 'Press any key to continue' "$dir/screen"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ] || ! kill -0 "$session" 2>/dev/null; then
    echo "no prompt:"; cat "$dir/screen"; exit 1
  fi
  sleep 0.1
done
# A program that does not wait has ended well within this.
sleep 2
if ! kill -0 "$session" 2>/dev/null; then
  echo "ended without a key press"; exit 1
fi

printf "$key" >&3
status=0
wait "$session" || status=$?
if [ "$status" -ne 0 ]; then
  echo "ended with status $status after the key press"; exit 1
fi
if sed -n '/Press any key to continue/,$p' "$dir/screen" | grep -q -e q -e '\^C'; then
  echo "the key was echoed"; exit 1
fi
