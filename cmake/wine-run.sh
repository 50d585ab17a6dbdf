#!/bin/sh
# wine-run.sh PROGRAM [ARGUMENT...]: runs a Windows program under Wine in a
# session of its own (so with no terminal and no console), with no standard
# input, and ends it after LORVANE_WINE_TIMEOUT seconds (300 by default). A
# failure names its status, which a program that printed nothing leaves as
# the only clue.
timeout "${LORVANE_WINE_TIMEOUT:-300}" setsid -w wine "$@" </dev/null
status=$?
if [ "$status" -ne 0 ]; then
  echo "wine-run.sh: $1 ended with status $status" >&2
fi
exit "$status"
