#include "fittingdlgs/add_pipe_dlg.hpp"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

#include "editops/editops.hpp"
#include "editops/pipe_addition.hpp"
#include "fittingdlgs/inline_placement.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "modeldlgs/entry_points.hpp"
#include "modeldlgs/frame_services.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"
#include "dialog_helpers.hpp"

namespace fittingdlgs {

using uilib::Kind;
using vormdoc::TCurrentState;
using vormdoc::TDoc;

namespace {

const uilib::DialogTemplate& AddPipeTemplate() {
  using D = TAddPipeDlg;
  static const uilib::DialogTemplate t{49, "Add Pipe", {
      {D::kXButton, Kind::Button, "&X"}, {D::kX, Kind::CoordEdit, "", 0, uilib::kSameRow},
      {D::kYButton, Kind::Button, "&Y"}, {D::kY, Kind::CoordEdit, "", 0, uilib::kSameRow},
      {D::kZButton, Kind::Button, "&Z"}, {D::kZ, Kind::CoordEdit, "", 0, uilib::kSameRow},
      {D::kBackOfFlange, Kind::Radio, "Relative (from back of flange)"},
      {D::kRelative, Kind::Radio, "Relative (from face of flange)"},
      {D::kAbsolute, Kind::Radio, "Absolute"},
      {D::kToLabel, Kind::Button, "Add to &label"},
      {uilib::kIdCancel, Kind::DialogButton, "&Close"},
      {D::kAdd, Kind::DialogButton, "&Add", 0, uilib::kDefault},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"},
      {D::kData, Kind::DialogButton, "&Data"}}};
  return t;
}

// The label at the point, when it has one.
bool LabelAt(const TDoc& doc, int point, vormdoc::TBranchEndLabel& l) { return doc.GetLabel(doc.FindLabelAtPoint(point), l); }

}  // namespace

AddPipeHooks& AddPipeFrameHooks() {
  static AddPipeHooks hooks;
  return hooks;
}

TAddPipeDlg::TAddPipeDlg(QWidget* owner) : TErrDialog(AddPipeTemplate(), owner), CModeless(owner) {
  SetHelpId(25);
  MapCommand(kAdd, &TAddPipeDlg::OnAdd);
  MapCommand(kToLabel, &TAddPipeDlg::OnAddToLabel);
  MapCommand(kXButton, [this] { FocusAxis(kX); });
  MapCommand(kYButton, [this] { FocusAxis(kY); });
  MapCommand(kZButton, [this] { FocusAxis(kZ); });
  MapCommand(kData, [this] {
    if (AddPipeFrameHooks().change_data) AddPipeFrameHooks().change_data(this);
  });
}

bool TAddPipeDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  if (QWidget* owner = OwnerWindow()) move(owner->mapToGlobal(QPoint(50, 50)));
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  for (int id : {kX, kY, kZ}) {
    SetText(id, "");
    if (auto* e = Item<uilib::TCoordEdit>(id)) e->SetAxisKeyHandler([this](int m) { OnPostedMessage(m); });
  }
  FocusAxis(kX);
  UpdateForCurrentPoint();
  const TDoc* doc = editops::CurrentDocument();
  TCurrentState s;
  vormdoc::TBranchEndLabel l;
  vormdoc::TNozzle n;
  if (doc) doc->GetCurrentState(s);
  if (doc && LabelAt(*doc, s.point, l) && doc->GetNozzle(l.nozzle, n)) {
    const auto& d = n.direction;
    if (d[0] == 0 && d[1] != 0 && d[2] == 0) FocusAxis(kY);
    else if (d[0] == 0 && d[1] == 0 && d[2] != 0) FocusAxis(kZ);
  }
  return true;
}

void TAddPipeDlg::SendCommand(int id) {
  if (id == kBackOfFlange || id == kRelative || id == kAbsolute) {
    SetChecked(id, true);
    OnModeChanged();
    return;
  }
  TErrDialog::SendCommand(id);
}

