#pragma once
// Asks for every page afresh from its server (the cache still serves what the pages load):
// the same query sent twice is sent twice, at once, and never answered from the cache.

#include <QWebEngineUrlRequestInterceptor>

namespace pv {

class FreshPages : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace pv
