// The job model, the job file, the thermal input writer (checked by running tlinht on what it
// writes) and the importer, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "heat/heat_input.hpp"
#include "heat/job_file.hpp"
#include "heat/page_texts.hpp"
#include "jobs.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace heat {
namespace {

using talvtest::lines_of;
using talvtest::TempDir;

// A job with one record in every list, the references set.
HeatJob FullJob() {
  HeatJob j;
  // References in the job are zero-based indices into its lists, and -1 stands where nothing is
  // referred to. The helper supplies the pipe, fluid, transient, time and first run; the code
  // below adds the other kinds and a second run.
  test::LumpedWallJob(j);
  ArbitraryTable a;
  a.description = "table";
  a.count = 3;
  // Only the first count entries of the fixed arrays are filled, here the times 0, 10, 20 with the
  // values 20, 21, 22.
  for (int k = 0; k < 3; ++k) {
    a.times[k] = 10.0 * k;
    a.values[k] = 20 + k;
  }
  j.arbitrary_transients.push_back(a);
  a.description = "velocities";
  j.arbitrary_velocities.push_back(a);
  InsulationData n;
  n.description = "mineral wool";
  n.thickness = 0.05;
  n.conductivity = 0.04;
  n.film_coefficient = 8;
  n.heat_flux = 0;
  n.ambient_temperature = 20;
  j.insulations.push_back(n);
  InitialTempProfile p;
  p.description = "profile";
  p.count = 5;  // one per point of the pipe
  for (int k = 0; k < 5; ++k) p.temperatures[k] = 20 + 5 * k;
  j.profiles.push_back(p);
  // The second run starts as a copy of the first, so the two share pipe, fluid, transient and time
  // and differ only in insulation and initial profile.
  j.runs.push_back(j.runs[0]);
  j.runs[1].insulation = 0;
  j.runs[1].initial_profile = 0;
  j.pairs.push_back({"pair", 0, 1});
  return j;
}

TEST(HeatJob, RecordSizesAreThoseOfTheFile) {
  // The same sizes add up to the file length checked in SaveAndReopenGiveEveryRecordByteForByte. A
  // change to a record's fields that alters its size also makes existing job files unreadable, so
  // a failure here concerns more than the test.
  EXPECT_EQ(RecordSize<PipeDescription>(), 152u);
  EXPECT_EQ(RecordSize<FluidDescription>(), 132u);
  EXPECT_EQ(RecordSize<FluidTransient>(), 112u);
  EXPECT_EQ(RecordSize<ArbitraryTable>(), 888u);
  EXPECT_EQ(RecordSize<InsulationData>(), 124u);
  EXPECT_EQ(RecordSize<InitialTempProfile>(), 488u);
  EXPECT_EQ(RecordSize<TimeData>(), 116u);
  EXPECT_EQ(RecordSize<RunData>(), 116u);
  EXPECT_EQ(RecordSize<DiscontinuityPair>(), 88u);
}

TEST(HeatJob, NotGivenIsARelativeTest) {
  // The two values lie 0.0000182 apart, about 56 millionths of their size. The tolerance has to be
  // tighter than that, or a real value near the marker would be taken as not given.
  EXPECT_TRUE(IsUnset(-0.3253818));
  EXPECT_FALSE(IsUnset(-0.3254));
  HeatJob j = FullJob();
  j.modified = true;
  j.Clear();
  EXPECT_EQ(j.units, "SI");
  EXPECT_FALSE(j.modified);
  std::size_t records = 0;
  // The lists hold different record types, hence the generic lambda. One total over what
  // ForEachList visits shows that Clear left no records in those lists.
  j.ForEachList([&](const auto& l) { records += l.size(); });
  EXPECT_EQ(records, 0u);
}

TEST(HeatJob, ErasingARecordMovesTheReferencesBehindIt) {
  HeatJob j = FullJob();
  // Inserting straight into the vector adjusts no references; the original pipe moves to index 1
  // and the runs are pointed at the two pipes by hand.
  j.pipes.insert(j.pipes.begin(), test::SteelPipe(0.003, 5));
  j.runs[0].pipe = 1;
  j.runs[1].pipe = 0;
  // Run 0 referred to index 1, behind the erased record, so it drops to 0. Run 1 referred to the
  // erased record itself and becomes -1.
  j.EraseRecord(ListKind::Pipes, 0);
  EXPECT_EQ(j.runs[0].pipe, 0);
  EXPECT_EQ(j.runs[1].pipe, -1);
  EXPECT_EQ(j.runs[0].insulation, -1);  // the insulation's own readings stay
  // The same rule for pairs, which refer to runs: with a blank run put in front they hold 1 and 2,
  // and erasing run 0 brings them back to 0 and 1.
  j.runs.insert(j.runs.begin(), RunData{});
  j.pairs[0] = {"p", 1, 2};
  j.EraseRecord(ListKind::Runs, 0);
  EXPECT_EQ(j.pairs[0].first_run, 0);
  EXPECT_EQ(j.pairs[0].second_run, 1);
}

// ---- job file

TEST(JobFile, EmptyJobIsTheTextsAndTenCounts) {
  HeatJob j;
  const std::string bytes = EncodeHeatJob(j);
  // The texts take 7 fields of 256 bytes, 1792 in all, followed by a 4-byte count for each of the
  // ten lists. The units are the seventh field, at 6 * 256 = 1536.
  ASSERT_EQ(bytes.size(), 1792u + 10 * 4);
  // The explicit length keeps the terminating zero in the comparison; built from the literal
  // alone, the string would end after "SI".
  EXPECT_EQ(bytes.substr(1536, 3), std::string("SI\0", 3));
  EXPECT_EQ(bytes.substr(1792), std::string(40, '\0'));
}

TEST(JobFile, SaveAndReopenGiveEveryRecordByteForByte) {
  TempDir dir;
  HeatJob j = FullJob();
  // Texts around the limits of their fields: a title keeps 255 characters and a description 79,
  // leaving a byte for the terminator. The 79 character description just fits, while the 300 and
  // 100 character texts are cut.
  j.titles[1] = std::string(300, 'T');
  j.pipes[0].description = std::string(79, 'd');
  j.fluids[0].description = std::string(100, 'e');
  j.modified = true;
  ASSERT_TRUE(WriteHeatJob(j, dir.file("J.TLH")));
  // A successful save clears the flag; FailedSaveKeepsTheOldFile checks the opposite case.
  EXPECT_FALSE(j.modified);
  const std::string first = dir.read("J.TLH");
  // Offsets of the layout: the pipe count after the texts, its record's diameter at 84.
  EXPECT_EQ(first.size(), 1792 + 10 * 4 + 152 + 132 + 112 + 2 * 888 + 124 + 488 + 116 + 2 * 116 + 88u);
  // The double starts 84 bytes into its record, which is not a multiple of 8, so the layout has no
  // padding before it. Copying the bytes avoids reading them through a pointer of the wrong type.
  double od = 0;
  std::memcpy(&od, first.data() + 1796 + 84, 8);
  EXPECT_EQ(od, 0.2);

  HeatJob back;
  EXPECT_EQ(ReadHeatJob(back, dir.file("J.TLH")), "");
  EXPECT_EQ(back.path.GetFullName(), dir.file("J.TLH"));
  EXPECT_EQ(back.titles[1], std::string(255, 'T'));
  EXPECT_EQ(back.pipes[0].description, std::string(79, 'd'));
  EXPECT_EQ(back.fluids[0].description, std::string(79, 'e'));
  EXPECT_EQ(back.runs[1].insulation, 0);
  EXPECT_EQ(back.pairs[0].second_run, 1);
  // Encoding the reopened job again covers the fields not compared above. It must equal the first
  // file, not the job in memory, whose long texts were never cut.
  EXPECT_EQ(EncodeHeatJob(back), first);
}

TEST(JobFile, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  HeatJob j = FullJob();
  ASSERT_TRUE(WriteHeatJob(j, dir.file("J.TLH")));
  const std::string old = dir.read("J.TLH");
  std::filesystem::create_directory(dir.file("J.TLH.tmp~"));  // the temporary file cannot be made
  // Makes the new contents differ from the saved ones, so that an overwritten file would show in
  // the comparison below.
  j.pipes.clear();
  j.modified = true;
  EXPECT_FALSE(WriteHeatJob(j, dir.file("J.TLH")));
  // The flag must survive a failed save, because the changes are still only in memory.
  EXPECT_TRUE(j.modified);
  EXPECT_EQ(dir.read("J.TLH"), old);
  EXPECT_FALSE(WriteHeatJob(j, dir.file("missing/J.TLH")));
}

// Damaged files: only whole records are taken and the user is told.
TEST(JobFile, DamagedFilesKeepTheWholeRecords) {
  // With one pipe in the job, the pipe count lies at 1792, the pipe at 1796 and the fluid count at
  // 1796 + 152 = 1948. The cuts and patched counts below rely on these offsets.
  const std::string good = EncodeHeatJob(FullJob());
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t pipes, fluids, runs;
  };
  std::string big_count = good;
  // Still positive as a 32-bit number, but multiplied by the record size it no longer fits in 32
  // bits; the count must be limited by the bytes that are left.
  const std::int32_t huge = 0x7FFFFFF0;
  std::memcpy(big_count.data() + 1792, &huge, 4);
  std::string negative = good;
  const std::int32_t minus = -5;
  std::memcpy(negative.data() + 1792 + 4 + 152, &minus, 4);
  // For the count beyond the file, the 5052 bytes leave 3256 after the pipe count, which is 21
  // whole records of 152 with 64 bytes over. The bytes of the later lists are thus read as pipes
  // and nothing remains for fluids or runs. A negative count ends the reading but keeps the lists
  // before it.
  const Case cases[] = {
      {"in the titles", good.substr(0, 1000), 0, 0, 0},
      {"inside the first pipe", good.substr(0, 1792 + 4 + 100), 0, 0, 0},
      {"before the fluids' count", good.substr(0, 1792 + 4 + 152), 1, 0, 0},
      {"inside the last pair", good.substr(0, good.size() - 10), 1, 1, 2},
      {"count beyond the file", big_count, (good.size() - 1796) / 152, 0, 0},
      {"negative count", negative, 1, 0, 0},
  };
  for (const Case& c : cases) {
    HeatJob j;
    EXPECT_NE(DecodeHeatJob(j, c.bytes), "") << c.name;
    EXPECT_EQ(j.pipes.size(), c.pipes) << c.name;
    EXPECT_EQ(j.fluids.size(), c.fluids) << c.name;
    EXPECT_EQ(j.runs.size(), c.runs) << c.name;
    EXPECT_TRUE(j.pairs.empty()) << c.name;
  }
  // A table's count beyond its 50 entries is cut to 50 and told.
  HeatJob j = FullJob();
  // The encoder writes the 70 as it stands, so it is the decoder that has to notice it. Unlike a
  // bad list count, this does not stop the reading: the pair at the end of the file still arrives.
  j.arbitrary_transients[0].count = 70;
  HeatJob back;
  EXPECT_NE(DecodeHeatJob(back, EncodeHeatJob(j)), "");
  EXPECT_EQ(back.arbitrary_transients[0].count, 50);
  EXPECT_EQ(back.pairs.size(), 1u);
}

