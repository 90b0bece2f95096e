// The input writer as a whole: the job data it copies, the card files it opens and closes, the
// order of the sections and the header cards.
#include "vormdatagen/writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "editops/editops.hpp"
#include "internal.hpp"
#include "units/units.hpp"
#include "vormdoc/design_codes.hpp"

namespace vormdatagen {

using namespace vormdoc;

TDatagenWriter::TDatagenWriter(const TDoc& doc) : doc_(doc) {
  // The editing facade answers on the editor's current document, the job being written.
  any_class1_branch = [] { return editops::AnyClass1Branch(); };
  any_class2or3_branch = [] { return editops::AnyClass2Or3Branch(); };
  LoadJobData();
}

TDatagenWriter::~TDatagenWriter() {
  // The streams refer to their targets: release them first.
  inp_.reset();
  asm_.reset();
}

void TDatagenWriter::LoadJobData() {
  TCurrentState st;
  doc_.GetCurrentState(st);
  for (int q = 0; q < kInputQuantities; ++q) units_[static_cast<std::size_t>(q)] = st.units[static_cast<std::size_t>(q)].str();
  analysis_ = doc_.GetAnalysisParams();
  doc_.GetDynamicsParams(dynamics_);
  loadcases_.clear();
  loadcase_slots_.clear();
  std::vector<int> packed_of_slot(static_cast<std::size_t>(doc_.GetLoadcaseCount()), -1);
  for (int i = 0; i < doc_.GetLoadcaseCount() && static_cast<int>(loadcases_.size()) < kMaxLoadcases; ++i) {
    CLoadcase lc;
    if (doc_.GetLoadcase(i, lc)) {
      packed_of_slot[static_cast<std::size_t>(i)] = static_cast<int>(loadcases_.size());
      loadcases_.push_back(lc);
      loadcase_slots_.push_back(i);
    }
  }
  loadcase_count_ = doc_.GetLoadcaseCount();
  int order[100];
  for (int& o : order) o = -1;
  doc_.GetLoadcaseOrder(order);
  loadcase_order_.fill(-1);
  int n = 0;
  for (int k = 0; k < 100 && n < static_cast<int>(loadcases_.size()); ++k) {
    const int slot = order[k];
    if (slot >= 0 && slot < static_cast<int>(packed_of_slot.size()) && packed_of_slot[static_cast<std::size_t>(slot)] >= 0)
      loadcase_order_[static_cast<std::size_t>(n++)] = packed_of_slot[static_cast<std::size_t>(slot)];
  }
  doc_.GetHangerLoadcases(hanger_);
  vertical_ = talv::vertical_from_letter(doc_.GetVerticalAxis());
  if (job_path.empty()) job_path = analysis_.model_name.str();
  indexes_built_ = false;
}

int TDatagenWriter::EditionYear() const { return GetEditionYear(analysis_.design_code, analysis_.code_year); }

bool TDatagenWriter::IsLoadcaseIncluded(int i) const {
  if (i < 0 || i >= static_cast<int>(loadcases_.size())) return false;
  switch (run_kind) {
    case 0: return full_analysis || loadcases_[static_cast<std::size_t>(i)].included != 0;
    case 1: return hanger_.roles[static_cast<std::size_t>(i)] == 1 || hanger_.roles[static_cast<std::size_t>(i)] == 2;
    case 2: return hanger_.roles[static_cast<std::size_t>(i)] == 3;
    default: return false;
  }
}

int TDatagenWriter::AddNozzleEntry(const TNozzle& n, const std::string& label) {
  nozzles_.push_back({n, label});
  return static_cast<int>(nozzles_.size()) - 1;
}

// ---- indexes of the document

void TDatagenWriter::BuildIndexes() {
  doc_label_at_point_.clear();
  doc_label_by_name_.clear();
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    if (!doc_.Labels().InUse(i)) continue;
    const TBranchEndLabel& l = doc_.Labels().Slot(i);
    doc_label_at_point_.emplace(l.point, i);
    doc_label_by_name_.emplace(l.name.str(), i);
  }
  pipes_of_branch_.assign(static_cast<std::size_t>(std::max(doc_.GetBranchCount(), 0)), {});
  for (int i = 0; i < doc_.GetPipeCount(); ++i) {
    if (!doc_.Pipes().InUse(i)) continue;
    const int b = doc_.Pipes().Slot(i).branch;
    if (b >= 0 && b < doc_.GetBranchCount()) pipes_of_branch_[static_cast<std::size_t>(b)].push_back(i);
  }
  indexes_built_ = true;
}

int TDatagenWriter::FindDocLabelAtPoint(int point) const {
  if (!indexes_built_) const_cast<TDatagenWriter*>(this)->BuildIndexes();
  const auto it = doc_label_at_point_.find(point);
  return it == doc_label_at_point_.end() ? -1 : it->second;
}

