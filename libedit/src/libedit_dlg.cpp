/*
 * Shared services for the library dialogs: numbered message texts, library file paths, guarded
 * saving, report writing and the small pictures of the trees. A titled report goes through
 * WriteTitledReport to WriteReportFile, which asks for the file, opens it and then runs the
 * caller's body on the stream. A body can build its lines with FormatLine and ReportValue, which
 * do not depend on the user's locale. Tree pictures are picked by number, and the number alone
 * settles the drawing, the colour and the frame.
 */
#include "libedit_dlg.hpp"

#include <locale.h>

#include <QPainter>
#include <QWidget>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "libfiles/common.hpp"
#include "plat/folders.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/one_call.hpp"

namespace libedit {

// The numbers are what callers pass, so renumbering an entry changes the text shown elsewhere; new
// texts need a new number. The map is built once, on the first call.
std::string LibMessage(int n) {
  static const std::map<int, const char*> kMessages{
      {1, "Please enter a size code."},
      {2, "Please enter the maximum load."},
      {3, "Please enter the minimum load."},
      {4, "This size code already exists. Please enter a unique code."},
      {5, "Please enter a total travel code."},
      {6, "Please enter the actual travel value."},
      {7, "This total travel code already exists. Please enter a unique code."},
      {8, "Please enter a support code."},
      {9, "Please enter the maximum travel."},
      {10, "This support code already exists. Please enter a unique code."},
      {11, "Please enter the manufacturer name."},
      {12, "This manufacturer already exists. Please enter a unique name."},
      {13, "Internal error, invalid tree item type. Please contact TALV support."},
      {14, "Please enter a description."},
      {15, "Please enter the length."},
      {16, "Please enter a value for the weight."},
      {17, "Please enter the second moment of inertia, for a dynamic analysis. This value can't be negative."},
      {18, "Warning: Pre-6.02 flange and valve libraries were combined in a single file. Please import the "
           "file from both the flange and valve library screens to be sure you have all entries."},
      {19, "No user fittings of this type were found."},
      {20, "This material code already exists. Please enter a unique code."},
      {21, "Non-isotropic materials are present. These are not written to the report."},
      {22, "No user materials were found."},
      {23, "Please enter a fitting code."},
      {24, "This fitting code already exists. Please enter a unique code."},
      {25, "Please enter the nominal size."},
      {26, "This nominal size already exists. Please enter a unique nominal."},
      {27, "Please enter the diameter."},
      {28, "Please enter the long radius."},
      {29, "Please enter the short radius."},
      {30, "Please enter the rating."},
      {31, "This rating already exists. Please enter a unique rating."},
      {32, "Please enter the schedule."},
      {33, "Please enter the wall thickness."},
      {34, "This schedule already exists. Please enter a unique schedule."},
      {35, "Unable to open old materials file for import."},
      {36, "Unable to open old fittings file for import."},
      {37, "Unable to open old pipe geometry file for import."},
      {38, "No user pipe sizes were found."},
      {39, "This bend name is already in use. Please enter a unique one."},
      {40, "Please enter a unique bend name (maximum length 15 characters)."},
      {41, "Please select or enter a bend radius."},
      {42, "Please enter the number of cuts for the mitre."},
      {43, "Please enter a code to identify the bend."},
      {44, "Please select a bend type."},
  };
  auto it = kMessages.find(n);
  if (it != kMessages.end()) return it->second;
  // An unknown number still gives a text that can be shown: 45 yields "Error - message 45 not
  // recognised".
  return "Error - message " + std::to_string(n) + " not recognised";
}

CLibeditDlg::CLibeditDlg(const uilib::DialogTemplate& t, QWidget* parent)
    : uilibdlg::CLibraryDlg(t, parent, Placement::kBesideOwner, Lock::kOwnersOnly) {}

CLibeditDlg::~CLibeditDlg() = default;

void ShowLibMessage(uilib::CTableDialog& dlg, int n) { uilib::ShowMessageBox(LibMessage(n), &dlg, "", ""); }

std::filesystem::path LibraryPath(const char* name) {
  return libfiles::ResolveLibraryFile(plat::GetDataFolder(), name);
}

std::filesystem::path UserLibraryPath(const char* name) {
  // Reading and writing are resolved by two different libfiles functions, so a path obtained here
  // should not be taken as the place to save; UserLibraryPathToWrite gives that.
  return libfiles::UserFileToRead({plat::GetDataFolder(), plat::GetUserDataFolder(false)}, name);
}

std::filesystem::path UserLibraryPathToWrite(const char* name) {
  return libfiles::UserFileToWrite({plat::GetDataFolder(), plat::GetUserDataFolder()}, name);
}

// Only LibraryFileError is caught and turned into a message; other exceptions pass to the caller.
// Nothing is returned, so after a failed save the caller carries on as after a good one.
void SaveUserLibrary(QWidget* owner, const std::function<void()>& write) {
  try {
    write();
  } catch (const libfiles::LibraryFileError& e) {
    plat::Ui().MessageBox(owner, std::string(e.what()) + "\nThe changes to the user library have not been saved.",
                          kAppTitle, plat::MB_OK | plat::MB_ICONERROR);
  }
}

// Returns true only when the whole report reached the file. The body runs at most once, before the
// return, so it may refer to the caller's locals.
bool WriteReportFile(QWidget* owner, const std::string& default_name,
                     const std::function<void(std::ostream&)>& body) {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.initial_name = default_name + ".txt";
  req.default_ext = ".txt";
  // Opening the stream truncates the file at once, so the question about replacing it has to come
  // from the file dialog.
  req.overwrite_prompt = true;
  const auto path = plat::Ui().ChooseFile(owner, req);
  // Cancelling gives false like a failure, but without a message.
  if (!path) return false;
  // Lines end CR LF as written, so the file is written without translation.
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  if (!out) {
    plat::Ui().MessageBox(owner, "Unable to open file " + *path + " for writing.", kAppTitle,
                          plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  body(out);
  // Closing flushes the buffered text, and stream errors stay set, so the one test after it covers
  // both the body's output and the last flush.
  out.close();
  if (out.fail()) {
    // Kept before the message is put together, since later calls may change errno.
    const int err = errno;
    plat::Ui().MessageBox(owner, "Unable to write file " + *path + ": " + std::strerror(err) + ".", kAppTitle,
                          plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  return true;
}

// The words serve twice: "Valves" is offered as Valves.txt and also ends the title line, after the
// prefix.
bool WriteTitledReport(QWidget* owner, const std::string& prefix, const std::string& words, bool blank_line,
                       const std::function<void(std::ostream&)>& body) {
  return WriteReportFile(owner, words, [&](std::ostream& out) {
    out << prefix << words << (blank_line ? "\r\n\r\n" : "\r\n");
    body(out);
  });
}

std::string FormatLine(const char* format, ...) {
  // Created once and kept for the life of the program. The C numeric rules keep the decimal point
  // a point, so 2.5 is not written as 2,5 under another locale.
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  // The switch holds for the calling thread only, and the previous locale is put back before
  // returning.
  const locale_t old = uselocale(c_locale);
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A formatting error gives a negative length and ends as an empty string.
  std::string s(n > 0 ? static_cast<std::size_t>(n) : 0u, '\0');
  // The size plus one leaves room for the closing null, which lands on the string's own
  // terminator.
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, format, again);
  va_end(again);
  uselocale(old);
  return s;
}

// An unset value is replaced by "not given", right-aligned to the width of the formatted value and
// unit so that columns stay in line: a 13 character text becomes 4 spaces and the 9 letters.
// Shorter texts get no padding.
std::string ReportValue(double v, const char* format, const char* unit) {
  const std::string given = FormatLine(format, v) + unit;
  if (!libfiles::IsUnset(v)) return given;
  return std::string(given.size() > 9 ? given.size() - 9 : 0, ' ') + "not given";
}

namespace {

// Colours of the pictures: system entries blue-grey, user entries green; the selected picture
// is the same drawing on a light frame.
QColor EntryColour(bool user) { return user ? QColor(0, 140, 40) : QColor(60, 80, 150); }

// Must be drawn before the picture, as it fills the whole 13 by 13 area. It changes the pen and
// brush, so each drawing sets the ones it needs.
void DrawFrame(QPainter& p, bool selected) {
  if (!selected) return;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 230, 120));
  p.drawRect(0, 0, 13, 13);
}

// A works building with a saw-tooth roof.
void DrawManufacturer(QPainter& p, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  const QPoint roof[] = {{1, 12}, {1, 6}, {4, 3}, {4, 6}, {7, 3}, {7, 6}, {10, 3}, {10, 1}, {12, 1}, {12, 12}};
  p.drawPolygon(roof, 10);
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(3, 8, 2, 2);
  p.drawRect(7, 8, 2, 2);
}

// A hanger rod with a spring coil.
void DrawSupportCode(QPainter& p, QColor c) {
  p.setPen(QPen(c, 1));
  p.drawLine(6, 0, 6, 3);
  // Four slanted strokes, starting at heights 3, 5, 7 and 9; the last ends at 10, just above the
  // lower rod.
  for (int k = 0; k < 4; ++k) p.drawLine(3, 3 + 2 * k, 9, 4 + 2 * k);
  p.drawLine(6, 11, 6, 12);
  p.drawLine(3, 12, 9, 12);
}

// A double arrow: the travel.
void DrawTravelCode(QPainter& p, QColor c) {
  p.setPen(QPen(c, 1));
  p.setBrush(c);
  p.drawLine(6, 2, 6, 10);
  const QPoint up[] = {{6, 0}, {3, 4}, {9, 4}};
  const QPoint down[] = {{6, 12}, {3, 8}, {9, 8}};
  p.drawPolygon(up, 3);
  p.drawPolygon(down, 3);
}

// A load block: the size.
void DrawSizeCode(QPainter& p, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  const QPoint block[] = {{2, 12}, {4, 4}, {8, 4}, {10, 12}};
  p.drawPolygon(block, 4);
  p.setPen(QPen(c, 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(4, 0, 4, 4);
}

}  // namespace

QPixmap TreeBitmap(int number) {
  // Component pictures come first, so a number found there never reaches the drawings below.
  if (QPixmap component; ComponentBitmap(number, component)) return component;
  QPixmap pm(13, 13);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  if (number == 168) {
    // The root: a small catalogue book.
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(200, 150, 70));
    p.drawRect(2, 1, 8, 10);
    p.drawLine(4, 1, 4, 11);
    return pm;
  }
  const bool in_range = (number >= 169 && number <= 180) || (number >= 153 && number <= 156);
  // Other numbers give an empty transparent picture. The choice of base below relies on this test:
  // 181 would otherwise count as the fifth of the group at 177.
  if (!in_range) return pm;
  // Each group has four numbers: system, system selected, user, user selected. For 179 the base is
  // 177 and k is 2, a user travel code not selected; 174 gives k 1, a selected system support
  // code.
  const int base = number >= 177 ? 177 : number >= 173 ? 173 : number >= 169 ? 169 : 153;
  const int k = number - base;
  const bool user = k >= 2;
  const bool selected = (k % 2) == 1;
  DrawFrame(p, selected);
  const QColor c = EntryColour(user);
  if (base == 169) DrawManufacturer(p, c);
  else if (base == 173) DrawSupportCode(p, c);
  else if (base == 177) DrawTravelCode(p, c);
  else DrawSizeCode(p, c);
  return pm;
}

// One picture for each number in the same order, even for unknown numbers, so positions in the
// result match those in the list.
std::vector<QPixmap> TreeBitmaps(const std::vector<int>& numbers) {
  std::vector<QPixmap> v;
  for (int n : numbers) v.push_back(TreeBitmap(n));
  return v;
}

}  // namespace libedit