TEST(JobFile, AFileThatDoesNotOpenLeavesAnEmptyJobUnderThePath) {
  TempDir dir;
  HeatJob j = FullJob();
  // The empty result means there is no message, although the file does not exist. The old records
  // must go all the same, or they would appear under the new path.
  EXPECT_EQ(ReadHeatJob(j, dir.file("none.TLH")), "");
  EXPECT_TRUE(j.pipes.empty());
  EXPECT_EQ(j.path.GetName(), "none");
}

// ---- input writer

TEST(InputWriter, EmptyJobWritesNineteenLines) {
  HeatJob j;
  const std::string text = FormatHeatInput(j);
  const auto lines = lines_of(text);
  ASSERT_EQ(lines.size(), 19u);
  // Lines end in CR LF; lines_of splits at the LF, so the CR stays on each line and has to be part
  // of the expected text.
  EXPECT_EQ(lines[0], "NAME,\r");
  EXPECT_EQ(lines[7], "UNITS,SI\r");
  EXPECT_EQ(lines[18], "END\r");
}

TEST(InputWriter, CardsAsTheCheckerReadsThem) {
  HeatJob j = FullJob();
  // A value that is not given is written as an empty field, so the pipe card shows two commas
  // after the specific heat.
  j.pipes[0].diffusivity = UnsetValue;
  j.pipes[0].points = 21;
  j.pipes[0].wall_thickness = 0.01;
  j.pipes[0].specific_heat = 460;
  // Numbers are written with six significant digits: 12345.678 becomes 12345.7, which is therefore
  // all that an import can get back.
  j.fluids[0].conductivity = 12345.678;
  j.fluids[0].viscosity = 1e-07;
  j.runs[1].insulation = -2;
  j.runs[1].pipe = -1;
  // Six pairs are one more than the writer puts on the first line of a table, so this table needs
  // a continuation.
  ArbitraryTable six;
  six.count = 6;
  const double values[] = {20, 80, 80, 20, 20, 20};
  for (int k = 0; k < 6; ++k) {
    six.values[k] = values[k];
    six.times[k] = 10.0 * k;
  }
  j.arbitrary_transients[0] = six;
  const auto lines = lines_of(FormatHeatInput(j));
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l + "\r") != lines.end(); };
  EXPECT_TRUE(has("1,0.2,0.01,21,45,7800,460,,2e+11,1.2e-05"));
  EXPECT_TRUE(has("1,10,12345.7,,,1e-07,"));
  EXPECT_TRUE(has("1,STEP,20,100,"));
  // A table card holds value and time alternately, the value first. The $ after the fifth pair
  // says that the card goes on in the next line, where the sixth pair, 20 at time 50, stands
  // alone.
  EXPECT_TRUE(has("1,20,0,80,10,80,20,20,30,20,40,$"));
  EXPECT_TRUE(has("20,50"));
  // The fields are run number, pipe, initial profile, insulation, fluid and transient, with the
  // time last. References are written counting from 1. Insulation has two special readings: -1 in
  // the job becomes an empty field, and -2 becomes -1 on the card.
  EXPECT_TRUE(has("1,1,,,1,1,,,1"));         // run 1: uniform, perfect insulation
  EXPECT_TRUE(has("2,,1,-1,1,1,,,1"));       // run 2: no pipe, held outside
  EXPECT_TRUE(has("1,0.05,0.04,8,0,20"));
  EXPECT_TRUE(has("1,20,25,30,35,40"));
  EXPECT_TRUE(has("1,0,756.4,756.4,756.4"));
  EXPECT_TRUE(has("1,1,2"));
}

