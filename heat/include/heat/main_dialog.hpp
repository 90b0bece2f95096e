// heat's main dialog: the tree of the eleven data categories with the page of the chosen one
// beside it, and the menu that creates, opens, saves, imports and runs the thermal job and
// keeps the five most recent jobs.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "plat/ui_services.hpp"
#include "uilib/recent_jobs.hpp"
#include "uiwidgets/dialog.hpp"

class QLabel;
class QMenu;
class QMenuBar;
class QTreeWidget;
class QAction;
class QStackedLayout;

namespace heat {

class CBtnDlg;

// Menu commands.
enum HeatCommand : int {
  kCmdNew = 57600,
  kCmdOpen = 57601,
  kCmdSave = 57603,
  kCmdSaveAs = 32773,
  kCmdImport = 32774,
  kCmdExit = 32775,
  kCmdAbout = 32778,
  kCmdRecent1 = 32779,  // to 32783
  kCmdContents = 32784,
  kCmdRun = 1075,
};

inline constexpr int kPageCount = 11;
inline constexpr char kMainTitle[] = "TALV Heat: Thermal Transients";
// File names (without folder and extension) of more characters are refused.
inline constexpr int kMaxFileNameLength = 31;

class CHeatDlg : public uilib::CBaseDialog {
 public:
  enum : int { kTree = 1074, kPages = 1097 };
  CHeatDlg();
  ~CHeatDlg() override;

  void SendCommand(int id) override;
  void OpenJob(const std::string& path);
  void SaveJob(const std::string& path);
  // Shows page `position` of the tree order and refreshes every page.
  void ShowPage(int position);
  // Chooses the tree's category as the user does (stores and checks the page on show first).
  void ChooseCategory(int position);

  CBtnDlg* Page(int position) const { return pages_[static_cast<std::size_t>(position)]; }
  CBtnDlg* CurrentPage() const { return current_; }
  QTreeWidget* Tree() const { return tree_; }
  // The dialog's heading ("Input data"), shown until a page stands in its place.
  QLabel* Header() const { return header_; }
  QMenuBar* MenuBar() const { return menu_; }
  // The texts of the five recent-job items of the File menu.
  std::array<std::string, 5> RecentMenuTexts() const;
  const uilib::CPreviousJobs& RecentJobs() const { return *recent_; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;  // Close, Escape, the close box and Exit
  // The dialog grows when its first page shows: it stays inside the screen's free area.
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildMenu();
  void UpdateRecentMenu();
  void OnTreeSelection();
  void SelectTreeItem(int position);
  // The pages' room: that of the largest page, each laid out as it stands (hidden ones too).
  void FitPagesRoom();
  void AfterNewJob();
  void FlushEdit();
  void OnNew();
  void OnOpen();
  void OnSave();
  void OnSaveAs();
  void OnImport();
  void OnRun();
  void OnAbout();
  void SetTitleFor(const std::string& path);
  // A file dialog that refuses names over 31 characters and asks again.
  std::optional<std::string> AskPath(const plat::FileDialogRequest& req);

  std::unique_ptr<uilib::CPreviousJobs> recent_;
  std::array<CBtnDlg*, kPageCount> pages_{};
  CBtnDlg* current_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QLabel* header_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QMenuBar* menu_ = nullptr;
  std::array<QAction*, 5> recent_actions_{};
  bool imported_ = false;  // the job path names an imported input file
  int shown_ = -1;
};

}  // namespace heat
