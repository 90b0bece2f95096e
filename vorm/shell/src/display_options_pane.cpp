// The Display Options pane: the display settings in effect (model view or colour coding) as
// list items, the label font and the background colour; a change is stored, both settings
// blocks are saved and the current view is rebuilt.
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/panes.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

// a * b / c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

struct Choice {
  int key;
  int group;  // CDisplayOptionsWnd::GroupIndex
  const char* caption;
  const char* description;
  const char* on;
  const char* off;
  bool uilib::DisplaySettings::*flag;
};
const Choice kChoices[] = {
    {1, 0, "Fitting codes", "Show or hide fitting/reducer codes", "Show", "Hide", &uilib::DisplaySettings::fitting_codes},
    {2, 0, "Local labels", "Show or hide local branch end labels", "Show", "Hide", &uilib::DisplaySettings::local_labels},
    {3, 0, "Support labels", "Show or hide support labels", "Show", "Hide", &uilib::DisplaySettings::support_labels},
    {4, 0, "Point forces/free ends", "Show or hide point forces/free end labels", "Show", "Hide",
     &uilib::DisplaySettings::point_force_labels},
    {5, 0, "Nozzle labels", "Show or hide nozzle labels", "Show", "Hide", &uilib::DisplaySettings::nozzle_labels},
    {6, 0, "Tee labels", "Show or hide tee labels", "Show", "Hide", &uilib::DisplaySettings::tee_labels},
    {7, 0, "Bend codes", "Show or hide bend codes", "Show", "Hide", &uilib::DisplaySettings::bend_codes},
    {8, 0, "SIF markers", "Show or hide SIF/marker codes", "Show", "Hide", &uilib::DisplaySettings::sifs},
    {9, 1, "Fittings", "Draw fittings fully or as pipe", "Draw fully", "Draw as pipe", &uilib::DisplaySettings::fittings},
    {10, 1, "Supports", "Draw support symbols", "Draw", "Hide", &uilib::DisplaySettings::supports},
    {12, 1, "Auto-Panning", "Automatically adjust to ensure the current point is visible", "Yes", "No",
     &uilib::DisplaySettings::auto_pan},
    {11, 2, "Dot points", "Draw a dot at each point", "Yes", "No", &uilib::DisplaySettings::dot_points},
};
constexpr int kInsulationKey = 15;

const char* InsulationText(int mode) { return mode == 0 ? "Invisible" : mode == 2 ? "Opaque" : "Translucent"; }

QColor FromColourRef(uilib::ColourRef c) { return vormviews::ToQColor(c); }
uilib::ColourRef ToColourRef(const QColor& c) {
  return static_cast<uilib::ColourRef>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

CDisplayOptionsWnd::CDisplayOptionsWnd(CMainFrame* frame) : QDockWidget("Display Options", frame), frame_(frame) {
  setObjectName("32899");
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  grid_ = new CPropertyGrid(this);
  setWidget(grid_);
  setFocusProxy(grid_);  // the keyboard focus goes to the grid
  resize(300, 800);
  QObject::connect(grid_, &CPropertyGrid::propertyChanged, this, [this](CPropertyItem* item) { OnPropertyChanged(item); });
  BuildGrid();
  RefreshValues();
}

int CDisplayOptionsWnd::DpiY() const {
  if (dpi_y_ > 0) return dpi_y_;
  const QScreen* screen = QApplication::primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 0;
}

// The grid takes the menu font's size, weight and slant.
void CDisplayOptionsWnd::SetGridFont() { grid_->setFont(QApplication::font("QMenu")); }

bool CDisplayOptionsWnd::event(QEvent* event) {
  const bool handled = QDockWidget::event(event);
  if (event->type() == QEvent::ApplicationFontChange && grid_) SetGridFont();
  return handled;
}

void CDisplayOptionsWnd::Update() {
  BuildGrid();
  RefreshValues();
}

void CDisplayOptionsWnd::BuildGrid() {
  grid_->RemoveAll();
  for (auto*& g : groups_) g = nullptr;
  SetGridFont();
  grid_->SetColumnTitles("Property", "Value");
  grid_->EnableHeaderCtrl(false);
  grid_->EnableDescriptionArea(true);
  uilib::Base_Gfx& gfx = vormviews::GetGfxInterface();
  setWindowTitle(gfx.IsColourCodingMode() ? "Display Options (Colour Coding)" : "Display Options (Model View)");
  const uilib::DisplaySettings& s = gfx.GetDisplaySettings();

  std::unique_ptr<CPropertyItem> groups[4] = {
      std::make_unique<CPropertyGroup>("Text displayed:"), std::make_unique<CPropertyGroup>("General drawing options:"),
      std::make_unique<CPropertyGroup>("Centre-line options:"), std::make_unique<CPropertyGroup>("3D view options:")};
  QFont font(QString::fromStdString(s.label_face_name));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(s.label_weight, 1, 1000)));
  font.setItalic(s.label_italics);
  const int height = MulDiv(s.label_size, DpiY(), 720);
  if (height > 0) font.setPixelSize(height);
  groups[kText]->AddSubItem(std::make_unique<CFontProperty>("Font", font, "The font used for text in the model view", 13));
  auto add = [&groups](const Choice& c, const char* initial) {
    auto item = std::make_unique<SColorProperty>(Qt::black, c.caption, initial, c.description, c.key);
    item->AddOption(c.on);
    item->AddOption(c.off);
    groups[c.group]->AddSubItem(std::move(item));
  };
  for (const Choice& c : kChoices) {
    if (c.group == kText || c.key == 9 || c.key == 10 || c.key == 12) add(c, "");
    if (c.key == 12) {
      const uilib::ColourRef bg =
          static_cast<uilib::ColourRef>(vormdoc::CVormReg("Background").GetInt("Colour", 0));
      auto colour = std::make_unique<CColourProperty>("Background", FromColourRef(bg),
                                                      "The background colour for the model view", 14);
      colour->EnableOtherButton("Other...");
      groups[kGeneral]->AddSubItem(std::move(colour));
    }
  }
  add(kChoices[11], "");
  auto insulation = std::make_unique<SColorProperty>(Qt::black, "Cladding/insulation", "Translucent",
                                                     "Choose how cladding/insulation is displayed", kInsulationKey);
  for (const char* t : {"Invisible", "Translucent", "Opaque"}) insulation->AddOption(t);
  groups[kView3D]->AddSubItem(std::move(insulation));
  for (int g = 0; g < 4; ++g) groups_[g] = grid_->AddProperty(std::move(groups[g]));
}

