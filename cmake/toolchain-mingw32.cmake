# 32-bit Windows with Debian's MinGW-w64: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Narrow "A" calls throughout; a static runtime so the .exe runs on its own.
add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Hardened as Debian hardens its own packages: checked stack frames, and the fortified string and
# stdio calls MinGW-w64's headers offer; both need libssp, linked statically with the rest.
add_compile_options(-fstack-protector-strong)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
# No SEH handlers (GCC's i686 code registers none, so Windows calls none a bug might plant);
# terminal-server aware; the subsystem version of Windows 7, the oldest system the manifests name;
# no link time in the header, so that two builds of one source are the same bytes.
add_link_options(-fstack-protector-strong LINKER:--no-seh LINKER:--tsaware
  LINKER:--major-subsystem-version,6 LINKER:--minor-subsystem-version,1
  LINKER:--major-os-version,6 LINKER:--minor-os-version,1 LINKER:--no-insert-timestamp)
