// The one application object of the views' widget tests (offscreen).
#pragma once
#include <QApplication>

namespace views_test {

inline QApplication& GuiApp() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "uiviews_tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Makes the application before the test's surroundings.
struct GuiTest {
  GuiTest() { GuiApp(); }
};

}  // namespace views_test
