# VELMORA_SANITIZE: AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer for
# everything built, ours and the test framework alike. ./test runs them with
# cmake/lsan.supp, which names the allocations Qt and fontconfig keep for the whole process.
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# VELMORA_THREAD_SANITIZE: ThreadSanitizer, which cannot share a build with AddressSanitizer. Every
# data race fails the program it happens in, and so the test that ran it.
if(VELMORA_THREAD_SANITIZE)
  if(VELMORA_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer need trees of their own")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# Either reserves far more address space than the tests' memory limits allow.
if(VELMORA_SANITIZE OR VELMORA_THREAD_SANITIZE)
  set(VELMORA_SANITIZED ON)
endif()
