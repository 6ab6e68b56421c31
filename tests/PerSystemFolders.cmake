# Fails when a source outside the tests chooses code by system with the preprocessor: per-system
# code goes in posix/ and windows/ folders, picked in CMakeLists.txt. windef.h may refuse the
# Windows build, as it is the Linux build's stand-in for the system's own header.
# cmake -DSOURCE_DIR=... -P PerSystemFolders.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed platform/winapi/include/windef.h)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/base/*.cpp ${SOURCE_DIR}/base/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/cli/*.cpp ${SOURCE_DIR}/cli/*.h
     ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/tag/*.cpp ${SOURCE_DIR}/tag/*.h
     ${SOURCE_DIR}/tree/*.cpp ${SOURCE_DIR}/tree/*.h)
set(found "")
foreach(source ${sources})
  if(source IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*(if|elif).*(_WIN32|WIN32|__linux__|__unix__|_MSC_VER|__MINGW32__)")
  foreach(line ${lines})
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "code chosen by system inside a file; move it to posix/ and windows/:${found}")
endif()
