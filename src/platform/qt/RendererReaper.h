#pragma once
// Renderer processes of pages that are gone. The browser engine ends a renderer with its last
// page, but only once the renderer answers: one stuck in a script never does. Whatever is still
// there after a grace is ended here; the renderer of a page given up while it loads, at once.

#include <QList>
#include <QObject>
#include <functional>

namespace pv {

class RendererReaper : public QObject {
 public:
  static constexpr int kGraceMs = 1000;
  // inUse says whether a live page still has that renderer; such a one is left alone.
  explicit RendererReaper(std::function<bool(qint64 pid)> inUse) : inUse_(std::move(inUse)) {}
  // The page that had these renderers is being deleted.
  void pageGone(const QList<qint64>& pids, int graceMs = kGraceMs);
  // A process that runs (not ended, not a zombie): its start time since boot, in clock ticks;
  // 0 otherwise.
  static unsigned long long startOf(qint64 pid);
  // A renderer of this process's browser engine, sandboxed or not (forked by its zygote).
  static bool isRenderer(qint64 pid);

 private:
  std::function<bool(qint64)> inUse_;
};

}  // namespace pv
