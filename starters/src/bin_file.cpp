#include "starters/bin_file.hpp"

#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "statics/binmodel.hpp"

namespace starters {
namespace {

class UnitRecords : public binmodel::RecordSource {
 public:
  explicit UnitRecords(int unit) : unit_(unit) {}
  bool next(std::vector<char>& payload) override { return rt::read_record(unit_, payload); }

 private:
  int unit_;
};

}  // namespace

BinFile::BinFile(const std::string& job_name) {
  rt::OpenSpec spec;
  spec.name = job_name + ".bin";
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Old;
  spec.action = rt::Action::Read;
  if (rt::open_unit(kUnit, spec) != rt::kOpenOk) throw OpenFailed{};
  binmodel::HeaderSummary h;
  try {
    UnitRecords src(kUnit);
    h = binmodel::read_header(src);
  } catch (const std::exception& e) {
    rt::close_unit(kUnit);
    throw Unreadable(e.what());
  }
  rt::close_unit(kUnit);
  StaticsRequested = h.h2.istat == 2;
  DynamicsRequested = h.h2.isdy == 2;
  Counts = {h.h4.nbran, h.h4.nanch, h.h4.nq, h.h4.nrhv};
  Codes = DesignCode(h.h4.iscm, h.h6.nasme3c > 0, h.h6.nclass2 > 0);
}

}  // namespace starters
