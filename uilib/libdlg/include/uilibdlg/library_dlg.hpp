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

// A lock on changes of the libraries that a window holds for every library dialog it owns (the
// library manager's main frame: one flag for the whole run).
class LibraryLock {
 public:
  virtual ~LibraryLock() = default;
  // True once the library password has been given (asked when it has not).
  virtual bool UnlockSystemLibrary() = 0;
};

class CLibraryDlg : public uilib::CBaseDialog {
 public:
  // Where the dialog opens: where the window system puts it, or beside the opening window as
  // the dialog base places it.
  enum class Placement { kWindowSystem, kBesideOwner };
  // Which lock opens the library: a LibraryLock among the windows that own the dialog, else the
  // dialog's own (kOwnPassword), or only such a window's, the dialog without one staying locked
  // (kOwnersOnly).
  enum class Lock { kOwnPassword, kOwnersOnly };
  CLibraryDlg(const uilib::DialogTemplate& t, QWidget* parent, Placement placement = Placement::kWindowSystem,
              Lock lock = Lock::kOwnPassword);

  // True when the library may be changed from this dialog now: the lock of a window that owns
  // the dialog when there is one; otherwise (kOwnPassword) the dialog's own lock, which asks the
  // password the first time (a refused or cancelled password leaves the dialog locked).
  bool UnlockSystemLibrary();
  bool IsUnlocked() const { return unlocked_; }

 protected:
  void PlaceWindow() override;

 private:
  Placement placement_;
  Lock lock_;
  bool unlocked_ = false;
};

// The text colour of a group header (a uilib::CColouredStatic) on the button face colour.
void SetHeaderColour(uilib::CTableDialog& dlg, int id, QColor text);

// The numbered messages of a program, shown over a dialog with the dialog's caption.
using MessageShower = std::function<void(uilib::CTableDialog& over, int number)>;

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
