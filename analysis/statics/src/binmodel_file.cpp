#include "rt/units.hpp"
#include "statics/binmodel.hpp"

namespace binmodel {

namespace {

class UnitSink : public RecordSink {
 public:
  explicit UnitSink(int unit) : unit_(unit) {}
  void put(const std::vector<char>& payload) override { rt::write_record(unit_, payload); }

 private:
  int unit_;
};

}  // namespace

int write_model_file(const std::string& path, const Model& m, int unit) {
  rt::OpenSpec spec;
  spec.name = path;
  spec.access = rt::Access::Sequential;
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Replace;
  spec.action = rt::Action::Write;
  const int e = rt::open_unit(unit, spec);
  if (e != 0) return e;
  UnitSink sink(unit);
  try {
    write_model(m, sink);
  } catch (...) {
    rt::close_unit(unit, rt::Dispose::Delete);
    throw;
  }
  rt::close_unit(unit, rt::Dispose::Keep);
  return 0;
}

}  // namespace binmodel
