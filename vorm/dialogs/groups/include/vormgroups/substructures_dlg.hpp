// The Substructures dialog with its fixed substructure page, and the small modeless window that
// stays open while the branches of a fixed substructure are picked in the model view.
#pragma once
#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vormdoc/load_records.hpp"
#include "vormbase/err_dialog.hpp"

class QTabBar;

namespace vormgroups {

class TSubstructuresDlg;

// The fixed working list: copies of the job's groups that the Substructures dialog edits. It is
// process-wide so that its unsaved edits survive a visual pick, while the dialog is closed.
std::vector<vormdoc::TGroup>& FixedWorkingList();

// What the dialogs here ask of the main frame. Unset entries do nothing.
struct GroupFrameHooks {
  std::function<QWidget*()> frame;                 // parent of the "Visual Group Define" window
  std::function<void(QWidget*)> keep_window;       // the frame keeps its reference to the window
  std::function<void()> post_define;               // command 800 queued on the frame
  std::function<void()> post_window_done;          // message 1034 queued on the frame
  std::function<QPoint()> view_origin;             // top-left of the frame's current view (screen)
  std::function<void()> selection_changed;         // after OK of the Substructures dialog
};
GroupFrameHooks& FrameHooks();

// The page of the "Adapting" tab: made by the adapting substructure dialog's library as a child
// of the Substructures dialog; without a factory the tab shows no page.
class AdaptingPage {
 public:
  virtual ~AdaptingPage() = default;
  virtual QWidget* Window() = 0;
  // Loads the record of the working list at the index into the page (the page edits it in place).
  virtual void ShowRecord(vormdoc::AdaptingGroup* record, int index) = 0;
};
using AdaptingPageFactory = std::function<std::unique_ptr<AdaptingPage>(TSubstructuresDlg& host)>;
void SetAdaptingPageFactory(AdaptingPageFactory factory);

// The fixed substructure page (dialog 9): the name and a check list of all branches, with the
// selection buttons.
class TGroupDefineDlg : public vormshell::TErrDialog {
 public:
  enum : int {
    kName = 401, kBranches = 201, kClear = 751, kSelectAll = 752, kInclude = 753, kBetween = 754,
    kVisually = 755, kByData = 756, kLines = 757
  };
  explicit TGroupDefineDlg(TSubstructuresDlg* host);
  ~TGroupDefineDlg() override;

  void ShowGroup(vormdoc::TGroup* group, int index);
  void Refresh();
  // The member list becomes the checked rows' branches, in list order.
  void CollectChecks();
  // Stores the name and the checks; false after message 123 or 124 (nothing stored).
  bool Apply(int focus_control);
  vormdoc::TGroup* Group() const { return group_; }

 protected:
  bool OnInitDialog() override;

 private:
  void OnInclude();
  void OnBetween();
  void OnLines();
  void OnByData();
  void OnVisually();
  void SetAllChecks(bool on);

  TSubstructuresDlg* host_;
  vormdoc::TGroup* group_ = nullptr;
  int index_ = -1;
  std::vector<int> branch_index_, branch_number_;
  std::vector<QObject*> focus_filters_;
};

// "Visual Group Define" (dialog 25): the name of the group being picked and "Finished".
class TGroupFinishedDlg : public vormshell::TErrDialog {
 public:
  enum : int { kName = 801 };
  explicit TGroupFinishedDlg(QWidget* frame);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// "Substructures" (dialog 57).
class TSubstructuresDlg : public vormshell::TErrDialog {
 public:
  enum : int {
    kTabs = 1001, kList = 201, kNew = 701, kDelete = 703, kEditing = 1323, kSelective = 1324, kExplain = 1524,
    kOff = 1570, kFixedPageSlot = 60001, kAdaptingPageSlot = 60002
  };
  // The result with which the dialog ends for a visual pick.
  static constexpr int kVisualPick = 8;
  TSubstructuresDlg(QWidget* parent, int x = 0, int y = 0, bool right_align = false);
  ~TSubstructuresDlg() override;

  void FillList(bool fixed);
  void SelectEntry(int index);
  void ShowTab(bool fixed);
  bool SubstructureNameExists(const std::string& name) const;
  void ShowDetails(int index);
  void UpdateButtons();
  void RefreshTab();

  bool FixedTab() const;
  std::vector<vormdoc::AdaptingGroup>& AdaptingWorkingList() { return adapting_; }
  TGroupDefineDlg* FixedPage() const { return fixed_page_; }
  QTabBar* Tabs() const { return tabs_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void PlaceWindow() override;

 private:
  void LoadWorkingLists(bool fixed_too);
  void OnNew();
  void OnDelete();
  void OnListDoubleClick();
  void OnOff();
  void SelectByName(const std::string& name);

  int x_, y_;
  bool right_align_;
  std::vector<vormdoc::AdaptingGroup> adapting_;
  QTabBar* tabs_ = nullptr;
  TGroupDefineDlg* fixed_page_ = nullptr;
  std::unique_ptr<AdaptingPage> adapting_page_;
};

// "<stem><n>" with the first n from 1 that none of the names has.
std::string NextFreeName(const std::string& stem, const std::vector<std::string>& names);

}  // namespace vormgroups
