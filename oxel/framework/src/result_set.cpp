#include "oxel/framework/result_set.hpp"

namespace oxfw {

// ---------------------------------------------------------------------------------------------
// CResParams

CResParams::CResParams() { cases_.fill(true); }

void CResParams::SetDefaultColumns() {
  std::vector<int> columns;
  GetDefaultColumns(columns);
  for (int c : columns) SetColumnSelected(c, true);
}

bool CResParams::IsCaseSelected(int n) { return n >= 0 && n < kCases && cases_[static_cast<std::size_t>(n)]; }

bool CResParams::IsColumnSelected(int n) { return n >= 0 && n < kColumns && columns_[static_cast<std::size_t>(n)]; }

void CResParams::SetColumnSelected(int n, bool on) {
  if (n >= 0 && n < kColumns) columns_[static_cast<std::size_t>(n)] = on;
}

void CResParams::SetCaseSelected(int n, bool on) {
  if (n >= 0 && n < kCases) cases_[static_cast<std::size_t>(n)] = on;
}

void CResParams::Save(CConfigFile& f, const std::string& group) {
  for (int n = 0; n < kColumns; ++n)
    if (!columns_[static_cast<std::size_t>(n)]) f.SetString(group, "Col" + std::to_string(n), "N");
  for (int n = 0; n < kCases; ++n)
    if (!cases_[static_cast<std::size_t>(n)]) f.SetString(group, "Row" + std::to_string(n), "N");
}

void CResParams::Load(CConfigFile& f, const std::string& group) {
  if (f.GetString(group, "Row0") == CConfigFile::kNoGroup) return;
  for (int n = 0; n < kColumns; ++n) columns_[static_cast<std::size_t>(n)] = f.GetString(group, "Col" + std::to_string(n)) != "N";
  for (int n = 0; n < kCases; ++n) cases_[static_cast<std::size_t>(n)] = f.GetString(group, "Row" + std::to_string(n)) != "N";
}

// ---------------------------------------------------------------------------------------------
// CResSet

CResSet::~CResSet() {
  if (form_) form_->DestroyWindow();  // the form goes through CloseForm
  form_.reset();
  params_.reset();
}

void CResSet::CloseForm() { form_.reset(); }

void CResSet::ShowForm() {
  if (!params_) {
    params_ = CreateParams();
    if (params_) params_->SetDefaultColumns();
  }
  if (form_) return;
  form_ = CreateForm();
  if (!form_) return;
  CreateFormWindow();
  RefreshForm();
}

FormRect CResSet::GetFormRect() const { return form_ ? form_->GetWindowRect() : FormRect{}; }

void CResSet::DestroyFormWindow() {
  if (!form_) return;
  if (form_->HasWindow())
    form_->DestroyWindow();
  else
    CloseForm();
}

void CResSet::MoveForm(const FormRect& r) {
  if (form_ && form_->Window()) form_->Window()->Move(r);
}

void CResSet::CreateFormWindow() {
  if (form_) form_->CreateFormWindow();
}

void CResSet::RefreshForm() {
  if (form_) form_->Refresh();
}

void CResSet::SaveState(CConfigFile& f) {
  if (!params_) return;
  const std::string key = GetKey();
  params_->Save(f, key);
  const FormRect r = GetFormRect();
  if (r.Width() > 0) {
    f.SetInt(key, "Left", r.left);
    f.SetInt(key, "Right", r.right);
    f.SetInt(key, "Top", r.top);
    f.SetInt(key, "Bottom", r.bottom);
  }
}

void CResSet::LoadState(CConfigFile& f) {
  // A type the file has no group of was not shown when it was written: it stays as it is, so
  // that the file written next is the one read.
  const std::string key = GetKey();
  if (!f.FindGroup(key, false)) return;
  ShowForm();
  if (params_) params_->Load(f, key);
  FormRect r;
  r.left = f.GetInt(key, "Left");
  r.right = f.GetInt(key, "Right");
  r.top = f.GetInt(key, "Top");
  r.bottom = f.GetInt(key, "Bottom");
  if (r.right == r.left) {
    DestroyFormWindow();
    return;
  }
  if (!form_) return;
  form_->BuildGrid();
  MoveForm(r);
  RefreshForm();
}

}  // namespace oxfw
