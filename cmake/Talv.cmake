# talv_test(<name> SOURCES <files...> LIBS <libs...> [ENV <VAR=value...>])
# A GoogleTest executable whose tests ctest lists one by one.
function(talv_test name)
  if(NOT TALV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TALV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TALV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Widgets in tests never need a display. The environment goes in through env(1) as the test
  # command's prefix, since a list of variables does not survive the discovery's property passing.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;QT_QPA_PLATFORM=offscreen;${T_ENV}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
