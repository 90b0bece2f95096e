// vormtool: builds model documents through the document library and saves them as job files,
// for tests.
//   vormtool new FILE   a new, empty job
#include <cstdio>
#include <string>

#include "vormdoc/document.hpp"
#include "vormdoc/job_file.hpp"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vormtool new FILE\n");
  return 2;
}

int Save(vormdoc::TDoc& doc, const std::string& path) {
  std::string error;
  if (!vormdoc::SaveJobFile(doc, path, true, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string command = argv[1];
  const std::string path = argv[2];
  try {
    if (command == "new") {
      vormdoc::TDoc doc;
      return Save(doc, path);
    }
  } catch (const vormdoc::TDoc::CDocException& e) {
    std::fprintf(stderr, "%s\n", e.Text().c_str());
    return 1;
  }
  return Usage();
}
