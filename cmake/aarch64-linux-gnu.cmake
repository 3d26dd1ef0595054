# CMake toolchain for 64-bit ARM Linux (tools/cross-arm64.sh): Debian's cross compiler against the
# arm64 packages unpacked into DOUSE_ARM64_SYSROOT (build-arm64/sysroot by default).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
if(NOT DOUSE_ARM64_SYSROOT)
  set(DOUSE_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build-arm64/sysroot)
endif()
get_filename_component(DOUSE_ARM64_SYSROOT ${DOUSE_ARM64_SYSROOT} ABSOLUTE)
set(CMAKE_SYSROOT ${DOUSE_ARM64_SYSROOT})
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
# Libraries and headers from the sysroot only; programs (pkg-config, the generators) from the host.
set(CMAKE_FIND_ROOT_PATH ${DOUSE_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${DOUSE_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${DOUSE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${DOUSE_ARM64_SYSROOT}/usr/share/pkgconfig")
# The unpacked libraries refer to each other by their run-time paths, which are under the sysroot here.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${DOUSE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${DOUSE_ARM64_SYSROOT}/lib/aarch64-linux-gnu")
# Tests discovered at build time would have to run the arm64 binaries; qemu-user runs them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${DOUSE_ARM64_SYSROOT})
