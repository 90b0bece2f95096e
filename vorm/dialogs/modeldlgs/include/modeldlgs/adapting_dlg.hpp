// The page of the substructures dialog that edits one adapting substructure in place: its name,
// the kind of data and the data item searched, the loadcase of a loadcase item, the value
// searched for and, for pipe items, whether all or any pipes of a branch must match. And
// "Change Data", the launcher of the pipe, branch and loadcase data dialogs for the data that
// newly added pipes take.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/load_records.hpp"
#include "vormdoc/varying_data.hpp"

namespace modeldlgs {

// What the page asks of the substructures dialog that hosts it.
class CAdaptingOwner {
 public:
  virtual ~CAdaptingOwner() = default;
  // True when a fixed substructure or an adapting group of the owner's lists has exactly this name.
  virtual bool SubstructureNameExists(const std::string& name) const = 0;
  // With false: the adapting tab (this page) comes to the front.
  virtual void ShowTab(bool fixed) = 0;
  // With false: the list of adapting substructures is filled again.
  virtual void FillList(bool fixed) = 0;
  virtual void SelectEntry(int index) = 0;
};

// The search fields offered for one kind of data (pipe 0, branch 1, loadcase 2): name and item.
struct TSearchField {
  const char* name;
  int item;
};
const std::vector<TSearchField>& SearchFields(int kind);

class CAdaptingDlg : public CVormDialog {
 public:
  static constexpr int kName = 401, kPipe = 1462, kBranch = 1072, kLoadcase = 1073, kFieldLabel = 1569;
  static constexpr int kField = 1568, kLoadcaseLabel = 1464, kLoadcaseList = 1197, kValueLabel = 1567;
  static constexpr int kValue = 1564, kExplain = 1566, kAllPipes = 1070, kAnyPipes = 1071;

  CAdaptingDlg(CAdaptingOwner& owner, QWidget* parent);
  // Makes the page a child window of the substructures dialog, which places it.
  void Create(QWidget* host);
  // Edits the record (index: its place in the owner's list); the page is enabled and shown.
  void ShowGroup(vormdoc::AdaptingGroup* record, int index);
  vormdoc::AdaptingGroup* Record() const { return record_; }

  void OnDataType();
  void OnSearchField();
  void OnLoadcase();
  void LoadGroup();
  // Checks the name and writes the page into the record; `control` gets the focus back after a
  // refusal (message 123 or 124), which leaves the record unchanged.
  bool CommitGroup(int control);

 protected:
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillSearchValues(int item, int loadcase);
  void ShowPair(int label, int list, bool show);

  CAdaptingOwner& owner_;
  vormdoc::AdaptingGroup* record_ = nullptr;
  int index_ = -1;
  int field_ = vormdoc::kVaryingDataItems;
  int loadcase_ = -1;
  std::vector<int> field_items_;
};

// "Change Data" (dialog 71).
class TAddingDataDlg : public CVormDialog {
 public:
  static constexpr int kPipeData = 751, kBranchData = 752, kLoadcaseData = 753;
  explicit TAddingDataDlg(QWidget* parent);

 private:
  void OnPipeData();
  void OnBranchData();
  void OnLoadcaseData();
};

// The loadcase data dialog run modally over `parent`; the loadcase dialogs' library lives above
// this one, so the editor installs it (empty: nothing opens).
using LoadcaseDataRunner = std::function<void(QWidget* parent)>;
void SetLoadcaseDataRunner(LoadcaseDataRunner runner);

// The Add Pipe dialog's "&Data" button: Change Data over `parent`.
void RunChangeData(QWidget* parent);

}  // namespace modeldlgs
