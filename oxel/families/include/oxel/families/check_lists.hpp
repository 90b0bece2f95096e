// The families' selection dialogs of one or more check lists: a caption over each list, its
// items, their check marks and which items may be changed. The graphical library installs the
// dialog; the families fill the lists and take the marks back after OK, so that both ends of a
// dialog run without a display.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace oxfam {

struct CheckList {
  std::string caption;  // "Combinations:" and the like
  std::vector<std::string> items;
  std::vector<bool> marks;    // one per item
  std::vector<bool> enabled;  // one per item; empty: every item may be changed
  bool IsEnabled(std::size_t i) const { return enabled.empty() || (i < enabled.size() && enabled[i]); }
  bool IsMarked(std::size_t i) const { return i < marks.size() && marks[i]; }
};

// Runs the dialog with the caption over the lists; true after OK, with the marks as the user left
// them. Without an installed dialog the answer is false and nothing changes.
using CheckListsDialog = std::function<bool(const std::string& title, std::vector<CheckList>& lists)>;
void SetCheckListsDialog(CheckListsDialog dialog);
bool RunCheckListsDialog(const std::string& title, std::vector<CheckList>& lists);

}  // namespace oxfam
