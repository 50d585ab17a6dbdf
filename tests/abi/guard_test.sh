#!/usr/bin/env bash
# The ABI guard (.ci/abi-check) against small libraries that differ from a
# baseline in one way each: it must pass the same interface and an addition,
# and fail a removal, a changed signature and a changed symbol version.
# Usage: guard_test.sh <abi-check> <c++ compiler> <work dir>
set -euo pipefail
check=$1 cxx=$2 work=$3
rm -rf "$work" && mkdir -p "$work/include"
cd "$work"

cat >include/api.h <<'HEADER'
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
RESULT f(const char* t, int32_t n);
#ifndef WITHOUT_G
char* g(char* t);
#endif
#ifdef WITH_H
int32_t h(const char* t);
#endif
#ifdef __cplusplus
}
#endif
HEADER
cat >api.cpp <<'SOURCE'
#include "api.h"
RESULT f(const char* t, int32_t n) { return t != nullptr ? n : 0; }
#ifndef WITHOUT_G
char* g(char* t) { return t; }
#endif
#ifdef WITH_H
int32_t h(const char* t) { return t != nullptr; }
#endif
SOURCE
printf 'V_1 { global: *; };\n' >v1.map
printf 'V_2 { global: *; };\n' >v2.map

# library <name> <flags>...: libapi.so.1 built as <name>.so.
library() {
  local name=$1
  shift
  "$cxx" -g -O1 -shared -fPIC -Iinclude -Wl,-soname,libapi.so.1 -o "$name.so" api.cpp "$@"
}
library baseline -DRESULT=int32_t -Wl,--version-script=v1.map
library same -DRESULT=int32_t -Wl,--version-script=v1.map
library added -DRESULT=int32_t -DWITH_H -Wl,--version-script=v1.map
library removed -DRESULT=int32_t -DWITHOUT_G -Wl,--version-script=v1.map
library signature -DRESULT=int64_t -Wl,--version-script=v1.map
library version -DRESULT=int32_t -Wl,--version-script=v2.map

export ABI_BASELINE=$work/baseline.abi ABI_HEADERS=$work/include
"$check" --update baseline.so >/dev/null

failures=0
expect() {
  local want=$1 name=$2 got=0
  "$check" "$name.so" >"$name.log" 2>&1 || got=$?
  if [[ $want == pass && $got -ne 0 || $want == fail && $got -eq 0 ]]; then
    echo "FAIL: the guard should $want $name.so; it said:"
    cat "$name.log"
    failures=$((failures + 1))
  fi
}
expect pass same
expect pass added
expect fail removed
expect fail signature
expect fail version
grep -q "h(const char\*)" added.log || {
  echo "FAIL: the addition is not reported"
  failures=$((failures + 1))
}
exit $((failures > 0))
