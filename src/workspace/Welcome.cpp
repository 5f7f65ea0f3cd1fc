#include "workspace/Welcome.h"

#include "app/Program.h"
#include "workspace/Menu.h"
#include "workspace/Splash.h"

namespace pv {

Welcome::Welcome(Program& program) : Form(program.rt, program.module, program.forms, "Welcome") {
  Form_Load = [this] {
    m.ProgramTitle = "Pellorvane SEO Professional Edition";
    setCaption(m.ProgramTitle);
    Hide();
    forms.Splash().Show();
  };
  Form_Unload = [this](bool& cancel) { m.ConfirmExit(cancel); };
  Image4.Click = [this] { Image4_Click(); };
  Image5.Click = [this] { Image5_Click(); };
}

void Welcome::Image4_Click() {
  forms.Menu().Show();
  Hide();
}

void Welcome::Image5_Click() {
  Image4_Click();
}

}  // namespace pv
