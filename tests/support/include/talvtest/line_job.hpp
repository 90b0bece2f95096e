// The benchmark line as an analysis input file: a main line of 168.3 x 7.11 mm pipe in branches
// of ten 500 mm pieces; each branch runs 2 m along X, bends (radius 250 mm) into Z for 1 m,
// alternately to +Z and -Z, and bends back for 2 m along X. After the second of every four main
// branches a side branch of 88.9 x 5.49 mm pipe leaves the label just reached: 1 m up, a bend of
// 200 mm, 4 m along -Z, to a free end (an anchor). Every intermediate label of the main line has
// a rigid vertical support, every other one a lateral guide as well; the start and the far end of
// the main line are anchors. Load cases SUS (weight, 10 bar), OPE (as SUS with a thermal strain
// of 1.6 mm/m) and EXP (the strain alone); ASME B31.3 2018 with a sustained and a thermal
// combination. Every 50 pieces hold four main branches and one side branch.
//
//   talvtest::LineJob line(1000);        // at least 1,000 pieces, in whole groups of 50
//   write_file(dir + "/LINE.INP", line.input_file("LINE"));
//
// The shape (labels, pieces, supports) is kept for callers that build the same frame otherwise.
#pragma once
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace talvtest {

class LineJob {
 public:
  static constexpr int kMainPieces = 10;
  static constexpr int kSidePieces = 10;
  static constexpr int kMainsPerSide = 4;
  static constexpr double kStep = 500.0;      // mm, every piece
  static constexpr double kMainBend = 250.0;  // mm
  static constexpr double kSideBend = 200.0;  // mm

  struct Piece {
    std::array<double, 3> d{};  // projection, mm
    double bend = 0;            // radius at the piece's far end, mm (0: none)
  };
  struct Branch {
    std::string from, to;
    bool side = false;  // 88.9 mm pipe; else 168.3 mm
    std::vector<Piece> pieces;
  };
  struct Support {
    std::string label;
    char dir;  // 'Y' or 'Z'
  };

  explicit LineJob(int pieces_wanted) {
    const int group = kMainsPerSide * kMainPieces + kSidePieces;
    const int groups = std::max(1, (pieces_wanted + group - 1) / group);
    const int mains = groups * kMainsPerSide;
    int sides = 0;
    for (int k = 1; k <= mains; ++k) {
      const double dz = (k % 2 == 1 ? 1.0 : -1.0) * kStep;
      Branch b{label('M', k - 1), label('M', k), false, {}};
      for (int p = 1; p <= kMainPieces; ++p) {
        const bool along_z = p == 5 || p == 6;
        const double bend = (p == 4 || p == 6) ? kMainBend : 0.0;
        b.pieces.push_back(along_z ? Piece{{0, 0, dz}, bend} : Piece{{kStep, 0, 0}, bend});
      }
      branches_.push_back(std::move(b));
      if (k < mains) {
        supports_.push_back({label('M', k), 'Y'});
        if (k % 2 == 0) supports_.push_back({label('M', k), 'Z'});
      }
      if (k % kMainsPerSide == 2) {
        ++sides;
        Branch s{label('M', k), label('S', sides), true, {}};
        for (int p = 1; p <= kSidePieces; ++p)
          s.pieces.push_back(p <= 2 ? Piece{{0, kStep, 0}, p == 2 ? kSideBend : 0.0} : Piece{{0, 0, -kStep}, 0.0});
        branches_.push_back(std::move(s));
      }
    }
  }

  const std::vector<Branch>& branches() const { return branches_; }
  const std::vector<Support>& supports() const { return supports_; }
  int pieces() const {
    int n = 0;
    for (const Branch& b : branches_) n += static_cast<int>(b.pieces.size());
    return n;
  }
  int sides() const {
    return static_cast<int>(std::count_if(branches_.begin(), branches_.end(), [](const Branch& b) { return b.side; }));
  }

  // The input file of job `name` (its first title card).
  std::string input_file(const std::string& name) const {
    std::string f;
    f.reserve(static_cast<std::size_t>(pieces()) * 24 + 4096);
    f += "1," + name + "\n";
    f += "1,Benchmark line with bends, side branches and supports\n";
    f += "1,Main line 168.3 x 7.11 mm, side branches 88.9 x 5.49 mm, supports every 5 m\n1\n1\n1\n";
    f += "1,Y,31.3,2018,Y,Y,N,20\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n";
    bool side = false;
    for (std::size_t i = 0; i < branches_.size(); ++i) {
      const Branch& b = branches_[i];
      f += "3," + std::to_string(i + 1) + "," + b.from + "," + b.to + (i == 0 ? ",0.0,0.0,0.0" : "") + "\n";
      for (std::size_t p = 0; p < b.pieces.size(); ++p) {
        const Piece& q = b.pieces[p];
        if (i == 0 && p == 0) f += "4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n";
        f += "4," + num(q.d[0]) + "," + num(q.d[1]) + "," + num(q.d[2]);
        const bool pipe_change = p == 0 && (i == 0 || b.side != side);
        if (q.bend > 0 || pipe_change) f += ",," + (q.bend > 0 ? num(q.bend) : std::string());
        if (pipe_change) f += b.side ? ",88.9,5.49,4.8,11.29,3.8" : ",168.3,7.11,5.221,31.2,18.64";
        f += "\n";
        if (i == 0 && p == 0)
          f += "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1,,,,,,1\n"
               "5,OPE,1.6,10,0.2,0.1379,1,1,,,,,,1\n5,EXP,1.6,10,0.2,0.1379,0,0,,,,,,1\n";
      }
      side = b.side;
    }
    f += "9,UNITS,MM,N,MM\n";
    for (const Support& s : supports_) f += "9," + s.label + ",T," + s.dir + "\n";
    f += "S,SUS,,,1,1,,0.75\nS,,,EXP,1,1\n*\n";
    return f;
  }

 private:
  static std::string label(char c, int n) { return std::string(1, c) + std::to_string(n); }
  static std::string num(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f", v);
    return t;
  }

  std::vector<Branch> branches_;
  std::vector<Support> supports_;
};

}  // namespace talvtest
