// The materials library: the system and user materials on two tabs; looking at and editing a
// material in the shared material editor; new, copied and deleted user materials, written back
// to usrmat.dat on Close (or Yes to the question on Escape); the text report of a list.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "libedit_dlg.hpp"
#include "libfiles/material.hpp"
#include "libfiles/old_library.hpp"

class QListWidget;
class QTabBar;

namespace libedit {

// The material editor over a record, changed in place; true when the user confirmed with OK.
bool EditMaterial(QWidget* parent, libfiles::CMaterial& material);

// The code and description of a copy of a material described source among the user
// materials: "Copy t of <source>" and "USRk" with the first numbers that no user material holds
// (the description compared at its full length).
std::pair<std::string, std::string> CopyNames(const std::vector<libfiles::CMaterial>& user, const std::string& source);

// Code, description and defaults of a new user material when n - 1 user materials exist.
void InitNewMaterial(libfiles::CMaterial& m, std::size_t n);

class CMaterialsDlg : public CLibeditDlg {
 public:
  enum : int {
    kTab = 1001, kList = 1002, kView = 1003, kDelete = 1004, kNew = 1006, kCopy = 1016, kClose = 1000,
    kExit = 32780, kTextReport = 32781, kImport = 32783,
  };
  using Editor = std::function<bool(QWidget*, libfiles::CMaterial&)>;
  explicit CMaterialsDlg(QWidget* parent, Editor editor = EditMaterial);

  QListWidget* ListBox() const { return list_; }
  QTabBar* Tabs() const { return tabs_; }
  void SelectTab(int tab);
  // Selects the list item of the text (the first when several are equal); false when none.
  bool SelectItem(const std::string& text);
  const std::vector<libfiles::CMaterial>& Materials(bool user) const { return user ? user_ : system_; }
  bool Modified() const { return modified_; }
  void WriteReportBody(std::ostream& out);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  bool UserTab() const;
  std::vector<libfiles::CMaterial>& Current() { return UserTab() ? user_ : system_; }
  void FillList(bool user);
  void AddItem(const libfiles::CMaterial& m, int index);
  int FindSelected() const;
  int FindByCode(const std::string& code, bool user) const;
  void UpdateButtons();
  void OnView();
  void OnNew();
  void OnDelete();
  void OnCopy();
  void OnClose();
  void OnTextReport();
  void SaveUserLibrary();
  // The import of an older materials library (materials_import.cpp).
  void OnImport();
  void ImportOldMaterials(libfiles::OldLibReader& r);

  Editor editor_;
  std::vector<libfiles::CMaterial> system_;
  std::vector<libfiles::CMaterial> user_;
  bool modified_ = false;
  QTabBar* tabs_;
  QListWidget* list_ = nullptr;
};

}  // namespace libedit