void CDisplayOptionsWnd::RefreshValues() {
  const uilib::DisplaySettings& s = vormviews::GetGfxInterface().GetDisplaySettings();
  auto show = [this, &s](CPropertyItem* group) {
    if (!group) return;
    for (int i = 0; i < group->GetSubItemsCount(); ++i) {
      auto* item = dynamic_cast<SColorProperty*>(group->GetSubItem(i));
      if (!item) continue;
      if (item->GetKey() == kInsulationKey) {
        item->SetValue(InsulationText(s.insulation));
        continue;
      }
      for (const Choice& c : kChoices)
        if (c.key == item->GetKey()) item->SetValue(s.*c.flag ? c.on : c.off);
    }
  };
  for (CPropertyItem* g : groups_) show(g);
}

void CDisplayOptionsWnd::OnPropertyChanged(CPropertyItem* item) {
  uilib::Base_Gfx& gfx = vormviews::GetGfxInterface();
  uilib::DisplaySettings& s = gfx.GetDisplaySettings();
  if (auto* list = dynamic_cast<SColorProperty*>(item)) {
    const std::string& text = list->GetValue();
    bool known = false;
    for (const Choice& c : kChoices) {
      if (c.key != list->GetKey()) continue;
      s.*c.flag = text == c.on;
      known = true;
    }
    if (list->GetKey() == kInsulationKey) {
      s.insulation = text == "Opaque" ? 2 : text == "Invisible" ? 0 : 1;
      known = true;
    }
    if (!known) return;
  } else if (auto* font = dynamic_cast<CFontProperty*>(item)) {
    const QFont& f = font->GetFont();
    s.label_face_name = f.family().toStdString();
    s.label_weight = f.weight();
    s.label_italics = f.italic();
    const int dpi = DpiY();
    if (dpi != 0) {
      const int pixels = f.pixelSize() > 0 ? f.pixelSize() : static_cast<int>(std::lround(f.pointSizeF() * dpi / 72.0));
      s.label_size = MulDiv(720, pixels, dpi);
    }
  } else if (auto* colour = dynamic_cast<CColourProperty*>(item)) {
    const uilib::ColourRef c = ToColourRef(colour->GetColour());
    vormdoc::CVormReg("Background").SetInt("Colour", static_cast<int>(c));
    if (frame_)
      if (vormviews::CVormView* view = frame_->CurrentView()) view->SetBackgroundColour(c);
  } else {
    return;
  }
  gfx.SaveDisplaySettings();
  if (frame_) frame_->RefreshView();
}

}  // namespace vormshell
