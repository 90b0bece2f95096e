#include "uigraphics/user_views.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "plat/settings.hpp"

namespace uilib {

void UserView::SetRotation(double degrees) {
  if (!std::isfinite(degrees)) degrees = 0.0;
  degrees = std::fmod(degrees, 360.0);  // the same as repeated steps of 360, without the loop
  while (degrees > 180.0) degrees -= 360.0;
  while (degrees < -180.0) degrees += 360.0;
  rotation_ = degrees;
}

void UserView::SetElevation(double degrees) {
  if (std::isnan(degrees)) degrees = 0.0;
  elevation_ = std::clamp(degrees, -90.0, 90.0);
}

std::string UserView::ListLine() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, " R:%.1f E:%.1f", rotation_, elevation_);
  return name + buf;
}

std::string UserViewValueText(double rotation, double elevation) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << rotation << ',' << elevation;
  return out.str();
}

void UserViewList::Load(const std::string& subkey) {
  plat::CReg reg(subkey + "\\Views");
  views_.clear();
  const int n = reg.GetValueCount();
  for (int i = 0; i < n; ++i) {
    std::string name, text;
    if (!reg.EnumValue(i, name, text)) break;
    // A number, one separating character, a number; numbers that cannot be read are 0.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double rotation = 0.0, elevation = 0.0;
    char comma = 0;
    if (!(in >> rotation)) rotation = 0.0;
    if (in >> comma) {
      if (!(in >> elevation)) elevation = 0.0;
    }
    UserView v;
    v.name = name;
    v.SetRotation(rotation);
    v.SetElevation(elevation);
    views_.push_back(v);
  }
}

bool UserViewList::Save(const std::string& subkey) const {
  plat::CReg reg(subkey + "\\Views");
  reg.DeleteKey();
  bool ok = true;
  for (const UserView& v : views_)
    if (reg.SetString(v.name, UserViewValueText(v.GetRotation(), v.GetElevation())) != 0) ok = false;
  return ok;
}

bool UserViewList::Add(const UserView& view) {
  views_.push_back(view);
  std::stable_sort(views_.begin(), views_.end(), [](const UserView& a, const UserView& b) { return a.name < b.name; });
  return true;
}

bool UserViewList::GetView(int i, UserView& view) const {
  if (i < 0 || i >= Count()) return false;
  view = views_[static_cast<std::size_t>(i)];
  return true;
}

bool UserViewList::Replace(int i, const UserView& view) {
  if (i < 0 || i >= Count()) return false;
  views_[static_cast<std::size_t>(i)] = view;
  return true;
}

bool UserViewList::Remove(int i) {
  if (i < 0 || i >= Count()) return false;
  views_.erase(views_.begin() + i);
  return true;
}

bool UserViewList::Find(const std::string& name, int& index) const {
  for (int i = 0; i < Count(); ++i)
    if (views_[static_cast<std::size_t>(i)].name == name) {
      index = i;
      return true;
    }
  index = -1;
  return false;
}

}  // namespace uilib
