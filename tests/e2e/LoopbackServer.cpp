#include "LoopbackServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace pv::test {

LoopbackServer::LoopbackServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
      connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
  });
}

QString LoopbackServer::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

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
  if (!head.contains("\r\n\r\n") || s->property("served").toBool()) return;
  s->setProperty("served", true);
  QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
  requests.push_back(QString::fromLatin1(target));
  QString path = QUrl(QString::fromLatin1(target)).path();
  Answer a = routes_.count(path) ? routes_[path] : Answer{404, "<html>no such page</html>", 0};
  QPointer<QTcpSocket> socket(s);
  QTimer::singleShot(a.delayMs, this, [this, socket, a] {
    ++finished;
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) +
                       " Answer\r\nContent-Type: text/html\r\nContent-Length: " +
                       QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
    socket->write(reply);
    socket->disconnectFromHost();
  });
}

}  // namespace pv::test
