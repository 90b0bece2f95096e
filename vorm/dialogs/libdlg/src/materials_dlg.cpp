#include "libdlg/materials_dlg.hpp"

#include <QAbstractButton>
#include <QFont>
#include <QHeaderView>
#include <QListWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "editops/editops.hpp"
#include "uigraphics/material_dialog.hpp"
#include "uilib/text.hpp"
#include "uilibdlg/library_views.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace libdlg {

using libfiles::CMaterial;
using uilib::Kind;

namespace {

vormdoc::TDoc* Doc() { return editops::CurrentDocument(); }

MaterialEditor& Editor() {
  static MaterialEditor editor;
  return editor;
}

const uilib::DialogTemplate& MaterialsTemplate() {
  using D = CMaterialsDlg;
  static const uilib::DialogTemplate t{209, "Materials Library", {
      {D::kTab, Kind::Placeholder},
      {D::kList, Kind::ListBox, "", 0, 0, 44},
      {-1, Kind::NextColumn},
      {D::kNew, Kind::Button, "&New", 0, uilib::kDisabled},
      {D::kView, Kind::Button, "&View..."},
      {D::kDelete, Kind::Button, "&Delete", 0, uilib::kDisabled},
      {D::kCopy, Kind::Button, "Co&py"},
      {D::kSystem, Kind::Button, "System"},
      {D::kToFile, Kind::Button, "To file..."},
      {D::kClose, Kind::DialogButton, "&Close", 0, uilib::kDefault}}};
  return t;
}

bool Unset(double v) { return libfiles::IsUnset(v); }

}  // namespace

MaterialEditor SetMaterialEditor(MaterialEditor editor) {
  MaterialEditor old = std::move(Editor());
  Editor() = std::move(editor);
  return old;
}

bool EditMaterial(QWidget* parent, CMaterial& m) {
  if (Editor()) return Editor()(parent, m);
  return uilib::ShowMaterialDialog(parent, m) == uilib::kIdOk;
}

CMaterialsDlg::CMaterialsDlg(QWidget* parent, std::string initial, bool from_branch_data, bool bs7159)
    : CLibraryDlg(MaterialsTemplate(), parent), initial_(std::move(initial)), bs7159_(bs7159),
      job_(from_branch_data || editops::IsJobOpen()) {
  MapCommand(kClose, [this] { EndDialog(uilib::kIdCancel); });
  MapCommand(kView, &CMaterialsDlg::OnView);
  MapCommand(kNew, &CMaterialsDlg::OnNew);
  MapCommand(kDelete, &CMaterialsDlg::OnDelete);
  MapCommand(kCopy, &CMaterialsDlg::OnCopy);
  MapCommand(kSystem, &CMaterialsDlg::OnSystem);
  MapCommand(kToFile, &CMaterialsDlg::ExportText);
}

QListWidget* CMaterialsDlg::ListBox() const { return List(kList); }