void TAddPipeDlg::OnCancel() {
  EndDialog(uilib::kIdCancel);
  EndModeless();
}

void TAddPipeDlg::OnPostedMessage(int message) {
  const int axis = message - uilib::TCoordEdit::kAxisMessageX;
  if (axis >= 0 && axis < 3) FocusAxis(kX + axis);
}

void TAddPipeDlg::FocusAxis(int edit) {
  if (auto* e = FloatEdit(edit)) e->FocusAndSelect();
}

// J, C and L reach the main frame as Jump, Change and Add label; the key goes on as usual, but
// for its letter, which would be typed into a coordinate edit (where no letter belongs). A key
// that a control leaves comes on to its parents, the same event, which this filter watches too:
// it counts once, where it arrives first.
bool TAddPipeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) key_taken_ = nullptr;
  if (event->type() == QEvent::KeyPress && event != key_taken_) {
    const auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    const int command = key == Qt::Key_J ? 904 : key == Qt::Key_C ? 905 : key == Qt::Key_L ? 400 : 0;
    if (command) {
      // Until the key's delivery has ended (its release, or back in the event loop): a later
      // event may be made at the same address.
      key_taken_ = event;
      QTimer::singleShot(0, this, [this] { key_taken_ = nullptr; });
      QWidget* owner = OwnerWindow();
      QTimer::singleShot(0, this, [command, owner] {
        if (AddPipeFrameHooks().post_command) AddPipeFrameHooks().post_command(command);
        else if (command == 904 && modeldlgs::Frame().jump) modeldlgs::Frame().jump();
        else if (command == 905 && modeldlgs::Frame().change_pipe) modeldlgs::Frame().change_pipe();
        else if (command == 400) modeldlgs::RunAddLabel(owner);
      });
      if (qobject_cast<QLineEdit*>(watched) && !(k->modifiers() & Qt::ControlModifier)) return true;
    }
  }
  return TErrDialog::eventFilter(watched, event);
}

void TAddPipeDlg::UpdateForCurrentPoint() {
  const TDoc* doc = editops::CurrentDocument();
  TCurrentState s;
  if (doc) doc->GetCurrentState(s);
  vormdoc::TPipe pipe;
  vormdoc::TFittingKey key;
  const bool flange = doc && doc->IsBranchEnd(s.point) && doc->GetPipe(s.pipe, pipe) &&
                      doc->GetFittingKey(pipe.fitting, key) && key.kind.str() == "F";
  if (flange) {
    bool lone = true;
    const int far = pipe.start == s.point ? pipe.end : pipe.start;
    const int next = OtherPipeAtPoint(*doc, far, s.pipe);
    vormdoc::TPipe n;
    if (next != -1 && doc->GetPipe(next, n) && (n.fitting != -1 || n.rigid != -1 || n.special != -1)) lone = false;
    setWindowTitle("Add Pipe From Flange");
    Show(kBackOfFlange, true);
    SetText(kBackOfFlange, lone ? "Relative (from back of flange)" : "Relative (from face of flange)");
    SetText(kRelative, lone ? "Relative (from face of flange)" : "Relative (from end of flange)");
    SetChecked(kBackOfFlange, true);
    SetChecked(kRelative, false);
    SetChecked(kAbsolute, false);
    return;
  }
  setWindowTitle("Add Pipe");
  SetText(kBackOfFlange, "");
  SetChecked(kBackOfFlange, false);
  Show(kBackOfFlange, false);
  SetText(kRelative, "Relative");
  SetChecked(kRelative, true);
  SetChecked(kAbsolute, false);
}

void TAddPipeDlg::OnModeChanged() {
  if (IsChecked(kAbsolute)) {
    TCurrentState s;
    vormdoc::TVormPoint p;
    const TDoc* doc = editops::CurrentDocument();
    if (doc) doc->GetCurrentState(s);
    if (doc && doc->GetPoint(s.point, p)) {
      FloatEdit(kX)->SetValue(p.x);
      FloatEdit(kY)->SetValue(p.y);
      FloatEdit(kZ)->SetValue(p.z);
    }
    return;
  }
  for (int id : {kX, kY, kZ}) SetText(id, "");
}

