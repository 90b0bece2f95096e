// The second base of the editor's data-entry dialogs and its wizard page, the modeless owner-slot
// protocol, and small window helpers used by dialogs everywhere in the editor.
//
// CVormDialog behaves as TErrDialog does (OK, Cancel, Help, the 80/20 place inside the work
// area, help by identifier, unit labels, messages titled with the caption) except that command 8
// is not bound to Cancel. CNewJobDialog is its wizard page: results 1 (OK, "&Next" in wizard
// mode), 996 (Back) and 2 (Cancel).
#pragma once
#include <cstddef>
#include <string>

#include "vormbase/err_dialog.hpp"

class QWidget;

namespace modeldlgs {

class CVormDialog : public vormshell::TErrDialog {
 public:
  CVormDialog(const uilib::DialogTemplate& t, QWidget* parent);
  void SendCommand(int id) override;
};

class CNewJobDialog : public vormshell::TNewJobDialog {
 public:
  CNewJobDialog(const uilib::DialogTemplate& t, QWidget* parent, bool wizard_mode, bool has_back);
  void SendCommand(int id) override;
};

// A dialog that the main frame shows without a modal loop. The frame keeps one pointer slot per
// kind; the dialog clears the slot when it is destroyed, so the frame never holds a dialog that
// has gone. Run modally (no slot given), such a dialog behaves like any modal dialog.
class CModeless {
 public:
  explicit CModeless(QWidget* owner) : owner_(owner) {}
  virtual ~CModeless();
  CModeless(const CModeless&) = delete;
  CModeless& operator=(const CModeless&) = delete;

  // Refills the dialog from the document (after each redraw of the model view and after the
  // input units changed).
  virtual void Refresh() = 0;

  void SetOwnerSlot(CModeless** slot);
  bool HasOwnerSlot() const { return has_slot_; }
  QWidget* OwnerWindow() const { return owner_; }

 protected:
  // Called by the dialog after OK or Cancel ended it: a modeless window destroys itself.
  void EndModeless();

 private:
  bool has_slot_ = false;
  QWidget* owner_;
  CModeless** slot_ = nullptr;
};

// The dialog window of a modeless dialog.
QWidget* ModelessWindow(CModeless* m);

// The frame's side of the protocol: an open dialog of the slot comes to the foreground; else
// `create` makes one on the heap, it is stored in the slot and shown. The dialog in the slot.
template <class Create>
CModeless* OpenModeless(CModeless*& slot, Create create);
void ShowModelessWindow(CModeless*& slot, CModeless* created);
// Refreshes every open dialog of the slots.
void RefreshModeless(CModeless* const* open, std::size_t count);

template <class Create>
CModeless* OpenModeless(CModeless*& slot, Create create) {
  if (!slot) ShowModelessWindow(slot, create());
  else ShowModelessWindow(slot, nullptr);
  return slot;
}

// Sets the window height so that it ends 7 dialog units (7 average-character heights' eighths)
// below the bottom of the OK button; width and place stay.
void FitDialogHeightToOK(QWidget* dialog);
// Enables or disables the direct children of the window and the window itself, then shows or
// hides it.
void ShowWindowWithChildren(QWidget* window, bool show);
// Copies the control's text into a fixed buffer of `size` characters with C string copy
// semantics (zero-filled, no terminator when the text fills it); the length of the whole text.
std::size_t CopyWindowText(const QWidget* window, char* buffer, std::size_t size);

}  // namespace modeldlgs
