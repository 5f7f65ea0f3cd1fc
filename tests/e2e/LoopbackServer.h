#pragma once
// A small HTTP server on 127.0.0.1 for the end-to-end tests: fixed answers by path, optionally
// late, slow, redirected or cut off, and a record of the paths asked for.

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <map>
#include <vector>

namespace pv::test {

class LoopbackServer : public QObject {
 public:
  struct Answer {
    int status = 200;
    QByteArray body;
    int delayMs = 0;
    QByteArray location;  // a Location header, for a redirect
    int trickleMs = 0;    // when set, the body goes out one byte every trickleMs
    bool endless = false; // with trickleMs: the body goes out again and again, never ending
    bool reset = false;   // the connection is reset once the request is in, with no answer
  };
  LoopbackServer();
  void route(const QString& path, Answer a) { routes_[path] = std::move(a); }
  QString url(const QString& path) const;
  // Paths asked for (with their query), in order; and how many answers went out or were dropped.
  std::vector<QString> requests;
  int finished = 0;
  // Connections open now.
  int open = 0;
  // A port on which nothing listens.
  static quint16 closedPort();

 private:
  void serve(QTcpSocket* s);
  QTcpServer server_;
  std::map<QString, Answer> routes_;
};

}  // namespace pv::test
