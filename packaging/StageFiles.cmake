# Run by CPack once the files are staged and stripped, before the setup or the zip is made: both
# then ship signed programs when scripts/windows-sign.sh has a certificate, and, when
# SOURCE_DATE_EPOCH is set, every file carries that time, so that two builds of one source pack
# the same bytes.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe")
execute_process(COMMAND ${CPACK_VELMORA_SIGN_SCRIPT} ${programs} COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${staged} ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
