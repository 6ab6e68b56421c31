# Run as a script (cmake -DSCRIPT=... -DOUTPUT=... -P): writes C++ that embeds a resource script
# and the files it names, and registers them with the Linux services from a static initializer.
get_filename_component(script_dir "${SCRIPT}" DIRECTORY)
get_filename_component(script_file "${SCRIPT}" NAME)

function(velmora_byte_array path variable)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  file(SIZE "${path}" size)
  set(${variable} "${bytes}" PARENT_SCOPE)
  set(${variable}_size ${size} PARENT_SCOPE)
endfunction()

file(STRINGS "${SCRIPT}" icon_lines REGEX "^[ \t]*[A-Za-z0-9_]+[ \t]+ICON[ \t]+\"")
set(arrays "")
set(names "")
set(datas "")
set(sizes "")
set(count 0)
foreach(line IN LISTS icon_lines)
  string(REGEX REPLACE ".*ICON[ \t]+\"([^\"]+)\".*" "\\1" file "${line}")
  velmora_byte_array("${script_dir}/${file}" bytes)
  string(APPEND arrays "const unsigned char kFile${count}[] = {\n${bytes}0};\n")
  string(APPEND names "\"${file}\", ")
  string(APPEND datas "kFile${count}, ")
  string(APPEND sizes "${bytes_size}, ")
  math(EXPR count "${count} + 1")
endforeach()
velmora_byte_array("${SCRIPT}" text)

file(WRITE "${OUTPUT}.tmp" "// Generated from ${script_file}: do not edit.
#include <cstddef>

namespace winapi {
void registerResourceScript(const char* scriptName, const unsigned char* text, std::size_t textSize,
                            const char* const* fileNames, const unsigned char* const* fileData,
                            const std::size_t* fileSizes, std::size_t fileCount);
}

namespace {
const unsigned char kText[] = {
${text}0};
${arrays}const char* const kNames[] = {${names}nullptr};
const unsigned char* const kData[] = {${datas}nullptr};
const std::size_t kSizes[] = {${sizes}0};

[[maybe_unused]] const bool kRegistered = (winapi::registerResourceScript(\"${script_file}\", kText, ${text_size}, kNames, kData,
                                                         kSizes, ${count}),
                                            true);
}  // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
