#pragma once
// The program over the Qt backend with one project domain and one search engine, its engine
// window shown: what the benchmarks of the browser pool start from.

#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"

namespace pv::bench {

class EngineProgram {
 public:
  // The project "bench" in `folder`, its domain example.test, the engine `prefix`.
  EngineProgram(const std::string& folder, const std::string& prefix, bool keepFinishedPages = false)
      : EngineProgram(folder, std::vector<std::string>{prefix}, keepFinishedPages) {}
  // The same with these database records.
  EngineProgram(const std::string& folder, const std::vector<std::string>& records,
                bool keepFinishedPages = false)
      : program(rt) {
    rt.endHook = [] {};
    rt.keepFinishedPages = keepFinishedPages;
    rt.setProgramFolder(folder);
    program.module.ProgramTitle = "Pellorvane SEO Professional Edition";
    program.module.ProjectName = "bench";
    program.forms.Domain().Domains.AddItem("example.test");
    for (const std::string& r : records) program.forms.SearchEngines().List1.AddItem(r);
    op.Show();
  }

  pv::QtRuntime rt;
  pv::Program program;
  pv::Operating& op = program.forms.Operating();
};

}  // namespace pv::bench
