// The main program of the code checks, file channels and the run end.
#include <iostream>
#include <new>

#include "codecheck/frame.hpp"
#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace STRESS_PROCS {

using namespace STRESS_DATA;

namespace {

std::array<bool, 5> g_open{};   // channels 1..4 opened

// The second line gives the file and the system's reason.
void open_error(std::string_view ext, const std::string& reason) {
  CONSOLE() << " *** ERROR ***  UNABLE TO OPEN DATA FILE " << TLLIB::JOBNAM.view().substr(0, TLLIB::NL) << ext
            << "\n";
  CONSOLE() << " *** ERROR ***  " << reason << "\n";
}

void close_all() {
  CLFILE(4);
  CLFILE(3);
  // The results file and the listing are closed as one: neither is changed without the other.
  if (g_open[1]) VIRTUAL_ARRAYS::SAVEVA(kSv1File);
  g_open[1] = g_open[2] = false;
  rt::close_units({kUnitSv1, kUnitTl3});
}

// Every file the run wrote left as it was before it: after a file that could not be written whole.
void discard_run() {
  VIRTUAL_ARRAYS::DELVA(kSv1File);
  rt::discard_all_units();
  g_open.fill(false);
}

}  // namespace

void CLOSE_FILES() {
  try {
    close_all();
  } catch (const rt::IoError&) {
    discard_run();
    throw;
  }
}

void OPFILE(int NCON, int& IERR) {
  int e = 0;
  switch (NCON) {
    case 1: {
      TLLIB::TLOPEN(kUnitSv1, ".SV1", 8, VIRTUAL_ARRAYS::PAGESIZE, e);
      std::string reason = e != 0 ? TLLIB::TLOPEN_FAILURE() : std::string();
      if (e == 0) {
        try {
          VIRTUAL_ARRAYS::INIVA(17000);
          VIRTUAL_ARRAYS::OLDVA(kSv1File, kUnitSv1);
        } catch (const rt::IoError& ex) {
          TLLIB::TLCLOS(kUnitSv1, 2);
          reason = ex.what();
          e = 1;
        }
      }
      if (e != 0) {
        open_error(".SV1", reason);
        ++IERR;
        return;
      }
      AD.file_words = VIRTUAL_ARRAYS::TOP(kSv1File) * VIRTUAL_ARRAYS::PAGESIZE;
      break;
    }
    case 2:
      TLLIB::TLOPEN(kUnitTl3, ".TL3", 2, 0, e);
      if (e != 0) {  // a check without its listing has failed: the run stops before it changes anything
        open_error(".TL3", TLLIB::TLOPEN_FAILURE());
        ++IERR;
        return;
      }
      break;
    case 3:
      TLLIB::TLOPEN(kUnitDyn, ".DYN", 5, 0, e);
      if (e != 0) {
        open_error(".DYN", TLLIB::TLOPEN_FAILURE());
        ++IERR;
        return;
      }
      break;
    case 4:
      TLLIB::TLOPEN(kUnitDv1, ".DV1", 10, VIRTUAL_ARRAYS::PAGESIZE, e);
      if (e != 0) {
        open_error(".DV1", TLLIB::TLOPEN_FAILURE());
        ++IERR;
        return;
      }
      VIRTUAL_ARRAYS::NEWVA(kDv1File, kUnitDv1);
      break;
    default:
      return;
  }
  g_open[static_cast<std::size_t>(NCON)] = true;
}

void CLFILE(int NCON) {
  if (NCON < 1 || NCON > 4 || !g_open[static_cast<std::size_t>(NCON)]) return;
  g_open[static_cast<std::size_t>(NCON)] = false;
  switch (NCON) {
    case 1:
      VIRTUAL_ARRAYS::SAVEVA(kSv1File);
      TLLIB::TLCLOS(kUnitSv1, 2);
      break;
    case 2: TLLIB::TLCLOS(kUnitTl3, 2); break;
    case 3: TLLIB::TLCLOS(kUnitDyn, 2); break;
    case 4:
      VIRTUAL_ARRAYS::DELVA(kDv1File);
      TLLIB::TLCLOS(kUnitDv1, 3);
      break;
  }
}

