# Shared by the Linux cross toolchains: Debian's cross compiler for
# LORVANE_CROSS_TRIPLET (g++-<triplet>), its libraries under /usr/<triplet>,
# and the target's programs run by qemu-user (qemu-user-static), which takes
# the target's dynamic loader and libraries from there too.
set(CMAKE_SYSTEM_NAME Linux)

find_program(CMAKE_C_COMPILER NAMES ${LORVANE_CROSS_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${LORVANE_CROSS_TRIPLET}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${LORVANE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(LORVANE_QEMU NAMES qemu-${LORVANE_QEMU_CPU}-static qemu-${LORVANE_QEMU_CPU})
if(LORVANE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${LORVANE_QEMU}" -L /usr/${LORVANE_CROSS_TRIPLET})
endif()
