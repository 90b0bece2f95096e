// The editor's materials library: the library's materials and the job's own (local) materials on
// two tabs; a library material viewed (and made local when edited), local materials created,
// copied, edited and deleted (each one undo step, at once), a local material promoted to
// usrmat.dat (the password asked once per dialog), the local materials listed to a text file.
// Also the materials consistency report and the read-only reducer library.
#pragma once
#include <functional>
#include <set>
#include <string>

#include "libfiles/material.hpp"
#include "uilibdlg/library_dlg.hpp"
#include "vormbase/err_dialog.hpp"

class QListWidget;
class QTabBar;
class QTreeWidget;

namespace libdlg {

// The library dialog base and the helpers that the library manager shares.
using namespace uilibdlg;

// The material properties dialog over a record, changed in place; true on OK. Replaceable for
// tests (empty: the shared material dialog).
using MaterialEditor = std::function<bool(QWidget* parent, libfiles::CMaterial& m)>;
MaterialEditor SetMaterialEditor(MaterialEditor editor);
bool EditMaterial(QWidget* parent, libfiles::CMaterial& m);

class CMaterialsDlg : public CLibraryDlg {
 public:
  enum : int { kTab = 1001, kList = 1035, kNew = 1006, kView = 1106, kDelete = 1004, kCopy = 1016, kSystem = 1039,
               kToFile = 1099, kClose = 1000 };
  CMaterialsDlg(QWidget* parent, std::string initial = {}, bool from_branch_data = false, bool bs7159 = false);

  QListWidget* ListBox() const;
  QTabBar* Tabs() const { return tabs_; }
  bool LocalTab() const;
  void SelectTab(int tab);
  bool SelectItem(const std::string& description);

  void OnView();
  void OnNew();
  void OnCopy();
  void OnDelete();
  void OnSystem();
  void ExportText();

 protected:
  bool OnInitDialog() override;

 private:
  void FillList(bool local);
  void UpdateButtons();
  bool FindSelected(libfiles::CMaterial& out) const;
  void InitNewMaterial(libfiles::CMaterial& m);

  std::string initial_;
  bool bs7159_;
  bool job_;
  QTabBar* tabs_ = nullptr;
};

// The listing of the job's materials in Windows-1252 bytes with CR LF lines.
std::string MaterialsListing(const std::string& model_name, const std::vector<libfiles::CMaterial>& materials);

// "Materials Library Consistency": the three checks' results, with the two Fix buttons that
// create the missing local copies of user materials in use and overwrite the local copies with
// the user library's data, each one undo step; the report is then built again.
class CMatLibCheckDlg : public CLibraryDlg {
 public:
  enum : int { kText1 = 1413, kText2 = 1414, kText3 = 1415, kFix2 = 1416, kFix3 = 1417, kNote2 = 1421, kNote3 = 1422 };
  CMatLibCheckDlg(QWidget* parent, std::set<std::string> missing, std::set<std::string> differing,
                  std::set<std::string> missing_local);
  void OnFixMissingLocal();
  void OnFixDiffering();

 protected:
  bool OnInitDialog() override;

 private:
  void ShowResults();
  void Rebuild();
  std::set<std::string> missing_, differing_, missing_local_;
};

// The texts of the three checks.
std::string MissingMaterialsText(const std::set<std::string>& codes);
std::string MissingLocalText(const std::set<std::string>& codes);
std::string DifferingText(const std::set<std::string>& codes);

// The document's consistency callback (TDoc::CheckMaterialsLibrary): this dialog over the window.
std::function<void(const std::set<std::string>&, const std::set<std::string>&, const std::set<std::string>&)>
MaterialCheckCallback(QWidget* parent);
void RunMaterialCheckDialog(QWidget* parent, const std::set<std::string>& missing,
                            const std::set<std::string>& differing, const std::set<std::string>& missing_local);

// "Reducer Library": the reducer library read only.
class CReducerLibDlg : public vormshell::TErrDialog {
 public:
  enum : int { kList = 1035 };
  explicit CReducerLibDlg(QWidget* parent);
  QTreeWidget* ListView() const;

 protected:
  bool OnInitDialog() override;
};

}  // namespace libdlg
