#include "vormshell/troubleshooting.hpp"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "editops/editops.hpp"
#include "uilib/text.hpp"
#include "vormdoc/undo.hpp"

namespace vormshell {

using namespace vormdoc;

namespace {

const uilib::DialogTemplate& TroubleTemplate() {
  using uilib::Kind;
  static const uilib::DialogTemplate t{24, "Troubleshooting", {
      {TTroubleshootingDlg::kList, Kind::ListBox, "", 0, 0, 60},
      {-1, Kind::Static, "Data model status:"},
      {TTroubleshootingDlg::kStatus, Kind::Static, "Unchecked.", 0, uilib::kWrap, 60},
      {TTroubleshootingDlg::kCheck, Kind::Button, "Chec&k"},
      {TTroubleshootingDlg::kRepair, Kind::Button, "&Repair", 0, uilib::kSameRow},
      {TTroubleshootingDlg::kData, Kind::Button, "&Data", 0, uilib::kSameRow},
      {uilib::kIdCancel, Kind::DialogButton, "&Close"}}};
  return t;
}

const uilib::DialogTemplate& TablesTemplate() {
  using uilib::Kind;
  static const uilib::DialogTemplate t{34, "Internal data", {
      {TTablesDlg::kTable, Kind::DropList, ""},
      {TTablesDlg::kView, Kind::Placeholder, ""},
      {uilib::kIdOk, Kind::DialogButton, "&Close", 0, uilib::kDefault}}};
  return t;
}

std::string Num(double v) { return uilib::DoubleToString(v); }

}  // namespace

TTroubleshootingDlg::TTroubleshootingDlg(QWidget* parent, std::function<void()> rebuild)
    : TErrDialog(TroubleTemplate(), parent), rebuild_(std::move(rebuild)) {
  MapCommand(kCheck, &TTroubleshootingDlg::OnCheck);
  MapCommand(kRepair, &TTroubleshootingDlg::OnRepair);
  MapCommand(kData, &TTroubleshootingDlg::OnData);
}

bool TTroubleshootingDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  Enable(kRepair, false);
  return true;
}

void TTroubleshootingDlg::OnCheck() {
  SetText(kStatus, "Running consistency checks...");
  std::vector<std::string> lines;
  bool error = false, warning = false;
  if (TDoc* d = editops::CurrentDocument()) d->CheckModelConnectivity(lines, error, warning);
  QListWidget* list = List(kList);
  list->clear();
  for (const std::string& l : lines) list->addItem(QString::fromStdString(l));
  if (error) {
    SetText(kStatus,
            "Data consistency checks have found issues.\nYou are advised to attempt Repair or contact Tarvek Verazizud "
            "Systems");
  } else if (warning) {
    SetText(kStatus, "Data consistency checks complete.");
  } else {
    SetText(kStatus, "Data consistency checks complete\nNo issues found.");
  }
  Enable(kRepair, error);
  if (list->count() > 0) list->scrollToItem(list->item(list->count() - 1), QAbstractItemView::PositionAtTop);
}

void TTroubleshootingDlg::OnRepair() {
  PushUndo("repair model errors");
  List(kList)->addItem(QString());
  List(kList)->addItem("Attempting repairs...");
  SetText(kStatus, "Attempting repairs");
  if (TDoc* d = editops::CurrentDocument()) d->TidyUp();
  if (rebuild_) rebuild_();
  OnCheck();
}

void TTroubleshootingDlg::OnData() {
  TTablesDlg dlg(this);
  dlg.DoModal();
}

std::vector<std::string> TTroubleshootingDlg::Lines() const {
  std::vector<std::string> out;
  QListWidget* list = List(kList);
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

std::string TTroubleshootingDlg::Status() const { return GetText(kStatus); }
bool TTroubleshootingDlg::RepairEnabled() const { return Button(kRepair)->isEnabled(); }

TTablesDlg::TTablesDlg(QWidget* parent) : TErrDialog(TablesTemplate(), parent) {}

bool TTablesDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  view_ = new QTableWidget(this);
  view_->verticalHeader()->hide();
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setMinimumSize(640, 320);
  Attach(kView, view_);
  QComboBox* combo = Combo(kTable);
  for (const char* item : {"Points table", "Pipes table", "Labels table", "Branches table", "Supports table", "Current"})
    combo->addItem(item);
  combo->setCurrentIndex(-1);
  QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this](int i) { ShowTable(i); });
  return true;
}

