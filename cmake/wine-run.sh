#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGUMENT...]: runs a Windows program under Wine in
# the Wine prefix PREFIX, in a session of its own (so with no terminal), with
# no standard input, and ends it after LORVANE_WINE_TIMEOUT seconds (300 by
# default). The C locale makes Wine's ANSI code page windows-1252, whatever
# the caller's locale.
set -eu
WINEPREFIX=$1
WINEDEBUG=-all
LC_ALL=C.UTF-8
export WINEPREFIX WINEDEBUG LC_ALL
shift
exec timeout "${LORVANE_WINE_TIMEOUT:-300}" setsid -w wine "$@" </dev/null
