// The round trip of a job brought into the editor, through the libraries: a free-format input
// through the free-format converter, or a legacy database of the legacy converter's own tests
// through the legacy converter, into a keyword file; the editor's import, its Import Options
// dialog answered OK as it opens; the editor's input writer. Each row names the numbers that its
// input gives and checks that the written input gives them back (within 1e-6 relative, pipe sizes
// as matched to the library), or that what the converter and the import name as not carried
// names the number.
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "editops/editops.hpp"
#include "import_fixture.hpp"
#include "legacy_test_db.hpp"
#include "plat/settings.hpp"
#include "talvtest/scoped_env.hpp"
#include "textconv/converter.hpp"
#include "vormconv/vormconv.hpp"
#include "vormimport/import_options_dialog.hpp"
#include "writer_fixture.hpp"

using namespace vormdoc;
namespace dt = uilib::dlgtest;

namespace {

// The cards of an input file: each line cut at its commas, blanks at both ends of a field dropped.
using Card = std::vector<std::string>;
std::vector<Card> CardsOf(const std::string& text) {
  std::vector<Card> out;
  for (const std::string& line : talvtest::lines_of(text)) {
    Card c;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) {
      const std::size_t a = field.find_first_not_of(' '), b = field.find_last_not_of(' ');
      c.push_back(a == std::string::npos ? "" : field.substr(a, b - a + 1));
    }
    if (!line.empty() && line.back() == ',') c.push_back("");
    if (!c.empty()) out.push_back(c);
  }
  return out;
}

double Number(const std::string& field) {
  try {
    return std::stod(field);
  } catch (...) {
    return std::nan("");
  }
}

bool Same(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b)); }

// What one trip gives: the keyword file, the converter's notes, what the import named as not
// carried (its warning and the options dialog's lines), the job imported and the written input.
struct Trip {
  std::string keywords;
  std::vector<std::string> notes;
  std::vector<std::string> named;
  std::vector<vormimport::ImportMessage> messages;
  std::string written, writer_messages;
  int writer_errors = 0;
  std::vector<Card> cards;

