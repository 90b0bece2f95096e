// The notes of a job: the model notes (one text for the whole job), the note of the current
// point, and the modeless index of all point notes with its search.
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "editops/editops.hpp"
#include "modeldlgs/vorm_dialog.hpp"

class QTreeWidget;

namespace modeldlgs {

// "Model Notes" (dialog 364). OK records the undo step "edit model notes", stores the text and
// the "Show these notes on loading the model" setting; Cancel stores nothing.
class CModelNotesDlg : public vormshell::TErrDialog {
 public:
  enum : int { kHeading = 1497, kNotes = 1562, kShowOnLoad = 1561 };
  explicit CModelNotesDlg(QWidget* parent);
  // The setting "ShowOnLoad" of section "ModelNotes" (1 when absent): the frame opens the
  // dialog after loading a job when it is not 0.
  static bool ShowOnLoad();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// "Note" (dialog 366): the note of the current point, stored when the window closes (an empty
// or blank text removes the note); "Delete note" removes it without storing the text.
class CNoteDlg : public uilib::CTableDialog {
 public:
  enum : int { kText = 401, kDelete = 1004 };
  explicit CNoteDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnDelete();

 private:
  int point_ = -1;
};

// The row at which the search stops: visiting the rows after `selected` (wrapping, up to but
// not including it; every row from the first when none is selected), the first whose text
// contains `needle` (case-sensitive); -1 when none does.
int FindNoteRow(const std::vector<std::string>& texts, int selected, const std::string& needle);

// "Notes Index" (dialog 367), modeless: the notes attached to the pipework, a search, a jump to
// the point of the selected note and its deletion.
class CNotesIndexDlg : public vormshell::TErrDialog, public CModeless {
 public:
  enum : int { kHeading = 1497, kSearchText = 1565, kSearch = 1564, kList = 1035, kDelete = 1004 };
  explicit CNotesIndexDlg(QWidget* owner);
  void Refresh() override;
  QTreeWidget& List() { return *list_; }
  const std::vector<editops::TNotesIndexEntry>& Index() const { return index_; }
  int SelectedRow() const;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override { OnCancel(); }

 private:
  void OnSearchText();
  void OnSearch();
  void OnDelete();
  void OnSelection();
  QTreeWidget* list_;
  std::vector<editops::TNotesIndexEntry> index_;
  bool filling_ = false;
};

// The note marker of the three-dimensional view: two line strips of pixel offsets from the
// point's screen position (a page 10 pixels wide and 20 high with a folded corner).
using PixelOffset = std::pair<int, int>;
const std::array<std::vector<PixelOffset>, 2>& NoteMarkOutline();

}  // namespace modeldlgs
