#include "uilibdlg/library_dlg.hpp"

#include <QPainter>
#include <QPixmap>
#include <cstdarg>
#include <cstdio>

#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"

namespace uilibdlg {

namespace {
PasswordAsker& Asker() {
  static PasswordAsker asker;
  return asker;
}
}  // namespace

PasswordAsker SetPasswordAsker(PasswordAsker asker) {
  PasswordAsker old = std::move(Asker());
  Asker() = std::move(asker);
  return old;
}

CLibraryDlg::CLibraryDlg(const uilib::DialogTemplate& t, QWidget* parent, Placement placement, Lock lock)
    : uilib::CBaseDialog(t, parent), placement_(placement), lock_(lock) {}

void CLibraryDlg::PlaceWindow() {
  if (placement_ == Placement::kBesideOwner) uilib::CBaseDialog::PlaceWindow();
}

bool CLibraryDlg::UnlockSystemLibrary() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* lock = dynamic_cast<LibraryLock*>(w)) return lock->UnlockSystemLibrary();
  }
  if (lock_ == Lock::kOwnersOnly) return false;
  if (unlocked_) return true;
  unlocked_ = Asker() ? Asker()(this) : uilib::AskLibraryPassword(this);
  return unlocked_;
}

void SetHeaderColour(uilib::CTableDialog& dlg, int id, QColor text) {
  auto* header = dlg.Item<uilib::CColouredStatic>(id);
  if (!header) return;
  header->SetColours(text, dlg.palette().color(QPalette::Button));
  header->update();
}

std::vector<QPixmap> TreeImages(const std::vector<QColor>& colours) {
  std::vector<QPixmap> images;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    QPixmap p(13, 13);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(colours[i]);
    g.setBrush(i % 2 == 0 ? QBrush(Qt::white) : QBrush(colours[i]));
    g.drawRect(1, 1, 10, 10);
    images.push_back(p);
  }
  return images;
}

std::optional<std::string> ChooseListingFile(QWidget* owner, const std::string& proposed) {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.filter = "Text files (*.TXT)|*.TXT|";
  req.default_ext = ".TXT";
  req.initial_name = proposed;
  req.overwrite_prompt = true;
  return plat::Ui().ChooseFile(owner, req);
}

void DetachControls(QObject* dialog) {
  for (QObject* o : dialog->findChildren<QObject*>()) {
    o->removeEventFilter(dialog);
    QObject::disconnect(o, nullptr, dialog, nullptr);
  }
}

std::string Windows1252ToUtf8(std::string_view text) {
  // 0x80..0x9F differ from Latin-1; 0 marks the five bytes the code page leaves undefined.
  static const char16_t k80[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                   0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                   0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
  std::string out;
  for (unsigned char c : text) {
    char32_t u = c;
    if (c >= 0x80 && c < 0xA0) u = k80[c - 0x80] ? k80[c - 0x80] : 0xFFFD;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string FormatText(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

}  // namespace uilibdlg
