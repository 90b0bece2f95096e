// The combo boxes of the fitting dialogs: the fittings of a type by name, the nominal sizes a
// fitting (and a second one) exists in, and the ratings of a fitting in a nominal size. Each
// fills itself from the fitting library and the job's own fitting table; no fill selects.
#pragma once
#include <QComboBox>
#include <functional>
#include <string>

#include "libfiles/fitting.hpp"

namespace uilib {
class CTableDialog;
}

namespace vormgroups {

class TFittingNameBox : public QComboBox {
 public:
  // Stores the type ("F", "V"; empty: every fitting), takes the dialog's control and fills; false
  // when the dialog has no such control (stored and filled all the same).
  bool Attach(int id, uilib::CTableDialog& dialog, const std::string& type);
  void SetType(const std::string& type) { type_ = type; }
  // Fittings of the type that the test holds true for are left out of the list.
  void SetExclude(std::function<bool(const libfiles::TFittingCode&)> exclude) { exclude_ = std::move(exclude); }
  void Fill();

 private:
  std::string type_;
  std::function<bool(const libfiles::TFittingCode&)> exclude_;
};

class TFittingNominalBox : public QComboBox {
 public:
  bool Attach(int id, uilib::CTableDialog& dialog, int unused, const std::string& fitting,
              const std::string& second = {});
  void SetFittings(const std::string& fitting, const std::string& second = {});
  // The nominal sizes of the fitting that the second fitting (when named) also has, in size order.
  void Fill();

 private:
  std::string fitting_, second_;
};

class TFittingRatingBox : public QComboBox {
 public:
  bool Attach(int id, uilib::CTableDialog& dialog, int unused, const std::string& fitting,
              const std::string& nominal, const std::string& second = {});
  void SetFittings(const std::string& fitting, const std::string& second = {});
  void SetNominal(const std::string& nominal) { nominal_ = nominal; }
  // The ratings of the fitting in the nominal size that the second fitting also has, in the
  // catalogue's order.
  void Fill();

 private:
  std::string fitting_, second_, nominal_;
};

}  // namespace vormgroups
