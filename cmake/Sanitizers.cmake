# VELMORA_SANITIZE=address: AddressSanitizer with UndefinedBehaviorSanitizer; =thread:
# ThreadSanitizer. Assertions stay on in both (NDEBUG is dropped), so preconditions are checked.
if(VELMORA_SANITIZE STREQUAL "")
  return()
elseif(VELMORA_SANITIZE STREQUAL "address")
  set(velmora_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
elseif(VELMORA_SANITIZE STREQUAL "thread")
  set(velmora_sanitizer_flags -fsanitize=thread)
else()
  message(FATAL_ERROR "VELMORA_SANITIZE must be empty, address or thread, not ${VELMORA_SANITIZE}")
endif()
add_compile_options(${velmora_sanitizer_flags} -fno-omit-frame-pointer -UNDEBUG)
add_link_options(${velmora_sanitizer_flags})