bool TAddPipeDlg::CheckTeeAtCurrentPoint(double dx, double dy, double dz) {
  const TDoc* doc = editops::CurrentDocument();
  TCurrentState s;
  doc->GetCurrentState(s);
  const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (l > 0) {
    dx /= l;
    dy /= l;
    dz /= l;
  }
  switch (doc->CountPipesAtPoint(s.point)) {
    case 2: return RunTeeDialog(this, false, -1, dx, dy, dz);
    case 3: return RunTeeDialog(this, true, -1, dx, dy, dz);
    case 4: Message(this, 74); return false;
    default: return true;
  }
}

void TAddPipeDlg::OnAdd() {
  TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  TCurrentState earlier;
  doc->GetCurrentState(earlier);
  if (doc->IsNozzlePoint(earlier.point) && doc->CountPipesAtPoint(earlier.point) > 0) return Message(this, 73);
  if (doc->PointHasActiveForce(earlier.point)) return Message(this, 75);
  double v[3] = {0, 0, 0};
  bool any = false;
  for (int i = 0; i < 3; ++i) any = FloatEdit(kX + i)->GetValue(v[i], true) || any;
  if (!any)
    return Refuse(kX, "X, Y and Z (" + editops::GetUnitText(vormshell::kProjectionLength) + ") are all empty: type " +
                          (IsChecked(kAbsolute) ? "the co-ordinates of the pipe's end." : "the pipe's run along one or more of them."));
  // In the absolute mode the pending branch runs from the current point to the co-ordinates;
  // from the back of a flange the vector is the direction.
  double d[3] = {v[0], v[1], v[2]};
  if (IsChecked(kAbsolute))
    for (int i = 0; i < 3; ++i) d[i] = v[i] - earlier.current[static_cast<std::size_t>(i)];
  if (!CheckPipeHasLength(v)) return;
  // The pipe and the tee it makes at a junction are one action: one Undo takes both back.
  vormdoc::UndoAction action("add pipe");
  if (!CheckTeeAtCurrentPoint(d[0], d[1], d[2])) return action.Abandon();
  doc = editops::CurrentDocument();
  TCurrentState s;
  doc->GetCurrentState(s);
  s.branch_data = earlier.branch_data;
  s.pipe_data = earlier.pipe_data;
  s.loadcase_data = earlier.loadcase_data;
  s.thermal_data = earlier.thermal_data;
  doc->SetCurrentState(s);
  doc = editops::CurrentDocument();
  if (IsChecked(kBackOfFlange)) AddFromBackOfFlange(v[0], v[1], v[2]);
  else if (IsChecked(kAbsolute)) modeldlgs::Frame().add_pipe_to_point(v[0], v[1], v[2]);
  else modeldlgs::Frame().add_pipe_by_vector(v[0], v[1], v[2], -1, -1, -1, -1);
  if (modeldlgs::Frame().refresh_view) modeldlgs::Frame().refresh_view();
  for (int id : {kX, kY, kZ}) SetText(id, "");
  UpdateForCurrentPoint();
  if (modeldlgs::Frame().check_nozzle_pipe_size) modeldlgs::Frame().check_nozzle_pipe_size();
}

// The new pipe's vector from the current point: the values themselves (relative), to the
// co-ordinates (absolute), or from the back of the flange; false when a point is missing.
bool TAddPipeDlg::NewPipeVector(const double v[3], double out[3]) const {
  const TDoc* doc = editops::CurrentDocument();
  TCurrentState s;
  vormdoc::TVormPoint a;
  if (!doc) return false;
  doc->GetCurrentState(s);
  for (int i = 0; i < 3; ++i) out[i] = v[i];
  if (IsChecked(kAbsolute)) {
    if (!doc->GetPoint(s.point, a)) return false;
    out[0] -= a.x;
    out[1] -= a.y;
    out[2] -= a.z;
  } else if (IsChecked(kBackOfFlange)) {
    vormdoc::TPipe pipe;
    vormdoc::TVormPoint b;
    if (!doc->GetPipe(s.pipe, pipe) || !doc->GetPoint(s.point, a) ||
        !doc->GetPoint(pipe.start == s.point ? pipe.end : pipe.start, b))
      return false;
    out[0] += b.x - a.x;
    out[1] += b.y - a.y;
    out[2] += b.z - a.z;
  }
  return true;
}

