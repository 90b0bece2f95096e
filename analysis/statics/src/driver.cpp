// The phase driver and the end of a run.
#include <algorithm>
#include <iostream>

#include "glue.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "statics/statics.hpp"
#include "statics/flex/flex.hpp"
#include "statics/loads.hpp"
#include "statics/solve/solve.hpp"

namespace statics {

namespace {

void console(const std::string& s) { std::cout << s << std::endl; }

// Closes every open channel; a run that did not complete drops its results file, so that no
// results file is left that looks complete.
void close_all(Statics& S, bool complete) {
  if (!complete && S.sv1_open) {
    glue::delva(kVaSv1);
    glue::tlclos(kUnitSv1, 3);
    S.sv1_open = false;
    S.open_channels.erase(std::remove(S.open_channels.begin(), S.open_channels.end(), 2), S.open_channels.end());
  }
  const std::vector<int> open = S.open_channels;
  for (int ch : open) CLFL(S, ch);
  if (!complete) rt::delete_file(glue::job_name() + ".SV1");
}

// A file that could not be written: every file of the run is left as it was before it (the
// listing's lines of this run dropped) and the results file goes, as after any failed run.
void drop_all(Statics& S) {
  glue::delva(kVaSv1);
  S.sv1_open = false;
  S.open_channels.clear();
  rt::discard_all_units();
  rt::delete_file(glue::job_name() + ".SV1");
}

}  // namespace

int TALV(Statics& S) {
  glue::init_modno(5, "Statics");
  glue::tlinfl("STATICS");
  console(" ...Reading data");
  OVL1(S);
  console(" ...Forming flexibilities");
  OVL2(S);  // keeps its flexibility state in flex::module_state() for the load phase
  // The held tee words of heads that the flexibility pass did not read (it reads every branch's).
  S.deferred.flush_heads();
  flex::TALS53& F = flex::module_state();
  console(" ...Reading constraint and code compliance data");
  LOAD_ARRAYS L;
  OVL3(S, L, F.SWS);
  // The flexibility phase's state has served its last phase: its memory (at 110,000 pieces the
  // resultants' 1.6 MB) goes to the solution's arrays, so that the heap's high-water mark, whose
  // first touch the kernel pays for, is lower.
  F = flex::TALS53{};
  // Solution and non-linear update repeated until the supports settle, then the results.
  solve::solve_and_write_results(S, L);
  return 0;
}

int run(Statics& S) {
  int status = 0;
  std::string message;
  bool transfer_failed = false;
  try {
    status = TALV(S);
  } catch (const StopRun& e) {
    status = e.status();
    message = e.what();
  } catch (const rt::IoError& e) {
    status = kStatusBadModel;
    message = e.what();
    // A work file's name means nothing to the user: say what it is and what the run leaves.
    if (message.find("SCRATCH_") != std::string::npos && message.find("_STATICS_") != std::string::npos)
      message += "\n *** ERROR *** the file is a work file of statics beside the job's files: the job's folder has no "
                 "room for the run; no results file is written";
    transfer_failed = true;
  } catch (const std::exception& e) {
    status = kStatusBadModel;
    message = e.what();
  }
  if (!message.empty()) {
    const std::string text = " *** ERROR *** " + message;
    console(text);
    try {
      if (!transfer_failed && rt::unit_is_open(kUnitListing)) S.line(text);
    } catch (const std::exception&) {
      transfer_failed = true;
    }
  }
  if (transfer_failed) {
    drop_all(S);
    return status;
  }
  try {
    close_all(S, status == 0);
  } catch (const std::exception& e) {
    console(std::string(" *** ERROR *** ") + e.what());
    if (status == 0) status = kStatusBadModel;
    drop_all(S);
  }
  return status;
}

}  // namespace statics
