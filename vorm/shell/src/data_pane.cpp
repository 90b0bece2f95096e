// The Model Data pane: the grid's layout per design code and liner, the values of the current
// point, pipe and branch (the data common to the group while a group is edited), and the in-place
// edits of the pipe and branch data.
#include <QColor>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <exception>

#include "editops/editops.hpp"
#include "modeldlgs/varying_controls.hpp"
#include "uilib/text.hpp"
#include "units/units.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/panes.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

const QColor kPointColour(0, 0, 120), kPipeColour(120, 0, 0), kBranchColour(0, 80, 0);

using Density = modeldlgs::TNamedDensity;

// Pipe data edits by key, then branch data edits; "Active" (key 2) edits nothing but redraws.
struct KeyEdit {
  int key;
  bool pipe;
  const char* text;  // nullptr: no edit
};
constexpr KeyEdit kEdits[] = {
    {2, true, nullptr},             {3, true, "NOMINAL"},           {4, true, "SCHEDULE"},           {5, true, "RATING"},
    {6, true, "CORROSION"},         {7, true, "TOLERANCE"},          {9, false, "MATERIAL"},
    {10, false, "CONTENTS DENSITY"}, {11, false, "CLADDING DENSITY"}, {12, false, "CLADDING THICKNESS"},
    {13, false, "INSULATION DENSITY"}, {14, false, "INSULATION THICKNESS"}, {15, false, "LINER DENSITY"},
    {16, false, "LINER THICKNESS"}, {17, false, "ASME CLASS"}};

// Typed: free editing; a list item takes its entries later; read-only: neither.
enum class Edit { ReadOnly, List, Typed, TypedOrList };

CPropertyItem* AddItem(CPropertyItem* group, const QColor& colour, const std::string& caption,
                       const std::string& description, int key, Edit edit) {
  auto item = std::make_unique<SColorProperty>(colour, caption, "", description, key);
  item->AllowEdit(edit == Edit::Typed || edit == Edit::TypedOrList);
  return group->AddSubItem(std::move(item));
}

bool UsesCorrosion(int code) { return code == 2 || code == 9; }

}  // namespace

std::string AsmeClassText(int asme3_class) {
  return asme3_class >= 1 && asme3_class <= 3 ? uilib::DoubleToString(asme3_class) : "not given";
}

namespace {

}  // namespace

std::string CaptionWithUnit(const std::string& caption, const std::string& unit) {
  return caption + " (" + unit + ")";
}

std::string FormatDataValue(double value, bool varying) {
  if (varying) return "Varying";
  if (std::fabs((value + 0.325381818) / -0.325381818) < 0.000001) return "None";
  return uilib::DoubleToString(value);
}

std::vector<std::string> DensitySuggestions(bool cladding, const std::string& density_unit) {
  std::vector<std::string> out;
  double factor = 1.0;
  try {
    factor = units::UnitExpressionFactor(density_unit, "kg/m3");
  } catch (...) {
    return out;  // a unit the tables do not know: no suggestions
  }
  auto add = [&](const Density& d) { out.push_back(uilib::DoubleToString(d.kg_m3 * factor) + " (" + d.name + ")"); };
  if (cladding) {
    for (const Density& d : modeldlgs::CladdingDensities()) add(d);
  } else {
    for (const Density& d : modeldlgs::InsulationDensities()) add(d);
  }
  return out;
}

CDataWnd::CDataWnd(CMainFrame* frame) : QDockWidget("Model Data", frame), frame_(frame) {
  setObjectName("32886");
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  grid_ = new CPropertyGrid(this);
  setWidget(grid_);
  setFocusProxy(grid_);  // the keyboard focus goes to the grid
  resize(300, 800);
  QObject::connect(grid_, &CPropertyGrid::propertyChanged, this, [this](CPropertyItem* item) { OnPropertyChanged(item); });
  BuildGrid();
}

void CDataWnd::Update() {
  BuildGrid();
  RefreshValues();
}

