// The support and constraints dialog and the variable support table.
#include <algorithm>
#include <vector>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>

#include "editops/editops.hpp"
#include "fittingdlgs/pictures.hpp"
#include "fittingdlgs/support_dialogs.hpp"
#include "vormrules/support_rules.hpp"
#include "modeldlgs/frame_services.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uiwidgets/controls.hpp"
#include "uilib/text.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace fittingdlgs {

using uilib::Kind;
using vormdoc::CSupport;

namespace {

const uilib::DialogTemplate& SupportTemplate() {
  using D = CSupportDlg;
  static const uilib::DialogTemplate t{314, "Support and Constraints", {
      {D::kCurrent, Kind::Static, "Current support:"},
      {1176, Kind::Static, "Select a support:"},
      {D::kList, Kind::ListBox},
      {-1, Kind::NextColumn},
      {D::kDetailsHeading, Kind::Static, "Support details:"},
      {D::kKindNote, Kind::Static, "", 0, uilib::kWrap | uilib::kHidden},
      {D::kOneWayRest, Kind::Button, "One-way &rest", 0, uilib::kHidden},
      {D::kSpringPage, Kind::Placeholder},
      {D::kConstantPage, Kind::Placeholder},
      {D::kTwinPage, Kind::Placeholder},
      {D::kDefinablePage, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

CSupportDlg::CSupportDlg(QWidget* parent)
    : TErrDialog(SupportTemplate(), parent),
      record_(ResetSupport()),
      lines_(std::make_shared<vormdoc::TUserSupport>()),
      spring_(new CSpringDlg(nullptr, &record_)),
      constant_(new TConstantDlg(nullptr, &record_)),
      twin_(new CTwinSpringDlg(nullptr, &record_)),
      definable_(new CDefinableSupportDlg(nullptr, &record_, lines_)) {
  ClearUserSupport(*lines_);
  for (QWidget* page : {static_cast<QWidget*>(spring_), static_cast<QWidget*>(constant_), static_cast<QWidget*>(twin_),
                        static_cast<QWidget*>(definable_)})
    page->setParent(this);
}

CSupportDlg::~CSupportDlg() = default;  // the pages are children of the dialog

std::string SupportKindNote(SupportKind kind, const std::string& vertical) {
  const std::string name = vormdoc::TDoc::SupportTypeName(talv::word(kind));
  // The kinds that hold the pipe only across or along it, beside the kind that carries it too.
  const auto weightless = [&](const std::string& holds, SupportKind carrying) {
    return name + " holds the pipe " + holds + " only: it carries none of the pipe's weight. For one that carries "
           "the pipe as well, choose " + vormdoc::TDoc::SupportTypeName(talv::word(carrying)) + ".";
  };
  if (kind == SupportKind::Guide)
    return weightless("across it, level (at right angles to the pipe and to " + vertical + ")",
                      SupportKind::GuidedSupport);
  if (kind == SupportKind::LineStop) return weightless("along its length", SupportKind::StoppedSupport);
  if (kind == SupportKind::DoubleGuide) {
    std::string level;
    for (const char* axis : {"X", "Y", "Z"})
      if (axis != vertical) level += (level.empty() ? "" : " and ") + std::string(axis);
    return weightless("in the level directions " + level, SupportKind::DoubleGuidedSupport);
  }
  if (kind == SupportKind::GuidedSupport || kind == SupportKind::StoppedSupport ||
      kind == SupportKind::DoubleGuidedSupport)
    return name + " holds the pipe along " + vertical + " both up and down, as Support does, so it holds down a "
           "pipe that would lift off. For one that the pipe may lift off, choose Definable: a line U "
           "(unidirectional) in direction -" + vertical + " and the lines of the other directions held.";
  if (kind != SupportKind::Hanger && kind != SupportKind::Support) return {};
  return name + " is two-way: it holds the pipe along " + vertical + " both up and down, so it holds down a pipe "
         "that would lift off. For a rest that the pipe may lift off, press One-way rest: a Definable support whose "
         "line is U (unidirectional) in direction -" + vertical + ", the pipe bearing down on it.";
}

void CSupportDlg::MakeOneWayRest() {
  if (!ChooseKind(SupportKind::Definable)) return;
  fittingdlgs::MakeOneWayRest(*lines_, editops::GetVerticalAxis());
  record_.set_kind(SupportKind::Definable);
  definable_->FillList();
}

bool CSupportDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  names_.clear();
  for (int k = 0; k <= 15; ++k) names_.push_back(vormdoc::TDoc::SupportTypeName(k));
  QListWidget* list = List(kList);
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(48, 48));
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  // Room around every picture and its name: the list's frame cuts nothing of the top row.
  list->setSpacing(6);
  list->setMinimumSize(360, 420);
  QObject::connect(list, &QListWidget::currentRowChanged, this, [this](int row) { OnTypeChanged(row); });
  MapCommand(kOneWayRest, [this] { MakeOneWayRest(); });
  FillList();
  LoadSupport();
  const std::pair<int, CSupportPage*> pages[] = {
      {kSpringPage, spring_}, {kConstantPage, constant_}, {kTwinPage, twin_}, {kDefinablePage, definable_}};
  for (const auto& [id, page] : pages) {
    Attach(id, page);
    page->Open();
    Show(id, false);
    Enable(id, false);
  }
  for (std::size_t i = 0; i < offered_.size(); ++i)
    if (offered_[i] == record_.kind()) {
      list->setCurrentRow(static_cast<int>(i));
      break;
    }
  return true;
}

void CSupportDlg::FillList() {
  QListWidget* list = List(kList);
  list->blockSignals(true);
  list->clear();
  list->blockSignals(false);
  offered_.clear();
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  const std::vector<QPixmap> pictures = SupportPictures();
  for (SupportKind k : OfferedSupportKinds(FactsAtPoint(*doc, editops::GetCurrentPoint(), editops::GetVerticalAxis()))) {
    offered_.push_back(k);
    const auto w = static_cast<std::size_t>(talv::word(k));
    list->addItem(new QListWidgetItem(QIcon(pictures[w]), QString::fromStdString(names_[w])));
  }
}

void CSupportDlg::LoadSupport() {
  record_ = ResetSupport();
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  const int label = doc->FindLabelAtPoint(editops::GetCurrentPoint());
  vormdoc::TBranchEndLabel l;
  if (label == -1 || !doc->GetLabel(label, l)) return;
  CSupport s;
  if (doc->GetSupport(l.support, s)) record_ = s;
}

bool CSupportDlg::ChooseKind(SupportKind kind) {
  for (std::size_t i = 0; i < offered_.size(); ++i)
    if (offered_[i] == kind) {
      List(kList)->setCurrentRow(static_cast<int>(i));
      return true;
    }
  return false;
}

CSupportPage* CSupportDlg::PageOf(SupportKind kind) const {
  switch (kind) {
    case SupportKind::Spring: return spring_;
    case SupportKind::ConstantEffort: return constant_;
    case SupportKind::Definable: return definable_;
    case SupportKind::TwinSpring: return twin_;
    default: return nullptr;
  }
}

void CSupportDlg::OnTypeChanged(int row) {
  if (row < 0) return;
  const SupportKind kind = row < static_cast<int>(offered_.size()) ? offered_[static_cast<std::size_t>(row)] : SupportKind::None;
  // A record loaded for another kind is not carried into the new one; Definable converts it.
  if (kind != record_.kind() && kind != SupportKind::Definable) record_ = ResetSupport();
  SetControlText(kCurrent, "Current support: " + names_[static_cast<std::size_t>(talv::word(kind))]);
  const std::string note = SupportKindNote(kind, editops::GetVerticalAxis());
  SetControlText(kKindNote, note);
  Show(kKindNote, !note.empty());
  Show(kOneWayRest, kind == SupportKind::Hanger || kind == SupportKind::Support);
  for (int id : {kSpringPage, kConstantPage, kTwinPage, kDefinablePage}) {
    Show(id, false);
    Enable(id, false);
  }
  const int ids[] = {0, 0, 0, 0, 0, kSpringPage, 0, kConstantPage, kDefinablePage, 0, 0, 0, kTwinPage};
  if (CSupportPage* page = PageOf(kind)) {
    Show(ids[talv::word(kind)], true);
    Enable(ids[talv::word(kind)], true);
    page->Refresh();
    FitShownPage();
  }
}

// A page is laid out while hidden, and its controls' sizes are held from then (before the window
// first shows, before their texts and units are in): they are taken anew and the page given the
// size of what it shows, so that the window makes room for it.
void CSupportDlg::FitShownPage() {
  for (CSupportPage* page : {static_cast<CSupportPage*>(spring_), static_cast<CSupportPage*>(constant_),
                             static_cast<CSupportPage*>(twin_), static_cast<CSupportPage*>(definable_)}) {
    if (page->isHidden()) continue;
    for (QWidget* w : page->findChildren<QWidget*>()) w->updateGeometry();
    if (QLayout* l = page->layout()) {
      l->invalidate();
      l->activate();
    }
    page->updateGeometry();
  }
  if (QLayout* l = layout()) l->activate();
}

void CSupportDlg::showEvent(QShowEvent* e) {
  TErrDialog::showEvent(e);
  if (!width_kept_) KeepOneWidth();
  FitShownPage();
}

void CSupportDlg::KeepOneWidth() {
  // The column of the details is made as wide as the widest page, through its heading, so that
  // the window (whose layout fixes its size) keeps that width with any page or none.
  width_kept_ = true;
  const std::pair<int, QWidget*> pages[] = {
      {kSpringPage, spring_}, {kConstantPage, constant_}, {kTwinPage, twin_}, {kDefinablePage, definable_}};
  std::vector<bool> shown;
  for (const auto& [id, page] : pages) shown.push_back(IsShown(id));
  int widest = 0;
  for (const auto& [id, page] : pages) {
    for (const auto& [other, unused] : pages) Show(other, other == id);
    FitShownPage();
    widest = std::max(widest, page->sizeHint().width());
  }
  for (std::size_t i = 0; i < shown.size(); ++i) Show(pages[i].first, shown[i]);
  if (QWidget* heading = Control(kDetailsHeading)) heading->setMinimumWidth(widest);
  FitShownPage();
}

void CSupportDlg::OnOK() {
  QListWidget* list = List(kList);
  const int row = list->currentRow();
  if (row < 0 || row >= static_cast<int>(offered_.size()) || !list->item(row)->isSelected()) return;
  const SupportKind kind = offered_[static_cast<std::size_t>(row)];
  if (kind == SupportKind::None) return;
  record_.set_kind(kind);
  if (CSupportPage* page = PageOf(kind); page && kind != SupportKind::Definable && !page->Apply()) return;
  vormdoc::TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  const int point = editops::GetCurrentPoint();
  if (doc->FindLabelAtPoint(point) == -1) {
    if (kind == SupportKind::NoSupport) {
      EndDialog(uilib::kIdOk);
      return;
    }
    modeldlgs::TAddLabelDlg add(this, SupportLabelPrefix(kind), 1);
    if (add.DoModal() != uilib::kIdOk) return;
    doc = editops::CurrentDocument();
  }
  const int label = doc->FindLabelAtPoint(point);
  vormdoc::TBranchEndLabel l;
  if (label == -1 || !doc->GetLabel(label, l)) {
    EndDialog(uilib::kIdCancel);
    return;
  }
  const int e = l.support;
  if (kind != SupportKind::NoSupport) {
    vormdoc::PushUndo(e == -1 ? "add support" : "edit support");
    doc = editops::CurrentDocument();
    // Every OK on a definable support stores its lines as a new entry.
    if (kind == SupportKind::Definable) record_.i1 = doc->AddUserSupport(*lines_);
    doc->SetModified();
    if (e == -1) {
      l.support = doc->AddSupport(record_);
      doc->SetModified();
      doc->Labels().Set(label, l);
    } else {
      doc->Supports().Set(e, record_);
    }
  } else if (e != -1) {
    vormdoc::PushUndo("delete support");
    doc = editops::CurrentDocument();
    doc->SetModified();
    doc->Supports().Remove(e);
    l.support = -1;
    doc->Labels().Set(label, l);
  }
  if (modeldlgs::Frame().refresh_view) modeldlgs::Frame().refresh_view();
  EndDialog(uilib::kIdOk);
}

bool RunSupportDialog(QWidget* frame) {
  CSupportDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

// ---- CSpringSelectDlg

namespace {

const uilib::DialogTemplate& SpringSelectTemplate() {
  using D = CSpringSelectDlg;
  static const uilib::DialogTemplate t{102, "Variable Support Table", {
      {D::kManufacturer, Kind::DropList, "Manufacturer:"},
      {D::kSelectedType, Kind::Edit, "Selected:", 0, uilib::kReadOnly},
      {D::kSelectedSize, Kind::Edit, "", 0, uilib::kSameRow | uilib::kReadOnly},
      {D::kSearch, Kind::Edit, "Search for load (N) : "},
      {D::kFind, Kind::Button, "Find", 0, uilib::kSameRow},
      {-1, Kind::Static, "Travel (mm):"},
      {-1, Kind::Static, "Loads (N):", 0, uilib::kSameRow | uilib::kFieldColumn},
      {D::kTravel, Kind::Placeholder},
      {D::kLoads, Kind::Placeholder, "", 0, uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "OK"},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

CSpringSelectDlg::CSpringSelectDlg(QWidget* parent, std::string& manufacturer, std::string& type, std::string& size)
    : TErrDialog(SpringSelectTemplate(), parent),
      manufacturer_(manufacturer),
      type_(type),
      size_(size),
      loads_(new vormviews::DefaultingGrid),
      travel_(new vormviews::DefaultingGrid) {
  manufacturer_ = uilib::Trimmed(manufacturer_);
  type_ = uilib::Trimmed(type_);
  size_ = uilib::Trimmed(size_);
  GetVariableSupportCatalogue();
  loads_->setParent(this);
  travel_->setParent(this);
  MapCommand(kFind, &CSpringSelectDlg::OnFind);
  MapChange(kManufacturer, &CSpringSelectDlg::OnManufacturerChange);
  for (vormviews::DefaultingGrid* g : {loads_, travel_}) {
    g->SetReadOnly(true);
    QObject::connect(g, &uilib::SGrid::cellSelected, this,
                     [this](int id, int column, int row) { OnCellSelected(id, column, row); });
  }
  QObject::connect(loads_, &uilib::SGrid::scrolled, this, [this](int, int, bool vertical) {
    if (vertical) travel_->verticalScrollBar()->setValue(loads_->VerticalPosition());
  });
}

bool CSpringSelectDlg::OnInitDialog() {
  loads_->SubclassDlgItem(kLoads, this);
  travel_->SubclassDlgItem(kTravel, this);
  TErrDialog::OnInitDialog();
  loads_->SetScrollBars(true, true);
  travel_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  travel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QComboBox* combo = Combo(kManufacturer);
  int selected = 0;
  int i = 0;
  for (const libfiles::CVLSManufac& m : GetVariableSupportCatalogue()) {
    combo->addItem(QString::fromStdString(m.name.str()));
    combo->setItemData(i, m.user ? QColor(0, 120, 0) : QColor(160, 0, 0), Qt::ForegroundRole);
    if (m.name.str() == manufacturer_) selected = i;
    ++i;
  }
  combo->setCurrentIndex(combo->count() > 0 ? selected : -1);
  OnManufacturerChange();
  SetText(kSelectedType, type_);
  SetText(kSelectedSize, size_);
  Edit(kSearch)->setFocus();
  return false;
}

void CSpringSelectDlg::OnManufacturerChange() {
  QComboBox* combo = Combo(kManufacturer);
  const std::string name = combo->currentIndex() >= 0 ? uilib::Trimmed(combo->currentText().toStdString()) : "";
  std::vector<libfiles::CVLSSupportCode> supports;
  std::vector<libfiles::CVLSSizeCode> sizes;
  GetSupportCodes(name, supports);
  GetSizeCodes(name, sizes);
  table_ = BuildVariableSupportTable(supports, sizes);
  const int rows = table_.rows;
  std::vector<uilib::ColumnDescription> lc(table_.size_codes.size());
  for (std::size_t c = 0; c < lc.size(); ++c) lc[c].heading = uilib::Utf8ToWide(table_.size_codes[c]), lc[c].width = 60;
  loads_->Setup(static_cast<int>(lc.size()), rows, 0, 20, {}, lc);
  std::vector<uilib::ColumnDescription> tc(table_.support_codes.size() + 1);
  for (std::size_t c = 0; c < table_.support_codes.size(); ++c)
    tc[c + 1].heading = uilib::Utf8ToWide(table_.support_codes[c]), tc[c + 1].width = 45;
  travel_->Setup(static_cast<int>(table_.support_codes.size()), rows, 50, 20, table_.travel_headings, tc);
  const uilib::Colour red = uilib::Rgb(255, 0, 0), white = uilib::Rgb(255, 255, 255);
  for (int r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < table_.loads.size(); ++c) {
      loads_->SetCellText(static_cast<int>(c), r, table_.loads[c][static_cast<std::size_t>(r)], false);
      if (table_.OverTravel(r)) loads_->SetCellColours(static_cast<int>(c), r, red, white);
    }
    for (std::size_t c = 0; c < table_.travel.size(); ++c) {
      travel_->SetCellText(static_cast<int>(c), r, table_.travel[c][static_cast<std::size_t>(r)], false);
      if (table_.OverTravel(r)) travel_->SetCellColours(static_cast<int>(c), r, red, white);
    }
  }
  loads_->FitWindow();
  travel_->FitWindow();
  SetText(kSelectedType, "");
  SetText(kSelectedSize, "");
  update();
}

void CSpringSelectDlg::OnFind() {
  int load = 0;
  if (!Edit(kSearch)->GetInt(load)) return;
  int column = -1, row = -1;
  if (!FindLoadInTable(table_, load, column, row)) {
    vormshell::ShowCatalogueMessage(this, 175, "");
    return;
  }
  loads_->SelectCell(column, row, false);
  loads_->EnsureVisible(column, row);
  travel_->verticalScrollBar()->setValue(loads_->VerticalPosition());
  travel_->viewport()->update();
}

void CSpringSelectDlg::OnCellSelected(int grid, int column, int row) {
  (void)row;
  if (grid == kTravel && column >= 0 && column < static_cast<int>(table_.support_codes.size()))
    SetText(kSelectedType, table_.support_codes[static_cast<std::size_t>(column)]);
  if (grid == kLoads && column >= 0 && column < static_cast<int>(table_.size_codes.size()))
    SetText(kSelectedSize, table_.size_codes[static_cast<std::size_t>(column)]);
}

void CSpringSelectDlg::OnOK() {
  QComboBox* combo = Combo(kManufacturer);
  manufacturer_ = combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
  type_ = GetText(kSelectedType);
  size_ = GetText(kSelectedSize);
  EndDialog(uilib::kIdOk);
}

}  // namespace fittingdlgs
