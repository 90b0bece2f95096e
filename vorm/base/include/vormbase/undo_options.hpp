// The undo limit setting (section "Undo" of the editor's settings: "Max", the number of undo
// steps kept, 5 to 100, default 20; "Beyond", "Allow undo beyond last save", default 1) and the
// Undo Options dialog that edits it.
#pragma once
#include "vormbase/err_dialog.hpp"

namespace vormshell {

inline constexpr int kUndoMin = 5;
inline constexpr int kUndoMax = 100;

// Reads "Max" into the document's undo limit. A stored value outside 5 to 100 (a hand-edited
// settings file) counts as the default 20, so the ring of whole-document copies stays bounded.
void LoadUndoLimit();

// Dialog 365 "Undo Options".
class CUndoOptionsDlg : public TErrDialog {
 public:
  explicit CUndoOptionsDlg(QWidget* parent);

  static constexpr int kInstruction = 1497;
  static constexpr int kBeyond = 1563;
  static constexpr int kMax = 401;

 protected:
  bool OnInitDialog() override;
  // Stores and reloads the limit for 5 to 100; otherwise message 246 and the dialog stays.
  void OnOK() override;
};

}  // namespace vormshell
