#include "platform/qt/ProgramFolderScheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "platform/CodePage.h"

namespace pv {

namespace {

constexpr const char* kHost = "program";

// The file a request names, or empty when it lies outside the folder or is no plain file.
QString fileInside(const QString& folder, const QUrl& url) {
  // Only the fixed host is served; queries and fragments are refused instead of ignored.
  if (url.host() != QLatin1String(kHost) || url.hasQuery() || url.hasFragment()) return {};
  const QString path = url.path(QUrl::FullyDecoded);
  if (!path.startsWith('/')) return {};
  // Paths with "." or ".." segments are refused before anything is resolved, so no path climbs out
  // by its spelling.
  for (const QString& segment : path.split('/'))
    if (segment == QLatin1String(".") || segment == QLatin1String("..")) return {};
  // Canonical paths resolve symbolic links, so a link inside the folder that points outside it
  // fails the prefix test below.
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QFileInfo file(path);
  const QString real = file.canonicalFilePath();
  if (root.isEmpty() || real.isEmpty() || !file.isFile()) return {};
  // The trailing slash keeps a sibling such as /opt/app2 from passing as being inside /opt/app; a
  // root of "/" already ends in one.
  if (!real.startsWith(root.endsWith('/') ? root : root + '/')) return {};
  return real;
}

QByteArray contentTypeOf(const QString& file) {
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
    return "text/html; charset=" + QByteArray::fromStdString(CodePage::current().charsetName());
  return QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toLatin1();
}

}  // namespace

void ProgramFolderScheme::registerScheme() {
  QWebEngineUrlScheme scheme(kName);
  // A host makes relative addresses (the page's pictures) resolve beside the page.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Web content may not reach it.
  scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl ProgramFolderScheme::urlOf(const QString& path) {
  QUrl url;
  url.setScheme(kName);
  url.setHost(kHost);
  // cleanPath removes "." and ".." segments, so an address made here passes fileInside's segment
  // test.
  url.setPath(QDir::cleanPath(path), QUrl::DecodedMode);
  return url;
}

QUrl ProgramFolderScheme::pageUrlOf(const QString& path) {
  QFile file(path);
  // A file that cannot be opened is loaded as a plain file and left for the engine to report.
  if (!file.open(QIODevice::ReadOnly)) return QUrl::fromLocalFile(path);
  QByteArray chunk;
  // The file is read in chunks of 1 MiB and the scan stops at the first byte with its high bit
  // set.
  while (!(chunk = file.read(1 << 20)).isEmpty())
    for (char c : chunk)
      if (static_cast<unsigned char>(c) & 0x80) return urlOf(path);
  return QUrl::fromLocalFile(path);
}

ProgramFolderScheme::ProgramFolderScheme(std::function<QString()> folder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), folder_(std::move(folder)) {}

void ProgramFolderScheme::requestStarted(QWebEngineUrlRequestJob* job) {
  // Any method other than GET is denied.
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QString file = fileInside(folder_(), job->requestUrl());
  if (file.isEmpty()) {
    // A path that exists but is not served is denied; one that does not exist at all is not found.
    job->fail(QFileInfo::exists(job->requestUrl().path()) ? QWebEngineUrlRequestJob::RequestDenied
                                                          : QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  // Read whole now: the page is read as it stands at this moment, and the job owns the bytes.
  auto* body = new QBuffer(job);
  body->setData(f.readAll());
  // If the read breaks off, the partial bytes are never sent.
  if (f.error() != QFileDevice::NoError) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  // The buffer must be open for reading before it is handed to the job.
  body->open(QIODevice::ReadOnly);
  job->reply(contentTypeOf(file), body);
}

}  // namespace pv
