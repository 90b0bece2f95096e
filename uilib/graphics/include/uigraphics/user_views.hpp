// User views: named camera directions (rotation and elevation in degrees) kept under the
// program's settings key, subkey "\Views", one text value "rotation,elevation" per view.
#pragma once
#include <string>
#include <vector>

namespace uilib {

class UserView {
 public:
  std::string name = "Undefined";

  void SetRotation(double degrees);   // wrapped into -180..180
  void SetElevation(double degrees);  // clamped to -90..90
  double GetRotation() const { return rotation_; }
  double GetElevation() const { return elevation_; }
  // The dialog's list line: name, " R:", rotation, " E:", elevation (one decimal each).
  std::string ListLine() const;

 private:
  double rotation_ = 0.0;
  double elevation_ = 0.0;
};

class UserViewList {
 public:
  // Reads the views of the key `subkey` + "\Views" in the store's order.
  void Load(const std::string& subkey);
  // Rewrites the key with the views in list order; false when a value could not be written
  // (the store has then reported it).
  bool Save(const std::string& subkey) const;

  // Appends a copy and sorts the list by name (byte order); true.
  bool Add(const UserView& view);
  bool GetView(int i, UserView& view) const;
  bool Replace(int i, const UserView& view);
  bool Remove(int i);
  // The first view of exactly that name; -1 and false without one.
  bool Find(const std::string& name, int& index) const;
  int Count() const { return static_cast<int>(views_.size()); }
  const std::vector<UserView>& Views() const { return views_; }

 private:
  std::vector<UserView> views_;
};

// The stored text of an angle pair: each number in the default stream format.
std::string UserViewValueText(double rotation, double elevation);

}  // namespace uilib
