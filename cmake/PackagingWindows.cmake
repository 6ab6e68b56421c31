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
# Our own setup script (packaging/NSIS.template.in) in place of CPack's: its shortcuts, options,
# scopes and upgrades are written there.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging)
# The name names the Start-menu folder; Apps and Features shows the version apart.
set(CPACK_NSIS_PACKAGE_NAME "Velmora")
set(CPACK_NSIS_DISPLAY_NAME "Velmora")
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\velmora.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/velmora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/velmora.ico)
# The welcome and finish pages' picture, ours rather than NSIS's (res/windows/drawSetupPicture.sh).
set(CPACK_VELMORA_SETUP_PICTURE ${PROJECT_SOURCE_DIR}/res/windows/setup-welcome.bmp)
set(CPACK_NSIS_CONTACT "${VELMORA_MAINTAINER}")
# Authenticode, when scripts/package.sh is given a certificate: the programs before they are
# packed, the uninstaller as the setup writes it, and the setup itself (velmora.nsh).
# CPack hands its scripts only the variables named CPACK_.
set(CPACK_VELMORA_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/windows-sign.sh)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/StageFiles.cmake)
# Apps and Features links the homepage only where the build names one.
set(VELMORA_NSIS_HOMEPAGE "")
if(VELMORA_HOMEPAGE_URL)
  set(VELMORA_NSIS_HOMEPAGE "WriteRegStr SHCTX \"\${VELMORA_UNINSTALL_KEY}\" \"URLInfoAbout\" \"${VELMORA_HOMEPAGE_URL}\"")
endif()
# The version block, the rest of Apps and Features, "Open with", and a clean uninstall.
configure_file(${PROJECT_SOURCE_DIR}/packaging/velmora.nsh.in ${PROJECT_BINARY_DIR}/packaging/velmora.nsh @ONLY)
# NSIS's single quotes: CPack mangles double ones in this variable.
set(CPACK_NSIS_DEFINES "!include '${PROJECT_BINARY_DIR}/packaging/velmora.nsh'")

configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackWindowsOptions.cmake)
