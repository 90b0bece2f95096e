// A library dialog test: a current job whose libraries come from a temporary data folder (the
// generated system library with the sys files written here through libfiles) and a temporary
// user data folder (the user files), those folders as the program's, an open job, scripted
// boxes and a counting password dialog.
#pragma once
#include <filesystem>

#include "dlg_fixture.hpp"
#include "uilibdlg/library_dlg.hpp"
#include "libfiles/fitting.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"

namespace libdlg_test {

using namespace vormdoc;
namespace dt = uilib::dlgtest;

class LibraryTest : public modeldlgs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    std::filesystem::create_directories(Folder());
    std::filesystem::create_directories(UserFolder());
    for (const auto& e : std::filesystem::directory_iterator(LIBFILES_SHARE_DIR))
      std::filesystem::copy(e.path(), Folder() / e.path().filename());
    WriteLibraryFiles();
    Reload();
    editops::SetJobOpenQuery([this] { return job_open; });
    uilibdlg::SetPasswordAsker([this](QWidget*) {
      ++passwords;
      return password_ok;
    });
  }
  void TearDown() override {
    uilibdlg::SetPasswordAsker({});
    editops::SetJobOpenQuery({});
    DialogTest::TearDown();
  }
  // Subclasses write their sys and usr files here.
  virtual void WriteLibraryFiles() {}
  // A new current job over the folder's libraries.
  void Reload() {
    host_.doc = std::make_unique<TDoc>(Folder());
    editops::SetCurrentDocument(host_.doc.get());
    SetLengthUnit("mm");
  }
  std::filesystem::path Folder() const { return std::filesystem::path(tmp.path()) / "TALV_608"; }
  std::filesystem::path UserFolder() const { return std::filesystem::path(tmp.path()) / "user" / "TALV_608"; }
  // A library file: the user files (usr...) in the user data folder, the others in the data folder.
  std::filesystem::path File(const std::string& name) const {
    const bool user = name.size() > 3 && QString::fromStdString(name.substr(0, 3)).toLower() == "usr";
    return (user ? UserFolder() : Folder()) / name;
  }

  talvtest::TempDir tmp{"libdlg"};
  talvtest::ScopedEnv data_dir{"TALV_DATA_DIR", tmp.path()};
  talvtest::ScopedEnv user_dir{"TALV_USER_DATA_DIR", tmp.path() + "/user"};
  bool job_open = true;
  bool password_ok = true;
  int passwords = 0;
};

inline libfiles::CFitting Fitting(const std::string& kind, const std::string& code, const std::string& nominal,
                                  const std::string& rating, int user, double length = 100.0) {
  libfiles::CFitting f;
  f.kind = kind;
  f.code = code;
  f.description = "Desc " + code;
  f.user = user;
  f.nominal = nominal;
  f.rating = rating;
  f.length = length;
  f.weight = 20.0;
  f.inertia = 0.5;
  return f;
}

}  // namespace libdlg_test
