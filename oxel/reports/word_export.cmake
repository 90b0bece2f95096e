# The word-processor export (stored-zip writer, .docx package, wrapper and progress window) and
# the output warnings scan and dialog: widgets, so the graphical build only.
if(TALV_BUILD_GUI AND TARGET oxelframework AND TARGET uiwidgets)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
  add_library(oxelwordexport STATIC
    ${CMAKE_CURRENT_LIST_DIR}/src/stored_zip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/word_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/word_wrapper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/output_warnings.cpp)
  target_include_directories(oxelwordexport PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
  target_link_libraries(oxelwordexport PUBLIC oxelframework uiwidgets Qt6::Widgets PRIVATE uilib platformcore)
  # The results model's member `slots` must not meet Qt's keyword macro.
  target_compile_definitions(oxelwordexport PRIVATE QT_NO_KEYWORDS)
endif()

if(TARGET oxelwordexport AND TARGET uiwidgets_testing AND TARGET talvtestsupport)
  talv_test(oxelreports_checks_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/word_export_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/output_warnings_test.cpp
            LIBS oxelwordexport uiwidgets_testing talvtestsupport ENV QT_QPA_PLATFORM=offscreen)
  if(TARGET oxelreports_checks_tests)
    target_compile_definitions(oxelreports_checks_tests PRIVATE QT_NO_KEYWORDS)
  endif()
endif()
