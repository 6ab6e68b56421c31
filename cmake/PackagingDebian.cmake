# Two Debian packages, with what Debian policy asks of every package:
#   velmora-tag_<version>_<arch>.deb  the companion, on the C and C++ runtimes alone, so a server
#                                     gets it without the editor's Qt stack
#   velmora_<version>_<arch>.deb      the editor, its desktop files and icons; depends on the first
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tag editor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_TAG_PACKAGE_NAME velmora-tag)
set(CPACK_DEBIAN_EDITOR_PACKAGE_NAME velmora)
set(CPACK_COMPONENT_EDITOR_DEPENDS tag)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE velmora)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_TAG_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
# CPack would take the project's; there is none, so this is the only Homepage a package can get.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Each description's first line is the package's synopsis.
set(CPACK_DEBIAN_TAG_DESCRIPTION "command line tool for the descriptive tag at the end of movie files
velmora-tag shows, sets and removes the small descriptive tag kept in the last
128 bytes of a movie file (its title, author, year, genre, rating and a
comment) for many files at once, for scripts and large collections. It reads
folders on a pool of threads, prints text, JSON Lines or CSV, takes the same
records back, and names files from their tags.
.
The desktop editor for the same tags is in the package velmora.")
set(CPACK_DEBIAN_EDITOR_DESCRIPTION "editor for the descriptive tag at the end of movie files
Velmora reads and writes a small descriptive tag kept in the last 128 bytes
of a movie file: its title, author, year, genre, rating and a comment. Browse
the mounted volumes and the desktop folder in a tree, select a file to see its
tag, edit the form and save. Nothing else in the file is read or changed.
.
The command velmora-tag, in a package of its own, shows, sets and removes the
same tags for many files at once.")

# /usr/share/doc/<package>: the licence in Debian's machine-readable form and the changelog. They
# are Debian's formats, so only the packages take them (CPack installs by component), never a
# plain cmake --install.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP} -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(velmora_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component}
          EXCLUDE_FROM_ALL)
endforeach()