void CDataWnd::BuildGrid() {
  grid_->RemoveAll();
  for (auto*& g : groups_) g = nullptr;
  nominal_ = schedule_ = rating_ = material_ = nullptr;
  grid_->SetColumnTitles("Property", "Value");
  grid_->EnableHeaderCtrl(false);
  grid_->EnableDescriptionArea(true);
  if (!frame_ || !frame_->HasJob()) return;
  const vormdoc::TDoc& doc = frame_->Document();

  auto substructure = std::make_unique<CPropertyGroup>("Substructure");
  substructure->AddSubItem(std::make_unique<SButtonProperty>(
      "Active", "(None)", "Activates groups of branches for collective editing", 2, 800));
  groups_[kSubstructure] = grid_->AddProperty(std::move(substructure));

  design_code_ = doc.GetAnalysisParams().design_code;
  doc.GetCurrentState(state_);
  const std::string d_unit = state_.units[vormdoc::kUnitDiameterThickness].str();
  const std::string r_unit = state_.units[vormdoc::kUnitDensity].str();

  auto point = std::make_unique<CPropertyGroup>("Current Point");
  AddItem(point.get(), kPointColour, "Label", "Branch end label at the current point", -1, Edit::ReadOnly);
  AddItem(point.get(), kPointColour, "Type", "The type of the current branch end label", -1, Edit::ReadOnly);
  AddItem(point.get(), kPointColour, "Junction", "The type of the junction at the current point", -1, Edit::ReadOnly);
  AddItem(point.get(), kPointColour, "Cold pull", "Whether or not the current point has cold pull applied", -1,
          Edit::ReadOnly);
  groups_[kPoint] = grid_->AddProperty(std::move(point));

  auto pipe = std::make_unique<CPropertyGroup>("Current Pipe");
  AddItem(pipe.get(), kPipeColour, "Length", "The length of the current pipe", -1, Edit::ReadOnly);
  AddItem(pipe.get(), kPipeColour, "Projections", "The X, Y and Z projections", -1, Edit::ReadOnly);
  nominal_ = AddItem(pipe.get(), kPipeColour, "Nominal", "The nominal size of the current pipe", 3, Edit::List);
  schedule_ = AddItem(pipe.get(), kPipeColour, "Schedule", "The schedule of the current pipe", 4, Edit::List);
  rating_ = AddItem(pipe.get(), kPipeColour, "Rating", "The pressure rating of fittings for the current pipe", 5,
                    Edit::List);
  if (UsesCorrosion(design_code_)) {
    AddItem(pipe.get(), kPipeColour, CaptionWithUnit("Corrosion", d_unit), "Corrosion allowance for the current pipe",
            6, Edit::Typed);
    AddItem(pipe.get(), kPipeColour, "Tolerance (%)", "Manufacturer's tolerance for the current pipe", 7, Edit::Typed);
  } else if (design_code_ == 4) {
    // No edit stores a typed out-of-roundness: the item only shows the value.
    AddItem(pipe.get(), kPipeColour, "Out of roundness", "Out of roundness for the current pipe", 8, Edit::ReadOnly);
  }
  AddItem(pipe.get(), kPipeColour, "Type", "The type of the current pipe", -1, Edit::ReadOnly);
  groups_[kPipe] = grid_->AddProperty(std::move(pipe));

  auto branch = std::make_unique<CPropertyGroup>("Current Branch");
  AddItem(branch.get(), kBranchColour, "Number", "The number of the current branch", -1, Edit::ReadOnly);
  AddItem(branch.get(), kBranchColour, "End labels", "The end labels of the current branch", -1, Edit::ReadOnly);
  material_ = AddItem(branch.get(), kBranchColour, "Material", "The material of the current branch", 9, Edit::List);
  AddItem(branch.get(), kBranchColour, CaptionWithUnit("Contents", r_unit), "The contents density of the current branch",
          10, Edit::Typed);
  CPropertyItem* cladding = AddItem(branch.get(), kBranchColour, CaptionWithUnit("Cladding density", r_unit),
                                    "The cladding density of the current branch", 11, Edit::TypedOrList);
  AddItem(branch.get(), kBranchColour, CaptionWithUnit("Cladding thickness", d_unit),
          "The cladding thickness of the current branch", 12, Edit::Typed);
  CPropertyItem* insulation = AddItem(branch.get(), kBranchColour, CaptionWithUnit("Insulation density", r_unit),
                                      "The insulation density of the current branch", 13, Edit::TypedOrList);
  AddItem(branch.get(), kBranchColour, CaptionWithUnit("Insulation thickness", d_unit),
          "The insulation thickness of the current branch", 14, Edit::Typed);
  if (doc.UsesLiner()) {
    AddItem(branch.get(), kBranchColour, CaptionWithUnit("Liner density", r_unit),
            "The liner density of the current branch", 15, Edit::Typed);
    AddItem(branch.get(), kBranchColour, CaptionWithUnit("Liner thickness", d_unit),
            "The liner thickness of the current branch", 16, Edit::Typed);
  }
  if (design_code_ == 4) {
    CPropertyItem* cls =
        AddItem(branch.get(), kBranchColour, "ASME III class", "The ASME III class of the branch", 17, Edit::TypedOrList);
    for (const char* c : {"1: NB", "2: NC", "3: ND"}) cls->AddOption(c);
  }
  groups_[kBranch] = grid_->AddProperty(std::move(branch));

  FillSizeLists(doc);
  std::vector<std::string> materials;
  doc.ListMaterials(materials);
  std::sort(materials.begin(), materials.end());
  for (const std::string& m : materials) material_->AddOption(m);
  for (const std::string& s : DensitySuggestions(true, r_unit)) cladding->AddOption(s);
  for (const std::string& s : DensitySuggestions(false, r_unit)) insulation->AddOption(s);
}

