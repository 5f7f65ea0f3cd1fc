#pragma once
// Answers the program's modal boxes from a timer, as a user would: clicks a button of a message
// box, or types into the input box and clicks OK. A box that was not expected is recorded and
// dismissed with Escape, so a test never hangs on it.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace pv::test {

class BoxAnswerer : public QObject {
 public:
  struct Box {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
  };
  BoxAnswerer();
  // The next box must carry this title: a message box answered by that button.
  void press(const QString& title, QMessageBox::StandardButton button);
  // The next box must carry this title: an input box answered by typing the text, then OK.
  void type(const QString& title, const QString& text);
  // True once every queued answer was given.
  bool done() const { return answers_.empty(); }

  // Each box as it comes up, before it is answered (screenshots).
  std::function<void(QWidget&)> onBox;
  std::vector<Box> answered;
  std::vector<Box> unexpected;

 private:
  struct Answer {
    QString title;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString text;
  };
  void poll();

  QTimer timer_;
  std::deque<Answer> answers_;
};

}  // namespace pv::test
