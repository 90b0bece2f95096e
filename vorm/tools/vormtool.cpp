// vormtool: builds model documents through the document library and saves them as job files,
// and writes a job's analysis input, for tests.
//   vormtool new FILE        a new, empty job
//   vormtool sample FILE     the sample job of examples/README.md
//   vormtool straight FILE   a straight between two anchors (model_jobs.hpp)
//   vormtool ell FILE        an L with a bend between two anchors (model_jobs.hpp)
//   vormtool inp FILE        reads the job (model name from the file's base name), writes
//                            <name>.INP (and .ASM) in the job's folder, prints the message list;
//                            exit 1 when the writer reported errors
#include <cstdio>
#include <filesystem>
#include <string>

#include "editops/editops.hpp"
#include "job_reading.hpp"
#include "model_jobs.hpp"
#include "sample_job.hpp"
#include "vormdatagen/writer.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/job_file.hpp"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vormtool new|sample|straight|ell|inp FILE\n");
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

int WriteInput(const std::string& path) {
  vormdoc::TDoc doc;
  std::string error;
  if (!vormtool::ReadJob(doc, path, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path p(path);
  editops::SetCurrentDocument(&doc);
  vormdatagen::TDatagenWriter writer(doc);
  writer.job_path = (p.parent_path() / p.stem()).string();
  writer.WriteInputFile("INP");
  std::fputs(writer.Messages().Text().c_str(), stdout);
  return writer.Messages().Errors() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string command = argv[1];
  const std::string path = argv[2];
  const std::string name = std::filesystem::path(path).stem().string();
  try {
    if (command == "inp") return WriteInput(path);
    vormdoc::TDoc doc;
    if (command == "new") return Save(doc, path);
    if (command == "sample") {
      vormtool::BuildSampleJob(doc, name);
      return Save(doc, path);
    }
    if (command == "straight") {
      vormtool::BuildStraightJob(doc, name);
      return Save(doc, path);
    }
    if (command == "ell") {
      vormtool::BuildEllJob(doc, name);
      return Save(doc, path);
    }
  } catch (const vormdoc::TDoc::CDocException& e) {
    std::fprintf(stderr, "%s\n", e.Text().c_str());
    return 1;
  }
  return Usage();
}
