#include "uiviews/viewing_direction_dialog.hpp"

#include <QListWidget>

namespace uilib {

namespace {

constexpr int kListId = 1035;

const DialogTemplate kTemplate{307, "Select viewing direction", {
    {kListId, Kind::ListBox, "", 0, 0, 36},
    {kIdOk, Kind::DialogButton, "OK", 0, kDefault},
    {kIdCancel, Kind::DialogButton, "Cancel"}}};

}  // namespace

ViewDirectionActions::~ViewDirectionActions() = default;

std::vector<std::string> FixedViewingDirections(const std::string& verticalAxis) {
  std::vector<std::string> texts = {"Isometric",      "View along +X", "View along -X", "View along +Y",
                                    "View along -Y", "View along +Z", "View along -Z"};
  const char axis = verticalAxis.empty() ? '\0' : verticalAxis[0];
  const int plan = axis == 'X' ? 2 : axis == 'Y' ? 4 : axis == 'Z' ? 6 : -1;
  if (plan >= 0) texts[static_cast<std::size_t>(plan)] += " (Plan)";
  return texts;
}

CViewingDirectionDlg::CViewingDirectionDlg(QWidget* parent, std::string subkey, std::string verticalAxis,
                                           ViewDirectionActions& actions)
    : CTableDialog(kTemplate, parent), subkey_(std::move(subkey)), axis_(std::move(verticalAxis)), actions_(actions) {
  connect(List(kListId), &QListWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
}

bool CViewingDirectionDlg::OnInitDialog() {
  QListWidget* list = List(kListId);
  list->clear();
  for (const std::string& t : FixedViewingDirections(axis_)) list->addItem(QString::fromStdString(t));
  views_.Load(subkey_);
  for (const UserView& v : views_.Views()) list->addItem(QString::fromStdString(v.name));
  list->setCurrentRow(-1);
  return true;
}

int CViewingDirectionDlg::Selected() const {
  const QListWidget* list = List(kListId);
  return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}

void CViewingDirectionDlg::ApplyChoice(int k) {
  if (k >= 0 && k <= 6) {
    actions_.ViewAlong(k);
    return;
  }
  UserView v;
  if (k >= 7 && views_.GetView(k - 7, v)) actions_.ApplyUserView(v.GetRotation(), v.GetElevation());
}

void CViewingDirectionDlg::OnOK() {
  ApplyChoice(Selected());
  EndDialog(kIdOk);
}

void CViewingDirectionDlg::OnDoubleClick() {
  const int k = Selected();
  if (k < 0) return;
  ApplyChoice(k);
  EndDialog(kDoubleClickResult);
}

}  // namespace uilib
