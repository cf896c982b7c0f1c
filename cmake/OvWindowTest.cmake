# ov_add_window_test(NAME SOURCES a.cpp ... [LIBS x ...] [ENV K=V ...] [MAIN main.cpp])
#
# A test program of the editor's windows: GoogleTest with the Qt test main (one QApplication, the
# offscreen platform), linked with the window-test support (settings and registry fixtures, the
# modal-box watcher, the URL capture). CTest runs every test twice, once under LANG=C.UTF-8 and
# once under LANG=ja_JP.UTF-8 (LC_ALL alike), named "C.<test>" and "ja.<test>"; OV_TEST_LOCALE
# tells the run ("C" or "ja") and OV_ARTIFACTS_DIR the folder for screenshots. Cases that belong
# to one locale skip in the other (support/TestLocale.h). MAIN replaces the Qt test main.
# The locale (for LANG and LC_ALL) of the window tests' run "C" or "ja", into out.
function(ov_test_locale run out)
  if(run STREQUAL "ja")
    set(${out} ja_JP.UTF-8 PARENT_SCOPE)
  else()
    set(${out} C.UTF-8 PARENT_SCOPE)
  endif()
endfunction()

function(ov_add_window_test name)
  cmake_parse_arguments(T "" "MAIN" "SOURCES;LIBS;ENV" ${ARGN})
  find_package(GTest REQUIRED)
  if(NOT T_MAIN)
    set(T_MAIN ${OV_WINDOW_TEST_MAIN})
  endif()
  add_executable(${name} ${T_MAIN} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ov_editor_window_support ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    AUTOMOC ON)
  include(GoogleTest)
  foreach(run C ja)
    ov_test_locale(${run} lang)
    # LANGUAGE is emptied: Qt lets it override the locale taken from LC_ALL and LANG.
    set(env
      "OV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "OV_BIN_DIR=${OV_OUTPUT_DIR}" "XDG_RUNTIME_DIR=${OV_TEST_RUNTIME_DIR}"
      QT_QPA_PLATFORM=offscreen LANG=${lang} LC_ALL=${lang} LANGUAGE= OV_TEST_LOCALE=${run}
      "OV_ARTIFACTS_DIR=${CMAKE_BINARY_DIR}/artifacts"
      ${OV_WINDOW_TEST_ENV} ${T_ENV})
    # As in ov_add_gtest: the list separators must survive the discovery scripts' expansions.
    string(REPEAT "\\" 8 escape)
    list(JOIN env "${escape};" env)
    gtest_discover_tests(${name}
      TEST_PREFIX "${run}."
      TEST_LIST ${name}_${run}_TESTS
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" LABELS window)
  endforeach()
endfunction()
