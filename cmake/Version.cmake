# The one version of the project (project() in the top CMakeLists.txt), written into every file
# that shows it: the programs' version resources, the Windows manifest, the metainfo, the man
# pages. The templates lie next to the files they stand for, with an .in ending.
set(VELMORA_VERSION ${PROJECT_VERSION})
foreach(part MAJOR MINOR PATCH TWEAK)
  if(NOT PROJECT_VERSION_${part})
    set(PROJECT_VERSION_${part} 0)
  endif()
endforeach()
set(VELMORA_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
set(VELMORA_VERSION_FULL
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
# The day this version was released, for the metainfo and the man pages.
set(VELMORA_RELEASE_DATE 2026-01-15)

set(VELMORA_GENERATED_RES ${PROJECT_BINARY_DIR}/res)

# velmora_version_resource(<output> <description> <file name> <file type> [ICON <file.ico>]):
# a resource script with the version block of one program.
function(velmora_version_resource output description file_name file_type)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "ICON" "")
  set(VELMORA_RC_DESCRIPTION "${description}")
  set(VELMORA_RC_FILENAME "${file_name}")
  get_filename_component(VELMORA_RC_INTERNAL_NAME "${file_name}" NAME_WE)
  set(VELMORA_RC_FILETYPE "${file_type}")
  set(VELMORA_RC_ICON "")
  if(arg_ICON)
    set(VELMORA_RC_ICON "1 ICON \"${arg_ICON}\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/res/version.rc.in ${output} @ONLY)
endfunction()

# The editor's version block (its icon is in velmora.rc), and the companion's with its icon.
velmora_version_resource(${VELMORA_GENERATED_RES}/version.rc "Velmora movie tag editor" velmora.exe 0x1L)
velmora_version_resource(${VELMORA_GENERATED_RES}/velmora-tag.rc "Velmora movie tag command" velmora-tag.exe 0x1L
                         ICON ${PROJECT_SOURCE_DIR}/res/velmora.ico)

# velmora_manifest(<program> <description> <long paths: true|false> [COMMON_CONTROLS]): the Windows
# manifest of one program, res/windows/<program>.manifest, and the resource script that holds it.
function(velmora_manifest program description long_paths)
  cmake_parse_arguments(PARSE_ARGV 3 arg "COMMON_CONTROLS" "" "")
  set(VELMORA_MANIFEST_NAME "Velmora.${program}")
  set(VELMORA_MANIFEST_DESCRIPTION "${description}")
  set(VELMORA_MANIFEST_LONG_PATHS ${long_paths})
  set(VELMORA_MANIFEST_FILE ${program}.manifest)
  set(VELMORA_MANIFEST_DEPENDENCY "")
  if(arg_COMMON_CONTROLS)
    set(VELMORA_MANIFEST_DEPENDENCY [[
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="x86" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>]])
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/program.manifest.in
                 ${VELMORA_GENERATED_RES}/windows/${program}.manifest @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/manifest.rc.in
                 ${VELMORA_GENERATED_RES}/windows/${program}-manifest.rc @ONLY)
endfunction()

# The editor's tree keeps the MAX_PATH limits of its buffers; the companion takes any length.
velmora_manifest(velmora "Velmora movie tag editor" false COMMON_CONTROLS)
velmora_manifest(velmora-tag "Velmora movie tag command" true)
# The name desktops know the editor by: its desktop entry, its metainfo, its Wayland app_id and
# its X11 window class.
set(VELMORA_DESKTOP_ID org.velmora.Velmora)
# velmora_metainfo(<output> <home page>): the AppStream metainfo; with a home page it names it and
# the screenshot res/screenshots/main-window.png as the home page serves it, without one neither.
function(velmora_metainfo output homepage)
  set(VELMORA_METAINFO_LINKS "")
  if(homepage)
    string(REGEX REPLACE "/+$" "" homepage "${homepage}")
    set(VELMORA_METAINFO_LINKS "  <url type=\"homepage\">${homepage}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>A movie's tag beside the folder tree</caption>
      <image>${homepage}/screenshots/main-window.png</image>
    </screenshot>
  </screenshots>
")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/res/org.velmora.Velmora.metainfo.xml.in ${output} @ONLY)
endfunction()
velmora_metainfo(${VELMORA_GENERATED_RES}/org.velmora.Velmora.metainfo.xml "${VELMORA_HOMEPAGE_URL}")