void STOP_RUN(int CODE) {
  try {
    // A run that fails lists no results: those listed during the element loop are dropped.
    if (CODE != 0) CANCEL_LISTING_DURING_CHECK();
    // A run that fails leaves the results file as it was: pages changed in this run are dropped,
    // and what reached the disk before (pages written back, records added) is undone.
    if (CODE != 0 && g_open[1]) {
      VIRTUAL_ARRAYS::DELVA(kSv1File);
      g_open[1] = false;
      rt::close_unit(kUnitSv1, rt::Dispose::Discard);
    }
    close_all();
  } catch (const rt::IoError& e) {
    // A file could not be written whole: the run fails, and every file it wrote is left as it
    // was before it (a run that had failed already said why).
    if (CODE == 0) CONSOLE() << " *** ERROR ***  FILE TRANSFER FAILED: " << e.what() << "\n";
    discard_run();
    if (CODE == 0) CODE = 1;
  }
  TLLIB::TL5END(CODE);
}

std::ostream& CONSOLE() { return TLLIB::CONSOLE_OUT ? *TLLIB::CONSOLE_OUT : std::cout; }

void RUN_GUARDED(const std::function<void()>& BODY) {
  try {
    BODY();
  } catch (const rt::FormatError& e) {
    FILE_FAULT(std::string("DATA FILE UNREADABLE: ") + e.what());
  } catch (const rt::IoError& e) {
    FILE_FAULT(std::string("FILE TRANSFER FAILED: ") + e.what());
  } catch (const sv1::LayoutError& e) {
    FILE_FAULT(std::string("RESULTS FILE CORRUPT: ") + e.what());
  } catch (const std::bad_alloc&) {
    CONSOLE() << "Memory allocation failure.\n";
    STOP_RUN(1);
  }
}

void FOREIGN_CODE() {
  REFUSE_JOB("*** This postprocessor does not recognise the design code ***\n *** ERROR ***  " +
             std::string(TLLIB::JOBNAM.view().substr(0, TLLIB::NL)) + ".SV1 is a job of design code " +
             std::string(rt::rtrim(DESIGN_CODES::CODE.code_mnemonic_str.view())) + " " +
             std::to_string(DESIGN_CODES::CODE.codeyear_int));
}

void REFUSE_JOB(const std::string& message) {
  CONSOLE() << message << "\n";
  if (g_open[2]) {
    g_open[2] = false;
    rt::close_unit(kUnitTl3, rt::Dispose::Discard);
  }
  STOP_RUN(1);
}

void FILE_FAULT(const std::string& message) {
  CONSOLE() << " *** ERROR ***  " << message << "\n";
  if (g_open[2]) {
    try {
      OUT("");
      OUT(" *** ERROR ***  " + message);
    } catch (const rt::IoError&) {
      // the listing is the file that failed: STOP_RUN leaves it as it was
    }
  }
  STOP_RUN(1);
}

void POSTPROCESSOR(CodeHooks& h) {
  // The check reads and writes the results file in ascending passes, which a store of 2 MB
  // serves with about the transfers of the full one (16 MB) while the process touches 14 MB less
  // memory, whose first touch costs the kernel more than the transfers saved.
  rt::set_direct_store_limit(std::size_t{2} << 20);
  PAR = PARAMS_T{};
  PAR.npage = 1;
  h.SET_MODULE_NUMBER();
  TLLIB::TLINFL("STRESS");
  int ierr = 0;
  OPFILE(1, ierr);
  if (ierr != 0) STOP_RUN(1);
  OPFILE(2, ierr);
  if (ierr != 0) STOP_RUN(1);
  RUN_GUARDED([&] {
    PARAM();
    // SET_PROG_INFO: the program works for the job's design code only when its type matches.
    if (h.THIS_CODE_TYPE() == DESIGN_CODES::CODETYP()) {
      PROG_INFO::INIT_ISCM(OV.iscm);
      PROG_INFO::INIT_MODULE(DESIGN_CODES::CODE.module_str.view());
      PROG_INFO::INIT_ADDENDA(DESIGN_CODES::CODE.addendum_str.view());
    } else {
      PROG_INFO::INIT_ISCM(-1);
    }
    if (!PROG_INFO::RIGHTCODE(OV.iscm)) FOREIGN_CODE();
    if (OV.ndcomb == 0) OV.isdy = 1;
    if (OV.isdy != 2) OV.isdy = 1;
    if (OV.isdy == 2) {
      OPFILE(3, ierr);
      if (ierr == 0) OPFILE(4, ierr);
      if (ierr != 0) STOP_RUN(1);
    }
    ADCAL();
    ALLOC(OV.ncomb);
    h.WRITE_TITLES();
    READCS();
    STD_CALC(h);
    COMMIT_SECTION();
    if (OV.isdy == 2) {
      CLFILE(3);
      CLFILE(4);
    }
    STD_OUTRES(h);
    CLEAR_NOTES();
    h.SIFOUT();
  });
  STOP_RUN(0);
}

}  // namespace STRESS_PROCS
