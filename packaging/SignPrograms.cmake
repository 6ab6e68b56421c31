# Run by CPack once the programs are staged and stripped, before the setup or the zip is made:
# both then ship signed programs when scripts/windows-sign.sh has a certificate.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe")
execute_process(COMMAND ${CPACK_VELMORA_SIGN_SCRIPT} ${programs} COMMAND_ERROR_IS_FATAL ANY)