  // The written cards whose leading fields are these.
  std::vector<Card> With(const Card& lead) const {
    std::vector<Card> out;
    for (const Card& c : cards)
      if (c.size() >= lead.size() && std::equal(lead.begin(), lead.end(), c.begin())) out.push_back(c);
    return out;
  }
  // Field `k` of the only written card with these leading fields; NaN when there is not one.
  double Field(const Card& lead, std::size_t k) const {
    const auto found = With(lead);
    return found.size() == 1 && found[0].size() > k ? Number(found[0][k]) : std::nan("");
  }
  // What the converter and the import said they did not carry mentions the text.
  bool Named(const std::string& text) const {
    for (const auto* list : {&named, &notes})
      for (const std::string& l : *list)
        if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// The material choice of the free-format converter: the code given wherever it is offered.
struct ChoosingHost : textconv::ConverterHost {
  std::string code;
  std::vector<std::string> lines;
  explicit ChoosingHost(std::string c) : code(std::move(c)) {}
  void AddLine(const std::string& line) override { lines.push_back(line); }
  bool ChooseMaterials(const textconv::CFreeFormatConverter& c, std::map<double, std::string>& chosen) override {
    for (const auto& [density, codes] : c.Candidates())
      if (std::find(codes.begin(), codes.end(), code) != codes.end()) chosen[density] = code;
    return true;
  }
};

// A row: where the job comes from (a free-format input, or a legacy database made by `legacy`),
// and what the written input must give back.
struct Row {
  const char* what;
  std::string input;
  std::function<void(vormtest::Db&)> legacy;
  std::function<void(const Trip&, const vormdoc::TDoc&)> check;
};

class RoundTrip : public importtest::ImportTest {
 protected:
  talvtest::ScopedEnv library{"TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string()};

  void SetUp() override { editops::SetCurrentDocument(&doc); }
  void TearDown() override { editops::SetCurrentDocument(nullptr); }

  Trip Run(const Row& row) {
    Trip t;
    const std::string folder = dir.path() + "/" + std::to_string(++trips_);
    std::filesystem::create_directories(folder);
    if (row.legacy) {
      vormtest::Db db;
      row.legacy(db);
      talvtest::TempDir legacy_dir{"vormimport_legacy"};
      db.Write(legacy_dir, "JOB");
      std::vector<std::string> console;
      vormconv::Converter converter([&](const std::string& l) { console.push_back(l); });
      std::string said;
      EXPECT_EQ(converter.Run(legacy_dir.file("JOB.VD3")), 0) << (said = [&] {
        for (const auto& l : console) said += l + "\n";
        return said;
      }());
      t.keywords = legacy_dir.read("JOB.CNV");
    } else {
      ChoosingHost host("P235GH");
      textconv::TextconvOptions options;  // pipes, materials and temperatures matched, ambient 20
      textconv::CFreeFormatConverter converter(host, options);
      t.keywords = converter.ConvertText(row.input);
      t.notes = converter.LostValues();
      for (const auto& l : host.lines) EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
    }
    // The import as File > Import runs it, the options dialog's boxes as they open on first use.
    for (const char* name : {"Nozzles", "TeeAssign"})
      env.settings().Remove(plat::SplitKeyPath(plat::ProgramRegistryKey() + "VORM\\Import"), name);
    talvtest::write_file(folder + "/JOB.CNV", t.keywords);
    std::string notes;
    for (const auto& n : t.notes) notes += n + "\n";
    if (!notes.empty()) talvtest::write_file(folder + "/JOB.CNV.notes", notes);
    // A new job as the editor makes one for an import: the user's input units (here the first-use
    // ones) and the first branch's and pipe's data records.
    doc = TDoc(std::filesystem::path(LIBFILES_SHARE_DIR));
    editops::SetCurrentDocument(&doc);
    editops::InitialiseNewDocument();
    vormimport::ImportRun run;
    run.show_boxes = false;
    run.options_dialog = [&](const std::string& bend, const std::vector<std::string>& lost) {
      vormimport::CImportOptionsDlg dlg(nullptr, bend, &doc, lost);
      dt::ShowDialog(dlg);
      dt::Click(dlg, uilib::kIdOk);
    };
    std::string vertical;
    EXPECT_TRUE(vormimport::ImportModelFile(doc, folder + "/JOB.CNV", run, t.messages, &vertical));
    if (!vertical.empty()) doc.SetVerticalAxis(vertical);
    for (const auto& m : t.messages)
      if (m.caption == "Warning") t.named.push_back(m.text);
    // The engineer confirms the design code data as they came (the code compliance window's OK).
    const dgtest::Written w = dgtest::Write(doc, "JOB", [&](vormdatagen::TDatagenWriter& writer) {
      writer.code_data_command = [&] {
        std::vector<char> block(16384);
        const TAnalysisParams& a = doc.GetAnalysisParams();
        doc.GetCodeData(a.design_code, a.code_year, block.data(), block.size());
        doc.SetCodeData(a.design_code, a.code_year, block.data(), block.size(), true);
      };
    });
    t.written = w.inp;
    t.writer_messages = w.messages;
    t.writer_errors = w.errors;
    t.cards = CardsOf(w.inp);
    return t;
  }
  // Every row runs; a row that fails shows its keyword file, its written input and the writer's list.
  void RunRows(const std::vector<Row>& rows) {
    const auto failures = [] { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      const int before = failures();
      const Trip t = Run(row);
      EXPECT_EQ(t.writer_errors, 0) << t.writer_messages;
      row.check(t, doc);
      if (failures() != before)
        ADD_FAILURE() << "keyword file:\n" << t.keywords << "\nwritten:\n" << t.written << "\nwriter:\n" << t.writer_messages;
    }
  }

 private:
  int trips_ = 0;
};

// A line of 168.3 x 7.11 (6IN/40 of the library, 168.275 x 7.112) in ASME B31.3 from A, with a
// sustained case at ambient and an operating case at 200 degC. Its weight of 28.2636 kg/m is
// P235GH's 7850 kg/m3 over pi/4 (168.3^2 - 154.08^2) mm2 = 3600.457 mm2 (28.2636 kg/m), and its
// cases give P235GH's numbers at 20 and 200 degC (EN 13480-3 modulus 212 and 199 kN/mm2; mean
// expansion 12.6 um/m/degC from 20 degC: 180 x 12.6e-3 = 2.268 mm/m). Special part cards
// (section 2) stand before the geometry, as the validator takes them.
std::string Line(const std::string& job_cards, const std::string& model, const std::string& specials = "") {
  return "1,RTRIP\n1,Round trip\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y\n1,N\n1,NM,0.300\n" + job_cards + specials +
         "4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n" + model + "*\n";
}
const char* const kCases =
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n"
    "5,SUS,0,10,0.212,0.1379,1,1\n"
    "5,OPE,2.268,10,0.199,0.132,1,1\n";
const char* const kPipe = ",,,168.3,7.11,,28.2636";

// The legacy converter's own database with a carbon steel of the library (P235GH) and water
// (1000 kg/m3) on its branch, a millimetre job in ASME B31.3 of 2018, the pipes of 4IN/STD of the
// library, no fittings: SUS at 20 degC, OPE at 200 degC.
void LegacyLine(vormtest::Db& db) {
  using namespace vormtest;
  db.Job("18", "N", "31.3  ", "LR      ");
  db.t.Put({4, 2}, Pack("C N MMMMMMMMMMKGM MM    BA  N MMN MMMMN MMMMN MMG MMN N M "));
  db.t.Put({1, 1}, Cat(Cat({R(1000), R(0), R(0), R(0), R(0), 1, 3}, Pack("P235GH  1")), {R(0), R(0), R(0), R(0)}));
  db.t.Put({30, 1}, Cat({1, 2, 0, 0, 0, 1, R(0), R(0)}, Pack("4IN   STD     ")));
  db.t.Put({30, 2}, Cat({2, 3, 0, 0, 0, 1, R(0), R(0)}, Pack("4IN   STD     ")));
  db.fits.clear();
  // Labels without data (free ends, which the import makes nozzles), no weight definitions.
  db.t.Put({17, 1}, Cat({0, 0}, Pack("A1      ")));
  db.t.Put({9, 3}, Pack("  "));
  db.t.Put({2010, 1}, W(15, 0));
}

}  // namespace

namespace {

// The written cards of kind 4 (projections), in order.
std::vector<Card> Projections(const Trip& t) {
  std::vector<Card> out;
  for (const Card& c : t.With({"4"}))
    if (c.size() > 1 && c[1] != "UNITS") out.push_back(c);
  return out;
}

// A value of the input that the written input gives back, or that what was not carried names.
void Back(const Trip& t, double input, double written, const std::vector<std::string>& named) {
  if (Same(input, written)) return;
  for (const std::string& n : named) EXPECT_TRUE(t.Named(n)) << input << " written as " << written << ": \"" << n << "\" not named";
}

// The weight direction cards of the written input: the direction each case's card gives.
void ExpectWeightDirections(const Trip& t, const std::map<std::string, std::string>& directions) {
  for (const char* kind : {"WEIGHT", "2UDL"})
    for (const auto& [name, direction] : directions) {
      const auto c = t.With({"1", kind, name});
      ASSERT_EQ(c.size(), 1u) << kind << " " << name;
      EXPECT_EQ(c[0].at(3), direction) << kind << " " << name;
    }
}

// The Young's modulus (field 4, in 1e6 of the job's modulus unit, N/mm2) and the expansion
// (field 2, mm/m) of a case on the only branch.
double Modulus(const Trip& t, const std::string& lc) { return t.Field({"5", lc}, 4); }
double Expansion(const Trip& t, const std::string& lc) { return t.Field({"5", lc}, 2); }

const char* const kBranch = "3,1,A,B,0,0,0\n";

}  // namespace

// The rows of the import's own mends. Each fails before its mend.
TEST_F(RoundTrip, TheImportGivesBackTheInputsNumbers) {
  const std::string pipe = std::string("4,3000,0,0") + kPipe + "\n";
  const std::vector<Row> rows = {
      {"a seismic case's weight direction is that of the pipe's own weight and of its contents",
       Line("1,WEIGHT,,-Y\n1,WEIGHT,SEIS,Z\n1,2UDL,,-Y\n1,2UDL,SEIS,Z\n",
            kBranch + pipe + kCases + "5,SEIS,0,10,0.212,0.1379,1,1\n"),
       {},
       [](const Trip& t, const TDoc&) { ExpectWeightDirections(t, {{"SEIS", "Z"}, {"SUS", "-Y"}, {"OPE", "-Y"}}); }},

      {"a vessel nozzle's flexibility, a special part of length 0, stays at its point",
       Line("1,WEIGHT,,-Y\n1,2UDL,,-Y\n",
            std::string("3,1,N,B,0,0,0\n4,0,0,0,S\n") + pipe + kCases,
            "2,UNITS,MM,N\n2,1,2000\n2,2,3000\n2,3,4000\n2,4,5000000\n2,5,6000000\n2,6,7000000\n"
            "2,7,1,1,1,0,0,0,1,0,0,0,1,+\n"),
       {},
       [](const Trip& t, const TDoc&) {
         const auto p = Projections(t);
         ASSERT_EQ(p.size(), 2u);
         for (int k = 1; k <= 3; ++k) EXPECT_EQ(Number(p[0].at(static_cast<std::size_t>(k))), 0.0);
         EXPECT_EQ(p[0].at(4), "S");
         EXPECT_TRUE(Same(Number(p[1].at(1)), 3000));
         // The diagonal of the flexibility, as the 2 cards gave it; the axes card places it.
         const double diagonal[6] = {2000, 3000, 4000, 5e6, 6e6, 7e6};
         for (int r = 1; r <= 6; ++r) EXPECT_TRUE(Same(t.Field({"2", std::to_string(r)}, 2), diagonal[r - 1])) << r;
         const auto axes = t.With({"2", "7"});
         ASSERT_EQ(axes.size(), 1u);
         EXPECT_EQ(axes[0].back(), "+");
         // The units card as the validator reads it: length, then force.
         const auto units = t.With({"2", "UNITS"});
         ASSERT_EQ(units.size(), 1u);
         EXPECT_EQ(units[0].at(2), "MM");
         EXPECT_EQ(units[0].at(3), "N");
       }},

      {"an unmarked junction, which the validator takes, becomes a tee T3 with the options' defaults",
       Line("1,WEIGHT,,-Y\n1,2UDL,,-Y\n",
            std::string("3,1,A,J,0,0,0\n") + std::string("4,1000,0,0") + kPipe + "\n" + kCases +
                "3,2,J,B\n4,1000,0,0\n3,3,J,C\n4,0,0,1000\n"),
       {},
       [](const Trip& t, const TDoc& doc) {
         CTee tee;
         TBranchEndLabel j;
         ASSERT_TRUE(doc.GetLabel(doc.FindLabel("J"), j));
         ASSERT_TRUE(doc.GetTee(j.tee, tee));
         EXPECT_EQ(tee.type.str(), "T3");
         const auto p = Projections(t);
         EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const Card& c) { return c.size() > 4 && c[4] == "T3"; }));
       }},

