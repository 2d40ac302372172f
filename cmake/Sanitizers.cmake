# The sanitizer builds CI runs the tests under (gcc's runtimes: libasan, libubsan, libtsan).
#
#   -DCANYON_SANITIZE=address   AddressSanitizer and UndefinedBehaviorSanitizer; any UB aborts
#   -DCANYON_SANITIZE=thread    ThreadSanitizer
#
# Asserts stay on (NDEBUG is dropped from every build type) and the code is built -O1, fast
# enough for the scenarios and still readable in a report.
set(CANYON_SANITIZE "" CACHE STRING "Sanitizers to build with: address (ASan+UBSan) or thread")
set_property(CACHE CANYON_SANITIZE PROPERTY STRINGS "" address thread)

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
  set(CMAKE_CXX_FLAGS_${config} "-O1 -g")
endforeach()
