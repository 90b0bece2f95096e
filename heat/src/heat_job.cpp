/*
 * Holds the operations on a job that keep its records consistent. Runs point to records of other
 * lists by position and pairs point to runs the same way, so EraseRecord adjusts those positions
 * after each removal, using RunReference to find the field that belongs to a list. One shared job
 * serves the whole program.
 */
#include "heat/heat_job.hpp"

#include "plat/ui_services.hpp"

namespace heat {

// The limit counts bytes, not characters. With a limit of 4, "abc" followed by a three-byte
// character is cut to "abc", because byte 4 lies inside that character.
std::string CutUtf8(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t n = limit;
  // Step back over continuation bytes, so the cut falls before a character's first byte.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

void HeatJob::Clear() {
  path.Clear();
  calculation.clear();
  for (auto& t : titles) t.clear();
  units = "SI";
  ForEachList([](auto& list) { list.clear(); });
  modified = false;
}

// Points into the run itself, so writing through it changes the run. Null for Runs and Pairs,
// which a run does not refer to; EraseRecord rules both out before it dereferences.
std::int32_t* RunReference(RunData& run, ListKind list) {
  switch (list) {
    case ListKind::Pipes: return &run.pipe;
    case ListKind::Fluids: return &run.fluid;
    case ListKind::Transients: return &run.transient;
    case ListKind::ArbitraryTransients: return &run.arbitrary_transient;
    case ListKind::ArbitraryVelocities: return &run.velocity_table;
    case ListKind::Insulations: return &run.insulation;
    case ListKind::Profiles: return &run.initial_profile;
    case ListKind::Times: return &run.time;
    case ListKind::Runs:
    case ListKind::Pairs: break;
  }
  return nullptr;
}

namespace {

template <class List>
bool EraseAt(List& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return false;
  list.erase(list.begin() + position);
  return true;
}

// A reference to the erased record becomes none; references behind it move down.
void Follow(std::int32_t& ref, int position) {
  // After position 2 is erased, references 1, 2 and 3 become 1, -1 and 2. The negative special
  // values lie below any valid position and stay as they are.
  if (ref == position) ref = -1;
  else if (ref > position) --ref;
}

}  // namespace

void HeatJob::EraseRecord(ListKind list, int position) {
  bool erased = false;
  switch (list) {
    case ListKind::Pipes: erased = EraseAt(pipes, position); break;
    case ListKind::Fluids: erased = EraseAt(fluids, position); break;
    case ListKind::Transients: erased = EraseAt(transients, position); break;
    case ListKind::ArbitraryTransients: erased = EraseAt(arbitrary_transients, position); break;
    case ListKind::ArbitraryVelocities: erased = EraseAt(arbitrary_velocities, position); break;
    case ListKind::Insulations: erased = EraseAt(insulations, position); break;
    case ListKind::Profiles: erased = EraseAt(profiles, position); break;
    case ListKind::Times: erased = EraseAt(times, position); break;
    case ListKind::Runs: erased = EraseAt(runs, position); break;
    case ListKind::Pairs: erased = EraseAt(pairs, position); break;
  }
  // Without a removal the references must not move.
  if (!erased) return;
  if (list == ListKind::Runs) {
    for (auto& p : pairs) {
      Follow(p.first_run, position);
      Follow(p.second_run, position);
    }
  } else if (list != ListKind::Pairs) {
    for (auto& r : runs) Follow(*RunReference(r, list), position);
  }
}

HeatJob& Job() {
  static HeatJob job;
  return job;
}

void ShowError(const std::string& text) {
  plat::Ui().MessageBox(nullptr, text, "Error", plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace heat
