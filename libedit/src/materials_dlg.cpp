#include "materials_dlg.hpp"

#include <QListWidget>
#include <QTabBar>

#include "materials_report.hpp"
#include "plat/ui_services.hpp"
#include "uigraphics/material_dialog.hpp"
#include "uilibdlg/library_views.hpp"

namespace libedit {

using libfiles::CMaterial;
using uilib::Kind;

namespace {

const uilib::DialogTemplate kMaterialsTemplate{130, "System Materials Library", {
    {CMaterialsDlg::kTab, Kind::Placeholder},
    {CMaterialsDlg::kList, Kind::ListBox},
    {CMaterialsDlg::kNew, Kind::Button, "&New", 0, uilib::kDisabled},
    {CMaterialsDlg::kView, Kind::Button, "&View...", 0, uilib::kSameRow},
    {CMaterialsDlg::kDelete, Kind::Button, "&Delete", 0, uilib::kSameRow | uilib::kDisabled},
    {CMaterialsDlg::kCopy, Kind::Button, "Co&py", 0, uilib::kSameRow},
    {CMaterialsDlg::kClose, Kind::DialogButton, "&Close", 0, uilib::kDefault}},
    {{"&File", {{CMaterialsDlg::kTextReport, "&Text report..."}, {0, ""}, {CMaterialsDlg::kImport, "&Import..."},
                {0, ""}, {CMaterialsDlg::kExit, "&Exit"}}}}};

constexpr int kRecordRole = Qt::UserRole;

}  // namespace

bool EditMaterial(QWidget* parent, CMaterial& material) {
  return uilib::ShowMaterialDialog(parent, material) == uilib::kIdOk;
}

std::pair<std::string, std::string> CopyNames(const std::vector<CMaterial>& user, const std::string& source) {
  int t = 1, k = 1;
  for (;;) {
    const std::string d = "Copy " + std::to_string(t) + " of " + source;
    const std::string c = "USR" + std::to_string(k);
    bool found = false;
    for (const CMaterial& m : user) {
      if (m.description.str() == d) ++t, found = true;
      if (m.code.str() == c) ++k, found = true;
    }
    if (!found) return {c, d};
  }
}

void InitNewMaterial(CMaterial& m, std::size_t n) {
  const bool iso = m.isotropic != 0;
  std::string num = std::to_string(n);
  if (num.size() < 3) num.insert(0, 3 - num.size(), '0');
  m.code = (std::string(iso ? "MAT" : "LT3") + num).substr(0, 9);
  m.description = (std::string("User ") + (iso ? "Material " : "Type 3 Laminate ") + std::to_string(n)).substr(0, 39);
  libfiles::SetNewMaterialValues(m);
}

CMaterialsDlg::CMaterialsDlg(QWidget* parent, Editor editor)
    : CLibeditDlg(kMaterialsTemplate, parent), editor_(std::move(editor)), tabs_(new QTabBar) {
  Attach(kTab, tabs_);
  list_ = List(kList);
  list_->setSortingEnabled(true);
  list_->setMinimumSize(300, 260);
  QObject::connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnView(); });
  MapCommand(kView, &CMaterialsDlg::OnView);
  MapCommand(kNew, &CMaterialsDlg::OnNew);
  MapCommand(kDelete, &CMaterialsDlg::OnDelete);
  MapCommand(kCopy, &CMaterialsDlg::OnCopy);
  MapCommand(kClose, &CMaterialsDlg::OnClose);
  MapCommand(kExit, &CMaterialsDlg::OnClose);
  MapCommand(kTextReport, &CMaterialsDlg::OnTextReport);
  MapCommand(kImport, &CMaterialsDlg::OnImport);
}

bool CMaterialsDlg::OnInitDialog() {
  system_ = libfiles::ReadMaterialFile(LibraryPath(libfiles::kSystemMaterialFile));
  user_ = libfiles::ReadMaterialFile(UserLibraryPath(libfiles::kUserMaterialFile));
  tabs_->addTab("Standard Materials");
  tabs_->addTab("User Materials");
  tabs_->setCurrentIndex(0);
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
    FillList(tab == 1);
    UpdateButtons();
  });
  FillList(false);
  UpdateButtons();
  return true;
}

bool CMaterialsDlg::UserTab() const { return tabs_->currentIndex() == 1; }

void CMaterialsDlg::SelectTab(int tab) { tabs_->setCurrentIndex(tab); }

bool CMaterialsDlg::SelectItem(const std::string& text) {
  const auto found = list_->findItems(QString::fromStdString(text), Qt::MatchExactly);
  if (found.isEmpty()) return false;
  list_->setCurrentItem(found.front());
  return true;
}

// Each item carries the index of its record, so that equal descriptions still reach their own
// material.
void CMaterialsDlg::AddItem(const CMaterial& m, int index) {
  auto* item = new QListWidgetItem(QString::fromStdString(m.description.str()));
  item->setData(kRecordRole, index);
  item->setForeground(UserTab() ? QColor(0, 120, 0) : QColor(160, 0, 0));
  list_->addItem(item);
}

