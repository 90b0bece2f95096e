// vormtool: builds model documents through the document library and saves them as job files,
// for tests, reads jobs and writes their analysis input.
//   vormtool new FILE        a new, empty job
//   vormtool sample FILE     the sample job of examples/README.md; prints the lines of the
//                            connectivity check of the model and ends with 1 when one is an error
//   vormtool newjob FILE MATERIAL
//                            the sample's pipework as a new job of the named material of the
//                            system library, at an ambient of 20 degC
//   vormtool straight FILE   a straight between two anchors (model_jobs.hpp)
//   vormtool ell FILE        an L with a bend between two anchors (model_jobs.hpp)
//   vormtool check FILE      reads a job as the editor opens one and prints the connectivity check;
//                            exit 1 when the file cannot be read or a line ends in "(ERROR)"
//   vormtool save IN OUT     reads IN and saves the model to OUT
//   vormtool renumber FILE LABEL
//                            renumbers the branches of the job by the walk from the named label and
//                            saves it back; exit 1 when the walk did not reach every branch
//   vormtool inp FILE        reads the job (model name from the file's base name), writes
//                            <name>.INP (and .ASM) in the job's folder, as a run does (an input
//                            that the job's runs did not write is refused; the input written is
//                            entered in <name>.runs), and prints the message list; exit 1 when
//                            the writer reported errors or the input was refused
//   vormtool cantilever FILE a cantilever with a tip load (run_jobs.hpp)
//   vormtool hangerjob FILE  a straight with a hanger selection point (run_jobs.hpp)
//   vormtool run FILE        the editor's analysis road in batch mode: the input written, free,
//                            and tlrun from the program folder; prints the message list as it
//                            grows and exits 0 only after "Analysis complete"
//   vormtool run --hangers FILE
//                            the automatic hanger selection run; the selected supports are
//                            included and the job saved back; exit 0 when they were
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "model_jobs.hpp"
#include "run_command.hpp"
#include "run_jobs.hpp"
#include "plat/folders.hpp"
#include "sample_job.hpp"
#include "vormdatagen/run.hpp"
#include "vormdatagen/writer.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vormtool new|sample|straight|ell|cantilever|hangerjob|check|inp|run FILE | vormtool save IN OUT | "
               "vormtool newjob FILE MATERIAL | "
               "vormtool renumber FILE LABEL | vormtool run --hangers FILE\n");
  return 2;
}

// Reads the job as the editor opens it; false after the message.
bool Open(vormdoc::TDoc& doc, const std::string& path) {
  std::string error;
  vormdoc::JobReadReport report;
  if (!vormdoc::LoadJobFile(path, plat::GetDataFolder(), doc, &error, &report)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (report.newer) std::fprintf(stderr, "Warning: %s\n", vormdoc::LaterReleaseWarning(path).c_str());
  vormdoc::TakeModelNameFromFile(doc, path);
  return true;
}

int Check(const std::string& path) {
  vormdoc::TDoc doc;
  if (!Open(doc, path)) return 1;
  std::vector<std::string> lines;
  bool error = false, warning = false;
  doc.CheckModelConnectivity(lines, error, warning);
  error = false;
  for (const std::string& line : lines) {
    std::printf("%s\n", line.c_str());
    error = error || line.ends_with("(ERROR)");
  }
  return error ? 1 : 0;
}

int Save(vormdoc::TDoc& doc, const std::string& path) {
  std::string error;
  if (!vormdoc::SaveJobFile(doc, path, true, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Renumbers from the named label and saves the job back, also when a branch was not reached
// (the turns of the walk stay, the numbers do not change).
int Renumber(const std::string& path, const std::string& label) {
  vormdoc::TDoc doc;
  if (!Open(doc, path)) return 1;
  const int start = doc.FindLabel(label);
  if (start == -1) {
    // Nothing to walk from: the file is left as it was.
    std::fprintf(stderr, "No label %s in %s.\n", label.c_str(), path.c_str());
    return 1;
  }
  const bool all = doc.RenumberBranches(start);
  if (const int saved = Save(doc, path); saved != 0) return saved;
  if (!all) {
    std::fprintf(stderr, "Not every branch can be reached from label %s: the branch numbers were kept.\n",
                 label.c_str());
    return 1;
  }
  return 0;
}

// The input written as a run of the editor writes it: a file of the run's names that this job's
// runs did not write is not replaced, and the input written is entered in the record of the
// job's runs, so that a run afterwards takes it as its own.
int WriteInput(const std::string& path) {
  vormdoc::TDoc doc;
  if (!Open(doc, path)) return 1;
  const std::filesystem::path p(path);
  const std::string job = (p.parent_path() / p.stem()).string();
  editops::SetCurrentDocument(&doc);
  vormdatagen::TDatagenRun run(doc, false, true);
  run.SetJobPath(job);
  if (!run.ConfirmForeignFiles(false)) {
    editops::SetCurrentDocument(nullptr);
    std::fputs(run.Messages().Text().c_str(), stdout);
    return 1;
  }
  vormdatagen::TDatagenWriter writer(doc);
  writer.job_path = job;
  writer.WriteInputFile("INP");
  const bool recorded = run.RecordRunFiles();
  editops::SetCurrentDocument(nullptr);
  std::fputs(writer.Messages().Text().c_str(), stdout);
  std::fputs(run.Messages().Text().c_str(), stdout);
  return writer.Messages().Errors() > 0 || !recorded ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  const std::string path = argv[2];
  const std::string name = std::filesystem::path(path).stem().string();
  try {
    if (command == "save" && argc == 4) {
      vormdoc::TDoc doc;
      if (!Open(doc, path)) return 1;
      return Save(doc, argv[3]);
    }
    if (command == "renumber" && argc == 4) return Renumber(path, argv[3]);
    if (command == "newjob" && argc == 4) {
      vormdoc::TDoc doc;
      vormtool::BuildSampleJob(doc, name, argv[3], 20.0);
      // A job of a material the library lacks could never be analysed: none is written.
      if (vormdoc::CMaterial m; !doc.FindMaterial(m, argv[3])) {
        std::fprintf(stderr, "No material %s in the library of %s: no job written.\n", argv[3],
                     plat::GetDataFolder().c_str());
        return 1;
      }
      return Save(doc, path);
    }
    if (command == "run" && argc == 4 && path == "--hangers") return vormtool::RunJob(argv[3], true);
    if (argc != 3) return Usage();
    if (command == "check") return Check(path);
    if (command == "inp") return WriteInput(path);
    if (command == "run") return vormtool::RunJob(path, false);
    vormdoc::TDoc doc;
    if (command == "new") return Save(doc, path);
    if (command == "sample") {
      vormtool::BuildSampleJob(doc, name);
      std::vector<std::string> lines;
      bool error = false, warning = false;
      doc.CheckModelConnectivity(lines, error, warning);
      for (const std::string& line : lines) std::printf("%s\n", line.c_str());
      const int saved = Save(doc, path);
      return saved != 0 ? saved : error ? 1 : 0;
    }
    if (command == "straight") {
      vormtool::BuildStraightJob(doc, name);
      return Save(doc, path);
    }
    if (command == "hangerjob") {
      vormtool::BuildHangerJob(doc, name);
      return Save(doc, path);
    }
    if (command == "cantilever") {
      vormtool::BuildCantileverJob(doc, name);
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
