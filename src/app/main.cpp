// The program: the Qt backend, the windows, the start window.
#include <QApplication>

#include "app/Program.h"
#include "platform/qt/QtRuntime.h"

int main(int argc, char** argv) {
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  pv::QtRuntime runtime;
  pv::Program program(runtime);
  program.Start();
  return app.exec();
}