TEST(InputWriter, LongProfilesAndTablesGoOnContinuationLinesAndReadBackWhole) {
  HeatJob j;
  // The importer refuses a NAME card without a name, so a job that is to be read back needs one.
  j.calculation = "LONG";
  InitialTempProfile p;
  p.count = 50;
  ArbitraryTable a;
  a.count = 50;
  for (int k = 0; k < 50; ++k) {
    // Values of seven or more digits make the fields as wide as the number format lets them get,
    // which puts the limit on line width to the test.
    p.temperatures[k] = 1234.567 + k;
    a.times[k] = 100000.5 + k;
    a.values[k] = -123.4567;
  }
  j.profiles.push_back(p);
  j.arbitrary_velocities.push_back(a);
  const std::string text = FormatHeatInput(j);
  for (const auto& l : lines_of(text)) EXPECT_LE(l.size(), kInputLineWidth + 1) << l;  // + the CR

  HeatJob back;
  EXPECT_EQ(ImportHeatInputText(back, text), "");
  ASSERT_EQ(back.profiles.size(), 1u);
  ASSERT_EQ(back.profiles[0].count, 50);
  // The expected values are the rounded ones: 1234.567 + 49 = 1283.567 is written as 1283.57, and
  // the time 100049.5 as 100050.
  EXPECT_DOUBLE_EQ(back.profiles[0].temperatures[49], 1283.57);
  ASSERT_EQ(back.arbitrary_velocities.size(), 1u);
  EXPECT_EQ(back.arbitrary_velocities[0].count, 50);
  EXPECT_DOUBLE_EQ(back.arbitrary_velocities[0].times[49], 100050.0);
}

