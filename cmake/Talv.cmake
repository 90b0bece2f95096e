# talv_test(<name> [GL] SOURCES <files...> LIBS <libs...> [ENV <VAR=value...>])
# A GoogleTest executable whose tests ctest lists one by one, or runs as one test with
# TALV_CTEST_PER_EXECUTABLE=1 (a GL executable runs as one test in both forms).
function(talv_test name)
  if(NOT TALV_BUILD_TESTS)
    return()
  endif()
  # GL: tests of the OpenGL views; they run on a virtual X display (xvfb-run, Mesa) on Qt's xcb
  # platform where xvfb-run is installed, otherwise offscreen, skipping what needs a context.
  cmake_parse_arguments(T "GL" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TALV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TALV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Line tables only for the test sources (-g1 after the build type's -g): full debug information
  # is a third to a half of a test source's compile, and a failing test's trace still names files
  # and lines. The libraries and programs under test keep the build type's flags.
  if(TALV_TEST_LINE_TABLES)
    target_compile_options(${name} PRIVATE -g1)
  endif()
  # In the unity build a test executable's units take sixteen sources, not eight: its sources share
  # GoogleTest's code as well, so a larger unit saves more (docs/PERFORMANCE.md).
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
  # Widgets in tests never need a display. The environment goes in through env(1) as the test
  # command's prefix, since a list of variables does not survive the discovery's property passing.
  if(T_GL)
    # One test for the whole executable under one virtual display (starting a display per test
    # would cost a second each); one display at a time, as xvfb-run's choice of a free display
    # number can race.
    find_program(TALV_XVFB_RUN xvfb-run)
    if(TALV_XVFB_RUN)
      add_test(NAME ${name} COMMAND ${TALV_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
               env QT_QPA_PLATFORM=xcb ${T_ENV} $<TARGET_FILE:${name}>)
    else()
      add_test(NAME ${name} COMMAND env QT_QPA_PLATFORM=offscreen ${T_ENV} $<TARGET_FILE:${name}>)
    endif()
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300)
    return()
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;QT_QPA_PLATFORM=offscreen;${T_ENV}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # Two forms, chosen when ctest reads its files: by default one ctest test per GoogleTest test
  # (`ctest -R Suite.Case`); with TALV_CTEST_PER_EXECUTABLE=1 in ctest's environment (tools/run-tests)
  # one ctest test per executable, named as it, all its tests in one process, which spares the
  # process start of every test but the first and the listing of the tests. The discovery appended
  # one file to the folder's TEST_INCLUDE_FILES; a file of our own takes its place and reads it only
  # in the default form.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(POP_BACK includes discovered)
  set(command)
  foreach(word env QT_QPA_PLATFORM=offscreen ${T_ENV} $<TARGET_FILE:${name}>)
    string(APPEND command " [==[${word}]==]")
  endforeach()
  set(forms ${CMAKE_CURRENT_BINARY_DIR}/${name}_forms.cmake)
  file(GENERATE OUTPUT ${forms} CONTENT
"if(\"\$ENV{TALV_CTEST_PER_EXECUTABLE}\" STREQUAL \"1\")
  add_test([==[${name}]==]${command})
  set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
else()
  include([==[${discovered}]==])
endif()
")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes} ${forms})
endfunction()

# _talv_directories(<out>): the source folders below the top one that the build takes, the top first.
function(_talv_directories out)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(all)
  while(dirs)
    list(POP_FRONT dirs dir)
    list(APPEND all ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# talv_unity_build()
# With CMAKE_UNITY_BUILD every target compiles its sources in groups, one translation unit per group,
# in which each source is an included file. GCC then takes a class of a source whose base lives in an
# anonymous namespace (a GoogleTest fixture) for one declared in a header and warns about it; the
# warning means nothing for a source, so the unity sources turn it off before their includes.
function(talv_unity_build)
  if(NOT CMAKE_UNITY_BUILD OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  _talv_directories(dirs)
  foreach(dir IN LISTS dirs)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        set_target_properties(${t} PROPERTIES
          UNITY_BUILD_CODE_BEFORE_INCLUDE "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"")
      endif()
    endforeach()
  endforeach()
endfunction()

# talv_install_programs()
# `cmake --install` puts every program of build/bin into <prefix>/bin; the data that the
# folders install themselves (the system library) goes to <prefix>/share/TALV_nnn, so that an
# installed program finds it beside its own folder as a program of the build tree does.
# Test-support programs (anything below a tests/ or bench/ folder) and build tools stay out.
function(talv_install_programs)
  _talv_directories(dirs)
  set(programs)
  foreach(dir IN LISTS dirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    if("/${rel}/" MATCHES "/(tests|bench)/")
      continue()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      get_target_property(out ${t} RUNTIME_OUTPUT_DIRECTORY)
      get_target_property(tool ${t} TALV_BUILD_TOOL)
      if(type STREQUAL "EXECUTABLE" AND NOT tool AND (NOT out OR out STREQUAL "${CMAKE_BINARY_DIR}/bin"))
        list(APPEND programs ${t})
      endif()
    endforeach()
  endforeach()
  if(programs)
    # OPTIONAL: a partial build installs the programs it made.
    install(TARGETS ${programs} RUNTIME DESTINATION bin OPTIONAL)
  endif()
endfunction()

# talv_static_cxx_runtime(<program>...)
# Links the C++ and GCC runtime libraries into each program named, instead of loading them at its
# start: the loader's symbol lookups and relocations of libstdc++ (about 35 page faults) took 2 of
# the 8 ms that the statics program needs to start and stop (docs/PERFORMANCE.md); the analysis
# chain starts its programs one after another on every job. Not under the sanitizers, whose
# runtimes expect the shared C++ library.
function(talv_static_cxx_runtime)
  if(TALV_SANITIZE OR TALV_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  foreach(program IN LISTS ARGN)
    if(TARGET ${program})
      target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
  endforeach()
endfunction()

