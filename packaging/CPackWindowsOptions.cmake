# Read by cpack once per generator: the setup program is named apart from the zip.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
  # The setup's own texts ("Create Velmora Desktop Icon") take the package's name.
  set(CPACK_PACKAGE_NAME Velmora)
endif()
