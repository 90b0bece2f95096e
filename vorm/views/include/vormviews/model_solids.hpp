// The solids of the editor's three-dimensional view: display list 100 (pipes with their fittings,
// reducers, rigid and special parts, the bends and corner joints at the points, the support and
// nozzle symbols) and list 102 (the insulation and cladding envelopes), compiled from the job
// through the drawing interface; and the current-position marker drawn over them every frame.
// Positions go through the view's ModelToGL before they reach the solids of CBaseGLView.
#pragma once
#include <functional>
#include <vector>

#include "uiviews/base_gl_view.hpp"
#include "vormdoc/document.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormviews/support_symbols.hpp"

namespace vormviews {

class ModelSolids {
 public:
  static constexpr unsigned SolidsList = 100;
  static constexpr unsigned InsulationList = 102;
  // List 100 with the quick lists' coarse bends.
  static constexpr unsigned QuickSolidsList = 104;

  // Colour-map indices the solids use.
  enum Colour {
    SubstructureColour = 11,
    PipeColour = 12,
    HighlightColour = 13,
    FlangeColour = 14,
    ValveColour = 15,
    RigidColour = 16,
    SpecialColour = 17,
    ReducerColour = 18,
    NozzleColour = 19,
    SupportColour = 20
  };

  // `colourOf` gives the colour of a colour-map index (the drawing interface's colours by default).
  ModelSolids(uilib::CBaseGLView& view, const GfxInterface& gfx,
              std::function<uilib::ColourRef(int)> colourOf = nullptr);

  // What the view passes in for one compilation.
  const uilib::DisplaySettings* settings = nullptr;  // null: fittings plain, no supports
  std::vector<uilib::ColourRef> pipeColours;          // colour coding by pipe; empty: off
  float lineThickness = 1.0f;
  // Drawn at the end of list 100 when set: the point-to-point offset arrow.
  std::function<void()> offsetArrow;

  // Compiles lists 100 and 102 and clears the view's lists-dirty flag.
  void BuildDisplayLists();
  // The two halves of BuildDisplayLists. A view that shows no insulation compiles list 102 only when
  // it first needs it: the bends are most of both lists, so this halves the cost of a first frame.
  void BuildSolidsList();
  void BuildInsulationList();
  // List 102 is older than list 100: compiled before the last BuildSolidsList, or never.
  bool InsulationStale() const { return insulationStale_; }
  void MarkInsulationStale(bool stale) { insulationStale_ = stale; }

  // The work of a list as items in drawing order, for building it in stages: list 100 holds each
  // pipe, each point (its bend or corner), each label for its support symbol, each label for its
  // nozzle, and the offset arrow; list 102 each pipe and each point. BeginWork takes the pipes and
  // the group and selective display state of the job as they are; WorkCosts gives each item's
  // cost; CompileWork records items [first, last) into the list being compiled, starting with the
  // list's own colour and state.
  void BeginWork(bool insulationList);
  int WorkItems() const;
  std::vector<double> WorkCosts() const;
  void CompileWork(int first, int last);
  // The current pipe enlarged in the highlight colour with a ring about the current point.
  void DrawCurrentPosition();

  // The drawn body of a pipe: its ends moved in by the bends' straight lengths, through ModelToGL.
  bool GetPipeEnds(const vormdoc::TPipe& pipe, uilib::Vector3D& start, uilib::Vector3D& end) const;
  void DrawPipe(int pipe, uilib::Vector3D s, uilib::Vector3D e, double diameter, double wall, double insulation);
  void DrawReducer(uilib::Vector3D s, uilib::Vector3D e, int pipe, double scale);
  void DrawFitting(uilib::Vector3D s, uilib::Vector3D e, double pipeDiameter, int key);
  void DrawRigid(uilib::Vector3D s, uilib::Vector3D e, double d);
  void DrawSpecial(uilib::Vector3D s, uilib::Vector3D e, double d);
  void DrawGlobeValve(uilib::Vector3D s, uilib::Vector3D e, double w);
  // The bend or corner at point q between pipes a and b; half: only the half next to a.
  void DrawPointBend(int a, int b, int q, bool half, bool insulation);
  void DrawBendFrom(int q, int a, bool insulation);
  void DrawSupportAt(const vormdoc::TBranchEndLabel& label);
  void DrawNozzleAt(const vormdoc::TBranchEndLabel& label);

 private:
  void Colour(int index);
  bool CodingOn() const { return !pipeColours.empty(); }
  uilib::ColourRef PipeCodingColour(int pipe) const;
  bool Fully() const { return settings && settings->fittings; }
  void DrawShape(int index, const vormdoc::TPipe& pipe, uilib::Vector3D s, uilib::Vector3D e, double d, double t,
                 double scale);
  // The bend or corner at point q; `pipes` is scratch space.
  void BendAt(int q, bool insulationList, bool group, bool selective, const std::vector<int>& active,
              std::vector<int>& pipes);
  // What both lists are compiled from: the group and selective display state and the pipes.
  struct ListSource {
    bool group = false, selective = false;
    std::vector<int> active, pipes;
  };
  ListSource BeginLists();
  struct Work {
    ListSource source;
    int points = 0, labels = 0;
    bool insulation = false;
  };
  Work work_;
  double insulation_ = 20.0;
  bool insulationStale_ = true;
  void LookUpDimensions(int pipeData);
  bool FarEnd(const vormdoc::TPipe& pipe, int q, uilib::Vector3D& far) const;

  uilib::CBaseGLView& view_;
  const GfxInterface& gfx_;
  std::function<uilib::ColourRef(int)> colourOf_;
  SupportSymbols symbols_;
  // The dimensions of the last pipe data looked up.
  double diameter_ = 100.0, wall_ = 20.0;
  int dimensionsOf_ = -1;
};

}  // namespace vormviews
