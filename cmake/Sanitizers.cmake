# The sanitizer builds CI runs the tests under (gcc's runtimes: libasan, libubsan, libtsan).
#
#   -DCANYON_SANITIZE=address   AddressSanitizer and UndefinedBehaviorSanitizer; any UB aborts
#   -DCANYON_SANITIZE=thread    ThreadSanitizer
#
# Asserts stay on (NDEBUG is dropped from every build type); CANYON_SANITIZE_FLAGS sets the
# optimisation and debug level.
set(CANYON_SANITIZE "" CACHE STRING "Sanitizers to build with: address (ASan+UBSan) or thread")
set_property(CACHE CANYON_SANITIZE PROPERTY STRINGS "" address thread)
# -O0 with line tables only: the sanitized build costs about half the CPU time of -O1 -g,
# and the tests run about 1.5x longer, which is far less.
set(CANYON_SANITIZE_FLAGS "-O0 -g1" CACHE STRING "Optimisation and debug flags of the sanitizer builds")

if(CANYON_SANITIZE STREQUAL "")
  return()
endif()
if(CANYON_BUILD_FUZZ)
  message(FATAL_ERROR "CANYON_SANITIZE and CANYON_BUILD_FUZZ are separate builds")
endif()

if(CANYON_SANITIZE STREQUAL "address")
  set(_canyon_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
elseif(CANYON_SANITIZE STREQUAL "thread")
  set(_canyon_sanitizers -fsanitize=thread)
else()
  message(FATAL_ERROR "CANYON_SANITIZE is \"${CANYON_SANITIZE}\": use address or thread")
endif()

add_compile_options(${_canyon_sanitizers} -fno-omit-frame-pointer)
add_link_options(${_canyon_sanitizers})
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  set(CMAKE_CXX_FLAGS_${config} "${CANYON_SANITIZE_FLAGS}")
endforeach()
