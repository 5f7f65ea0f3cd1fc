#pragma once
// The report viewer's own URL scheme: files of the program folder, served as local content.
// Served through it, report.htm (which declares no character set) is read in the program's code
// page: loaded as a plain file, the browser engine guesses its encoding from the bytes.

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

namespace pv {

class ProgramFolderScheme : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr const char* kName = "local";
  // Once, before the application object is made.
  static void registerScheme();
  // The address of a local file (an absolute path) under this scheme.
  static QUrl urlOf(const QString& path);
  // The address the viewer loads a local page by: under this scheme when the page holds any
  // byte above 0x7F; a page of ASCII alone reads the same in every code page and loads as a
  // plain file, which the browser engine lays out in about half the time.
  static QUrl pageUrlOf(const QString& path);

  // folder: the program folder at the moment of each request; nothing outside it is served.
  ProgramFolderScheme(std::function<QString()> folder, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::function<QString()> folder_;
};

}  // namespace pv
