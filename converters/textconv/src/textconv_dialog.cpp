#include "textconv/textconv_dialog.hpp"

#include <QListWidget>
#include <QMetaObject>
#include <filesystem>

#include "plat/ui_services.hpp"
#include "plat/version.hpp"
#include "textconv/match_materials_dialog.hpp"
#include "uilib/filename.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/list_box.hpp"
#include "uiwidgets/one_call.hpp"

namespace textconv {

using uilib::Kind;

namespace {
const uilib::DialogTemplate& Template() {
  static const uilib::DialogTemplate t{102, "FREE Format Import", {
      {CTextconvDlg::kInputHeading, Kind::GroupHeader, "Input source file (.INP)"},
      {CTextconvDlg::kFile, Kind::Static, CTextconvDlg::kPrompt, 0, 0, 50},
      {CTextconvDlg::kBrowse, Kind::Button, "&Browse", 0, uilib::kSameRow},
      {-1, Kind::Separator},
      {CTextconvDlg::kOptionsHeading, Kind::GroupHeader, "Options"},
      {CTextconvDlg::kMatchPipes, Kind::CheckBox, "Match pipe sizes", 0, uilib::kLabelColumn},
      {CTextconvDlg::kMatchMaterials, Kind::CheckBox, "Match materials by density", 0, uilib::kLabelColumn},
      {CTextconvDlg::kDeduce, Kind::CheckBox, "Deduce temperatures", 0, uilib::kLabelColumn},
      {CTextconvDlg::kAmbient, Kind::FloatEdit, "Ambient temperature (deg.C): ", 0, 0, 8},
      {-1, Kind::Separator},
      {CTextconvDlg::kList, Kind::ListBox},
      {CTextconvDlg::kGo, Kind::DialogButton, "&Go"},
      {CTextconvDlg::kAbout, Kind::DialogButton, "&About TEXTCONV"},
      {uilib::kIdOk, Kind::DialogButton, "&Close", 0, uilib::kDefault}}};
  return t;
}
}  // namespace

CTextconvDlg::CTextconvDlg(std::vector<std::string> args, QWidget* parent) : CTableDialog(Template(), parent) {
  for (const auto& a : args) {
    if (uilib::ToUpper(a) == "/AUTO")
      auto_start_ = true;
    else if (path_.empty())
      path_ = a;
  }
  options_.Load();
  MapCommand(kGo, &CTextconvDlg::OnGo);
  MapCommand(kBrowse, &CTextconvDlg::OnBrowse);
  MapCommand(kAbout, &CTextconvDlg::OnAbout);
  MapChange(kMatchMaterials, &CTextconvDlg::OnMatchMaterials);
}

CTextconvDlg::~CTextconvDlg() { options_.Save(); }

bool CTextconvDlg::OnInitDialog() {
  if (!path_.empty()) {
    SetText(kFile, path_);
    Enable(kBrowse, false);
  }
  SetChecked(kMatchPipes, options_.MatchPipes);
  SetChecked(kMatchMaterials, options_.MatchMaterials);
  SetChecked(kDeduce, options_.MatchTemperatures);
  UpdateDeduceTemperatures();
  FloatEdit(kAmbient)->SetValue(options_.Ambient);
  // Each line shown whole: a long refusal wraps at the list's edge instead of running past it.
  QListWidget* list = List(kList);
  list->setMinimumHeight(160);
  list->setWordWrap(true);
  list->setTextElideMode(Qt::ElideNone);
  list->setResizeMode(QListView::Adjust);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return true;
}

void CTextconvDlg::paintEvent(QPaintEvent* e) {
  CTableDialog::paintEvent(e);
  if (first_paint_ && auto_start_) {
    first_paint_ = false;
    QMetaObject::invokeMethod(this, [this] { OnGo(); }, Qt::QueuedConnection);
  }
}

void CTextconvDlg::UpdateDeduceTemperatures() { Enable(kDeduce, IsChecked(kMatchMaterials)); }

void CTextconvDlg::OnMatchMaterials() { UpdateDeduceTemperatures(); }

void CTextconvDlg::AddLine(const std::string& line) {
  QListWidget* list = List(kList);
  const int i = uilib::AddListBoxString(list, line);
  list->scrollToItem(list->item(i), QAbstractItemView::PositionAtTop);
  list->repaint();
}

std::vector<std::string> CTextconvDlg::ListLines() const {
  std::vector<std::string> lines;
  QListWidget* list = List(kList);
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

void CTextconvDlg::OnBrowse() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.filter = "INP files (*.INP)|*.INP|";
  req.default_ext = ".inp";
  req.initial_folder = uilib::CurrentFolderWithSlash();
  req.must_exist = true;
  const auto path = plat::Ui().ChooseFile(this, req);
  if (path && !path->empty()) SetText(kFile, *path);
}

void CTextconvDlg::OnGo() {
  options_.MatchPipes = IsChecked(kMatchPipes);
  options_.MatchMaterials = IsChecked(kMatchMaterials);
  options_.MatchTemperatures = IsChecked(kDeduce);
  double ambient = options_.Ambient;
  if (FloatEdit(kAmbient)->GetValue(ambient, false))
    options_.Ambient = ambient;
  else
    options_.Ambient = 20;
  const std::string file = GetText(kFile);
  if (file == kPrompt) {
    AddLine("Please select a file to convert.");
    return;
  }
  // The job's files lie in its folder, which becomes the current folder.
  const uilib::FileName name(file);
  std::error_code ec;
  std::filesystem::current_path(name.GetFolder(), ec);
  CFreeFormatConverter converter(*this, options_);
  failed_ = !converter.Convert(name.GetName() + ".INP", name.GetName() + ".CNV");
}

void CTextconvDlg::OnAbout() {
  uilib::ShowAboutBox(this, "About TEXTCONV", "TEXTCONV " + plat::GetVersionText(), plat::GetLegalCopyright());
}

bool CTextconvDlg::ChooseMaterials(const CFreeFormatConverter& converter, std::map<double, std::string>& chosen) {
  CMatchMaterialsDlg dlg(nullptr, converter);
  if (dlg.DoModal() != uilib::kIdOk) return false;
  chosen = dlg.result;
  return true;
}

}  // namespace textconv
