/*
 * Shown until Timer1's first tick, which hides it, shows the main menu and stops the timer.
 * Form_Unload cancels every close, and Line1 gains a second line in the first one's color.
 */
#include "workspace/Splash.h"

#include "app/Program.h"
#include "workspace/Menu.h"

namespace pv {

Splash::Splash(Program& program) : Form(program.rt, program.module, program.forms, "Splash") {
  Label1.foreColor = Color{0, 0, 0};
  Line1.Load(1, [this](const Line& first, int) {
    return std::make_unique<Line>(*this, "Line1", 240, 480, 3480, 480, first.color);
  });
  Form_Load = [this] { setCaption(m.ProgramTitle); };
  Form_Unload = [](bool& cancel) { cancel = true; };
  Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void Splash::Timer1_Timer() {
  Hide();
  forms.Menu().Show();
  Timer1.setTimerEnabled(false);
}

}  // namespace pv
