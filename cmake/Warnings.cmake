# Applied to every target of ours through velmora_warnings.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor -Woverloaded-virtual)
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
  # GCC 12 at -O3 reports overlaps inside libstdc++'s own string code that cannot happen.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(velmora_warnings INTERFACE -Wno-error=restrict)
  endif()
endif()
