# velmora_add_resources(<target> <file.rc>): gives an executable its resource script. Windows
# builds compile the script with the resource compiler; the Linux build embeds the script's text
# and every file it names (ICON "x.ico") in generated code that registers them before main runs.
set(VELMORA_EMBED_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

function(velmora_add_resources target script)
  get_filename_component(script_path "${script}" ABSOLUTE)
  get_filename_component(script_dir "${script_path}" DIRECTORY)
  get_filename_component(script_name "${script_path}" NAME_WE)
  # The named files are found when CMake runs, so that editing one rebuilds what holds it: the
  # resource compiler's dependency scan does not see them.
  file(STRINGS "${script_path}" icon_lines REGEX "^[ \t]*[A-Za-z0-9_]+[ \t]+ICON[ \t]+\"")
  set(named_files)
  foreach(line IN LISTS icon_lines)
    string(REGEX REPLACE ".*ICON[ \t]+\"([^\"]+)\".*" "\\1" file "${line}")
    list(APPEND named_files "${script_dir}/${file}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script_path}")
  if(WIN32)
    target_sources(${target} PRIVATE ${script_path})
    set_source_files_properties(${script_path} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${named_files}")
    return()
  endif()
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp")
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${script_path} -DOUTPUT=${generated} -P ${VELMORA_EMBED_RESOURCES_SCRIPT}
    DEPENDS "${script_path}" ${named_files} ${VELMORA_EMBED_RESOURCES_SCRIPT}
    COMMENT "Embedding resources of ${script_name}.rc"
    VERBATIM)
  target_sources(${target} PRIVATE "${generated}")
endfunction()

# velmora_add_program_resources(<target>): everything the editor's executable carries: its
# resource script, its version block and, on Windows, its manifest.
function(velmora_add_program_resources target)
  velmora_add_resources(${target} ${PROJECT_SOURCE_DIR}/res/velmora.rc)
  velmora_add_resources(${target} ${VELMORA_GENERATED_RES}/version.rc)
  if(WIN32)
    target_sources(${target} PRIVATE ${VELMORA_GENERATED_RES}/windows/velmora-manifest.rc)
  endif()
endfunction()