void TTablesDlg::ShowTable(int item) {
  view_->clear();
  view_->setRowCount(0);
  view_->setColumnCount(0);
  const TDoc* d = editops::CurrentDocument();
  if (!d || item < 0 || item > 5) return;
  struct Column {
    const char* title;
    int width;
  };
  std::vector<Column> columns;
  switch (item) {
    case 0: columns = {{"Point", 60}, {"X", 60}, {"Y", 60}, {"Z", 60}, {"Pipe1", 60}, {"Pipe2", 60}, {"Pipe3", 60},
                       {"Pipe4", 60}, {"Bend", 50}, {"ColdPull", 50}}; break;
    case 1: columns = {{"Pipe", 60}, {"Point1", 60}, {"Point2", 60}, {"PipeData", 60}, {"Fitting", 60},
                       {"Reducer", 60}, {"Special", 60}, {"Rigid", 60}, {"Branch", 60}}; break;
    case 2: columns = {{"Label", 50}, {"Name", 80}, {"Point", 60}, {"Support", 50}, {"Tee", 40}, {"Nozzle", 50},
                       {"PtForce", 50}, {"AnchorDisp", 70}, {"SelPt", 40}, {"FreedAnc", 60}}; break;
    case 3: columns = {{"Branch", 60}, {"StartPt", 60}, {"EndPt", 60}, {"BranchData", 80}, {"LoadcaseData", 80},
                       {"UserNo", 60}}; break;
    case 4: columns = {{"Support", 60}, {"Type", 60}, {"i1", 60}, {"i2", 60}, {"d1", 60}, {"d2", 60}, {"d3", 60},
                       {"d4", 60}}; break;
    default: columns = {{"Item", 200}, {"Value", 200}}; break;
  }
  view_->setColumnCount(static_cast<int>(columns.size()));
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    auto* h = new QTableWidgetItem(columns[static_cast<std::size_t>(i)].title);
    h->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    view_->setHorizontalHeaderItem(i, h);
    view_->setColumnWidth(i, columns[static_cast<std::size_t>(i)].width);
  }
  auto add_row = [this](std::vector<std::string> cells) {
    const int r = view_->rowCount();
    view_->insertRow(r);
    for (int i = 0; i < static_cast<int>(cells.size()) && i < view_->columnCount(); ++i) {
      auto* cell = new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(i)]));
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      view_->setItem(r, i, cell);
    }
  };
  auto each_slot = [&](int count, auto&& fill) {
    for (int i = 0; i < count; ++i) {
      std::vector<std::string> cells{Num(i)};
      if (!fill(i, cells)) cells.push_back("(Deleted)");
      add_row(cells);
    }
  };
  switch (item) {
    case 0:
      each_slot(d->GetPointCount(), [&](int i, std::vector<std::string>& c) {
        TVormPoint p;
        if (!d->GetPoint(i, p)) return false;
        for (double v : {p.x, p.y, p.z}) c.push_back(Num(v));
        for (int s : p.pipes) c.push_back(Num(s));
        c.push_back(p.bend.str());
        c.push_back(Num(p.cold_pull));
        return true;
      });
      break;
    case 1:
      each_slot(d->GetPipeCount(), [&](int i, std::vector<std::string>& c) {
        TPipe p;
        if (!d->GetPipe(i, p)) return false;
        for (int v : {p.start, p.end, p.pipe_data, p.fitting, p.reducer, p.special, p.rigid, p.branch})
          c.push_back(Num(v));
        return true;
      });
      break;
    case 2:
      each_slot(d->Labels().Count(), [&](int i, std::vector<std::string>& c) {
        TBranchEndLabel l;
        if (!d->GetLabel(i, l)) return false;
        c.push_back(l.name.str());
        for (int v : {l.point, l.support, l.tee, l.nozzle, l.point_force, l.anchor_disp, l.selection_point,
                      l.freed_anchor})
          c.push_back(Num(v));
        return true;
      });
      break;
    case 3:
      each_slot(d->GetBranchCount(), [&](int i, std::vector<std::string>& c) {
        CBranch b;
        if (!d->GetBranch(i, b)) return false;
        for (int v : {b.start, b.end, b.branch_data, b.loadcase_data, b.number}) c.push_back(Num(v));
        return true;
      });
      break;
    case 4:
      each_slot(d->Supports().Count(), [&](int i, std::vector<std::string>& c) {
        CSupport s;
        if (!d->GetSupport(i, s)) return false;
        for (int v : {s.type, s.i1, s.i2}) c.push_back(Num(v));
        for (double v : {s.d1, s.d2, s.d34[0], s.d34[1]}) c.push_back(Num(v));
        return true;
      });
      break;
    default: {
      TCurrentState s;
      if (!d->GetCurrentState(s)) break;
      const std::vector<std::pair<const char*, int>> rows{{"Point", s.point},
                                                          {"Pipe", s.pipe},
                                                          {"Branch", s.branch},
                                                          {"Branch Start Point", s.near_end},
                                                          {"Branch End Point", s.far_end}};
      for (const auto& [name, value] : rows) add_row({name, Num(value)});
      break;
    }
  }
}

}  // namespace vormshell
