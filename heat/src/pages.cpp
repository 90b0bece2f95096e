#include "heat/pages.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <fstream>
#include <iterator>
#include <sstream>

#include "grid/sgrid.hpp"
#include "heat/page_texts.hpp"
#include "plat/ui_services.hpp"
#include "uigraphics/graph_dialogs.hpp"
#include "uigraphics/point_data.hpp"
#include "uilib/help.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace heat {

using uilib::ControlSpec;
using uilib::DialogTemplate;
using uilib::Kind;

namespace {

constexpr char kAppName[] = "heat";

// Calls a function when its object loses the keyboard focus.
class FocusLostFilter : public QObject {
 public:
  FocusLostFilter(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) f_();
    return false;
  }

 private:
  std::function<void()> f_;
};

GraphShower& Shower() {
  static GraphShower shower = [](QWidget* parent, const uilib::GraphData& data, uilib::GraphSettings& settings) {
    uilib::ShowGraphDialog(parent, data, settings);
  };
  return shower;
}

// Brings the layouts from w's parent up to its window up to date at once, so that a text that
// widens its column widens the page (and the main dialog around it) before anything is painted,
// instead of one widget a round of the event loop.
void FollowSizeHint(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    // A widget without a layout of its own (a scroll area) passes the change on to its parent.
    if (QLayout* l = p->layout()) l->activate();
    else p->updateGeometry();
    if (p->isWindow()) break;
  }
}

std::string Text(double v) { return IsUnset(v) ? std::string() : uilib::NumberToString(v); }

// The head of every record page: the caption line of the record on show, the list with Add and
// Delete, then the page's heading and the description edit in the section beside it.
std::vector<ControlSpec> RecordHead(const std::string& title) {
  return {{kIdCaption, Kind::Static},
          {kIdList, Kind::ListBox, "", 0, 0, 24},
          {kIdAdd, Kind::Button, "Add", 0, uilib::kLabelColumn},
          {kIdDelete, Kind::Button, "Delete", 0, uilib::kSameRow | uilib::kDisabled},
          {-1, Kind::NextColumn},
          {kIdHeader, Kind::MainInstruction, title},
          {kIdDescription, Kind::Edit, "Description:", static_cast<int>(kDescriptionMax), 0, 30}};
}

DialogTemplate RecordTemplate(int id, const std::string& title, std::vector<ControlSpec> fields) {
  DialogTemplate t{id, title, RecordHead(title)};
  t.controls.insert(t.controls.end(), fields.begin(), fields.end());
  t.controls.push_back({uilib::kIdHelp, Kind::DialogButton, "Help"});
  return t;
}

// The value edits in order, the extra controls after the edit `extra_after` (0: first).
template <class R>
std::vector<ControlSpec> FieldControls(const std::vector<ValueField<R>>& fields, std::vector<ControlSpec> extra,
                                       int extra_after) {
  std::vector<ControlSpec> c;
  if (extra_after == 0) c = extra;
  for (const auto& f : fields) {
    c.push_back({f.id, Kind::FloatEdit, f.label, 0, 0, 14});
    if (f.id == extra_after) c.insert(c.end(), extra.begin(), extra.end());
  }
  return c;
}

std::vector<std::string> NumberHeadings(int n) {
  std::vector<std::string> h;
  for (int i = 1; i <= n; ++i) h.push_back(std::to_string(i));
  return h;
}

