# Configures the fixture with one added link and checks the outcome:
# cmake -DFROM=.. -DTO=.. -DPRIVATE=ON|OFF -DEXPECT=accepted|refused -P RunFixture.cmake
# It is configured with the build's own generator: a system may have no other (no make).
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
          -DLAYERS=${LAYERS} -DFROM=${FROM} -DTO=${TO} -DPRIVATE=${PRIVATE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${BINARY})
string(REGEX REPLACE "[ \n]+" " " output "${output}")
set(reason "${FROM} links ${TO}, which is not under it")
if(EXPECT STREQUAL "accepted")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FROM} -> ${TO} was refused: ${output}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "${FROM} -> ${TO} was accepted")
elseif(NOT output MATCHES "${reason}")
  message(FATAL_ERROR "${FROM} -> ${TO} was refused without \"${reason}\": ${output}")
endif()
