# Settings of the fuzz build (OV_FUZZ=ON): a second configuration with clang that builds only
# the harnesses of tests/fuzz and the project libraries they link. Every source is compiled
# with libFuzzer's coverage instrumentation and the address and undefined-behaviour
# sanitizers; the harnesses link libFuzzer's main.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "OV_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)

# The unit tests and benchmarks belong to the main build.
set(OV_BUILD_TESTS OFF)
set(OV_BUILD_BENCH OFF)
