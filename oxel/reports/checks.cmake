# Included from oxel/reports/CMakeLists.txt in the graphical build: the high table, support
# check, Appendix H, dynamics and locations reports with their dialogs, the output warnings scan
# and dialog, and the word-processor export (stored-zip writer, .docx package, wrapper and
# progress window).
add_library(oxelreportschecks STATIC
  src/stored_zip.cpp include/oxel/reports/stored_zip.hpp
  src/word_document.cpp include/oxel/reports/word_document.hpp
  src/word_wrapper.cpp include/oxel/reports/word_wrapper.hpp
  src/output_warnings.cpp include/oxel/reports/output_warnings.hpp
  include/oxel/reports/check_reports.hpp
  src/high_table_report.cpp
  src/support_check.cpp
  src/apph_report.cpp
  src/dynamic_report.cpp
  src/locations_report.cpp
  ui/src/locations_dialog.cpp ui/include/oxel/reports/locations_dialog.hpp)
target_include_directories(oxelreportschecks PUBLIC include ui/include)
target_link_libraries(oxelreportschecks PUBLIC oxelreportsui oxelframeworkui oxelframework uiwidgets
                      PRIVATE uilib platformcore)

if(TARGET uiwidgets_testing AND TARGET talvtestsupport)
  talv_test(oxelreports_checks_tests SOURCES tests/word_export_test.cpp tests/output_warnings_test.cpp tests/check_reports_test.cpp
            LIBS oxelreportschecks uiwidgets_testing talvtestsv1 platformcore ENV QT_QPA_PLATFORM=offscreen)
  if(TARGET oxelreports_checks_tests)
    target_include_directories(oxelreports_checks_tests PRIVATE ${CMAKE_SOURCE_DIR}/analysis/results/tests
                               ${CMAKE_CURRENT_SOURCE_DIR}/../framework/tests)
  endif()
endif()