int TDatagenWriter::FindDocLabel(const std::string& name) const {
  if (!indexes_built_) const_cast<TDatagenWriter*>(this)->BuildIndexes();
  const auto it = doc_label_by_name_.find(name);
  return it == doc_label_by_name_.end() ? -1 : it->second;
}

bool TDatagenWriter::GetBranchPipes(int branch, std::vector<int>& out, int max) const {
  if (!indexes_built_) const_cast<TDatagenWriter*>(this)->BuildIndexes();
  out.clear();
  CBranch b;
  if (!doc_.GetBranch(branch, b) || branch >= static_cast<int>(pipes_of_branch_.size())) return false;
  const std::vector<int>& list = pipes_of_branch_[static_cast<std::size_t>(branch)];
  auto chain = [&](int from) {
    std::vector<int> c;
    std::vector<char> used(list.size(), 0);
    int at = from;
    for (bool found = true; found && static_cast<int>(c.size()) < max;) {
      found = false;
      for (std::size_t k = 0; k < list.size(); ++k) {
        if (used[k]) continue;
        const TPipe& p = doc_.Pipes().Slot(list[k]);
        if (p.start == at || p.end == at) {
          used[k] = 1;
          c.push_back(list[k]);
          at = p.start == at ? p.end : p.start;
          found = true;
          break;
        }
      }
    }
    return c;
  };
  out = chain(b.start);
  if (out.empty()) {
    out = chain(b.end);
    std::reverse(out.begin(), out.end());
  }
  const bool whole = out.size() == list.size();
  // Pipes left out of the chain follow in slot order, so that the broken chain is reported.
  for (int p : list) {
    if (static_cast<int>(out.size()) >= max) break;
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  return whole;
}

// A length in fixed point with its digits (KeptFixedText): at least the document's decimals (4 for
// "m", else 1).
std::string TDatagenWriter::FormatLength(double v) const {
  return KeptFixedText(v, UnitText(kUnitProjectionLength) == "m" ? 4 : 1);
}

// ---- card files

std::unique_ptr<std::streambuf> TDatagenWriter::OpenTarget(const std::string& path) {
  auto f = std::make_unique<std::filebuf>();
  if (f->open(path, std::ios::out | std::ios::trunc) == nullptr) return nullptr;
  return f;
}

void TDatagenWriter::SetStreamFlags(CInpFile& s) const {
  const talv::CodeType code = Code();
  s.isBS7159 = code == talv::CodeType::BS7159;
  s.isEN13480 = code == talv::CodeType::EN13480;
  s.hasExtraCodeData = code == talv::CodeType::EN13480 || (code == talv::CodeType::B31_3 && EditionYear() > 1998);
}

bool TDatagenWriter::OpenCardFile(const std::string& path, CardFile& file, std::unique_ptr<CInpFile>& stream) {
  file.path = path;
  file.temp.clear();
  // The new file beside the old one, with the rights any new file gets.
  std::string why = "file cannot be opened";
  for (int k = 0; k < 100 && file.temp.empty(); ++k) {
    const std::string name = path + ".new" + std::to_string(::getpid()) + "_" + std::to_string(k);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      file.temp = name;
    } else if (errno != EEXIST) {
      why = std::strerror(errno);
      break;
    }
  }
  file.target = file.temp.empty() ? nullptr : OpenTarget(file.temp);
  stream = std::make_unique<CInpFile>(file.target.get(), std::max(loadcase_count_, static_cast<int>(loadcases_.size())));
  SetStreamFlags(*stream);
  if (file.target == nullptr) {
    stream->setstate(std::ios::badbit);
    if (!file.temp.empty()) ::unlink(file.temp.c_str());
    file.temp.clear();
    AddMessage("Unable to create " + path + ": " + why, 2);
    return false;
  }
  return true;
}

void TDatagenWriter::CloseCardFile(CardFile& file, std::unique_ptr<CInpFile>& stream, bool closing_line) {
  if (!stream) return;
  if (closing_line && stream->good()) {
    *stream << '*';
    stream->EndCard();
  }
  bool ok = file.target != nullptr && stream->good() && !stream->BufferFailed();
  // The system's reason of the first failure: of a write, else of the flush or the close.
  int error = stream->BufferError();
  if (file.target != nullptr) {
    errno = 0;
    if (file.target->pubsync() == -1) ok = false, error = error != 0 ? error : errno;
    errno = 0;
    if (auto* fb = dynamic_cast<std::filebuf*>(file.target.get()); fb != nullptr && fb->close() == nullptr)
      ok = false, error = error != 0 ? error : errno;
  }
  stream.reset();
  if (file.target != nullptr) {
    // A cut file must not be validated, nor one written after errors: the old file stays.
    if (!ok) {
      AddMessage("Unable to write " + file.path + ": the file could not be written whole (" +
                     (error != 0 ? std::string(std::strerror(error)) + "; " : std::string()) + "no file written)",
                 2);
    } else if (messages_.Errors() == errors_at_start_ && ::rename(file.temp.c_str(), file.path.c_str()) != 0) {
      AddMessage("Unable to write " + file.path + ": " + std::strerror(errno), 2);
    }
    ::unlink(file.temp.c_str());  // nothing left when renamed
  }
  file.target.reset();
}

