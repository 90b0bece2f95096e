// Around every library manager test: a data folder, a user data folder and a runtime folder of
// its own, scripted
// answers to every box, an in-memory settings store and a main frame whose password question
// the test answers; catalogue fixtures written through the library files.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libfiles/support_catalogue.hpp"
#include "main_frame.hpp"
#include "plat/folders.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libedit::test {

class LibeditTest : public ::testing::Test {
 protected:
  LibeditTest()
      : data_env_("TALV_DATA_DIR", temp_.path()),
        user_env_("TALV_USER_DATA_DIR", temp_.path() + "/user"),
        runtime_env_("TALV_RUNTIME_DIR", temp_.path()),
        frame_(std::make_unique<CMainFrame>()) {
    frame_->SetPasswordAsker([this](QWidget*) {
      ++password_asked_;
      return password_answer_;
    });
  }

  // The data folder of the test (created on first use).
  std::string Folder() const { return plat::GetDataFolder(); }
  // The user data folder of the test (created on first use).
  std::string UserFolder() const { return plat::GetUserDataFolder(); }
  // A library file: the user files (usr...) in the user data folder, the others in the data folder.
  std::string FilePath(const std::string& name) const {
    const bool user = name.size() > 3 && QString::fromStdString(name.substr(0, 3)).toLower() == "usr";
    return (user ? UserFolder() : Folder()) + "/" + name;
  }
  std::string FileBytes(const std::string& name) const { return talvtest::read_file(FilePath(name)); }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(FilePath(name)); }

  talvtest::TempDir temp_{"libedit"};
  talvtest::ScopedEnv data_env_;
  talvtest::ScopedEnv user_env_;
  talvtest::ScopedEnv runtime_env_;
  uilib::dlgtest::DialogTestEnv env_;
  std::unique_ptr<CMainFrame> frame_;
  int password_asked_ = 0;
  bool password_answer_ = true;
};

// Runs act on the next modal table dialog to open, as a user at the screen would; a dialog that
// act leaves open is cancelled, so that a failing test cannot hang.
inline void WhenModal(std::function<void(uilib::CTableDialog&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    timer->stop();
    timer->deleteLater();
    act(*d);
    if (d->isVisible()) static_cast<QDialog*>(d)->reject();
  });
  timer->start();
}

// The item reached from the top level through the texts of the path.
inline uilib::CTreeCtrl::Item FindItem(const uilib::CTreeCtrl* tree, const std::vector<std::string>& path) {
  uilib::CTreeCtrl::Item at = nullptr;
  for (const std::string& text : path) {
    uilib::CTreeCtrl::Item next = nullptr;
    for (auto* child : tree->Children(at)) {
      if (tree->GetItemText(child) == text) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

inline std::vector<std::string> Texts(const uilib::CTreeCtrl* tree, uilib::CTreeCtrl::Item parent = nullptr) {
  std::vector<std::string> out;
  for (auto* child : tree->Children(parent)) out.push_back(tree->GetItemText(child));
  return out;
}

// A golden report of this folder's tests.
inline std::string Golden(const std::string& name) {
  return talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/libedit/tests/golden/" + name);
}

}  // namespace libedit::test
