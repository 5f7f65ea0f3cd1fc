#pragma once
// The program over the Qt backend with a domain list, an engine list and every counter set, its
// engine window shown and stopped: what the report benchmarks start from.

#include <string>

#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"

namespace pv::bench {

class ReportProgram {
 public:
  ReportProgram(const std::string& folder, int domains, int engines) : program(rt) {
    rt.endHook = [] {};
    rt.setProgramFolder(folder);
    program.module.ProgramTitle = "Pellorvane SEO Professional Edition";
    program.module.ProjectName = "bench";
    for (int d = 0; d < domains; ++d)
      forms.Domain().Domains.AddItem("promoted-site-" + std::to_string(d) + ".com");
    for (int e = 0; e < engines; ++e)
      forms.SearchEngines().List1.AddItem("http://www.engine" + std::to_string(e) + ".com/s?q=");
    rt.dispatch([&] { op.Show(); });
    for (int d = 0; d < domains; ++d)
      for (int e = 0; e < engines; ++e) op.TrackBox(d).setList(e, std::to_string(d * 31 + e));
    program.module.QueryCount = 123456;
  }

  pv::QtRuntime rt;
  pv::Program program;
  pv::Forms& forms = program.forms;
  pv::Operating& op = program.forms.Operating();
};

}  // namespace pv::bench