bool CMaterialsDlg::OnInitDialog() {
  tabs_ = new QTabBar;
  tabs_->addTab("System Materials");
  tabs_->addTab("Local Materials");
  Attach(kTab, tabs_);
  ListBox()->setSortingEnabled(true);
  connect(tabs_, &QTabBar::currentChanged, this, [this] {
    FillList(LocalTab());
    UpdateButtons();
  });
  connect(ListBox(), &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(ListBox(), &QListWidget::itemDoubleClicked, this, [this] { OnView(); });
  FillList(false);
  SelectItem(initial_);
  UpdateButtons();
  return true;
}

bool CMaterialsDlg::LocalTab() const { return tabs_ && tabs_->currentIndex() == 1; }

void CMaterialsDlg::SelectTab(int tab) { tabs_->setCurrentIndex(tab); }

bool CMaterialsDlg::SelectItem(const std::string& description) {
  const auto found = ListBox()->findItems(QString::fromStdString(description), Qt::MatchFixedString);
  if (found.isEmpty()) {
    ListBox()->setCurrentRow(-1);
    return false;
  }
  ListBox()->setCurrentItem(found.front());
  return true;
}

void CMaterialsDlg::FillList(bool local) {
  ListBox()->clear();
  std::map<std::string, CMaterial> map;
  if (Doc()) Doc()->GetMaterialMap(map, local);
  for (const auto& [code, m] : map) {
    auto* item = new QListWidgetItem(QString::fromStdString(m.description.str()));
    QColor colour = kLocalColour;
    if (!local) {
      CMaterial first;
      for (const auto& [c, lib] : map)
        if (lib.description == m.description) {
          first = lib;
          break;
        }
      colour = first.editable != 0 ? kLibraryColour : QColor(160, 0, 0);
    }
    item->setForeground(colour);
    ListBox()->addItem(item);
  }
}

void CMaterialsDlg::UpdateButtons() {
  const bool local = LocalTab();
  const bool selected = ListBox()->currentItem() != nullptr;
  Enable(kNew, local && job_);
  Enable(kDelete, local && selected);
  Enable(kView, selected);
  SetText(kView, local ? "&Edit" : "&View");
  Enable(kCopy, selected);
  Enable(kSystem, local && selected);
  Enable(kToFile, local && job_);
}

bool CMaterialsDlg::FindSelected(CMaterial& out) const {
  const QListWidgetItem* item = ListBox()->currentItem();
  if (!item || !Doc()) return false;
  const std::string description = item->text().toStdString();
  std::map<std::string, CMaterial> map;
  Doc()->GetMaterialMap(map, LocalTab());
  for (const auto& [code, m] : map)
    if (m.description.view() == description) return out = m, true;
  return false;
}

void CMaterialsDlg::OnView() {
  CMaterial m;
  if (!FindSelected(m)) return;
  const std::string code = m.code.str();
  if (!EditMaterial(this, m)) return;
  vormdoc::PushUndo("edit material");
  delete ListBox()->takeItem(ListBox()->currentRow());
  ListBox()->addItem(QString::fromStdString(m.description.str()));
  const int i = Doc()->FindMaterialIndex(code);
  if (i != -1) Doc()->RemoveMaterial(i);
  Doc()->AddMaterial(m);
  Doc()->SetModified(true);
}

void CMaterialsDlg::InitNewMaterial(CMaterial& m) {
  m = CMaterial();
  m.asme3_type = 0;
  const int n = (Doc() ? Doc()->GetMaterialCount() : 0) + 2;
  m.isotropic = 1;
  if (bs7159_) {
    m.isotropic = AskNormalMaterial(this) ? 1 : 0;
  }
  const bool iso = m.isotropic != 0;
  m.description = ((iso ? "User Material " : "User Type 3 Laminate ") + std::to_string(n)).substr(0, 39);
  m.code = (std::string(iso ? "MAT" : "T3L") + FormatText("%03d", n)).substr(0, 9);
  libfiles::SetNewMaterialValues(m);
}

void CMaterialsDlg::OnNew() {
  if (!Doc()) return;
  CMaterial m;
  InitNewMaterial(m);
  if (!EditMaterial(this, m)) return;
  vormdoc::PushUndo("add material");
  Doc()->AddMaterial(m);
  Doc()->SetModified(true);
  FillList(true);
}

void CMaterialsDlg::OnCopy() {
  if (!Doc() || !ListBox()->currentItem()) return;
  vormdoc::PushUndo("copy material");
  CMaterial m;
  if (!FindSelected(m)) return;
  std::string code, description;
  for (int g = 1;; ++g) {
    description = ("Copy " + std::to_string(g) + " of " + m.description.str()).substr(0, 39);
    std::string held;
    if (!Doc()->FindMaterialCode(description, held)) break;
  }
  for (int c = 1;; ++c) {
    code = "LCL" + FormatText("%05d", c);
    CMaterial held;
    if (!Doc()->FindMaterial(held, code)) break;
  }
  m.code = code;
  m.description = description;
  m.editable = 1;
  Doc()->AddMaterial(m);
  Doc()->SetModified(true);
  tabs_->blockSignals(true);
  SelectTab(1);
  tabs_->blockSignals(false);
  FillList(true);
  SelectItem(description);
  UpdateButtons();
}

void CMaterialsDlg::OnDelete() {
  QListWidgetItem* item = ListBox()->currentItem();
  if (!item || !LocalTab() || !Doc()) return;
  vormdoc::PushUndo("delete material");
  const std::string description = item->text().toStdString();
  delete ListBox()->takeItem(ListBox()->row(item));
  const int i = Doc()->FindMaterialIndexByDescription(description);
  if (i != -1) Doc()->RemoveMaterial(i);
  Doc()->SetModified(true);
  UpdateButtons();
}

void CMaterialsDlg::OnSystem() {
  if (!UnlockSystemLibrary() || !Doc() || !ListBox()->currentItem()) return;
  const int i = Doc()->FindMaterialIndexByDescription(ListBox()->currentItem()->text().toStdString());
  CMaterial m;
  if (i == -1 || !Doc()->GetMaterial(i, m)) return;
  std::string note;
  switch (Doc()->CopyMaterialToUserLibrary(m, &note)) {
    case 0: break;
    case 1: vormshell::ShowCatalogueMessage(this, 155, ""); break;
    default: vormshell::ShowCatalogueMessage(this, 156, ""); break;
  }
}

void CMaterialsDlg::ExportText() {
  const auto path = ChooseListingFile(this, "VORM Materials Library.TXT");
  if (!path) return;
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  if (!out) return ShowMessage("The file " + *path + " could not be opened for writing.");
  std::vector<CMaterial> list;
  if (editops::IsJobOpen() && Doc())
    for (int i = 0; i < Doc()->GetMaterialCount(); ++i) {
      CMaterial m;
      if (Doc()->GetMaterial(i, m)) list.push_back(m);
    }
  if (editops::IsJobOpen()) out << MaterialsListing(editops::GetModelName(), list);
  if (!out.flush()) ShowMessage("The file " + *path + " could not be written.");
}

std::string MaterialsListing(const std::string& model_name, const std::vector<CMaterial>& materials) {
  const char* eol = "\r\n";
  std::string out = "LOCAL MATERIALS: Job " + model_name.substr(0, 31) + eol + eol;
  for (const CMaterial& m : materials) {
    const bool metric = m.units != 0;
    const char* deg = metric ? "\xB0" "C" : "\xB0" "F";
    out += "Material Code: " + m.code.str() + "  Description : " + m.description.str() + eol + eol;
    out += std::string("Density") + (metric ? "(kg/m3) " : "(lb/ft3)") + "    Base Temp(" + deg + ")    ASME III Type" + eol;
    out += FormatText("%10.3lf        %6.2lf             %3i", m.density, m.base_temperature, m.asme3_type) + eol + eol;
    out += std::string("            Modulus of                           Mean Coeff of Linear Expansion") + eol;
    out += std::string("    Temp    Elasticity                  Temp     from Base Temperature") + eol;
    out += std::string("    (") + deg + ")    (" + (metric ? "kN/mm2)         " : "millions of psi)") + "           (" +
           deg + ")     (" + (metric ? "\xB5m/m/\xB0" "C)" : "\xB5inch/inch/\xB0" "F)") + eol;
    for (std::size_t i = 0; i < 100; ++i) {
      const bool modulus = i < 30 && !Unset(m.modulus[i]) && !Unset(m.modulus_temps[i]);
      const bool expansion = !Unset(m.expansion_temps[i]);
      if (!modulus && !expansion) break;
      std::string row = modulus ? FormatText("  %7.2lf   %8.3lf", static_cast<double>(m.modulus_temps[i]),
                                             static_cast<double>(m.modulus[i]))
                                : std::string(20, ' ');
      if (expansion)
        row += FormatText("                 %8.2lf       %8.3lf", static_cast<double>(m.expansion_temps[i]),
                          static_cast<double>(m.expansion[i]));
      out += row + eol;
    }
    out += eol;
  }
  return out;
}

// ---------------------------------------------------------------- consistency report

namespace {

const uilib::DialogTemplate& CheckTemplate() {
  using D = CMatLibCheckDlg;
  static const uilib::DialogTemplate t{310, "Materials Library Consistency", {
      {1418, Kind::Static, "Missing materials check:"},
      {D::kText1, Kind::Static, "Static", 0, uilib::kWrap, 60},
      {1419, Kind::Static, "Missing Local copies check:"},
      {D::kText2, Kind::Static, "Static", 0, uilib::kWrap, 60},
      {D::kFix2, Kind::Button, "Fix"},
      {D::kNote2, Kind::Static, "This will create necessary Local copies of User Library entries in use.", 0, uilib::kSameRow},
      {1420, Kind::Static, "Local vs User materials check:"},
      {D::kText3, Kind::Static, "Static", 0, uilib::kWrap, 60},
      {D::kFix3, Kind::Button, "Fix"},
      {D::kNote3, Kind::Static, "This will override Local Library entries in use with data from the User Library.", 0,
       uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "Close", 0, uilib::kDefault}}};
  return t;
}

std::string Join(const std::set<std::string>& codes) {
  std::string s;
  for (const std::string& c : codes) s += (s.empty() ? "" : ", ") + c;
  return s;
}

}  // namespace

std::string MissingMaterialsText(const std::set<std::string>& codes) {
  if (codes.empty()) return "All materials in use have a matching Library entry (OK).";
  return "ERROR: The following material codes in use, have no matching Library entry.\n"
         "The program cannot correct this automatically.\n" + Join(codes);
}

std::string MissingLocalText(const std::set<std::string>& codes) {
  if (codes.empty()) return "All User Library materials in use have a matching Local Library entry (OK).";
  return "WARNING: The following User materials codes in use, have no matching Local Library entry.\n"
         "This job may not run on other computers until the problem is corrected.\n" + Join(codes);
}

std::string DifferingText(const std::set<std::string>& codes) {
  if (codes.empty()) return "Local Library materials in use match User Library data exactly (OK).";
  return "WARNING: The following User materials in use, have different data to the Local Library entries (which take "
         "priority).\nThis may be deliberate or it may indicate the Local library entries are out of date.\n" +
         Join(codes);
}

CMatLibCheckDlg::CMatLibCheckDlg(QWidget* parent, std::set<std::string> missing, std::set<std::string> differing,
                                 std::set<std::string> missing_local)
    : CLibraryDlg(CheckTemplate(), parent), missing_(std::move(missing)), differing_(std::move(differing)),
      missing_local_(std::move(missing_local)) {
  MapCommand(kFix2, &CMatLibCheckDlg::OnFixMissingLocal);
  MapCommand(kFix3, &CMatLibCheckDlg::OnFixDiffering);
}

bool CMatLibCheckDlg::OnInitDialog() {
  for (int id : {1418, 1419, 1420})
    if (auto* h = Static(id)) {
      QFont f("Segoe UI", 11);
      h->setFont(f);
      QPalette p = h->palette();
      p.setColor(QPalette::WindowText, QColor(0, 0, 200));
      h->setPalette(p);
    }
  ShowResults();
  return true;
}

void CMatLibCheckDlg::ShowResults() {
  auto colour = [this](int id, QColor c) {
    QPalette p = Static(id)->palette();
    p.setColor(QPalette::WindowText, c);
    Static(id)->setPalette(p);
  };
  SetText(kText1, MissingMaterialsText(missing_));
  SetText(kText2, MissingLocalText(missing_local_));
  SetText(kText3, DifferingText(differing_));
  colour(kText1, missing_.empty() ? palette().color(QPalette::WindowText) : QColor(200, 0, 0));
  colour(kText2, missing_local_.empty() ? palette().color(QPalette::WindowText) : QColor(100, 100, 0));
  colour(kText3, differing_.empty() ? palette().color(QPalette::WindowText) : QColor(100, 100, 0));
  for (auto [fix, note, shown] : {std::tuple{kFix2, kNote2, !missing_local_.empty()},
                                  std::tuple{kFix3, kNote3, !differing_.empty()}}) {
    Show(fix, shown);
    Enable(fix, shown);
    Show(note, shown);
  }
}

void CMatLibCheckDlg::Rebuild() {
  missing_.clear();
  differing_.clear();
  missing_local_.clear();
  if (const vormdoc::TDoc* d = Doc()) d->CollectMaterialDifferences(missing_, differing_, missing_local_);
  ShowResults();
}

void CMatLibCheckDlg::OnFixMissingLocal() {
  vormdoc::TDoc* d = Doc();
  if (!d || missing_local_.empty()) return;
  vormdoc::PushUndo("create local materials");
  for (const std::string& code : missing_local_) {
    CMaterial lib;
    if (d->FindMaterialIndex(code) == -1 && d->FindLibraryMaterial(lib, code)) d->AddMaterial(lib);
  }
  d->SetModified(true);
  Rebuild();
}

void CMatLibCheckDlg::OnFixDiffering() {
  vormdoc::TDoc* d = Doc();
  if (!d || differing_.empty()) return;
  vormdoc::PushUndo("update local materials");
  for (const std::string& code : differing_) {
    CMaterial lib;
    if (!d->FindLibraryMaterial(lib, code)) continue;
    const int i = d->FindMaterialIndex(code);
    if (i != -1) d->RemoveMaterial(i);
    d->AddMaterial(lib);
  }
  d->SetModified(true);
  Rebuild();
}

std::function<void(const std::set<std::string>&, const std::set<std::string>&, const std::set<std::string>&)>
MaterialCheckCallback(QWidget* parent) {
  return [parent](const std::set<std::string>& missing, const std::set<std::string>& differing,
                  const std::set<std::string>& missing_local) {
    RunMaterialCheckDialog(parent, missing, differing, missing_local);
  };
}

void RunMaterialCheckDialog(QWidget* parent, const std::set<std::string>& missing, const std::set<std::string>& differing,
                            const std::set<std::string>& missing_local) {
  CMatLibCheckDlg dlg(parent, missing, differing, missing_local);
  dlg.DoModal();
}

// ---------------------------------------------------------------- reducers

namespace {

const uilib::DialogTemplate& ReducerTemplate() {
  static const uilib::DialogTemplate t{303, "Reducer Library", {
      {CReducerLibDlg::kList, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "Close", 0, uilib::kDefault}}};
  return t;
}

}  // namespace

CReducerLibDlg::CReducerLibDlg(QWidget* parent) : TErrDialog(ReducerTemplate(), parent) {}

QTreeWidget* CReducerLibDlg::ListView() const { return Item<QTreeWidget>(kList); }

bool CReducerLibDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  auto* view = new QTreeWidget;
  Attach(kList, view);
  FillReducerList(*view, Doc() ? Doc()->GetReducerLibrary() : libfiles::ReducerLibrary{});
  return true;
}

}  // namespace libdlg