void TDatagenWriter::CloseInputFile() { CloseCardFile(inp_file_, inp_, false); }

void TDatagenWriter::CloseSupplementaryFile() { CloseCardFile(asm_file_, asm_, true); }

void TDatagenWriter::DeleteGraph() {
  branches_.clear();
  labels_.clear();
  order_.clear();
  output_label_by_name_.clear();
  output_label_at_point_.clear();
}

// ---- the file as a whole

void TDatagenWriter::WriteInputFile(const std::string& ext) {
  errors_at_start_ = messages_.Errors();
  units2_written_ = units4_written_ = units5_written_ = unitsD_written_ = unitsF_written_ = false;
  pressure_effect_ = false;
  messages_.ClearReplaceLast();
  reduced_thickness_memory_ = 999999999.0;
  nozzles_.clear();
  BuildIndexes();
  const talv::CodeType code = Code();
  // The pressure effect is the answer of the code's window (BS 7159's question, EN 13480's check
  // box), set while the job holds no code data of its code and edition.
  const bool code_data = doc_.UsesDesignCode(analysis_.design_code, analysis_.code_year);
  if (code == talv::CodeType::BS7159) {
    unsigned char first = 1;
    if (code_data) doc_.GetCodeData(analysis_.design_code, analysis_.code_year, &first, 1);
    pressure_effect_ = first != 0;
  } else if (code == talv::CodeType::EN13480) {
    pressure_effect_ = !code_data || CodeBlock<vormdoc::TEN13480Block>(doc_, analysis_.design_code, analysis_.code_year)
                                             .pressure_as_expansion != 0;
  }
  try {
    if (code == talv::CodeType::AsmeIII && !keep_supplementary) WriteAsmFile();
    // An input file that cannot be created ends the writing: no section is listed as written.
    if (OpenCardFile(job_path + "." + ext, inp_file_, inp_) && WriteHeaderCards() && BuildAndCheckGraph() &&
        WriteGeometry()) {
      ReportUnrestrainedEnds();
      WriteAnchorDisplacementSection();
      WritePointForceSection();
      WriteSupportSection();
      if (!hanger_mode && Dynamics()) WriteDynamicsSections();
      if (!hanger_mode) {
        if (code != talv::CodeType::None) {
          if (!doc_.IsCodeDataConfirmed() && code_data_command) code_data_command();
          if (doc_.IsCodeDataConfirmed())
            WriteCodeComplianceCards();
          else
            AddMessageId(3020, 2);
        }
      }
    }
    if (inp_ && inp_->good()) {
      *inp_ << '*';
      inp_->EndCard();
    }
  } catch (const std::string& text) {
    AddMessage(text, 2);
  } catch (const units::Unit::InvalidUnitException&) {
    AddMessage("Unknown unit in the job's input units", 2);
  } catch (const units::Unit::NoConversionException&) {
    AddMessage("Unit of the wrong kind in the job's input units", 2);
  } catch (const libfiles::CBend::WrongRadiusType&) {
    AddMessage("Bend radius of the wrong kind", 2);
  }
  DeleteGraph();
  CloseInputFile();
  CloseSupplementaryFile();
  AddMessageId(3000, 0);
}

// ---- header cards

bool TDatagenWriter::WriteHeaderCards() {
  CInpFile& s = *inp_;
  AddMessageId(3001, 0);
  s << "1," << analysis_.calculation_id.str();
  s.EndCard();
  for (const auto& c : analysis_.comments) {
    s << "1," << c.str();
    s.EndCard();
  }
  s << "1,";
  const bool statics = analysis_.statics != 0;
  s.WriteText(statics ? "Y" : "N");
  if (statics) {
    const int code = analysis_.design_code;
    if (Code() != talv::CodeType::None) {
      s.WriteText(CDesignCode(code).GetTag());
      s.WriteText(CDesignCode(code).GetEditionYearText(analysis_.code_year));
    } else {
      s.WriteText("");
      s.WriteText("");
    }
    s.WriteText("Y");
    s.WriteText("Y");
    s.WriteText(hanger_mode ? "Y" : "N");
    s.WriteText(HasOneWayDefinableSupport() ? "20" : "");
  }
  s.EndCard();
  return WriteDynamicsOptionCard() && WriteUnitsAndWeightCards();
}

