# VELMORA_SANITIZE: AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer for
# everything built, ours and the test framework alike. ./test runs them with
# cmake/lsan.supp, which names the allocations Qt and fontconfig keep for the whole process.
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