      {"contents and a corroded wall are named in the windows' terms",
       Line("1,WEIGHT,,-Y\n1,2UDL,,-Y\n",
            std::string(kBranch) + "4,3000,0,0,,,168.3,7.11,5.221,28.2636,18.64\n" + kCases),
       {},
       [](const Trip& t, const TDoc&) {
         // Written: the corroded wall of the library's 7.112 mm wall with no corrosion entered,
         // and no contents. 18.64 kg/m over the 6IN/40 bore of pi/4 x 0.154051^2 m2 is 1000.1
         // kg/m3; 7.112 - 5.221 = 1.891 mm of corrosion leaves the corroded wall.
         const auto p = Projections(t);
         ASSERT_EQ(p.size(), 1u);
         Back(t, 5.221, Number(p[0].at(8)), {"corroded wall 5.221 mm", "a corrosion of 1.891 mm"});
         Back(t, 18.64, Number(p[0].at(10)), {"contents 18.64 kg/m", "contents density 1000.1 kg/m3"});
       }},

      {"the loadcases take the types the code compliance rows give them",
       Line("1,WEIGHT,,-Y\n1,2UDL,,-Y\n",
            kBranch + pipe + kCases + "5,EXP,2.268,10,0.212,0.1379,0,0\nS,SUS,,,1,1,,0.75\nS,,,EXP,1,1\n"),
       {},
       [](const Trip&, const TDoc& doc) {
         const std::map<std::string, int> types = {{"SUS", 1}, {"OPE", 6}, {"EXP", 4}};
         for (int i = 0; i < doc.GetLoadcaseCount(); ++i) {
           CLoadcase lc;
           ASSERT_TRUE(doc.GetLoadcase(i, lc));
           EXPECT_EQ(lc.type, types.at(lc.name.str())) << lc.name.str();
         }
       }},

