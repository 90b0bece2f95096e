// The base of the component library dialogs (fittings, pipe sizes, materials): the lock on the
// user library files, opened by the library password once per dialog, and the plain placement
// (the window system places the dialog). Also the small pieces every library dialog shares: the
// tree images of our own drawing, the save-file dialog of the text listings.
#pragma once
#include <QColor>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uiwidgets/dialog.hpp"

class QPixmap;

namespace uilibdlg {

// The library password dialog; replaceable for tests. Answers true when the password was given.
using PasswordAsker = std::function<bool(QWidget* parent)>;
PasswordAsker SetPasswordAsker(PasswordAsker asker);  // empty: the shared password dialog

class CLibraryDlg : public uilib::CBaseDialog {
 public:
  CLibraryDlg(const uilib::DialogTemplate& t, QWidget* parent);

  // True when the library may be changed from this dialog now: asks the password the first
  // time; a refused or cancelled password leaves the dialog locked.
  bool UnlockSystemLibrary();
  bool IsUnlocked() const { return unlocked_; }

 protected:
  void PlaceWindow() override {}

 private:
  bool unlocked_ = false;
};

// Colours of the library lists: library entries green, local entries dark blue.
inline const QColor kLibraryColour{0, 120, 0};
inline const QColor kLocalColour{0, 0, 160};

// Tree images of 13 by 13 pixels: a framed square of the colour, filled in the selected form.
std::vector<QPixmap> TreeImages(const std::vector<QColor>& colours);

// The save-file dialog of a text listing over the dialog: ".TXT", "Text files (*.TXT)|*.TXT",
// the proposed name, overwrite prompt. The chosen path, or nothing.
std::optional<std::string> ChooseListingFile(QWidget* owner, const std::string& proposed);

// Cuts the connections and event filters of the dialog's controls to the dialog, so that the
// focus and change notices that Qt sends while the controls go never reach a dialog that is
// being destroyed. Destructors of dialogs that watch their controls call it first.
void DetachControls(QObject* dialog);

// An 8-bit text of the Windows-1252 code page as UTF-8.
std::string Windows1252ToUtf8(std::string_view text);

// printf-style line for the listings.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace uilibdlg
