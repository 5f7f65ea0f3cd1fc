#include "LoopbackServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

#include <sys/socket.h>

namespace pv::test {

LoopbackServer::LoopbackServer() {
  // Port 0 lets the system choose a free port, which url() reads back with serverPort().
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      ++open;
      connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
      connect(s, &QTcpSocket::disconnected, this, [this, s] {
        --open;
        s->deleteLater();
      });
    }
  });
}

QString LoopbackServer::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

// Listening on port 0 and closing at once gives a port that was just free and now has no listener.
quint16 LoopbackServer::closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  quint16 port = probe.serverPort();
  probe.close();
  return port;
}

void LoopbackServer::serve(QTcpSocket* s) {
  QByteArray head = s->property("head").toByteArray() + s->readAll();
  s->setProperty("head", head);
  // Bytes stay in the "head" property across readyRead calls until the blank line arrives; the
  // "served" flag keeps later bytes on the same connection from being answered twice.
  if (!head.contains("\r\n\r\n") || s->property("served").toBool()) return;
  s->setProperty("served", true);
  QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
  requests.push_back(QString::fromLatin1(target));
  QString path = QUrl(QString::fromLatin1(target)).path();
  // A path with no route gets a 404 page.
  Answer a = routes_.count(path) ? routes_[path] : Answer{404, "<html>no such page</html>", 0};
  // The QPointer turns null if the socket is deleted before the delayed answer runs, which the
  // timer lambda checks.
  QPointer<QTcpSocket> socket(s);
  if (a.reset) {
    ++finished;
    // No lingering: closing sends a reset instead of an orderly end.
    struct linger now {1, 0};
    ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    s->abort();
    return;
  }
  QTimer::singleShot(a.delayMs, this, [this, socket, a] {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
      ++finished;
      return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) +
                      " Answer\r\nContent-Type: text/html\r\nConnection: close\r\n";
    // An endless body has no length: it ends with the connection, which never ends.
    if (!a.endless) head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    if (!a.location.isEmpty()) head += "Location: " + a.location + "\r\n";
    socket->write(head + "\r\n");
    if (a.trickleMs <= 0) {
      ++finished;
      socket->write(a.body);
      socket->disconnectFromHost();
      return;
    }
    // Parented to the socket, the timer is deleted along with it.
    auto* drip = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(drip, &QTimer::timeout, socket,
            [this, socket, drip, sent, body = a.body, endless = a.endless] {
      if (*sent < body.size()) socket->write(body.mid((*sent)++, 1));
      // Resetting sent to 0 for an endless body means the check below never passes, so the drip
      // never stops.
      if (endless && *sent == body.size()) *sent = 0;
      if (*sent < body.size()) return;
      drip->stop();
      ++finished;
      socket->disconnectFromHost();
    });
    drip->start(a.trickleMs);
  });
}

}  // namespace pv::test
