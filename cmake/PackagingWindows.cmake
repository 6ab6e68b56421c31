# The Windows setup program (velmora-<version>-win32-setup.exe) and the zip to run from anywhere
# (velmora-<version>-win32.zip), both from the MinGW-w64 build.
set(CPACK_GENERATOR "NSIS;ZIP")
# One setup program and one zip with both programs: the install components split only the
# Debian packages.
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the descriptive tag at the end of movie files")
set(CPACK_PACKAGE_FILE_NAME velmora-${VELMORA_VERSION}-win32)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
# The Start-menu shortcut: bin\velmora.exe, named Velmora.
set(CPACK_PACKAGE_EXECUTABLES velmora Velmora)
set(CPACK_NSIS_PACKAGE_NAME "Velmora ${VELMORA_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Velmora ${VELMORA_VERSION}")
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\velmora.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/velmora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/velmora.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# An option page that may put bin\ (velmora-tag.exe) on the PATH; off unless the user asks.
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_NSIS_CONTACT "${VELMORA_MAINTAINER}")

configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt COPYONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackWindowsOptions.cmake)