TEST(InputWriter, WritesBesideTheJob) {
  TempDir dir;
  HeatJob j = FullJob();
  j.path.Parse(dir.file("Plant.TLH"));
  // The input file takes the job's folder and name, with the extension replaced by _heat.INP.
  EXPECT_EQ(HeatInputPath(j), dir.file("Plant_heat.INP"));
  ASSERT_TRUE(WriteHeatInput(j));
  EXPECT_EQ(dir.read("Plant_heat.INP"), FormatHeatInput(j));
  j.path.Parse(dir.file("missing/Plant.TLH"));
  EXPECT_FALSE(WriteHeatInput(j));
}

// What the writer writes, the checker accepts: tlinht of the build leaves the binary file.
TEST(InputWriter, TheCheckerAcceptsWhatIsWritten) {
  for (int kind = 0; kind < 2; ++kind) {
    TempDir dir;
    HeatJob j = kind == 0 ? FullJob() : HeatJob{};
    // The second job comes from a helper of its own, so the checker sees a set of cards that was
    // not built by FullJob.
    if (kind == 1) test::SteadyProfileJob(j);
    j.path.Parse(dir.file("J.TLH"));
    ASSERT_TRUE(WriteHeatInput(j));
    // The checker is given the name without extension: it reads J_heat.INP and is expected to
    // leave J_heat.BIN in the same folder.
    const auto run = talvtest::run({std::string(TALV_BIN_DIR) + "/tlinht", "J_heat"},
                                   {dir.path(), dir.file("console.txt")});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir.file("J_heat.BIN"))) << run.out << dir.read("J_heat.INP");
    EXPECT_EQ(run.out.find("ERROR-"), std::string::npos) << run.out;
  }
}