void CDataWnd::FillSizeLists(const vormdoc::TDoc& doc) {
  if (!nominal_) return;
  std::vector<std::string> list;
  nominal_->RemoveAllOptions();
  doc.ListNominalSizes(list);
  for (const std::string& s : list) nominal_->AddOption(s);
  const std::string nominal = nominal_->GetValue();
  list.clear();
  schedule_->RemoveAllOptions();
  doc.ListSchedules(list, nominal);
  for (const std::string& s : list) schedule_->AddOption(s);
  list.clear();
  rating_->RemoveAllOptions();
  doc.ListFittings(list, "", nominal, 2);
  for (const std::string& s : list) rating_->AddOption(s);
}

void CDataWnd::SetItemValue(CPropertyItem* group, int index, const std::string& text) {
  if (CPropertyItem* item = group ? group->GetSubItem(index) : nullptr) item->SetValue(text);
}

void CDataWnd::RefreshValues() {
  if (!groups_[kSubstructure] || !frame_ || !frame_->HasJob()) return;
  const vormdoc::TDoc& doc = frame_->Document();
  doc.GetCurrentState(state_);
  design_code_ = doc.GetAnalysisParams().design_code;
  ShowGroupCaptions();
  if (doc.GetPoint(state_.point, point_)) {
    if (!doc.GetLabel(doc.FindLabelAtPoint(state_.point), label_)) {
      label_.name = "";
      label_.tee = -1;
    }
    ShowPointValues(doc);
  }
  if (doc.GetPipe(state_.pipe, pipe_) && doc.GetPipeData(editops::CurrentPipeDataIndex(doc), pipe_data_))
    ShowPipeValues(doc);
  if (!doc.GetBranch(state_.branch, branch_)) {
    // A branch still being drawn has no record: nothing of the branch shown before is kept.
    branch_ = vormdoc::CBranch();
    branch_.start = state_.near_end;
    branch_.end = -1;
  }
  if (!doc.GetBranchData(editops::CurrentBranchDataIndex(doc), branch_data_)) return;
  vormdoc::CMaterial material;
  material_name_ = doc.FindMaterial(material, branch_data_.material.str()) ? material.code.str() : "Unknown";
  ShowBranchValues(doc);
}

