# Whether the compiler offers libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang with its runtime: Debian's clang and
# libclang-rt-14-dev). Without it TIRAVEL_FUZZ is turned off with a warning.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles("
#include <cstddef>
#include <cstdint>
extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }" TIRAVEL_HAS_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT TIRAVEL_HAS_LIBFUZZER)
  message(WARNING "TIRAVEL_FUZZ: ${CMAKE_CXX_COMPILER_ID} offers no libFuzzer here; no fuzz targets "
                  "(configure with CXX=clang++ and Debian's libclang-rt-14-dev installed)")
  set(TIRAVEL_FUZZ OFF)
endif()

