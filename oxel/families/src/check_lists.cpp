// The hook of the families' check-list dialogs.
#include "oxel/families/check_lists.hpp"

#include <utility>

namespace oxfam {

namespace {
CheckListsDialog& Hook() {
  static CheckListsDialog d;
  return d;
}
}  // namespace

void SetCheckListsDialog(CheckListsDialog dialog) { Hook() = std::move(dialog); }

bool RunCheckListsDialog(const std::string& title, std::vector<CheckList>& lists) {
  return Hook() ? Hook()(title, lists) : false;
}

}  // namespace oxfam