// ---- importer

TEST(Importer, ReadsBackWhatIsWrittenAndResolvesReferences) {
  HeatJob j = FullJob();
  j.runs[1].insulation = -2;
  j.pipes[0].expansion = UnsetValue;  // its card ends with a comma
  HeatJob back;
  EXPECT_EQ(ImportHeatInputText(back, FormatHeatInput(j)), "");
  ASSERT_EQ(back.pipes.size(), 1u);
  // Cards carry no descriptions, so the importer makes them up from the kind of record and its
  // number. The texts set in FullJob do not survive the round trip.
  EXPECT_EQ(back.pipes[0].description, "Pipe Description 1");
  EXPECT_EQ(back.pipes[0].number, 1);
  EXPECT_EQ(back.pipes[0].outside_diameter, 0.2);
  EXPECT_EQ(back.pipes[0].points, 5);
  EXPECT_TRUE(IsUnset(back.pipes[0].diffusivity));
  EXPECT_TRUE(IsUnset(back.pipes[0].expansion));
  EXPECT_EQ(back.pipes[0].youngs_modulus, 2e11);
  // "1,10,,,,," and "1,STEP,20,100,": a card whose last value is not given is read whole.
  ASSERT_EQ(back.fluids.size(), 1u);
  EXPECT_EQ(back.fluids[0].film_coefficient, 10);
  EXPECT_TRUE(IsUnset(back.fluids[0].velocity));
  EXPECT_TRUE(IsUnset(back.fluids[0].conductivity));
  ASSERT_EQ(back.transients.size(), 1u);
  // Type 0 is STEP and type 1 is RAMP.
  EXPECT_EQ(back.transients[0].type, 0);
  EXPECT_EQ(back.transients[0].final_temperature, 100);
  EXPECT_TRUE(IsUnset(back.transients[0].rise_time));
  EXPECT_EQ(back.arbitrary_transients[0].description, "Arbitrary Fluid Transient 1");
  EXPECT_EQ(back.arbitrary_transients[0].count, 3);
  EXPECT_EQ(back.titles[0], "Closed-form check");
  ASSERT_EQ(back.runs.size(), 2u);
  EXPECT_EQ(back.runs[0].insulation, -1);
  EXPECT_EQ(back.runs[1].insulation, -2);
  EXPECT_EQ(back.runs[1].initial_profile, 0);
  EXPECT_EQ(back.runs[0].transient, 0);
  EXPECT_EQ(back.runs[0].fluid, 0);
  EXPECT_EQ(back.runs[0].pipe, 0);
  ASSERT_EQ(back.pairs.size(), 1u);
  // The text names the line of the DISC block and the pair's position within that line, since one
  // line may hold several pairs.
  EXPECT_EQ(back.pairs[0].description, "Discontinuity (Line 1) 1");
  EXPECT_EQ(back.pairs[0].second_run, 1);
  // Written back, the held outside is -1 again and perfect insulation empty.
  const auto lines = lines_of(FormatHeatInput(back));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2,1,1,-1,1,1,,,1\r"), lines.end());
}