bool TDatagenWriter::WriteDynamicsOptionCard() {
  CInpFile& s = *inp_;
  s << "1,";
  if (!Dynamics() || hanger_mode) {
    s.WriteText("N");
    s.EndCard();
    return true;
  }
  const TDynamicsParams& d = dynamics_;
  s.WriteText("Y");
  if (d.masters_given != 0) s << d.masters;
  s << ',';
  const int verbose = d.modal_output != 0 ? 1000 : 0;
  if (d.frequency_limit == 1)
    s << d.frequency_value + verbose;
  else if (d.frequency_limit == 2)
    s << d.frequency_value + 100 + verbose;
  s << ',';
  if (d.type == 3 && Code() == talv::CodeType::EN13480) {
    AddMessage("Time history analysis not implemented for BS EN 13480", 2);
    // The card is ended here, so that the closing line stands on a line of its own.
    s.EndCard();
    return false;
  }
  s.WriteText(d.type == 1 || d.type == 2 ? "Y" : "");
  auto method = [&]() -> std::string {
    switch (d.mode_combination) {
      case 0: return "TEN%";
      case 1: return "GROUP";
      default: return "";
    }
  };
  if (d.type == 1)
    s.WriteText(method());
  else if (d.type == 2)
    s.WriteText((d.directional_combination == 0 ? "ABS" : "") + method());
  else
    s.WriteText("");
  s.WriteText(d.type == 3 ? "Y" : "");
  if (d.type == 3) {
    s.compact = false;
    s.WriteGiven(d.start_time);
    s.WriteGiven(d.stop_time);
    s.WriteGiven(d.time_step);
    s.WriteGiven(d.newmark_beta);
    s.compact = true;
    s.WriteText(d.summary_only != 0 ? "Y" : "");
  } else {
    s << ",,,,,";
  }
  if (d.type == 1)
    s.WriteGiven(d.zpa_cutoff);
  else
    s << ',';
  s.WriteText(d.live_mass != 0 ? "998" : "");
  s.EndCard();
  return true;
}

std::string TDatagenWriter::OutputUnitsCode() const {
  static const char* const kUnits[] = {"KGM", "NM", "LBFT"};
  const int u = analysis_.output_units;
  return u >= 0 && u <= 2 ? kUnits[u] : "NM";
}

bool TDatagenWriter::WriteUnitsAndWeightCards() {
  CInpFile& s = *inp_;
  // The hanger cycle's models are analysed in N and mm, the units of the hanger programs.
  const std::string units = hanger_mode ? "NM" : OutputUnitsCode();
  s << "1,";
  s.WriteText(units);
  {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", analysis_.poisson);
    s << buffer;
  }
  s.EndCard();
  for (const bool dead : {true, false}) {
    const char* keyword = dead ? "WEIGHT" : "2UDL";
    bool any = false;
    for (std::size_t i = 0; i < loadcases_.size(); ++i) {
      const TWeightDirection& d = dead ? loadcases_[i].dead : loadcases_[i].live;
      if (IsLoadcaseIncluded(static_cast<int>(i)) && d.override_ != 0) any = true;
    }
    if (!any) {
      s << "1," << keyword << ",,-" << VerticalAxisText();
      s.EndCard();
      continue;
    }
    s.compact = true;
    for (std::size_t i = 0; i < loadcases_.size(); ++i) {
      if (!IsLoadcaseIncluded(static_cast<int>(i))) continue;
      const TWeightDirection& d = dead ? loadcases_[i].dead : loadcases_[i].live;
      s << "1," << keyword << ',';
      s.WriteText(loadcases_[i].name.str());
      if (d.override_ != 0) {
        s.WriteText(d.axis.str());
        s.WriteGiven(d.x);
        s.WriteGiven(d.y);
        s.WriteGiven(d.z);
      } else {
        s << '-' << VerticalAxisText();
      }
      s.EndCard();
    }
  }
  return true;
}

bool TDatagenWriter::HasOneWayDefinableSupport() const {
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    TBranchEndLabel l;
    CSupport sup;
    if (!doc_.Labels().Get(i, l) || !doc_.Supports().Get(l.support, sup) || sup.kind() != talv::SupportKind::Definable) continue;
    auto u = std::make_unique<TUserSupport>();
    doc_.GetUserSupport(sup.i1, *u);
    for (int k = 0; k < u->count && k < kMaxUserSupportLines; ++k) {
      const std::string t = u->lines[static_cast<std::size_t>(k)].type.str();
      if (talv::is_nonlinear(talv::constraint_type_of_letters(t))) return true;
    }
  }
  return false;
}

}  // namespace vormdatagen
