// Seismic rafts: the list "Seismic Rafts", the modeless editor "Seismic Raft Definition" that
// the list hands over to (it posts the list's command to the frame when it closes), the two
// renumber dialogs of rafts and earthquakes, and the frame-command road they use.
#pragma once
#include <functional>
#include <set>

#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/document.hpp"

namespace dyndlgs {

inline constexpr int kSeismicRaftsCommand = 1106;

// How a closing modeless window asks the main frame to run a menu command (after the current
// event). The default runs the command's entry of the dialog table over the frame.
using FramePoster = std::function<void(QWidget* frame, int command)>;
FramePoster& FrameCommands();
void ResetFrameCommands();

// The labels that may join a raft: a label with a support or a nozzle, or one at a free end
// without point force or hanger selection point, and on no raft in use; ascending.
std::set<int> FreeRaftLabels(const vormdoc::TDoc& doc);

class TSeismicRaftSelectionDlg : public modeldlgs::CVormDialog {
 public:
  enum : int { kList = 201, kNew = 701, kEdit = 702, kRenumber = 1069, kRenumberAll = 1038, kDelete = 703 };
  static constexpr int kEditorOpened = 8;  // the result when the raft editor took over
  explicit TSeismicRaftSelectionDlg(QWidget* parent);
  // The slot of the selected raft; -1.
  int SelectedRaft() const;
  // The slot the editor was opened for (-1 new) after the result kEditorOpened.
  int EditorSlot() const { return editor_slot_; }
  const std::set<int>& FreeLabels() const { return free_; }

 protected:
  bool OnInitDialog() override;

 private:
  void FillList();
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnRenumber();
  void OnRenumberAll();
  void OpenEditor(int slot);
  std::set<int> free_;
  int editor_slot_ = -1;
};

class TSeismicRaftsDlg : public modeldlgs::CVormDialog, public modeldlgs::CModeless {
 public:
  enum : int {
    kNumber = 801, kDescription = 1068, kLx = 401, kLy = 402, kLz = 403, kMx = 404, kMy = 405, kMz = 406,
    kAvailable = 201, kInRaft = 202, kAdd = 751, kRemove = 753, kAll = 752, kNone = 754
  };
  // `slot` -1 for a new raft.
  TSeismicRaftsDlg(QWidget* frame, std::set<int> available, int slot);
  void Refresh() override {}

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Close(int code);
  std::set<int> available_;
  int slot_;
};

// The slot of the modeless raft editor that the main frame keeps.
modeldlgs::CModeless*& RaftEditorSlot();

class TRenumberDlg : public modeldlgs::CVormDialog {
 public:
  enum : int { kOldLabel = 1601, kOld = 801, kNewLabel = 1602, kNew = 401 };
  TRenumberDlg(QWidget* parent, int slot, bool raft);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int slot_;
  bool raft_;
};

// The earthquake variant: records "renumber MRS case"; duplicates give message 134.
class TRenumberEarthquakeDlg : public TRenumberDlg {
 public:
  TRenumberEarthquakeDlg(QWidget* parent, int slot) : TRenumberDlg(parent, slot, false) {}
};
// The raft variant: no undo step of its own; duplicates give message 133.
class TRenumberRaftDlg : public TRenumberDlg {
 public:
  TRenumberRaftDlg(QWidget* parent, int slot) : TRenumberDlg(parent, slot, true) {}
};

}  // namespace dyndlgs
