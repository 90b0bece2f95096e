// Writes the seed inputs of the fuzz targets that no program of the suite writes by itself: the
// dynamics results files (through the code checks' writer) and the hanger programs' selection
// points and support cards (point lines in their fixed columns, result lines through the
// hanger's own formatter). Usage: fuzz_write_seeds <corpus folder>.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecheck/dynfile.hpp"
#include "hanger/selection_points.hpp"
#ifdef TALV_EDITOR_SEEDS
#include "write_editor_seeds.hpp"
#endif

namespace {

std::string pad(std::string s, std::size_t w) {
  s.resize(std::max(s.size(), w), ' ');
  return s;
}

std::string point_line(const std::string& label, char mode, const std::string& count, const std::string& limit) {
  return pad(label, 8) + pad("STANDARD SUPPORTS", 40) + pad("STANDARD SUPPORTS", 40) + pad("0", 8) + mode +
         pad(count, 8) + limit;
}

void put(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path top = argv[1];

  // Dynamics results: signed global results (six values) and the older four-value form.
  std::filesystem::create_directories(top / "dyn");
  for (int icue : {2, 1}) {
    codecheck::DynFile d;
    d.icue = icue;
    d.notp = 2;
    d.cases = {1, 2};
    const std::size_t values = d.cases.size() * static_cast<std::size_t>(d.nwd());
    for (int b = 1; b <= 2; ++b) {
      codecheck::DynBranch br;
      br.ibn = b;
      for (int m = 1; m <= 2; ++m) {
        codecheck::DynPiece p;
        p.type = m;
        for (int k = 0; k < 2; ++k) p.points.push_back(std::vector<float>(values, 100.0f * b + 10.0f * m + k));
        br.pieces.push_back(p);
      }
      d.branches.push_back(br);
    }
    codecheck::write_dyn_file((top / "dyn" / ("icue" + std::to_string(icue) + ".DYN")).string(), d);
  }

  // Selection points: the load cases, three points, and the result lines of a selection.
  const std::string head = "W1\n2\nT1\nT2\n1\nOP1\nY\n3\n" + point_line("H1", 'F', "2", "25") + "\n" +
                           point_line("H2", 'A', "", "12.5") + "\n" + point_line("H3", 'N', "1", "25") + "\n";
  hanger::SelectionPoint rigid, spring, constant;
  rigid.label = "H1";
  rigid.support_type = hanger::kRigid;
  spring.label = "H2";
  spring.support_type = hanger::kVariableLoad;
  spring.weight_load = 3000;
  spring.min_load = 2500;
  spring.max_load = 4000;
  spring.max_travel = 50;
  constant.label = "H3";
  constant.support_type = hanger::kConstantLoad;
  constant.weight_load = 2945.19;
  const std::string results = hanger::FormatPointResult(rigid) + "\n" + hanger::FormatPointResult(spring) + "\n" +
                              hanger::FormatPointResult(constant) + "\n";
  put(top / "hanger" / "points", std::string(1, '\0') + head);
  put(top / "hanger" / "selected", std::string(1, '\0') + head + results);
  put(top / "hanger" / "cards", std::string(1, '\1') + head + results + "\f" +
                                    "1,JOB\n*\n3,1,A,B\n8,UNITS,N,N,MM\n8,H3,,5,-7,9\n9,UNITS,MM,N,MM\n"
                                    "9,X1,T,Y\n*\n8,LATER,,1\n");
#ifdef TALV_EDITOR_SEEDS
  write_editor_seeds(top);
#endif
  return 0;
}
