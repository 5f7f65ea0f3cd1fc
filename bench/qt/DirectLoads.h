#pragma once
// Loads through the engine's browsers without the dispatcher's pacing: each browser is sent again
// at its DocumentComplete or NavigateError, the engine's handlers put back afterwards. The
// watchdog is held meanwhile: these loads bypass its books, and it would give them up unreported.

#include <QEventLoop>
#include <QTimer>
#include <string>

#include "engine/Operating.h"

namespace pv::bench {

// Sends browsers 0 to count-1 to url + a running number until `total` loads have ended.
inline void navigateDirectly(pv::Operating& op, const std::string& url, int count, int total) {
  int ended = 0, started = 0;
  QEventLoop loop;
  const bool watchdog = op.Timer3.timerEnabled();
  op.Timer3.setTimerEnabled(false);
  for (int k = 0; k < count; ++k) {
    auto next = [&, k](int) {
      if (++ended >= total)
        loop.quit();
      else if (started < total) {
        ++started;
        op.Web(k).Navigate2(url + std::to_string(started));
      }
    };
    op.Web(k).DocumentComplete = next;
    op.Web(k).NavigateError = next;
  }
  for (int k = 0; k < count && started < total; ++k, ++started)
    op.Web(k).Navigate2(url + std::to_string(started));
  QTimer::singleShot(10 * 60 * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  for (int k = 0; k < count; ++k) {
    op.Web(k).DocumentComplete = [&op](int i) { op.Web_DocumentComplete(i); };
    op.Web(k).NavigateError = [&op](int i) { op.Web_NavigateError(i); };
  }
  op.Timer3.setTimerEnabled(watchdog);
}

}  // namespace pv::bench
