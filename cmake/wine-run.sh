#!/bin/sh
# wine-run.sh PROGRAM [ARGUMENT...]: runs a Windows program under Wine in a
# session of its own (so with no terminal and no console), with no standard
# input, and ends it after LORVANE_WINE_TIMEOUT seconds (300 by default).
exec timeout "${LORVANE_WINE_TIMEOUT:-300}" setsid -w wine "$@" </dev/null
