// The options of the free-format converter and their place in the settings store
// ("Textconv\Options" under the program key).
#pragma once

namespace textconv {

struct TextconvOptions {
  bool MatchPipes = true;
  bool MatchMaterials = true;
  bool MatchTemperatures = true;
  double Ambient = 20;  // deg.C

  // The flags read true only when the stored number is 1; absent values take the defaults
  // (1, 1, 1, "20"); "Ambient" is read as the leading number of its text (none gives 0).
  void Load();
  void Save() const;
};

}  // namespace textconv
