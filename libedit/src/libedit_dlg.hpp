// What the library dialogs of the library manager share: the dialog base with its numbered
// library messages, the way to the main frame's library lock, the data folder paths of the
// library files, the text report files and the pictures of the catalogue trees.
#pragma once
#include <QPixmap>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "uilibdlg/library_dlg.hpp"

namespace libedit {

// The program's title: the caption of its application message boxes.
inline constexpr const char* kAppTitle = "libedit";

// The text of library message n; "Error - message <n> not recognised" for a number without one.
std::string LibMessage(int n);

// The lock on changes of the libraries, held by the main frame for the whole run.
using uilibdlg::LibraryLock;

// The message's text in a box with OK and no icon over the dialog, captioned with its window text.
void ShowLibMessage(uilib::CTableDialog& dlg, int n);

// The library dialogs' base: placed beside the window that opens them; changes unlocked only by
// the main frame's lock among the windows that own the dialog (nothing may change without it).
class CLibeditDlg : public uilibdlg::CLibraryDlg {
 public:
  CLibeditDlg(const uilib::DialogTemplate& t, QWidget* parent);
  ~CLibeditDlg() override;
  void ShowLibMessage(int n) { libedit::ShowLibMessage(*this, n); }
};

// A system library file in the data folder: the exact name, else one whose name differs only in
// case.
std::filesystem::path LibraryPath(const char* name);
// A user library file (usrmat.dat and the others): to read, the user data folder's, else the one
// beside the system files where older installations kept it; to write, in the user data folder
// (throws libfiles::LibraryFileError when there is none).
std::filesystem::path UserLibraryPath(const char* name);
std::filesystem::path UserLibraryPathToWrite(const char* name);

// The first manufacturer of the name in a catalogue list (names compare as exact bytes);
// nullptr when there is none.
template <class List>
auto FirstNamed(List& list, const std::string& name) -> decltype(&*list.begin()) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.name == name; });
  return it == list.end() ? nullptr : &*it;
}

// The first of the name in the first list, else in the second.
template <class List>
auto FirstNamedIn(List& first, List& second, const std::string& name) -> decltype(&*first.begin()) {
  auto m = FirstNamed(first, name);
  return m ? m : FirstNamed(second, name);
}

// Writes a user library file at the end of a dialog; a failure (the old file then stays) is
// reported over the owner with the file's name and the reason.
void SaveUserLibrary(QWidget* owner, const std::function<void()>& write);

// Writes a text report into a file the user chooses in the save-as dialog (default name
// default_name + ".txt"). Cancel writes nothing; a file that cannot be opened or written is
// reported in an error box. True when the report was written.
bool WriteReportFile(QWidget* owner, const std::string& default_name,
                     const std::function<void(std::ostream&)>& body);

// A report whose first line is the prefix followed by the words, which also name its default
// file; an empty line after the title when asked, then the body.
bool WriteTitledReport(QWidget* owner, const std::string& prefix, const std::string& words, bool blank_line,
                       const std::function<void(std::ostream&)>& body);

// A line of a report in a printf format (numbers with a point as decimal separator).
std::string FormatLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number of a report in its printf format followed by its unit; a value the library does not
// give reads "not given" in the same room, right-aligned.
std::string ReportValue(double v, const char* format, const char* unit = "");

// The 13 x 13 pictures of the catalogue trees, by bitmap number: 168 the root, 169 to 172
// manufacturers (system, system selected, user, user selected), 173 to 176 support codes,
// 177 to 180 travel codes and 153 to 156 size codes in the same order. Black is transparent.
// The fitting and pipe trees add: 164 and 165 the roots of the fitting trees (165 valves), 148
// the root of the pipe tree, 141 to 144 nominal sizes and schedules of the standard library
// (normal, selected), 149 to 152 those of the user library, 160 to 163 ratings (system normal,
// selected, user normal, selected).
QPixmap TreeBitmap(int number);
std::vector<QPixmap> TreeBitmaps(const std::vector<int>& numbers);

// The pictures of the fitting and pipe trees (the numbers above); false for another number.
bool ComponentBitmap(int number, QPixmap& out);

}  // namespace libedit