void CDataWnd::ShowGroupCaptions() {
  auto* active = dynamic_cast<SColorProperty*>(groups_[kSubstructure]->GetSubItem(0));
  if (editops::IsGroupEditing() || editops::IsSelectiveDisplay()) {
    const std::string name = editops::GetSubstructureName();
    active->SetColours(Qt::black, QColor(153, 255, 153));
    active->SetValue(name);
    groups_[kPipe]->SetName("Pipe Data - " + name);
    groups_[kBranch]->SetName("Branch Data - " + name);
  } else {
    active->SetColours(Qt::black, QColor());
    active->SetValue("(None)");
    groups_[kPipe]->SetName("Current Pipe");
    groups_[kBranch]->SetName("Current Branch");
  }
}

void CDataWnd::ShowPointValues(const vormdoc::TDoc& doc) {
  CPropertyItem* g = groups_[kPoint];
  const std::string name = label_.name.str();
  SetItemValue(g, 0, name.empty() ? "None" : name);
  std::string type;
  if (!name.empty()) {
    if (label_.nozzle != -1) type += "Nozzle ";
    if (label_.tee != -1) type += "Junction ";
    if (label_.point_force != -1) {
      vormdoc::CPointForce f;
      type += doc.GetPointForce(label_.point_force, f) && f.flag != 0 ? "FreeEnd " : "PointForce ";
    }
    if (label_.selection_point != -1) type += "SelectionPoint ";
    if (label_.anchor_disp != -1) type += "AnchorDispl ";
    if (label_.support != -1) {
      vormdoc::CSupport s;
      type += vormdoc::TDoc::SupportTypePrefix(doc.GetSupport(label_.support, s) ? s.type : talv::word(talv::SupportKind::NoSupport));
    }
    if (type.empty()) type = "Local label";
  }
  SetItemValue(g, 1, type);
  std::string junction;
  vormdoc::CTee tee;
  if (label_.tee != -1 && doc.GetTee(label_.tee, tee)) {
    junction = tee.type.str();
    if (junction == "T9") junction = "NM";
    else if (junction == "T8") junction = "User Tee";
  }
  SetItemValue(g, 2, junction);
  SetItemValue(g, 3, point_.cold_pull != -1 ? "Yes" : "");
}

int PipeEntryPoint(const vormdoc::TDoc& doc, int pipe) {
  vormdoc::TPipe p;
  if (!doc.GetPipe(pipe, p)) return -1;
  vormdoc::CBranch branch;
  std::vector<int> chain;
  if (p.branch < 0 || !doc.GetBranch(p.branch, branch) ||
      !doc.GetBranchPipes(p.branch, chain, doc.GetPipeCount(), true))
    return p.start;
  int at = branch.start;
  for (int id : chain) {
    vormdoc::TPipe q;
    if (!doc.GetPipe(id, q) || (q.start != at && q.end != at)) break;
    if (id == pipe) return at;
    at = q.start == at ? q.end : q.start;
  }
  return p.start;
}

void CDataWnd::ShowPipeValues(const vormdoc::TDoc& doc) {
  CPropertyItem* g = groups_[kPipe];
  const bool group_editing = editops::IsGroupEditing();
  const std::string unit = state_.units[vormdoc::kUnitProjectionLength].str();
  SetItemValue(g, 0, doc.FormatLength(doc.GetPipeLength(state_.pipe)) + unit);
  vormdoc::TVormPoint a, b;
  if (doc.GetPoint(pipe_.start, a) && doc.GetPoint(pipe_.end, b)) {
    // Along the branch from its start, whichever way the pipe is stored (a fitting's piece and
    // the second half of a split pipe are stored end first): the projections of a run read alike.
    double dx = 0, dy = 0, dz = 0;
    doc.GetPipeVector(state_.pipe, dx, dy, dz, false, PipeEntryPoint(doc, state_.pipe));
    SetItemValue(g, 1, doc.FormatLength(dx) + "," + doc.FormatLength(dy) + "," + doc.FormatLength(dz));
  }
  std::uint8_t varies[6] = {0, 0, 0, 0, 0, 0};
  if (group_editing) {
    std::vector<vormdoc::CPipeData> common;
    doc.GetCommonPipeData(common, varies);
    if (!common.empty()) pipe_data_ = common.front();
  }
  // The schedule and rating lists follow the nominal size shown.
  SetItemValue(g, 2, varies[0] ? "Varying" : pipe_data_.nominal.str());
  FillSizeLists(doc);
  SetItemValue(g, 3, varies[1] ? "Varying" : pipe_data_.schedule.str());
  SetItemValue(g, 4, varies[2] ? "Varying" : pipe_data_.rating.str());
  int next = 5;
  if (UsesCorrosion(design_code_)) {
    SetItemValue(g, 5, FormatDataValue(pipe_data_.corrosion, varies[3] != 0));
    SetItemValue(g, 6, FormatDataValue(pipe_data_.tolerance, varies[4] != 0));
    next = 7;
  } else if (design_code_ == 4) {
    SetItemValue(g, 5, FormatDataValue(pipe_data_.out_of_round, varies[5] != 0));
    next = 6;
  }
  std::string type;
  if (!group_editing) {
    vormdoc::TFittingKey key;
    if (pipe_.fitting != -1 && doc.GetFittingKey(pipe_.fitting, key)) {
      const std::string kind = key.kind.str();
      if (kind == "F") type = "Flange";
      else if (kind == "V") type = "Valve";
      else if (kind == "R") type = "Rigid Part";
    }
    if (pipe_.reducer != -1) type = "Reducer";
    if (pipe_.special != -1) type = "Special Part";
    if (pipe_.rigid != -1) type = "Rigid Part";
    if (type.empty()) type = "Pipe";
  }
  SetItemValue(g, next, type);
}

