/*
 * Marks each main-frame request no-cache, so pages are fetched afresh from their server.
 */
#include "platform/qt/FreshPages.h"

namespace pv {

void FreshPages::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // Subresource requests keep normal caching.
  if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
  info.setHttpHeader("Cache-Control", "no-cache");
  info.setHttpHeader("Pragma", "no-cache");
}

}  // namespace pv
