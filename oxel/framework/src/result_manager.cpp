#include "oxel/framework/result_manager.hpp"

#include <algorithm>

#include "oxel/framework/gfx_interface.hpp"
#include "plat/ui_services.hpp"

namespace oxfw {

namespace {

struct Registry {
  std::map<int, ResultTypeFactory> types;
  std::function<void(CResManager&)> selector;
};

Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

void RegisterResultType(int number, ResultTypeFactory factory) {
  if (factory)
    R().types[number] = std::move(factory);
  else
    R().types.erase(number);
}

void SetResultsSelector(std::function<void(CResManager&)> dialog) { R().selector = std::move(dialog); }

CResManager::CResManager() {
  for (int n = 0; n <= 16; ++n) {
    const auto it = R().types.find(n);
    if (it == R().types.end()) continue;
    if (std::unique_ptr<CResSet> s = it->second()) sets_[n] = std::move(s);
  }
  high_ = std::make_unique<CHighManager>();
}

CResManager::~CResManager() {
  while (!sets_.empty()) sets_.erase(sets_.begin());  // in number order
  high_.reset();
}

CResSet* CResManager::resultSet(int n) const {
  const auto it = sets_.find(n);
  return it == sets_.end() ? nullptr : it->second.get();
}

void CResManager::OpenResultSet(int n) {
  if (n >= 0 && n <= 2)
    for (int k = 0; k <= 2; ++k)
      if (CResSet* s = resultSet(k)) s->DestroyFormWindow();
  if (CResSet* s = resultSet(n); s && s->IsAvailable()) s->ShowForm();
}

void CResManager::OpenStressResults() {
  for (int n = 3; n <= 16; ++n) OpenResultSet(n);
}

void CResManager::DestroyAllForms() {
  for (auto& [n, s] : sets_) s->DestroyFormWindow();
  if (high_ && high_->form()) high_->form()->DestroyWindow();
}

bool CResManager::AnyFormOpen() const {
  for (const auto& [n, s] : sets_)
    if (s->form()) return true;
  return high_ && high_->IsFormOpen();
}

void CResManager::RefreshAll() {
  for (auto& [n, s] : sets_) s->RefreshForm();
  if (high_ && high_->form()) {
    int point, pipe;
    CBaseForm::GetGfxInterface().GetCurrentPosition(point, pipe);
    high_->form()->MarkRow(point, pipe);
  }
}

void CResManager::SaveStates(CConfigFile& f) {
  for (auto& [n, s] : sets_)
    if (s->IsAvailable()) s->SaveState(f);
}

void CResManager::LoadStates(CConfigFile& f) {
  for (auto& [n, s] : sets_)
    if (s->IsAvailable()) s->LoadState(f);
}

std::vector<CResManager::OpenForm> CResManager::CollectOpenForms(bool byHeight) const {
  std::vector<OpenForm> forms;
  for (const auto& [n, s] : sets_) {
    const FormRect r = s->GetFormRect();
    if (r.Width() > 0) forms.push_back({s.get(), r});
  }
  if (high_ && high_->form() && high_->form()->Window()) forms.push_back({nullptr, high_->form()->GetWindowRect()});
  // A stable exchange sort, largest first: equal sizes keep their order.
  const auto size = [byHeight](const OpenForm& f) { return byHeight ? f.rect.Height() : f.rect.Width(); };
  for (std::size_t i = 1; i < forms.size(); ++i)
    for (std::size_t j = i; j > 0 && size(forms[j - 1]) < size(forms[j]); --j) std::swap(forms[j - 1], forms[j]);
  return forms;
}

void CResManager::Place(const OpenForm& f, const FormRect& r) {
  if (f.set)
    f.set->MoveForm(r);
  else if (high_ && high_->form() && high_->form()->Window())
    high_->form()->Window()->Move(r);
}

void CResManager::TileFormsInRows(const FormRect& area, int& top) {
  int x = area.left, rowBottom = area.bottom, rowHeight = 0;
  for (const OpenForm& f : CollectOpenForms(true)) {
    const int w = f.rect.Width(), h = f.rect.Height();
    if (x + w > area.right) {
      x = area.left;
      rowBottom -= rowHeight;
      rowHeight = 0;
    }
    Place(f, {x, rowBottom - h, x + w, rowBottom});
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  top = rowBottom - rowHeight;
}

void CResManager::TileFormsInColumns(const FormRect& area, int& left) {
  int y = area.top, columnRight = area.right, columnWidth = 0;
  for (const OpenForm& f : CollectOpenForms(false)) {
    const int w = f.rect.Width(), h = f.rect.Height();
    if (y + h > area.bottom) {
      y = area.top;
      columnRight -= columnWidth;
      columnWidth = 0;
    }
    Place(f, {columnRight - w, y, columnRight, y + h});
    y += h;
    columnWidth = std::max(columnWidth, w);
  }
  left = columnRight - columnWidth;
}

void CResManager::ShowHighTable() {
  if (!high_) {
    ShowError("Severe error: High table manager not created");
    return;
  }
  high_->Select();
}

void CResManager::ShowError(const std::string& text) { plat::Ui().MessageBox(nullptr, text, "CResManager", plat::MB_OK); }

void CResManager::ConfigureResults() {
  if (R().selector) R().selector(*this);
}

}  // namespace oxfw
