#include "vormgroups/mirror_dlg.hpp"

#include <QListWidget>
#include <algorithm>

#include "codedlg/code_dlg.hpp"
#include "editops/editops.hpp"
#include "editops/record_copy.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormgroups/orientation.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormgroups {

using uilib::Kind;
using namespace vormdoc;

namespace {

constexpr const char* kTitle = "Substructure Mirror";

const uilib::DialogTemplate& MirrorTemplate() {
  using D = CMirrorGroupDlg;
  static const uilib::DialogTemplate t{270, "Create Mirror Image of Group ", {
      {-1, Kind::Static, "Normal to mirror plane:"},
      {D::kNormals, Kind::ListBox},
      {-1, Kind::Static, "Or specify the normal as direction ratios:"},
      {D::kX, Kind::FloatEdit, "X"}, {D::kY, Kind::FloatEdit, "Y"}, {D::kZ, Kind::FloatEdit, "Z"},
      {D::kStub, Kind::LabelEdit, "Stub for naming mirror image labels:", 4},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

const Vec3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

Vec3 Coordinates(const TVormPoint& p) { return {p.x, p.y, p.z}; }

// A copy of the point record at the image of its co-ordinates.
int MirroredPoint(int point, const Vec3& centre, const Vec3& n) {
  const TVormPoint p = editops::GetPointRecord(point);
  const Vec3 image = MirrorPoint(Coordinates(p), centre, n);
  return editops::CopyPoint(point, image[0] - p.x, image[1] - p.y, image[2] - p.z);
}

// Forces and translations are polar vectors, moments and rotations axial ones.
void MirrorLoadVectors(TLoadcaseVectors& v, const Vec3& n) {
  for (auto& row : v.values) {
    const Vec3 f = MirrorDirection({row[0], row[1], row[2]}, n, false);
    const Vec3 m = MirrorDirection({row[3], row[4], row[5]}, n, true);
    std::copy(f.begin(), f.end(), row.begin());
    std::copy(m.begin(), m.end(), row.begin() + 3);
  }
}

}  // namespace

std::function<void(QWidget*, bool, int)>& MirrorTeeDialog() {
  static std::function<void(QWidget*, bool, int)> dialog;
  return dialog;
}

CMirrorGroupDlg::CMirrorGroupDlg(QWidget* parent, int centre_label)
    : TErrDialog(MirrorTemplate(), parent), centre_(centre_label) {
  SetHelpId(80);
}

bool CMirrorGroupDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  if (editops::IsGroupEditing())
    setWindowTitle(windowTitle() + "(" + QString::fromStdString(editops::GetSubstructureName()) + ")");
  QListWidget* list = List(kNormals);
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(64, 64));
  const char* names[3] = {"Global X", "Global Y", "Global Z"};
  for (int i = 0; i < 3; ++i)
    list->addItem(new QListWidgetItem(DirectionPicture(kAxes[i], editops::GetVerticalAxis(), 64), names[i]));
  // A row chosen by the user; the current row that the list takes with the focus is no choice.
  connect(list, &QListWidget::itemSelectionChanged, this, [this] { OnNormal(); });
  return true;
}

void CMirrorGroupDlg::OnNormal() {
  const QList<QListWidgetItem*> chosen = List(kNormals)->selectedItems();
  const int row = chosen.isEmpty() ? -1 : List(kNormals)->row(chosen.front());
  if (row < 0 || row > 2) return;
  const int ids[] = {kX, kY, kZ};
  for (int i = 0; i < 3; ++i) SetText(ids[i], codedlg::NumberText(kAxes[row][static_cast<std::size_t>(i)]));
}

void CMirrorGroupDlg::OnOK() {
  Vec3 ratios{};
  const int ids[] = {kX, kY, kZ};
  for (int i = 0; i < 3; ++i)
    if (!FloatEdit(ids[i])->GetValue(ratios[static_cast<std::size_t>(i)], false))
      return vormshell::ShowCatalogueMessage(this, 158, "");
  const std::string stub = GetText(kStub);
  if (stub.empty()) return vormshell::ShowCatalogueMessage(this, 122, "");
  // A normal of zero length defines no plane.
  const std::optional<Vec3> n = UnitNormal(ratios);
  if (!n) return vormshell::ShowCatalogueMessage(this, 158, "");
  const TDoc* d = editops::CurrentDocument();
  if (!d) return EndDialog(uilib::kIdOk);
  // Every label not joining the rest of the system needs a free name of the stub.
  const std::vector<int> open = d->GetOpenEndLabels();
  std::size_t needed = 0;
  for (int l : d->GetVisibleLabels()) {
    TBranchEndLabel label;
    d->GetLabel(l, label);
    if (std::find(open.begin(), open.end(), l) == open.end() || d->IsBranchEnd(label.point)) ++needed;
  }
  std::size_t free_names = 0;
  for (int i = 1; i <= 9998 && free_names < needed; ++i) free_names += !d->LabelExists(stub + std::to_string(i));
  if (free_names < needed) return vormshell::ShowCatalogueMessage(this, 122, "");
  BuildImage(*n, stub);
  EndDialog(uilib::kIdOk);
}

void CMirrorGroupDlg::BuildImage(const Vec3& n, const std::string& stub) {
  PushUndo("mirror substructure");
  TDoc* d = editops::CurrentDocument();
  TBranchEndLabel centre_label;
  TVormPoint cp;
  d->GetLabel(centre_, centre_label);
  d->GetPoint(centre_label.point, cp);
  const Vec3 centre = Coordinates(cp);

  std::map<int, int> image;
  const std::vector<int> open = d->GetOpenEndLabels();
  for (int l : d->GetVisibleLabels()) {
    TBranchEndLabel label;
    if (!d->GetLabel(l, label)) continue;
    const bool joins = std::find(open.begin(), open.end(), l) != open.end() && !d->IsBranchEnd(label.point);
    if (joins) {
      image[label.point] = label.point;
      if (MirrorTeeDialog()) MirrorTeeDialog()(this, d->CountPipesAtPoint(label.point) == 3, l);
    } else {
      image[label.point] = MirrorLabel(l, centre, n, stub);
    }
  }
  const auto image_of = [&](int point) {
    const auto it = image.find(point);
    if (it != image.end()) return it->second;
    return image[point] = MirroredPoint(point, centre, n);
  };

  std::vector<std::int32_t> new_branches;
  for (int bi : editops::GetActiveBranches()) {
    CBranch branch;
    if (!d->GetBranch(bi, branch)) continue;
    std::vector<TPipe> pipes;
    d->GetBranchPipeList(bi, pipes, true, true);
    const int new_index = d->GetBranchCount();
    int previous_end = -1;
    for (std::size_t k = 0; k < pipes.size(); ++k) {
      const TPipe& p = pipes[k];
      TPipe np = p;
      np.start = k == 0 ? image_of(branch.start) : previous_end;
      np.end = k + 1 == pipes.size() ? image_of(branch.end) : MirroredPoint(p.end, centre, n);
      TFittingKey key;
      np.fitting = d->GetFittingKey(p.fitting, key) ? d->AddFittingKey(key) : -1;
      np.rigid = editops::CopySlot(*d, d->Rigids(), p.rigid);
      CReducer red;
      np.reducer = d->GetReducer(p.reducer, red) ? d->AddReducer(red) : -1;
      CSpecialData sd;
      if (d->SpecialDataRecords().Get(p.special, sd)) {
        for (std::size_t v = 0; v < 3; ++v) {
          const Vec3 axis = MirrorDirection({sd.axes[3 * v], sd.axes[3 * v + 1], sd.axes[3 * v + 2]}, n, false);
          std::copy(axis.begin(), axis.end(), sd.axes.begin() + static_cast<std::ptrdiff_t>(3 * v));
        }
        np.special = d->AddSpecialData(sd);
        uilib::ShowMessageBox("Special part orientation at branch " + std::to_string(d->GetBranchCount() + 1) +
                                  " mirrored",
                              this, "", kTitle);
      } else {
        np.special = -1;
      }
      np.branch = new_index;
      d->AddPipe(np);
      previous_end = np.end;
    }
    CBranch nb = branch;
    nb.start = image_of(branch.start);
    nb.end = image_of(branch.end);
    new_branches.push_back(d->AddBranch(nb));
  }
  if (d->CurrentGroup() != -1) {
    TGroup g;
    g.name = d->MakeUniqueGroupName("Fixed substructure").substr(0, 39);
    g.members = new_branches;
    d->SetCurrentGroup(d->AddGroup(g));
  }
  d->RemoveInvalidTees();
}

int CMirrorGroupDlg::MirrorLabel(int index, const Vec3& centre, const Vec3& n, const std::string& stub) {
  TDoc* d = editops::CurrentDocument();
  TBranchEndLabel label;
  d->GetLabel(index, label);
  label.point = MirroredPoint(label.point, centre, n);
  label.name = StubLabelName(stub, [d](const std::string& s) { return d->LabelExists(s); }).value_or(stub);
  const std::string name = label.name.str();
  if (TNozzle nozzle; d->GetNozzle(label.nozzle, nozzle)) {
    nozzle.direction = MirrorDirection(nozzle.direction, n, false);
    label.nozzle = d->AddNozzle(nozzle);
    uilib::ShowMessageBox("Nozzle orientation at " + name + " mirrored", this, "Warning", kTitle);
  } else {
    label.nozzle = -1;
  }
  if (CSupport s; d->GetSupport(label.support, s)) {
    TUserSupport u;
    if (s.kind() == talv::SupportKind::Definable && d->GetUserSupport(talv::definable_item(s), u)) {
      bool rotational = false;
      for (int k = 0; k < u.count && k < kMaxUserSupportLines; ++k) {
        TUserSupportLine& line = u.lines[static_cast<std::size_t>(k)];
        std::string text = line.direction.str();
        MirrorAxisLine(text, line.ratios, n);
        line.direction = text;
        rotational = rotational || line.type.str().starts_with("R");
      }
      s.i1 = d->AddUserSupport(u);
      uilib::ShowMessageBox("Definable support at " + name + " mirrored" +
                                (rotational ? "\n\nDetails of rotational constraints should be checked." : ""),
                            this, "", kTitle);
    }
    label.support = d->AddSupport(s);
  } else {
    label.support = -1;
  }
  label.tee = editops::CopySlot(*d, d->Tees(), label.tee);
  if (CPointForce f; d->GetPointForce(label.point_force, f)) {
    MirrorLoadVectors(f, n);
    label.point_force = d->AddPointForce(f);
    uilib::ShowMessageBox("Point force at " + name + " mirrored", this, "", kTitle);
  } else {
    label.point_force = -1;
  }
  if (CAnchorDisp a; d->GetAnchorDisp(label.anchor_disp, a)) {
    MirrorLoadVectors(a, n);
    label.anchor_disp = d->AddAnchorDisp(a);
    uilib::ShowMessageBox("Nozzle/anchor displacement at " + name + " mirrored", this, "", kTitle);
  } else {
    label.anchor_disp = -1;
  }
  label.selection_point = editops::CopySlot(*d, d->SelectionPoints(), label.selection_point);
  d->AddLabel(label);
  return label.point;
}

}  // namespace vormgroups
