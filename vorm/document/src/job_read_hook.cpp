// The tidy-up that ends the read of a job file.
#include "old_layouts.hpp"
#include "vormdoc/job_reader.hpp"

namespace vormdoc {

void JobReadTidyUp(TDoc& doc) { (void)doc; }

}  // namespace vormdoc

namespace vormdoc {

void JobCheckLines(const TDoc& doc, std::vector<std::string>& lines) { (void)doc, (void)lines; }

}  // namespace vormdoc
