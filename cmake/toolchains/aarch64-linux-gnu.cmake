# Cross build for 64-bit ARM Linux (Debian: g++-aarch64-linux-gnu); tests run
# under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LORVANE_CROSS_TRIPLET aarch64-linux-gnu)
set(LORVANE_QEMU_CPU aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake")
