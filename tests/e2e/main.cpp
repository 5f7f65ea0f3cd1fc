// The end-to-end tests run the Qt backend in this process, with the real browser engine.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/QtRuntime.h"

int main(int argc, char** argv) {
  // These tests never need a screen: Qt draws offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
