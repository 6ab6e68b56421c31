# Applied to every target of ours through velmora_warnings.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE -Wall -Wextra)
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
  # GCC 12 at -O3 reports overlaps inside libstdc++'s own string code that cannot happen.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(velmora_warnings INTERFACE -Wno-error=restrict)
  endif()
endif()
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
