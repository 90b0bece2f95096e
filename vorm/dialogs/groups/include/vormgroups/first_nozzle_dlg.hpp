// "Select Initial Nozzle": the labels that carry a nozzle, sorted; the chosen label name is the
// nozzle from which the branches are renumbered.
#pragma once
#include <string>

#include "vormbase/err_dialog.hpp"

namespace vormgroups {

class TFirstNozzleDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kList = 201;
  // `name`: the current initial nozzle name, selected when listed.
  TFirstNozzleDlg(QWidget* parent, std::string name);
  // After OK: the chosen label name.
  const std::string& Name() const { return name_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string name_;
};

// Runs the dialog over the current document; true on OK with `name` the chosen label.
bool RunFirstNozzle(QWidget* parent, std::string& name);

}  // namespace vormgroups