void CDataWnd::ShowBranchValues(const vormdoc::TDoc& doc) {
  CPropertyItem* g = groups_[kBranch];
  const bool group_editing = editops::IsGroupEditing();
  std::uint8_t varies[13] = {};
  if (group_editing) {
    // A common material that is not found keeps the name found for the current branch.
    vormdoc::CMaterial material;
    material.code = material_name_;
    doc.GetCommonBranchData(branch_data_, material, varies);
    material_name_ = material.code.str();
  }
  std::string number, ends;
  if (!group_editing) {
    number = branch_.number == -1 ? "Incomplete" : uilib::DoubleToString(branch_.number);
    vormdoc::TBranchEndLabel a, b;
    ends = doc.GetLabel(doc.FindLabelAtPoint(branch_.start), a) ? a.name.str() : "";
    ends += " to ";
    ends += branch_.end != -1 && doc.GetLabel(doc.FindLabelAtPoint(branch_.end), b) ? b.name.str() : "Undefined";
  }
  SetItemValue(g, 0, number);
  SetItemValue(g, 1, ends);
  SetItemValue(g, 2, varies[0] ? "Varying" : material_name_);
  SetItemValue(g, 3, FormatDataValue(branch_data_.contents_density, varies[1] != 0));
  SetItemValue(g, 4, FormatDataValue(branch_data_.cladding_density, varies[2] != 0));
  SetItemValue(g, 5, FormatDataValue(branch_data_.cladding_thickness, varies[3] != 0));
  SetItemValue(g, 6, FormatDataValue(branch_data_.insulation_density, varies[4] != 0));
  SetItemValue(g, 7, FormatDataValue(branch_data_.insulation_thickness, varies[5] != 0));
  int next = 8;
  if (doc.UsesLiner()) {
    SetItemValue(g, 8, FormatDataValue(branch_data_.liner_density, varies[6] != 0));
    SetItemValue(g, 9, FormatDataValue(branch_data_.liner_thickness, varies[7] != 0));
    next = 10;
  }
  if (design_code_ == 4)
    SetItemValue(g, next, varies[8] ? "Varying" : AsmeClassText(branch_data_.asme3_class));
}

void CDataWnd::OnPropertyChanged(CPropertyItem* item) {
  const auto* p = dynamic_cast<SColorProperty*>(item);
  if (!p) return;
  for (const KeyEdit& e : kEdits) {
    if (e.key != p->GetKey()) continue;
    if (!e.text) {
      // nothing to store
    } else if (e.pipe) {
      editops::ApplyPipeDataProperty(p->GetValue(), e.text);
    } else {
      editops::ApplyBranchDataProperty(p->GetValue(), e.text);
    }
    if (frame_) frame_->RefreshView();
    return;
  }
}

}  // namespace vormshell
