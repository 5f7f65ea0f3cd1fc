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

  // folder: the program folder at the moment of each request; nothing outside it is served.
  ProgramFolderScheme(std::function<QString()> folder, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::function<QString()> folder_;
};

}  // namespace pv
