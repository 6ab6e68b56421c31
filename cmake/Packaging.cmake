# CPack: the Debian package from a Linux build; the NSIS setup program and the zip from the
# MinGW-w64 build. scripts/package.sh runs it.
set(VELMORA_MAINTAINER "The Velmora developers <velmora@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  include(cmake/PackagingWindows.cmake)
else()
  include(cmake/PackagingDebian.cmake)
endif()
include(CPack)
