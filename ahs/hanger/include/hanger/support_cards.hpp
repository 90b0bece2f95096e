// The support cards file <job>.HS2: the operational model's analysis cards, rewritten after the
// selection so that the next analysis models the selected supports (rigid and spring supports
// as type 9 restraint cards, constant-load supports as type 8 forces).
#pragma once
#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "hanger/selection_points.hpp"

namespace hanger {

struct ForceCard {
  std::string label, loadcase;
  std::array<double, 6> v{};
};

// Moves the first run of consecutive lines that begin with `first` out of `lines` into `block`
// and returns where the run stood among the remaining lines.
std::size_t ExtractCardBlock(std::vector<std::string>& lines, char first, std::vector<std::string>& block);
// A line "8,label,case,v1..v6"; any other line gives an empty card.
ForceCard ParseForceCard(const std::string& line);

// Builds the rewritten card lines from the trimmed, non-empty lines of the old file. False with
// `error` set when a units card names an unknown unit or a spring card would get a rate, a
// flexibility or a deflection that is not a finite number; nothing is to be written then.
bool BuildSupportCards(const std::vector<std::string>& lines, const SelectionPoints& sp, talv::VerticalAxis axis,
                       std::vector<std::string>& out, std::string& error);

// The support cards file of the job (found by exact name or case-insensitively) and its new text.
struct SupportCards {
  std::string path, text;
};
// The support cards file of the job as read: where it was found and its trimmed, non-empty lines.
struct SupportCardLines {
  std::string path;
  std::vector<std::string> lines;
};
// Reads the job's support cards file <job>.HS2 (found by exact name or case-insensitively). False
// with `error` set, naming the file, when it is missing, unreadable, holds no cards, or is no
// complete input: a NUL byte, no closing "*" card, no load case ("5") card before it.
bool ReadSupportCardsFile(const std::string& job_name, SupportCardLines& file, std::string& error);
// The new text of the file read. False with `error` set when it cannot be built.
bool BuildSupportCardsFile(const SupportCardLines& file, const SelectionPoints& sp, talv::VerticalAxis axis,
                           SupportCards& cards, std::string& error);
// Both: reads the job's support cards file and builds its new text.
bool PrepareSupportCards(const std::string& job_name, const SelectionPoints& sp, talv::VerticalAxis axis, SupportCards& cards,
                         std::string& error);
// Writes the new text through the run time's `unit` as a new file that takes the old one's place
// only at a close without failure (left open with `keep_open`, to be closed as one with the
// report). False with `error` set when it cannot be written; the old file stays as it was.
bool WriteSupportCards(int unit, const SupportCards& cards, bool keep_open, std::string& error);
// Both, the unit closed at once.
bool RewriteSupportCards(const std::string& job_name, const SelectionPoints& sp, talv::VerticalAxis axis, int unit, std::string& error);

}  // namespace hanger
