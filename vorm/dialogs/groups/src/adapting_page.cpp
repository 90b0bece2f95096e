// The "Adapting" tab of the Substructures dialog: the adapting substructure page of the model
// data dialogs, with the Substructures dialog as its owner.
#include <QPointer>

#include "modeldlgs/adapting_dlg.hpp"
#include "vormgroups/entry_points.hpp"
#include "vormgroups/substructures_dlg.hpp"

namespace vormgroups {

namespace {

class AdaptingPageOfHost : public AdaptingPage, public modeldlgs::CAdaptingOwner {
 public:
  explicit AdaptingPageOfHost(TSubstructuresDlg& host) : host_(host), page_(new modeldlgs::CAdaptingDlg(*this, &host)) {
    page_->Create(&host);
  }
  // The page is a child of the host; it goes first, so the host never deletes it twice.
  ~AdaptingPageOfHost() override { delete page_; }

  QWidget* Window() override { return page_; }
  void ShowRecord(vormdoc::AdaptingGroup* record, int index) override {
    if (page_) page_->ShowGroup(record, index);
  }

  bool SubstructureNameExists(const std::string& name) const override { return host_.SubstructureNameExists(name); }
  void ShowTab(bool fixed) override { host_.ShowTab(fixed); }
  void FillList(bool fixed) override { host_.FillList(fixed); }
  void SelectEntry(int index) override { host_.SelectEntry(index); }

 private:
  TSubstructuresDlg& host_;
  QPointer<modeldlgs::CAdaptingDlg> page_;
};

}  // namespace

void InstallAdaptingPage() {
  SetAdaptingPageFactory([](TSubstructuresDlg& host) { return std::make_unique<AdaptingPageOfHost>(host); });
}

}  // namespace vormgroups