TEST(Importer, RefusesAFileThatIsNotThermalInput) {
  // In turn: the keyword in lower case, no name after NAME, the two cards in the wrong order, and
  // an empty text. Each must be refused before anything is stored in the job.
  for (const char* text : {"name,X\nTITLE\n", "NAME,\nTITLE\n", "TITLE\nNAME,X\n", ""}) {
    HeatJob j;
    EXPECT_EQ(ImportHeatInputText(j, text), "This does not appear to be a TLHEAT input file.") << text;
    EXPECT_TRUE(j.calculation.empty());
  }
}

TEST(Importer, EdgeCasesOfTheCards) {
  const std::string text =
      "NAME,JOB\nTITLE\nt1\nt2\nt3\nt4\nt5\nt6\nt7\nUNITS,MKS\n"
      "FLT\n1,STEP,20,100,5\n2,SLOW,20,100,5\n3,RAMP,1,2,3\n"
      "TIME\n4,0,10,1,1\n"
      "RUN\n3,1,1,,1\n7,,,-1,,3,,,4\n8,,,0,,9,,,4\n"
      "DISC\n1,7,8,8,7,5\n"
      "INIT\n" + [] {
        std::string l = "1";
        for (int k = 0; k < 55; ++k) l += "," + std::to_string(k);
        return l;
      }() + "\nAFLT\n2,1,2,3,4,5\nEND\n";
  HeatJob j;
  const std::string notes = ImportHeatInputText(j, text);
  EXPECT_NE(notes.find("Line 13: the transient type \"SLOW\" is neither STEP nor RAMP"), std::string::npos) << notes;
  EXPECT_NE(notes.find("55 temperatures; only the first 50 are kept"), std::string::npos) << notes;
  // The card number at the front is not counted: "3,1,1,,1" has four fields after it, and the
  // empty one counts as present.
  EXPECT_NE(notes.find("Line 18: the card holds 4 of its 8 values; the line is skipped."), std::string::npos) << notes;
  EXPECT_EQ(j.calculation, "JOB");
  EXPECT_EQ(j.units, "MKS");
  EXPECT_EQ(j.titles[4], "t5");  // t6 and t7 are dropped
  ASSERT_EQ(j.transients.size(), 2u);
  EXPECT_EQ(j.transients[1].type, 1);
  ASSERT_EQ(j.runs.size(), 2u);  // "3,1,1,,1" has too few fields
  // The importer maps the insulation field to the job's own readings: -1 on the card becomes -2
  // (held outside), and 0 becomes -1 (perfect insulation), the same as an empty field.
  EXPECT_EQ(j.runs[0].insulation, -2);
  EXPECT_EQ(j.runs[1].insulation, -1);
  // References on cards are card numbers, not positions. Because the SLOW card was dropped, card 3
  // sits at index 1; a number that matches no card gives -1.
  EXPECT_EQ(j.runs[0].transient, 1);   // card 3 is the second transient
  EXPECT_EQ(j.runs[1].transient, -1);  // no card 9
  EXPECT_EQ(j.runs[0].time, 0);
  ASSERT_EQ(j.pairs.size(), 2u);       // the unpaired 5 is ignored
  EXPECT_EQ(j.pairs[1].description, "Discontinuity (Line 1) 2");
  // The line "1,7,8,8,7,5" gives the pairs 7-8 and 8-7. Runs 7 and 8 are stored at indices 0 and
  // 1, so the second pair is 1, 0.
  EXPECT_EQ(j.pairs[1].first_run, 1);
  EXPECT_EQ(j.pairs[1].second_run, 0);
  ASSERT_EQ(j.profiles.size(), 1u);
  EXPECT_EQ(j.profiles[0].count, 50);
  EXPECT_EQ(j.profiles[0].temperatures[49], 49);
  ASSERT_EQ(j.arbitrary_transients.size(), 1u);
  EXPECT_EQ(j.arbitrary_transients[0].count, 2);  // the unpaired 5 is ignored
  EXPECT_EQ(j.arbitrary_transients[0].values[1], 3);
  EXPECT_EQ(j.arbitrary_transients[0].times[1], 4);
}

