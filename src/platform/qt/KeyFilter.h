#pragma once
// Runs every typed character of a text editor through a handler first, as the character code of
// the text's code page: the handler may keep it, change it, or swallow it (0).

#include <QObject>
#include <functional>

namespace pv {

class KeyFilter : public QObject {
  Q_OBJECT
 public:
  explicit KeyFilter(QObject* editor);
  std::function<int(int key)> onKey;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace pv
