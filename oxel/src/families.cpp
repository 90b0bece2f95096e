#include "main_frame.hpp"
#include "oxel/families/asme.hpp"
#include "oxel/families/bs806.hpp"
#include "oxel/families/en13480.hpp"
#include "oxel/families/family_dialogs.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/families/stress_family.hpp"

namespace oxel {

// Every family is registered; a job offers only those whose results its file holds.
void RegisterResultFamilies() {
  oxfam::RegisterStaticsFamilies();
  oxfam::RegisterB313();
  oxfam::RegisterB311();
  oxfam::RegisterEN13480();
  oxfam::RegisterBS806();
  oxfam::RegisterBS806Occasional();
  oxfam::RegisterBS7159();
  oxfam::RegisterAppendixH();
  oxfam::RegisterASME3();
  oxfam::InstallFamilyDialogs();
}

}  // namespace oxel
