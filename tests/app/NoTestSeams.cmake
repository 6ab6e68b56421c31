# Fails when the program named by PROGRAM defines or calls what only tests may: the hooks of
# velmora_winapi_testing, the services that only tests call, or Qt's private key hook that those
# bring in. Run with: cmake -DNM=nm -DPROGRAM=build/app/velmora -P tests/app/NoTestSeams.cmake
set(seams
  "winapi::setMessageBoxHandler" "winapi::beepCount" "winapi::Timers::" "winapi::Brush::"
  "velmoraAutoAnswerMessageBoxes" "velmoraLastMessageBox" "velmoraMessageBoxCount" "velmoraBeepCount"
  "velmoraImageListSerial" "velmoraIconSerial"
  "SetTimer(" "KillTimer(" "keybd_event(" "GetPixel(" "FillRect(" "CreateSolidBrush("
  "GetWindowRect(" "MapDialogRect(" "InitCommonControls(" "UpdateWindow("
  "qt_sendShortcutOverrideEvent")
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed OR symbols STREQUAL "")
  message(FATAL_ERROR "${NM} could not list the symbols of ${PROGRAM}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(found "")
foreach(line IN LISTS lines)
  foreach(seam IN LISTS seams)
    string(FIND "${line}" "${seam}" at)
    if(at GREATER -1)
      string(APPEND found "\n  ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${PROGRAM} holds test seams:${found}")
endif()
message(STATUS "${PROGRAM}: no test seams")