      // The legacy database: SUS at 20 degC, OPE at 200 degC; the modulus of each at its own
      // temperature (P235GH: 212 and 199 kN/mm2), the expansion of OPE 180 x 12.6e-3 = 2.268 mm/m.
      {"an older editor's database: each case's modulus at its own temperature", "", LegacyLine,
       [](const Trip& t, const TDoc&) {
         EXPECT_TRUE(Same(Modulus(t, "SUS"), 0.212)) << Modulus(t, "SUS");
         EXPECT_TRUE(Same(Modulus(t, "OPE"), 0.199)) << Modulus(t, "OPE");
         EXPECT_TRUE(Same(Expansion(t, "OPE"), 2.268)) << Expansion(t, "OPE");
       }},

      {"an older editor's database: a case's weight direction is that of its whole dead weight", "",
       [](vormtest::Db& db) {
         LegacyLine(db);
         vormtest::W cases(15, 0), directions(15, 0);
         cases[0] = 2;       // OPE
         directions[0] = 3;  // "Z "
         db.t.Put({2010, 1}, cases);
         db.t.Put({2010, 2}, directions);
       },
       [](const Trip& t, const TDoc&) { ExpectWeightDirections(t, {{"SUS", "-Y"}, {"OPE", "Z"}}); }},
  };
  RunRows(rows);
}

