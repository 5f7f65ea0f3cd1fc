/*
 * Sets up a browser page that answers every request needing the user with a refusal or empty
 * result, and keeps a list of the renderer processes it has had. The constructor turns off
 * settings and connects handlers that deny requests; renderers() merges the recorded pids with the
 * current one.
 */
#include "platform/qt/QuietPage.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

namespace pv {

QuietPage::QuietPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
  // With these off, failed loads, navigation focus, script pop-ups, full screen, plugins, PDFs and
  // icons produce nothing visible.
  QWebEngineSettings* s = settings();
  s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  setAudioMuted(true);
  // A pid of zero or less means no renderer; duplicates are skipped, so each process appears once
  // even if the page switches back to it.
  connect(this, &QWebEnginePage::renderProcessPidChanged, this, [this](qint64 pid) {
    if (pid > 0 && !renderers_.contains(pid)) renderers_.append(pid);
  });

  connect(this, &QWebEnginePage::featurePermissionRequested, this,
          [this](const QUrl& origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
          });
  connect(this, &QWebEnginePage::certificateError, this,
          [](QWebEngineCertificateError error) { error.rejectCertificate(); });
  // An empty authenticator cancels the login instead of prompting.
  connect(this, &QWebEnginePage::authenticationRequired, this,
          [](const QUrl&, QAuthenticator* auth) { *auth = QAuthenticator(); });
  connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
          [](const QUrl&, QAuthenticator* auth, const QString&) { *auth = QAuthenticator(); });
  connect(this, &QWebEnginePage::fullScreenRequested, this,
          [](QWebEngineFullScreenRequest request) { request.reject(); });
  connect(this, &QWebEnginePage::quotaRequested, this,
          [](QWebEngineQuotaRequest request) { request.reject(); });
  connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
          [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
  connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
          [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

QList<qint64> QuietPage::renderers() const {
  QList<qint64> all = renderers_;
  // The live renderer is added too, so a pid the signal never delivered is still reported.
  const qint64 now = renderProcessPid();
  if (now > 0 && !all.contains(now)) all.append(now);
  return all;
}

}  // namespace pv
