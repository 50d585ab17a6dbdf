# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu; the
# 32-bit runtime from libc6-i386 and lib32stdc++6). An x86-64 machine runs the
# programs itself, so the build counts as a native one: tests are listed and
# run directly, and valgrind's 32-bit memcheck runs the self-check.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CROSSCOMPILING FALSE)

find_program(CMAKE_C_COMPILER NAMES i686-linux-gnu-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES i686-linux-gnu-g++ REQUIRED)
