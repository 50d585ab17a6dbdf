# Cross build for IBM Z Linux, a big-endian target (Debian:
# g++-s390x-linux-gnu); tests run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(LORVANE_CROSS_TRIPLET s390x-linux-gnu)
set(LORVANE_QEMU_CPU s390x)
include("${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake")