// A value that is not a number as a whole ("4a5", which the thermal input checker refuses with
// "ILLEGAL CHARACTER IN NUMBER") is no value: its card is skipped and named, never read as the
// number it starts with (a conductivity of 4), nor a reference "1x" as card 1.
TEST(Importer, AValueThatIsNotANumberSkipsItsCard) {
  // The bad values sit in a different kind of card each time: pipe, fluid, profile, table and run.
  // In "2O" and "1O" the last character is the letter O, not a zero.
  const std::string text =
      "NAME,X\nPIPE\n1,0.2,0.01,11,4a5,7800,480,,2e+11,1.2e-05\n2,0.2,0.01,11,45,7800,480,,2e+11,1.2e-05\n"
      "FLUID\n1,1e3x,,,,,\nINIT\n1,20,2O,30\nAFLT\n1,20,0,100,1O\nTIME\n1,0,300,300,300\n"
      "RUN\n1,2,,-1,1x,1,,,1\n2,2,,-1,,,,,1\nDISC\n1,2,2\nEND\nnot a card\n";
  HeatJob j;
  const std::string notes = ImportHeatInputText(j, text);
  for (const char* n : {"Line 3: \"4a5\" is not a number; the line is skipped.",
                        "Line 6: \"1e3x\" is not a number; the line is skipped.",
                        "Line 8: \"2O\" is not a number; the line is skipped.",
                        "Line 10: \"1O\" is not a number; the line is skipped.",
                        "Line 14: \"1x\" is not a number; the line is skipped."})
    EXPECT_NE(notes.find(n), std::string::npos) << n << "\n" << notes;
  EXPECT_EQ(notes.find("Line 19"), std::string::npos) << notes;  // after END nothing is read
  ASSERT_EQ(j.pipes.size(), 1u);
  EXPECT_EQ(j.pipes[0].number, 2);
  EXPECT_EQ(j.pipes[0].conductivity, 45);
  EXPECT_TRUE(j.fluids.empty());
  EXPECT_TRUE(j.profiles.empty());
  EXPECT_TRUE(j.arbitrary_transients.empty());
  ASSERT_EQ(j.runs.size(), 1u);
  EXPECT_EQ(j.runs[0].number, 2);
  EXPECT_EQ(j.runs[0].pipe, 0);  // card 2, the one pipe kept
  ASSERT_EQ(j.pairs.size(), 1u);
  // Run 1 was skipped, so run number 2 is the record at index 0, and the pair must follow the
  // number.
  EXPECT_EQ(j.pairs[0].first_run, 0);
}

