# Shared compile settings and helpers.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Every target of the build is the project's own; outside headers (Qt, GoogleTest) come in as
# system headers and stay quiet.
if(OV_WERROR)
  add_compile_options(-Werror)
endif()

if(OV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Exact single-precision arithmetic: no contraction into FMA, no fast-math,
# a fixed baseline instruction set. Applied to the engine and to the editor's
# parameter mapping.
function(ov_exact_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# ov_private_folder(PATH): makes the folder PATH of the build tree, open to its owner only (0700),
# as Qt wants the runtime folder (XDG_RUNTIME_DIR) that the build's tools and the tests are given:
# without one Qt warns and makes one in the temporary folder, which stays there.
function(ov_private_folder path)
  file(MAKE_DIRECTORY ${path})
  file(CHMOD ${path} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# ov_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y [ENV K=V ...])
function(ov_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  include(GoogleTest)
  # The environment is a list, and the scripts that gtest_discover_tests generates expand it
  # unquoted several times on its way to the tests: escape its separators deep enough that
  # every variable arrives (without this only the first one did).
  # A runtime folder named in ENV comes later and wins.
  set(env "OV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "OV_BIN_DIR=${OV_OUTPUT_DIR}" "XDG_RUNTIME_DIR=${OV_TEST_RUNTIME_DIR}"
      ${T_ENV})
  string(REPEAT "\\" 8 escape)
  list(JOIN env "${escape};" env)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}")
endfunction()

# ov_check_layers(NAME ROOT dir LAYERS bottom ... top [FORBIDDEN folder ...] WHAT text)
# Keeps the folders of ROOT a stack that depends only downward (cmake/CheckLayers.cmake): the
# target NAME_layering runs the check at every build, and the test NAME_layering runs it in the
# suite. An include of a higher folder's header (or of a FORBIDDEN folder's) fails both.
function(ov_check_layers name)
  cmake_parse_arguments(L "" "ROOT;WHAT" "LAYERS;FORBIDDEN" ${ARGN})
  add_custom_target(${name}_layering ALL
    COMMAND ${CMAKE_COMMAND} -DROOT=${L_ROOT} "-DLAYERS=${L_LAYERS}" "-DFORBIDDEN=${L_FORBIDDEN}"
            "-DWHAT=${L_WHAT}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that the folders of ${L_WHAT} depend only downward"
    VERBATIM)
  if(OV_BUILD_TESTS)
    add_test(NAME ${name}_layering
      COMMAND ${CMAKE_COMMAND} -DROOT=${L_ROOT} "-DLAYERS=${L_LAYERS}" "-DFORBIDDEN=${L_FORBIDDEN}"
              "-DWHAT=${L_WHAT}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  endif()
endfunction()