// The rows of the free-format converter's mends (materials matched within the precision of the
// weight as written, the temperature that gives back the card's expansion, a dead-weight
// direction carried and what the conversion drops named, the cold pull on a branch's last piece,
// the validator's US unit words, the supports' units).
TEST_F(RoundTrip, TheFreeFormatConvertersMendsGiveBackTheirNumbers) {
  const std::string pipe = std::string("4,3000,0,0") + kPipe + "\n";
  const std::string weights = "1,WEIGHT,,-Y\n1,2UDL,,-Y\n";
  const std::vector<Row> rows = {
      // 28.264 kg/m over 3600.457 mm2 is 7850.1 kg/m3: within half a unit of the weight's last
      // digit over the steel area (0.0005 / 3600.457e-6 = 0.14 kg/m3) of P235GH's 7850.
      {"a weight written to three decimals still matches its steel",
       Line(weights, std::string(kBranch) + "4,3000,0,0,,,168.3,7.11,,28.264\n" + kCases), {},
       [](const Trip& t, const TDoc&) {
         EXPECT_TRUE(Same(Modulus(t, "SUS"), 0.212)) << Modulus(t, "SUS");
         EXPECT_TRUE(Same(Modulus(t, "OPE"), 0.199)) << Modulus(t, "OPE");
         EXPECT_TRUE(Same(Expansion(t, "OPE"), 2.268)) << Expansion(t, "OPE");
       }},
      // P235GH between 20 and 100 degC: (T - 20)(11.4 + 0.0075 (T - 20)) / 1000 = 0.8 mm/m at
      // T - 20 = 67.21; the modulus 200 kN/mm2 lies between 202 at 150 and 199 at 200 degC.
      {"the temperature deduced from an expansion gives the expansion back",
       Line(weights, std::string(kBranch) + pipe +
                         "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.212,0.1379,1,1\n5,OPE,0.8,10,0.2,0.132,1,1\n"),
       {},
       [](const Trip& t, const TDoc&) {
         EXPECT_TRUE(Same(Expansion(t, "OPE"), 0.8)) << Expansion(t, "OPE");
         EXPECT_TRUE(Same(Modulus(t, "OPE"), 0.2)) << Modulus(t, "OPE");
       }},
      {"a case's dead-weight direction given alone is carried to its whole dead weight",
       Line("1,WEIGHT,,-Y\n1,WEIGHT,SEIS,Z\n1,2UDL,,-Y\n",
            kBranch + pipe + kCases + "5,SEIS,0,10,0.212,0.1379,1,1\n"),
       {},
       [](const Trip& t, const TDoc&) {
         const auto seis = t.With({"1", "WEIGHT", "SEIS"});
         ASSERT_EQ(seis.size(), 1u);
         EXPECT_EQ(seis[0].at(3), "Z");
       }},
      {"a flange code at an anchor, which the keyword file cannot hold, is named",
       Line(weights, std::string(kBranch) + "4,3000,0,0,FL,,168.3,7.11,,28.2636\n" + kCases), {},
       [](const Trip& t, const TDoc&) {
         // The import's warning names the card (the input's fourteenth line) and what it loses.
         const std::string line = "Line 14 (\"4,3000,0,0,FL,,168.3,7.11,,28.2636\"): the SIF marker FL at the branch's start";
         EXPECT_TRUE(std::any_of(t.named.begin(), t.named.end(), [&](const std::string& n) {
           return n.find(line) != std::string::npos;
         })) << line;
       }},
      {"a cold pull on a branch's last piece is carried",
       Line(weights, std::string(kBranch) + pipe + "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.212,0.1379,1,1\n"
                                                   "5,OPE,2.268,10,0.199,0.132,1,1,5,0,0\n6,1\n"),
       {},
       [](const Trip& t, const TDoc&) {
         EXPECT_EQ(t.With({"6", "1"}).size(), 1u);
         EXPECT_TRUE(Same(t.Field({"5", "OPE"}, 8), 5.0)) << t.Field({"5", "OPE"}, 8);
       }},
      {"a mitre's joints and a user bend's SIF of both planes are carried",
       Line(weights, std::string(kBranch) + "4,3000,0,0,M,500,168.3,7.11,,28.2636,,,,,3\n4,0,3000,0,IB,500,,,,,,,,,2.5,2.5\n"
                                            "4,0,0,3000\n" + kCases),
       {},
       [](const Trip& t, const TDoc&) {
         const auto p = Projections(t);
         ASSERT_EQ(p.size(), 3u);
         ASSERT_GT(p[0].size(), 14u);
         ASSERT_GT(p[1].size(), 15u);
         EXPECT_EQ(p[0].at(4), "M");
         EXPECT_TRUE(Same(Number(p[0].at(14)), 3)) << p[0].at(14);
         EXPECT_EQ(p[1].at(4), "IB");
         EXPECT_TRUE(Same(Number(p[1].at(14)), 2.5)) << p[1].at(14);
         EXPECT_TRUE(Same(Number(p[1].at(15)), 2.5)) << p[1].at(15);
       }},
      {"a bend's own flexibility factor and a rigid part's contents are named",
       Line(weights, std::string(kBranch) + "4,3000,0,0,,500,168.3,7.11,,28.2636,,,2\n4,0,3000,0,R,,,,,120,6\n" + kCases), {},
       [](const Trip& t, const TDoc&) {
         EXPECT_TRUE(t.Named("the flexibility factors and SIFs of the bend (field 12 2)"));
         EXPECT_TRUE(t.Named("the contents mass 6 kg of the rigid part"));
       }},
      // 2.7216 in per 100 ft is 2.7216 x 25.4 / 30.48 = 2.268 mm/m; 28.8625e6 lb/in2 x 4.44822 /
      // 645.16 = 199000 N/mm2.
      {"a job in the validator's US unit words converts",
       Line(weights, std::string(kBranch) + pipe +
                         "5,UNITS,IN,10,PSI,,LB,IN,PSI,,IN\n5,SUS,0,145.0377,30.7487,20.0007,1,1\n"
                         "5,OPE,2.7216,145.0377,28.8625,19.1449,1,1\n"),
       {},
       [](const Trip& t, const TDoc&) {
         ASSERT_FALSE(t.keywords.empty());
         EXPECT_TRUE(Same(Modulus(t, "OPE"), 0.199)) << Modulus(t, "OPE");
         EXPECT_TRUE(Same(Expansion(t, "OPE"), 2.268)) << Expansion(t, "OPE");
       }},
      // The first support units card's units are the job's: B's spring of 0.5 in/lb (the card's
      // thousandfold flexibility) and 0.25 in come back as they stand; A's limit stop, given after
      // a second units card, in those: 1.2 ft/kip = 1.2 x 12 / 1000 = 0.0144 in/lb, 0.1 ft = 1.2 in
      // and 0.05 ft = 0.6 in.
      {"the supports keep their units cards' units",
       Line(weights, std::string(kBranch) + pipe + kCases +
                         "9,UNITS,IN,LB,IN\n9,B,T,Y,,,,,0.5,0.25\n9,UNITS,FT,KIP,FT\n9,A,L,Y,,,,,1.2,0.1,0.05\n"),
       {},
       [](const Trip& t, const TDoc&) {
         const auto units = t.With({"9", "UNITS"});
         ASSERT_EQ(units.size(), 1u);
         EXPECT_EQ(Card(units[0].begin() + 2, units[0].end()), (Card{"IN", "LB", "IN"}));
         const Card b = {"9", "B", "T", "Y"}, a = {"9", "A", "L", "Y"};
         EXPECT_TRUE(Same(t.Field(b, 8), 0.5)) << t.Field(b, 8);
         EXPECT_TRUE(Same(t.Field(b, 9), 0.25)) << t.Field(b, 9);
         EXPECT_TRUE(Same(t.Field(a, 8), 0.0144)) << t.Field(a, 8);
         EXPECT_TRUE(Same(t.Field(a, 9), 1.2)) << t.Field(a, 9);
         EXPECT_TRUE(Same(t.Field(a, 10), 0.6)) << t.Field(a, 10);
       }},
  };
  RunRows(rows);
}
