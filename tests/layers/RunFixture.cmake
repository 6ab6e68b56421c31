# Configures the fixture with one added link: cmake -DFROM=.. -DTO=.. [-DPRIVATE=ON] -DEXPECT=..
# -P RunFixture.cmake. EXPECT is "accepted", or the message that must stop the configuration.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${BINARY} -DLAYERS=${LAYERS} -DFROM=${FROM} -DTO=${TO}
          -DPRIVATE=${PRIVATE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${BINARY})
string(REGEX REPLACE "[ \n]+" " " output "${output}")
if(EXPECT STREQUAL "accepted")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FROM} -> ${TO} was refused: ${output}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "${FROM} -> ${TO} was accepted")
elseif(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "${FROM} -> ${TO} was refused without \"${EXPECT}\": ${output}")
endif()