// The thermal input may change its unit system between cards; the job holds one, that of the
// first UNITS card (the checker's output units). Cards read under another system are skipped and
// named, so that no value is kept under units it was not given in (a 0.2 m diameter as 0.2 in).
TEST(Importer, CardsInAnotherUnitSystemThanTheJobsAreSkipped) {
  // The foreign section spans two kinds of card, FLUID and FLT, to show that skipping lasts until
  // the next UNITS card and not just to the end of one block. The return to SI ends it.
  const std::string text =
      "NAME,X\nUNITS,SI\nPIPE\n1,0.2,0.01,11,45,7800,480,,2e+11,1.2e-05\n"
      "UNITS,FPS\nFLUID\n1,176.1,,,,,\nFLT\n1,STEP,68,212,\n"
      "UNITS,SI\nTIME\n1,0,300,300,300\nEND\n";
  HeatJob j;
  const std::string notes = ImportHeatInputText(j, text);
  EXPECT_EQ(j.units, "SI");
  EXPECT_NE(notes.find("Line 5: the cards after UNITS,FPS are skipped: the job holds its values in SI, the units "
                       "of the first UNITS card."),
            std::string::npos)
      << notes;
  EXPECT_EQ(j.pipes.size(), 1u);
  EXPECT_TRUE(j.fluids.empty());
  EXPECT_TRUE(j.transients.empty());
  EXPECT_EQ(j.times.size(), 1u);  // back in SI
}

TEST(Importer, ATableOfMoreThanFiftyPairsKeepsFifty) {
  std::string card = "1";
  for (int k = 0; k < 60; ++k) card += ",20," + std::to_string(k);
  HeatJob j;
  // This text has no END card; the table must be taken over even when the input simply stops.
  const std::string notes = ImportHeatInputText(j, "NAME,X\nFLTV\n" + card + "\n");
  EXPECT_NE(notes.find("60 pairs; only the first 50 are kept"), std::string::npos);
  ASSERT_EQ(j.arbitrary_velocities.size(), 1u);
  EXPECT_EQ(j.arbitrary_velocities[0].count, 50);
  EXPECT_EQ(j.arbitrary_velocities[0].times[49], 49);
}

// ---- page texts

TEST(PageTexts, UnitsOfTheThreeSystemsAndTheChecks) {
  // The unit goes in before the colon. A label without a colon is returned unchanged, as the third
  // check shows.
  EXPECT_EQ(LabelWithUnit("Outside diameter:", UnitLabel("SI", kLength)), "Outside diameter (m):");
  EXPECT_EQ(LabelWithUnit("Young's modulus:", UnitLabel("SI", kModulus)), "Young's modulus (N/m2):");
  EXPECT_EQ(LabelWithUnit("Number of points", "m"), "Number of points");
  EXPECT_EQ(UnitLabel("FPS", kConductivity), "BThU/hr/ft/\u00B0F");
  EXPECT_EQ(UnitLabel("MKS", kDiffusivity), "m2/hr");
  EXPECT_EQ(UnitLabel("MKS", kTemperature), "\u00B0C");
  // Unit system names are matched with their case, and both an unknown system and a quantity index
  // out of range give "Error" instead of a unit.
  EXPECT_EQ(UnitLabel("si", kLength), "Error");
  EXPECT_EQ(UnitLabel("SI", 13), "Error");
  EXPECT_EQ(CheckMessageText(22), "Please enter either the density and specific heat, or the thermal diffusivity.");
  EXPECT_EQ(CheckMessageText(30), "Please enter the finish time.");
  // Number 30 is still known while 31 and 0 are not; an unknown number is named in the text
  // instead of giving an empty message.
  EXPECT_EQ(CheckMessageText(31), "Error - message 31 not recognised");
  EXPECT_EQ(CheckMessageText(0), "Error - message 0 not recognised");
}

}  // namespace
}  // namespace heat
