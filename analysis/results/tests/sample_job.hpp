// A small job for the reader's tests, and a message sink that keeps what the library shows.
//
//   branch 1: A10 (0,0,0) -> A30 (1300,300,0): a straight of 1000 along +x, then a 90 degree
//             bend of radius 300 from +x to +y about the centre (1000,300,0)
//   branch 2: A30 -> A40 (1300,800,0): one straight of 500 along +y
//   anchors A10 and A40; constraint entries A30, A30, A30, A40, A40 (two constraint points);
//   point-force label A30; cases SUS and HOT and one extra displacement set.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "results/results.hpp"
#include "sv1_builder.hpp"

namespace sample {

// Keeps what a job shows while it lives.
struct Messages {
  std::vector<results::Message> shown;
  explicit Messages(results::ResultsJob& job) : job_(job) {
    job_.SetMessageSink([this](const results::Message& m) { shown.push_back(m); });
  }
  ~Messages() { job_.SetMessageSink({}); }
  results::ResultsJob& job_;
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  bool any_with(const std::string& text) const {
    for (const auto& m : shown)
      if (m.text.find(text) != std::string::npos) return true;
    return false;
  }
};

inline sv1build::Job job() {
  using namespace sv1build;
  Job j;
  j.cases = {"SUS", "HOT"};
  j.inod = 1;
  j.status = {2, 1};  // SUS may be ill-conditioned, HOT has not converged
  Branch b1;
  b1.number = 1;
  b1.l1 = "A10";
  b1.l2 = "A30";
  b1.g1 = {0, 0, 0};
  b1.g2 = {1300, 300, 0};
  b1.tee = {0, 3};
  Piece p1 = straight(1, {500, 0, 0}, {1, 0, 0}, 1000);
  // Case SUS: end 1 forces (1, 2, 3) N and moments (12000, 24000, 36000) N mm; end 2 the
  // opposite; case HOT: one moment not defined.
  p1.forces = {F12{1, 2, 3, 12000, 24000, 36000, -1, -2, -3, -12000, -24000, -36000},
               F12{10, 20, 30, 2e27f, 5000, 6000, 0, 0, 0, 0, 0, 0}};
  p1.disp = {F12{1, 2, 3, 0.001f, 0.002f, 0.003f, 4, 5, 6, 0.01f, 0.02f, 0.03f}, F12{}, F12{7, 8, 9, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0}};
  Piece p2;
  p2.head.ipp = 2;
  p2.head.ippty = 2;
  p2.head.g = {1000, 300, 0};
  p2.head.a = {1, 0, 0};
  p2.head.at = {0, 1, 0};
  p2.head.odp = 168.3f;
  p2.head.thikp = 7.11f;
  p2.head.bendr = 300;
  p2.head.flen = 300;
  p2.head.kin = 1;
  p2.head.kfin = 21;
  p2.forces = {F12{0, 0, 0, 0, 0, 0, 5, -6, 7, 8000, -9000, 10000}, F12{}};
  p2.disp = {F12{0, 0, 0, 0, 0, 0, 0, 0, 0, 0.01f, 0, 0}, F12{}, F12{}};
  b1.pieces = {p1, p2};
  b1.loadcase.assign(28, 0.0f);
  b1.loadcase[0] = 137.9f;  // allowable stress of SUS
  b1.loadcase[1] = 140.0f;  // of HOT
  Branch b2;
  b2.number = 2;
  b2.l1 = "A30";
  b2.l2 = "A40";
  b2.g1 = {1300, 300, 0};
  b2.g2 = {1300, 800, 0};
  Piece p3 = straight(1, {1300, 550, 0}, {0, 1, 0}, 500);
  // At A30 the first end of p3 carries the opposite of the bend's second end: the point is free.
  p3.forces = {F12{-5, 6, -7, -8000, 9000, -10000, 0, 0, 0, 0, 0, 0}, F12{}};
  p3.disp = {F12{}, F12{}, F12{}};
  p3.head.kin = 21;
  b2.pieces = {p3};
  j.branches = {b1, b2};
  j.anchors = {{1, "A10"}, {2, "A40"}};
  j.anchor_loads = {{F6{}, F6{100, 200, 300, 4000, 5000, 6000}}, {F6{1, 1, 1, 2e27f, 1, 1}, F6{}}};
  j.constraints = {{1, "A30"}, {1, "A30"}, {1, "A30"}, {2, "A40"}, {2, "A40"}};
  j.constraint_loads = {{F6{}, F6{}}, {F6{}, F6{-7, -8, -9, 12000, 0, -24000}}};
  j.force_labels = {"A30"};
  j.incon.n = 1;
  j.incon.labels[0] = "A30";
  return j;
}

}  // namespace sample