// A pipe of no length is refused, naming the fields, before anything is asked or changed.
bool TAddPipeDlg::CheckPipeHasLength(const double v[3]) {
  double out[3];
  if (!NewPipeVector(v, out) || editops::HasLength(out[0], out[1], out[2])) return true;
  const std::string fields = "X, Y and Z (" + editops::GetUnitText(vormshell::kProjectionLength) + ")";
  Refuse(kX, IsChecked(kRelative) ? "The pipe's length must be greater than zero: " + fields + " cannot all be 0."
                                  : "The pipe's length must be greater than zero: " + fields +
                                        " put its end on the current point.");
  return false;
}

void TAddPipeDlg::AddFromBackOfFlange(double dx, double dy, double dz) {
  TDoc* doc = editops::CurrentDocument();
  TCurrentState s;
  doc->GetCurrentState(s);
  vormdoc::TPipe pipe;
  vormdoc::TVormPoint a, b;
  if (!doc->GetPipe(s.pipe, pipe) || !doc->GetPoint(s.point, a) ||
      !doc->GetPoint(pipe.start == s.point ? pipe.end : pipe.start, b))
    return;
  for (int id : {kX, kY, kZ}) SetText(id, "");
  vormdoc::PushUndo("add pipe");
  doc = editops::CurrentDocument();
  modeldlgs::Frame().add_pipe_by_vector(dx - a.x + b.x, dy - a.y + b.y, dz - a.z + b.z, -1, -1, -1, -1);
}

void TAddPipeDlg::OnAddToLabel() {
  modeldlgs::TExistingLabelDlg choose(this, "Add Pipe To Label", 1);
  if (choose.DoModal() == uilib::kIdOk) {
    TDoc* doc = editops::CurrentDocument();
    vormdoc::TBranchEndLabel l;
    TCurrentState s;
    doc->GetCurrentState(s);
    if (doc->GetLabel(doc->FindLabel(choose.ChosenName()), l)) {
      if (l.point == s.point) return Message(this, 72);
      vormdoc::TVormPoint from, to;
      if (doc->IsNozzlePoint(l.point) && doc->CountPipesAtPoint(l.point) > 0) {
        Message(this, 73);
      } else if (doc->GetPoint(s.point, from) && doc->GetPoint(l.point, to) &&
                 !editops::HasLength(to.x - from.x, to.y - from.y, to.z - from.z)) {
        ShowMessage("The pipe's length must be greater than zero: label " + l.name.str() + " lies on the current point.");
      } else {
        // The pipe and the tees it makes at its two ends are one action.
        vormdoc::UndoAction action("add pipe to label");
        if (modeldlgs::Frame().add_pipe_to_label(choose.ChosenName()) < 0) action.Abandon();
        if (modeldlgs::Frame().refresh_view) modeldlgs::Frame().refresh_view();
        if (modeldlgs::Frame().check_nozzle_pipe_size) modeldlgs::Frame().check_nozzle_pipe_size();
      }
    }
  }
  UpdateForCurrentPoint();
}

modeldlgs::CModeless*& AddPipeSlot() {
  static modeldlgs::CModeless* slot = nullptr;
  return slot;
}

bool RunAddPipe(QWidget* frame) {
  modeldlgs::OpenModeless(AddPipeSlot(), [frame] { return new TAddPipeDlg(frame); });
  return false;
}

}  // namespace fittingdlgs