// The page's grid in the place of its placeholder: at the left of its row, as wide as its columns,
// and reached with the Tab key between `after` and `before` (either may be null) rather than after
// every control of the page.
uilib::SGrid* PageGrid(uilib::CTableDialog* page, QWidget* after, QWidget* before) {
  auto* grid = new uilib::SGrid;
  grid->SubclassDlgItem(kIdGrid, page);
  for (QLayout* l : page->findChildren<QLayout*>())
    if (l->indexOf(grid) >= 0) l->setAlignment(grid, Qt::AlignLeft);
  if (after) QWidget::setTabOrder(after, grid);
  if (before) QWidget::setTabOrder(grid, before);
  return grid;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

GraphShower SetGraphShower(GraphShower shower) {
  GraphShower old = Shower();
  Shower() = std::move(shower);
  return old;
}

// ---- CBtnDlg

CBtnDlg::CBtnDlg(const DialogTemplate& t, QWidget* parent) : CTableDialog(t, parent) {
  // A page lives inside the main dialog, not as a window of its own.
  setWindowFlags(Qt::Widget);
}

std::string CBtnDlg::Caption() const { return windowTitle().toStdString(); }

void CBtnDlg::SetCaption(const std::string& text) {
  setWindowTitle(QString::fromStdString(text));
  if (QWidget* caption = Control(kIdCaption)) {
    // The heading names the page: the caption line shows only what it adds, the record on show.
    SetText(kIdCaption, Control(kIdHeader) && text == GetText(kIdHeader) ? std::string() : text);
    FollowSizeHint(caption);
  }
}

void CBtnDlg::OnCancel() {
  if (QWidget* w = parentWidget() ? parentWidget()->window() : nullptr)
    if (auto* d = qobject_cast<QDialog*>(w); d && d != this) d->reject();
}

void CBtnDlg::ShowInputError(int n, int control) {
  plat::Ui().MessageBox(this, CheckMessageText(n), "Input data check found issues", plat::MB_OK);
  if (QWidget* w = Control(control)) {
    if (auto* e = dynamic_cast<uilib::SEdit*>(w)) e->FocusAndSelect();
    else w->setFocus();
  }
}

void CBtnDlg::AddUnitToLabel(int control, int q) {
  QLabel* label = LabelOf(control);
  if (!label) return;
  // The label's own text is kept beside it, so that each call gives it the unit of the job's
  // units as they are now and only that one.
  static constexpr char kOwnText[] = "heatOwnText";
  if (!label->property(kOwnText).isValid()) label->setProperty(kOwnText, label->text());
  const std::string text = label->property(kOwnText).toString().toStdString();
  label->setText(QString::fromStdString(LabelWithUnit(text, UnitLabel(Job().units, q))));
}

void CBtnDlg::OnFocusLost(QWidget* w, std::function<void()> f) {
  if (w) w->installEventFilter(new FocusLostFilter(w, std::move(f)));
}

void CBtnDlg::ShowGraph(const uilib::GraphData& data, uilib::GraphSettings& settings) {
  Shower()(this, data, settings);
}

// ---- CRecordDlg

CRecordDlg::CRecordDlg(const DialogTemplate& t, QWidget* parent, ListKind kind) : CBtnDlg(t, parent), kind_(kind) {
  MapCommand(kIdAdd, [this] { OnAdd(); });
  MapCommand(kIdDelete, [this] { OnDelete(); });
  connect(ListBox(), &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

QListWidget* CRecordDlg::ListBox() const { return List(kIdList); }

bool CRecordDlg::OnInitDialog() {
  // The caption line keeps the room of the longest caption it shows (a new record of a long
  // list), so that choosing a record neither moves the list nor widens the page and the main
  // dialog around it.
  QLabel* caption = Static(kIdCaption);
  const QFontMetrics fm(caption->font());
  caption->setMinimumSize(fm.horizontalAdvance(QString::fromStdString("Create " + RecordName() + " - Number 999")),
                          fm.height());
  InitControls();
  EnableControls(false);
  data_enabled_ = false;
  SetUnitLabels();
  FillList();
  return false;
}

void CRecordDlg::FillListWith(const std::vector<std::string>& descriptions) {
  QListWidget* list = ListBox();
  const QSignalBlocker block(list);
  list->clear();
  for (std::size_t i = 0; i < descriptions.size(); ++i)
    list->addItem(QString::fromStdString(std::to_string(i + 1) + ": " + descriptions[i]));
}

void CRecordDlg::OnSelectionChanged() {
  QListWidget* list = ListBox();
  const int sel = list->selectedItems().isEmpty() ? -1 : list->currentRow();
  Enable(kIdDelete, sel != -1);
  current_ = sel >= 0 && sel < GetRecordCount() ? sel : -1;
  EnableControls(true);
  data_enabled_ = true;
  ShowRecord();
}

void CRecordDlg::OnAdd() {
  current_ = -1;
  EnableControls(true);
  data_enabled_ = true;
  ShowRecord();
}

void CRecordDlg::OnDelete() {
  QListWidget* list = ListBox();
  if (list->selectedItems().isEmpty()) return;
  const int sel = list->currentRow();
  if (sel < 0 || sel >= GetRecordCount() || !DeleteRecord(sel)) return;
  Job().modified = true;  // a deletion is a change to save
  FillList();
  OnSelectionChanged();
}

bool CRecordDlg::DeleteRecord(int i) {
  HeatJob& job = Job();
  if (kind_ == ListKind::Runs) {
    for (const auto& p : job.pairs)
      if (p.first_run == i || p.second_run == i) {
        RefuseInUse("Discontinuity Pair", p.description);
        return false;
      }
  } else if (kind_ != ListKind::Pairs) {
    for (auto& run : job.runs)
      if (*RunReference(run, kind_) == i) {
        RefuseInUse("Run", run.description);
        return false;
      }
  }
  job.EraseRecord(kind_, i);
  return true;
}

void CRecordDlg::SetRecordCaption() {
  SetCaption((current_ < 0 ? "Create " : "Edit ") + RecordName() + " - Number " +
             std::to_string(current_ < 0 ? GetRecordCount() + 1 : current_ + 1));
}

void CRecordDlg::RefuseInUse(const std::string& what, const std::string& description) {
  plat::Ui().MessageBox(this, "This item is in use in " + what + " " + uilib::Quoted(description), kAppName,
                        plat::MB_OK);
}

void CRecordDlg::ResetForNewJob() {
  current_ = -1;
  data_enabled_ = false;
  EnableControls(false);
  Enable(kIdDelete, false);
  SetCaption(GetText(kIdHeader));
  FillList();
}

void CRecordDlg::Store() {
  ReadControls();
  // A record on show that the job no longer holds is stored as a new one.
  if (current_ >= GetRecordCount()) current_ = -1;
  if (current_ == -1) {
    AppendRecord();
    current_ = GetRecordCount() - 1;
    FillList();
    const QSignalBlocker block(ListBox());
    ListBox()->setCurrentRow(current_);
  } else {
    ReplaceRecord(current_);
    FillList();
  }
  Job().modified = true;
}

void CRecordDlg::ReadAndStore() {
  // Only a page whose record is on show stores (controls being disabled lose the focus too).
  if (!data_enabled_) return;
  ReadControls();
  Store();
}

// ---- description pages

template <class R>
CDescriptionDlg<R>::CDescriptionDlg(int template_id, const std::string& title, ListKind kind,
                                    std::vector<ValueField<R>> fields, std::string help, QWidget* parent,
                                    std::vector<ControlSpec> extra, int extra_after)
    : CListPage<R>(RecordTemplate(template_id, title, FieldControls(fields, std::move(extra), extra_after)), parent,
                   kind),
      title_(title),
      fields_(std::move(fields)) {
  this->MapCommand(uilib::kIdHelp, [this, help] { uilib::ShowHelpTopic(this, help); });
}

template <class R>
bool CDescriptionDlg<R>::OnInitDialog() {
  CListPage<R>::OnInitDialog();
  auto store = [this] { this->ReadAndStore(); };
  this->OnFocusLost(kIdDescription, store);
  for (const auto& f : fields_) this->OnFocusLost(f.id, store);
  for (int id : ExtraControls())
    if (!this->template Item<QComboBox>(id)) this->OnFocusLost(id, store);
  return false;
}

template <class R>
std::vector<R>& CDescriptionDlg<R>::Records() const {
  HeatJob& j = Job();
  if constexpr (std::is_same_v<R, PipeDescription>) return j.pipes;
  else if constexpr (std::is_same_v<R, FluidDescription>) return j.fluids;
  else if constexpr (std::is_same_v<R, FluidTransient>) return j.transients;
  else if constexpr (std::is_same_v<R, InsulationData>) return j.insulations;
  else return j.times;
}

template <class R>
void CDescriptionDlg<R>::ShowRecord() {
  const R& r = this->Shown();
  this->SetText(kIdDescription, r.description);
  for (const auto& f : fields_) this->FloatEdit(f.id)->SetValue(r.*(f.member));
  ShowExtra();
  this->SetRecordCaption();
}

// "Pipe Descriptions" names a record "Pipe Description"; "Time Data" stays.
template <class R>
std::string CDescriptionDlg<R>::RecordName() const {
  std::string what = title_;
  if (what.size() > 1 && what.back() == 's') what.pop_back();
  return what;
}

template <class R>
void CDescriptionDlg<R>::EnableControls(bool enable) {
  this->Enable(kIdDescription, enable);
  for (const auto& f : fields_) this->Enable(f.id, enable);
  for (int id : ExtraControls()) this->Enable(id, enable);
}

template <class R>
void CDescriptionDlg<R>::ReadControls() {
  R r;
  r.description = CutUtf8(this->GetText(kIdDescription), kDescriptionMax);
  for (const auto& f : fields_) {
    double v = UnsetValue;
    this->FloatEdit(f.id)->GetValue(v, false);
    r.*(f.member) = v;
  }
  this->work_ = r;
  ReadExtra();
}

template <class R>
void CDescriptionDlg<R>::SetUnitLabels() {
  for (const auto& f : fields_)
    if (f.unit >= 0) this->AddUnitToLabel(f.id, f.unit);
}

template class CDescriptionDlg<PipeDescription>;
template class CDescriptionDlg<FluidDescription>;
template class CDescriptionDlg<FluidTransient>;
template class CDescriptionDlg<InsulationData>;
template class CDescriptionDlg<TimeData>;

// Pipe page.
CPipeDlg::CPipeDlg(QWidget* parent)
    : CDescriptionDlg(131, "Pipe Descriptions", ListKind::Pipes,
                      {{1017, "Outside diameter:", kLength, &PipeDescription::outside_diameter},
                       {1018, "Thickness:", kLength, &PipeDescription::wall_thickness},
                       {1020, "Thermal conductivity:", kConductivity, &PipeDescription::conductivity},
                       {1021, "Density:", kDensity, &PipeDescription::density},
                       {1022, "Specific heat:", kSpecificHeat, &PipeDescription::specific_heat},
                       {1023, "Thermal diffusivity:", kDiffusivity, &PipeDescription::diffusivity},
                       {1024, "Young's modulus:", kModulus, &PipeDescription::youngs_modulus},
                       {1025, "Coefficient of expansion:", kExpansion, &PipeDescription::expansion}},
                      "pipe_descriptions", parent, {{1019, Kind::IntEdit, "Number of points:", 6}}, 1018) {}

void CPipeDlg::ShowExtra() { uilib::SetWindowInt(IntEdit(1019), work_.points, true); }

void CPipeDlg::ReadExtra() {
  int n = 0;
  IntEdit(1019)->GetInt(n);
  work_.points = n;
}

bool CPipeDlg::Validate() {
  const PipeDescription& p = work_;
  if (p.description.empty()) return ShowInputError(1, kIdDescription), false;
  if (!Given(&PipeDescription::outside_diameter)) return ShowInputError(20, 1017), false;
  if (!Given(&PipeDescription::wall_thickness)) return ShowInputError(14, 1018), false;
  if (p.points == 0) return ShowInputError(21, 1019), false;
  if (!Given(&PipeDescription::conductivity)) return ShowInputError(15, 1020), false;
  const bool rho = Given(&PipeDescription::density), c = Given(&PipeDescription::specific_heat);
  const bool alpha = Given(&PipeDescription::diffusivity);
  if (!((rho && c && !alpha) || (!rho && !c && alpha))) return ShowInputError(22, 1021), false;
  std::string warning;
  if (!Given(&PipeDescription::youngs_modulus)) warning = CheckMessageText(23);
  if (!Given(&PipeDescription::expansion)) warning += (warning.empty() ? "" : "\n") + CheckMessageText(24);
  if (!warning.empty()) plat::Ui().MessageBox(this, warning, "WARNING", plat::MB_OK | plat::MB_ICONWARNING);
  return true;
}

// Fluid page.
CFluidDlg::CFluidDlg(QWidget* parent)
    : CDescriptionDlg(132, "Fluid Descriptions", ListKind::Fluids,
                      {{1035, "Film coefficient:", kFilmCoefficient, &FluidDescription::film_coefficient},
                       {1020, "Thermal conductivity:", kConductivity, &FluidDescription::conductivity},
                       {1022, "Specific heat:", kSpecificHeat, &FluidDescription::specific_heat},
                       {1021, "Density:", kDensity, &FluidDescription::density},
                       {1037, "Fluid viscosity:", kViscosity, &FluidDescription::viscosity},
                       {1036, "Velocity:", kVelocity, &FluidDescription::velocity}},
                      "fluid_descriptions", parent) {}

bool CFluidDlg::Validate() {
  using F = FluidDescription;
  if (work_.description.empty()) return ShowInputError(1, kIdDescription), false;
  if (!Given(&F::film_coefficient)) {
    if (!Given(&F::conductivity)) return ShowInputError(6, 1020), false;
    if (!Given(&F::specific_heat)) return ShowInputError(7, 1022), false;
    if (!Given(&F::density)) return ShowInputError(8, 1021), false;
    if (!Given(&F::viscosity)) return ShowInputError(9, 1037), false;
    return true;
  }
  if (Given(&F::conductivity) || Given(&F::specific_heat) || Given(&F::density) || Given(&F::viscosity) ||
      Given(&F::velocity))
    return ShowInputError(5, 1020), false;
  return true;
}

// Fluid transient page.
CFluidTransientDlg::CFluidTransientDlg(QWidget* parent)
    : CDescriptionDlg(133, "Fluid Transient Descriptions", ListKind::Transients,
                      {{1039, "Initial temperature:", kTemperature, &FluidTransient::initial_temperature},
                       {1040, "Final temperature:", kTemperature, &FluidTransient::final_temperature},
                       {1041, "Ramp rise time:", kTime, &FluidTransient::rise_time}},
                      "fluid_transients", parent, {{1042, Kind::DropList, "Transient type:"}}) {
  MapChange(1042, &CFluidTransientDlg::ReadAndStore);
}

void CFluidTransientDlg::InitControls() {
  QComboBox* c = Combo(1042);
  c->clear();
  c->addItems({"STEP", "RAMP"});
}

void CFluidTransientDlg::ShowExtra() { Combo(1042)->setCurrentIndex(work_.type < 0 ? -1 : work_.type == 0 ? 0 : 1); }

void CFluidTransientDlg::ReadExtra() { work_.type = Combo(1042)->currentIndex(); }

bool CFluidTransientDlg::Validate() {
  using T = FluidTransient;
  if (work_.description.empty()) return ShowInputError(1, kIdDescription), false;
  if (work_.type < 0) return ShowInputError(10, 1042), false;
  if (!Given(&T::initial_temperature)) return ShowInputError(11, 1039), false;
  if (!Given(&T::final_temperature)) return ShowInputError(12, 1040), false;
  if (work_.type == 1 && !Given(&T::rise_time)) return ShowInputError(13, 1041), false;
  return true;
}

// Insulation page.
CInsulationDlg::CInsulationDlg(QWidget* parent)
    : CDescriptionDlg(135, "Insulation Data", ListKind::Insulations,
                      {{1018, "Thickness:", kLength, &InsulationData::thickness},
                       {1020, "Thermal conductivity:", kConductivity, &InsulationData::conductivity},
                       {1035, "Film coefficient:", kFilmCoefficient, &InsulationData::film_coefficient},
                       {1054, "Heat flux per unit area:", kHeatFlux, &InsulationData::heat_flux},
                       {1055, "Ambient temperature:", kTemperature, &InsulationData::ambient_temperature}},
                      "insulation", parent) {}

bool CInsulationDlg::Validate() {
  if (work_.description.empty()) return ShowInputError(1, kIdDescription), false;
  const int messages[] = {14, 15, 16, 17, 18};
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (!Given(fields_[i].member)) return ShowInputError(messages[i], fields_[i].id), false;
  return true;
}

// Time page.
CTimeDlg::CTimeDlg(QWidget* parent)
    : CDescriptionDlg(137, "Time Data", ListKind::Times,
                      {{1056, "Start time:", kTime, &TimeData::start},
                       {1057, "Finish time:", kTime, &TimeData::finish},
                       {1058, "Profile time step:", kTime, &TimeData::profile_step},
                       {1059, "Critical variable time step:", kTime, &TimeData::critical_step}},
                      "time", parent) {}

bool CTimeDlg::Validate() {
  if (work_.description.empty()) return ShowInputError(1, kIdDescription), false;
  if (!Given(&TimeData::start)) return ShowInputError(29, 1056), false;
  if (!Given(&TimeData::finish)) return ShowInputError(30, 1057), false;
  return true;
}

// ---- pages with a grid of points

template <class R>
void CPointsPage<R>::AttachGrid() {
  grid_ = PageGrid(this, this->Control(kIdDescription), this->Control(kIdLoad));
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this, [this] { this->ReadAndStore(); });
  this->MapCommand(kIdLoad, [this] { OnLoad(); });
  this->MapCommand(kIdSave, [this] { OnSave(); });
  this->MapCommand(kIdGraph, [this] { OnGraph(); });
}

template <class R>
void CPointsPage<R>::EnableControls(bool enable) {
  this->Enable(kIdDescription, enable);
  grid_->setEnabled(enable);
}

template <class R>
void CPointsPage<R>::OnLoad() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.filter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|";
  req.must_exist = true;
  const auto path = plat::Ui().ChooseFile(this, req);
  if (!path || path->empty()) return;
  this->ReadControls();
  if (PointCount() > 0 &&
      plat::Ui().MessageBox(this, "Merge with existing data?\nPress Yes to merge or No to overwrite", "Load From File",
                            plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    ClearPoints();
  if (!AddPoints(ReadWholeFile(*path))) this->ShowInputError(3, kIdGrid);
  if (PointCount() == 0) this->ShowInputError(4, kIdGrid);
  ShowPoints();
}

template <class R>
void CPointsPage<R>::OnSave() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
  req.overwrite_prompt = true;
  const auto path = plat::Ui().ChooseFile(this, req);
  if (!path || path->empty()) return;
  std::ofstream out(*path, std::ios::trunc);
  if (!out) return;
  this->ReadControls();
  for (const auto& line : PointLines()) out << line << "\n";
}

template <class R>
void CPointsPage<R>::OnGraph() {
  this->ReadControls();
  if (PointCount() < 2) return;
  Graph();
}

template class CPointsPage<ArbitraryTable>;
template class CPointsPage<InitialTempProfile>;

// ---- arbitrary time tables

namespace {

DialogTemplate PointsTemplate(int id, const std::string& title) {
  return RecordTemplate(id, title,
                        {{-1, Kind::Static, "Properties:"},
                         {kIdGrid, Kind::Placeholder},
                         // Load in the label column, the others beside it in the field column (as
                         // Add and Delete), so that the label column stays as wide as its labels.
                         {kIdLoad, Kind::Button, "Load", 0, uilib::kLabelColumn},
                         {kIdSave, Kind::Button, "Save", 0, uilib::kSameRow},
                         {kIdGraph, Kind::Button, "Graph", 0, uilib::kInline}});
}

}  // namespace

CArbitraryDlg::CArbitraryDlg(QWidget* parent, ListKind kind)
    : CPointsPage<ArbitraryTable>(PointsTemplate(134, "Arbitrary Data"), parent, kind) {
  AttachGrid();
  MapCommand(uilib::kIdHelp, [this] { uilib::ShowHelpTopic(this, GetHelpTopic()); });
}

bool CArbitraryDlg::OnInitDialog() {
  CPointsPage::OnInitDialog();
  OnFocusLost(kIdDescription, [this] { ReadAndStore(); });
  return false;
}

std::vector<ArbitraryTable>& CArbitraryDlg::Records() const {
  return Kind() == ListKind::ArbitraryTransients ? Job().arbitrary_transients : Job().arbitrary_velocities;
}

void CArbitraryDlg::InitControls() {
  SetText(kIdHeader, GetTitle());
  SetCaption(GetTitle());
  grid_->Setup(2, kMaxPoints, 0, 20, {},
               {{u"Time", 0, uilib::kNumberText, 80, 0}, {u"Value", 0, uilib::kNumberText, 80, 0}});
  grid_->FitWindow();
}

void CArbitraryDlg::SetUnitLabels() {
  grid_->SetColumnHeading(0, "Time (" + UnitLabel(Job().units, kTime) + ")");
  grid_->SetColumnHeading(1, ValueHeading());
}

std::string CArbFluidTransDlg::ValueHeading() const { return "Temp (" + UnitLabel(Job().units, kTemperature) + ")"; }
std::string CArbFluidVelDlg::ValueHeading() const { return "Velocity (" + UnitLabel(Job().units, kVelocity) + ")"; }

void CArbitraryDlg::ShowRecord() {
  if (current_ < 0 || current_ >= GetRecordCount()) work_ = ArbitraryTable{};
  else LoadWorkingRecord();
  SetText(kIdDescription, work_.description);
  ShowPoints();
  SetRecordCaption();
}

void CArbitraryDlg::ShowPoints() {
  const int n = std::clamp(work_.count, 0, kMaxPoints);
  for (int r = 0; r < grid_->GetRowCount(); ++r) {
    grid_->SetCellText(0, r, r < n ? Text(work_.times[static_cast<std::size_t>(r)]) : "", true);
    grid_->SetCellText(1, r, r < n ? Text(work_.values[static_cast<std::size_t>(r)]) : "", true);
  }
  grid_->viewport()->update();
}

void CArbitraryDlg::ReadControls() {
  const std::int32_t number = work_.number;
  work_ = ArbitraryTable{};
  work_.number = number;
  work_.description = CutUtf8(GetText(kIdDescription), kDescriptionMax);
  // The cells hold numbers only (the grid refuses other text); a row without both is skipped.
  for (int r = 0; r < grid_->GetRowCount() && work_.count < kMaxPoints; ++r) {
    double t = 0.0, v = 0.0;
    if (!grid_->GetCellDouble(0, r, t) || !grid_->GetCellDouble(1, r, v)) continue;
    work_.times[static_cast<std::size_t>(work_.count)] = t;
    work_.values[static_cast<std::size_t>(work_.count)] = v;
    ++work_.count;
  }
}

bool CArbitraryDlg::Validate() {
  if (work_.description.empty()) return ShowInputError(1, kIdDescription), false;
  if (work_.count < 2) return ShowInputError(2, kIdGrid), false;
  return true;
}

std::vector<std::string> CArbitraryDlg::PointLines() const {
  std::vector<std::string> lines;
  for (int k = 0; k < work_.count; ++k)
    lines.push_back(Text(work_.times[static_cast<std::size_t>(k)]) + "," + Text(work_.values[static_cast<std::size_t>(k)]));
  return lines;
}

bool CArbitraryDlg::AddPoints(const std::string& text) {
  bool all = true;
  // Each line's two words read whole, as the editor's point tables read them: a heading ("Time
  // Temp") or a mistyped number ("1a0") gives no point, rather than a point at 0 or at 1.
  for (const auto& p : uilib::ParsePointLines(text, true)) {
    if (work_.count >= kMaxPoints) {
      all = false;
      break;
    }
    work_.times[static_cast<std::size_t>(work_.count)] = p.x;
    work_.values[static_cast<std::size_t>(work_.count)] = p.y;
    ++work_.count;
  }
  uilib::SortPairedArrays(work_.times.data(), work_.values.data(), work_.count);
  return all;
}

void CArbitraryDlg::Graph() {
  uilib::GraphSettings s;
  s.title = uilib::Utf8ToWide(GetTitle() + " Data: " + work_.description);
  s.horizontal_title = uilib::Utf8ToWide(grid_->GetColumnHeading(0));
  s.vertical_title = uilib::Utf8ToWide(grid_->GetColumnHeading(1));
  uilib::GraphData data;
  for (int k = 0; k < work_.count; ++k)
    data.points.push_back({work_.times[static_cast<std::size_t>(k)], work_.values[static_cast<std::size_t>(k)]});
  ShowGraph(data, s);
}

// ---- initial temperature profiles

CInitialTempDlg::CInitialTempDlg(QWidget* parent)
    : CPointsPage<InitialTempProfile>(PointsTemplate(136, "Initial Temperature Profiles"), parent, ListKind::Profiles) {
  AttachGrid();
  MapCommand(uilib::kIdHelp, [this] { uilib::ShowHelpTopic(this, "initial_temperature"); });
}

bool CInitialTempDlg::OnInitDialog() {
  CPointsPage::OnInitDialog();
  OnFocusLost(kIdDescription, [this] { ReadAndStore(); });
  return false;
}

std::vector<InitialTempProfile>& CInitialTempDlg::Records() const { return Job().profiles; }

void CInitialTempDlg::InitControls() {
  grid_->Setup(1, kMaxPoints, 50, 20, NumberHeadings(kMaxPoints),
               {{u"Node", 0, 0, 50, 0}, {u"Temperature", 0, uilib::kNumberText, 120, 0}});
  grid_->FitWindow();
}

void CInitialTempDlg::SetUnitLabels() {
  grid_->SetColumnHeading(0, "Temp (" + UnitLabel(Job().units, kTemperature) + ")");
}

void CInitialTempDlg::ShowRecord() {
  Shown();
  SetText(kIdDescription, work_.description);
  ShowPoints();
  SetRecordCaption();
}

void CInitialTempDlg::ShowPoints() {
  const int n = std::clamp(work_.count, 0, kMaxPoints);
  for (int r = 0; r < grid_->GetRowCount(); ++r)
    grid_->SetCellText(0, r, r < n ? Text(work_.temperatures[static_cast<std::size_t>(r)]) : "", true);
  grid_->viewport()->update();
}

void CInitialTempDlg::ReadControls() {
  const std::int32_t number = work_.number;
  work_ = InitialTempProfile{};
  work_.number = number;
  work_.description = CutUtf8(GetText(kIdDescription), kDescriptionMax);
  for (int r = 0; r < grid_->GetRowCount() && work_.count < kMaxPoints; ++r) {
    double t = 0.0;
    if (grid_->GetCellDouble(0, r, t)) work_.temperatures[static_cast<std::size_t>(work_.count++)] = t;
  }
}

bool CInitialTempDlg::Validate() {
  if (work_.description.empty()) return ShowInputError(1, kIdDescription), false;
  if (work_.count == 0) return ShowInputError(19, kIdGrid), false;
  return true;
}

std::vector<std::string> CInitialTempDlg::PointLines() const {
  std::vector<std::string> lines;
  for (int k = 0; k < work_.count; ++k) lines.push_back(Text(work_.temperatures[static_cast<std::size_t>(k)]));
  return lines;
}

bool CInitialTempDlg::AddPoints(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto fields = uilib::SplitWords(line);
    double t = UnsetValue;
    // Read whole: a heading or a mistyped number gives no temperature.
    if (fields.size() != 1 || !uilib::ReadNumber(fields[0], t) || IsUnset(t)) continue;
    if (work_.count >= kMaxPoints) return false;
    work_.temperatures[static_cast<std::size_t>(work_.count++)] = t;
  }
  return true;
}

void CInitialTempDlg::Graph() {
  uilib::GraphSettings s;
  s.title = uilib::Utf8ToWide("Initial Temperature Profile: " + work_.description);
  s.horizontal_title = u"Point";
  s.vertical_title = uilib::Utf8ToWide(grid_->GetColumnHeading(0));
  uilib::GraphData data;
  data.whole_x = true;  // node numbers
  for (int k = 0; k < work_.count; ++k)
    data.points.push_back({static_cast<double>(k + 1), work_.temperatures[static_cast<std::size_t>(k)]});
  ShowGraph(data, s);
}

// ---- run page

namespace {

struct RunCombo {
  int id;
  const char* label;
  std::vector<const char*> fixed;
  std::int32_t RunData::*member;
};

const std::vector<RunCombo>& RunCombos() {
  static const std::vector<RunCombo> combos = {
      {CRunDlg::kPipe, "Pipe:", {""}, &RunData::pipe},
      {CRunDlg::kInitial, "Initial temperature:", {"Uniform at initial fluid temperature"}, &RunData::initial_profile},
      {CRunDlg::kInsulation, "Insulation:", {"Outside maintained at initial temperature", "Perfect insulation"},
       &RunData::insulation},
      {CRunDlg::kFluid, "Fluid:", {""}, &RunData::fluid},
      {CRunDlg::kTransient, "Fluid transient:", {""}, &RunData::transient},
      {CRunDlg::kVelocity, "Fluid transient velocity:", {""}, &RunData::velocity_table},
      {CRunDlg::kArbitrary, "Arbitrary fluid transient:", {""}, &RunData::arbitrary_transient},
      {CRunDlg::kTime, "Time data:", {""}, &RunData::time},
  };
  return combos;
}

std::vector<ControlSpec> RunControls() {
  std::vector<ControlSpec> c;
  for (const auto& rc : RunCombos()) c.push_back({rc.id, Kind::DropList, rc.label, 0, 0, 30});
  return c;
}

template <class List>
std::vector<std::string> Descriptions(const List& list) {
  std::vector<std::string> d;
  for (const auto& r : list) d.push_back(r.description);
  return d;
}

}  // namespace

CRunDlg::CRunDlg(QWidget* parent) : CListPage<RunData>(RecordTemplate(138, "Run Data", RunControls()), parent, ListKind::Runs) {
  MapCommand(uilib::kIdHelp, [this] { uilib::ShowHelpTopic(this, "runs"); });
  for (const auto& rc : RunCombos()) MapChange(rc.id, &CRunDlg::ReadAndStore);
}

bool CRunDlg::OnInitDialog() {
  CListPage::OnInitDialog();
  OnFocusLost(kIdDescription, [this] { ReadAndStore(); });
  return false;
}

std::vector<RunData>& CRunDlg::Records() const { return Job().runs; }

void CRunDlg::InitControls() {
  const HeatJob& j = Job();
  const std::vector<std::vector<std::string>> lists = {
      Descriptions(j.pipes),  Descriptions(j.profiles),   Descriptions(j.insulations),
      Descriptions(j.fluids), Descriptions(j.transients), Descriptions(j.arbitrary_velocities),
      Descriptions(j.arbitrary_transients), Descriptions(j.times)};
  for (std::size_t i = 0; i < RunCombos().size(); ++i) {
    QComboBox* c = Combo(RunCombos()[i].id);
    const QSignalBlocker block(c);
    c->clear();
    for (const char* f : RunCombos()[i].fixed) c->addItem(QString::fromUtf8(f));
    for (const auto& d : lists[i]) c->addItem(QString::fromStdString(d));
    c->setCurrentIndex(-1);
  }
}

void CRunDlg::Refresh() {
  InitControls();
  FillList();
  // The run on show is shown again, so that a later store keeps its references.
  if (HasDataOnShow()) ShowRecord();
}

void CRunDlg::ShowRecord() {
  const RunData& r = Shown();
  SetText(kIdDescription, r.description);
  for (const auto& rc : RunCombos()) {
    QComboBox* c = Combo(rc.id);
    const int index = r.*(rc.member) + static_cast<int>(rc.fixed.size());
    const QSignalBlocker block(c);
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
  }
  SetRecordCaption();
}

void CRunDlg::EnableControls(bool enable) {
  Enable(kIdDescription, enable);
  for (const auto& rc : RunCombos()) Enable(rc.id, enable);
}

void CRunDlg::ReadControls() {
  // A combo without a selection keeps the reference the run had.
  work_.description = CutUtf8(GetText(kIdDescription), kDescriptionMax);
  for (const auto& rc : RunCombos()) {
    const int sel = Combo(rc.id)->currentIndex();
    if (sel >= 0) work_.*(rc.member) = sel - static_cast<int>(rc.fixed.size());
  }
  work_.number = -1;
}

bool CRunDlg::Validate() {
  const RunData& r = work_;
  if (r.description.empty()) return ShowInputError(1, kIdDescription), false;
  if (r.pipe < 0) return ShowInputError(25, kPipe), false;
  if (r.fluid < 0) return ShowInputError(26, kFluid), false;
  if (r.transient >= 0 && r.arbitrary_transient >= 0) return ShowInputError(27, kTransient), false;
  if (r.velocity_table >= 0 && r.fluid < static_cast<int>(Job().fluids.size())) {
    const FluidDescription& f = Job().fluids[static_cast<std::size_t>(r.fluid)];
    if (!IsUnset(f.film_coefficient) || !IsUnset(f.velocity)) return ShowInputError(28, kVelocity), false;
  }
  return true;
}

// ---- discontinuity pairs

namespace {

const DialogTemplate kDiscTemplate{139, "Discontinuity pairs", {
    {kIdHeader, Kind::MainInstruction, "Discontinuity pairs:"},
    {kIdGrid, Kind::Placeholder},
    {uilib::kIdHelp, Kind::DialogButton, "Help"}}};

// The leading integer of a cell, -1 when there is none.
int LeadingInt(const std::string& text) {
  std::istringstream in(text);
  int v = -1;
  in >> v;
  return in.fail() ? -1 : v;
}

}  // namespace

CDiscDlg::CDiscDlg(QWidget* parent) : CBtnDlg(kDiscTemplate, parent) {
  grid_ = PageGrid(this, nullptr, Control(uilib::kIdHelp));
  MapCommand(uilib::kIdHelp, [this] { uilib::ShowHelpTopic(this, "discontinuities"); });
  // A changed cell goes into the job at once, as on every page.
  connect(grid_, &uilib::SGrid::cellChanged, this, [this] { Store(); });
  connect(grid_, &uilib::SGrid::dropListRequested, this,
          [](int, int, int, std::vector<uilib::DropItem>* items) {
            for (int i = 0; i < static_cast<int>(Job().runs.size()); ++i)
              items->push_back({RunCaption(i), uilib::SysColour::WindowText, 0});
          });
}

bool CDiscDlg::OnInitDialog() {
  grid_->Setup(2, kMaxPoints, 20, 20, NumberHeadings(kMaxPoints),
               {{u"", 0, 0, 20, 0}, {u"Loadcase 1", 1, 0, 180, 0}, {u"Loadcase 2", 1, 0, 180, 0}});
  grid_->FitWindow();
  return false;
}

std::string CDiscDlg::RunCaption(int i) {
  const auto& runs = Job().runs;
  if (i < 0 || i >= static_cast<int>(runs.size())) return {};
  return std::to_string(i + 1) + ": " + runs[static_cast<std::size_t>(i)].description;
}

void CDiscDlg::Refresh() {
  const auto& pairs = Job().pairs;
  // A job with more pairs than the grid's 50 rows gets the rows it needs, so none is lost.
  const int rows = std::max<int>(kMaxPoints, static_cast<int>(pairs.size()));
  if (grid_->GetRowCount() != rows) {
    grid_->SetRowCount(rows);
    grid_->SetRowHeadings(NumberHeadings(rows));
  }
  for (int r = 0; r < rows; ++r) {
    const bool pair = r < static_cast<int>(pairs.size());
    grid_->SetCellText(0, r, pair ? RunCaption(pairs[static_cast<std::size_t>(r)].first_run) : "", true);
    grid_->SetCellText(1, r, pair ? RunCaption(pairs[static_cast<std::size_t>(r)].second_run) : "", true);
  }
  grid_->viewport()->update();
}

void CDiscDlg::Store() {
  HeatJob& j = Job();
  j.pairs.clear();
  j.modified = true;
  const int runs = static_cast<int>(j.runs.size());
  for (int r = 0; r < grid_->GetRowCount(); ++r) {
    const int a = LeadingInt(grid_->GetCellText(0, r));
    const int b = LeadingInt(grid_->GetCellText(1, r));
    // Only cells naming existing runs make a pair.
    if (a < 1 || b < 1 || a > runs || b > runs) continue;
    DiscontinuityPair p;
    p.first_run = a - 1;
    p.second_run = b - 1;
    j.pairs.push_back(p);
  }
}

// ---- analysis parameters

namespace {

const DialogTemplate kParamsTemplate{129, "Analysis Parameters", {
    {kIdHeader, Kind::MainInstruction, "Analysis parameters"},
    {CParamsDlg::kCalculation, Kind::Edit, "Calculation:", 16, 0, 18},
    {CParamsDlg::kTitle1, Kind::Edit, "Title:", 80, 0, 60},
    {1006, Kind::Edit, "", 80, 0, 60},
    {1007, Kind::Edit, "", 80, 0, 60},
    {1008, Kind::Edit, "", 80, 0, 60},
    {1009, Kind::Edit, "", 80, 0, 60},
    {CParamsDlg::kUnits, Kind::DropList, "Output units:"},
    {uilib::kIdHelp, Kind::DialogButton, "Help"}}};

}  // namespace

CParamsDlg::CParamsDlg(QWidget* parent) : CBtnDlg(kParamsTemplate, parent) {
  MapCommand(uilib::kIdHelp, [this] { uilib::ShowHelpTopic(this, "analysis_params"); });
  MapChange(kUnits, &CParamsDlg::StoreGeneralData);
}

bool CParamsDlg::OnInitDialog() {
  Combo(kUnits)->addItems({"FPS", "MKS", "SI"});
  for (int id = kCalculation; id <= 1009; ++id)
    if (id == kCalculation || id >= kTitle1) OnFocusLost(id, [this] { StoreGeneralData(); });
  Refresh();
  return false;
}

void CParamsDlg::Refresh() {
  const HeatJob& j = Job();
  SetText(kCalculation, j.calculation);
  for (int i = 0; i < 5; ++i) SetText(kTitle1 + i, j.titles[static_cast<std::size_t>(i)]);
  QComboBox* c = Combo(kUnits);
  const QSignalBlocker block(c);
  c->setCurrentIndex(c->findText(QString::fromStdString(j.units), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CParamsDlg::StoreGeneralData() {
  HeatJob& j = Job();
  auto take = [&j](std::string& field, const std::string& text) {
    if (field != text) {
      field = text;
      j.modified = true;
    }
  };
  take(j.calculation, GetText(kCalculation));
  for (int i = 0; i < 5; ++i) take(j.titles[static_cast<std::size_t>(i)], GetText(kTitle1 + i));
  take(j.units, Combo(kUnits)->currentIndex() < 0 ? std::string() : Combo(kUnits)->currentText().toStdString());
}

}  // namespace heat
