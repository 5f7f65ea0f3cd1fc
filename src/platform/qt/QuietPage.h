#pragma once
// A browser page that never shows anything to the user and never blocks the event loop: no
// script dialogs, file choosers, pop-ups, permissions, logins, full screen, downloads or sound.

#include <QWebEnginePage>

namespace pv {

class QuietPage : public QWebEnginePage {
  Q_OBJECT
 public:
  QuietPage(QWebEngineProfile* profile, QObject* parent);
  // Every renderer process this page has had, as far as the engine told.
  QList<qint64> renderers() const;

 protected:
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
    return {};
  }
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
    return false;
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}

 private:
  QList<qint64> renderers_;
};

}  // namespace pv
