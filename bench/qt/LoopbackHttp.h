#pragma once
// An HTTP server on 127.0.0.1 for the benchmarks: one request per connection, whose head, once
// complete, goes to the answer function.

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <string>

namespace pv::bench {

class LoopbackHttp : public QObject {
 public:
  using Answer = std::function<void(QTcpSocket* socket, const QByteArray& head)>;
  explicit LoopbackHttp(Answer answer) : answer_(std::move(answer)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        if (onConnection) onConnection(s);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  // Told of each connection as it is accepted.
  std::function<void(QTcpSocket*)> onConnection;
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
  }
  // Writes a whole answer and closes the connection.
  static void reply(QTcpSocket* s, int status, const QByteArray& body) {
    s->write("HTTP/1.1 " + QByteArray::number(status) +
             " Answer\r\nContent-Type: text/html\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    s->disconnectFromHost();
  }

 private:
  void read(QTcpSocket* s) {
    QByteArray head = s->property("head").toByteArray() + s->readAll();
    s->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || s->property("served").toBool()) return;
    s->setProperty("served", true);
    answer_(s, head);
  }
  Answer answer_;
  QTcpServer server_;
};

}  // namespace pv::bench