void CMaterialsDlg::FillList(bool user) {
  list_->clear();
  const auto& materials = user ? user_ : system_;
  for (std::size_t i = 0; i < materials.size(); ++i) AddItem(materials[i], static_cast<int>(i));
}

int CMaterialsDlg::FindSelected() const {
  const auto selected = list_->selectedItems();
  if (selected.isEmpty()) return -1;
  return selected.front()->data(kRecordRole).toInt();
}

int CMaterialsDlg::FindByCode(const std::string& code, bool user) const {
  const auto& materials = user ? user_ : system_;
  for (std::size_t i = 0; i < materials.size(); ++i)
    if (materials[i].code.str() == code) return static_cast<int>(i);
  return -1;
}

void CMaterialsDlg::UpdateButtons() {
  const bool user = UserTab();
  const bool selected = !list_->selectedItems().isEmpty();
  Enable(kNew, user);
  Enable(kDelete, user && selected);
  SetText(kView, user ? "&Edit" : "&View");
  Enable(kView, !user || selected);
  Enable(kCopy, selected);
}

void CMaterialsDlg::OnView() {
  const bool user = UserTab();
  if (user && !UnlockSystemLibrary()) return;
  const int i = FindSelected();
  if (i < 0) return;
  // The editor works on a copy; the record takes it only once it is accepted, so a refused code
  // that is then cancelled leaves the stored record as it was.
  CMaterial m = Current()[static_cast<std::size_t>(i)];
  const int own = user ? FindByCode(m.code.str(), true) : -1;
  for (;;) {
    if (!editor_(this, m)) return;
    if (!user) {
      system_[static_cast<std::size_t>(i)] = m;  // kept in memory only; never written
      continue;
    }
    const int c = FindByCode(m.code.str(), true);
    if ((c == -1 || c == own) && FindByCode(m.code.str(), false) == -1) {
      modified_ = true;
      user_[static_cast<std::size_t>(i)] = m;
      FillList(true);
      UpdateButtons();
      return;
    }
    ShowLibMessage(20);
  }
}

void CMaterialsDlg::OnNew() {
  if (!UnlockSystemLibrary()) return;
  CMaterial r;
  r.units = 1;
  r.density = libfiles::UnsetValue;
  r.base_temperature = libfiles::UnsetValue;
  r.circ_poisson = static_cast<float>(libfiles::UnsetValue);
  r.asme3_type = -1;
  r.isotropic = uilibdlg::AskNormalMaterial(this) ? 1 : 0;
  r.editable = 1;
  InitNewMaterial(r, user_.size() + 1);
  for (;;) {
    if (!editor_(this, r)) return;
    if (FindByCode(r.code.str(), false) == -1 && FindByCode(r.code.str(), true) == -1) break;
    ShowLibMessage(20);
  }
  modified_ = true;
  user_.push_back(r);
  FillList(true);
  UpdateButtons();
}

void CMaterialsDlg::OnDelete() {
  if (!UnlockSystemLibrary()) return;
  const int i = FindSelected();
  if (i < 0) return;
  modified_ = true;
  user_.erase(user_.begin() + i);
  FillList(true);
  UpdateButtons();
}

void CMaterialsDlg::OnCopy() {
  if (!UnlockSystemLibrary()) return;
  const int i = FindSelected();
  if (i < 0) return;
  CMaterial c = Current()[static_cast<std::size_t>(i)];
  c.editable = 1;
  const auto [code, description] = CopyNames(user_, c.description.str());
  c.description = description.substr(0, 39);
  c.code = code.substr(0, 11);
  user_.push_back(c);
  tabs_->setCurrentIndex(1);  // fills the user list
  FillList(true);
  UpdateButtons();
  modified_ = true;
}

void CMaterialsDlg::SaveUserLibrary() {
  libedit::SaveUserLibrary(
      this, [this] { libfiles::WriteMaterialFile(UserLibraryPathToWrite(libfiles::kUserMaterialFile), user_); });
}

void CMaterialsDlg::OnClose() {
  SaveUserLibrary();
  EndDialog(uilib::kIdCancel);
}

void CMaterialsDlg::OnCancel() {
  if (modified_ && plat::Ui().MessageBox(this, "Save changes to material data?", "Materials Library",
                                         plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
    SaveUserLibrary();
  EndDialog(uilib::kIdCancel);
}

void CMaterialsDlg::WriteReportBody(std::ostream& out) {
  WriteMaterialsReportBody(out, Current(), [this] { ShowLibMessage(21); });
}

void CMaterialsDlg::OnTextReport() {
  WriteTitledReport(this, kMaterialsReportTitle, MaterialsListName(UserTab()), false,
                    [this](std::ostream& out) { WriteReportBody(out); });
}

}  // namespace libedit
