// The HTTP server on 127.0.0.1 of the update tests.
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// A status not listed here still gets a phrase, the word Status, so the status line always has a
// code followed by a phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// An unreadable file yields an empty array, which leaves the certificate or key below null and so
// makes the identity nullopt.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

std::optional<TlsIdentity> makeLoopbackIdentity(const QString& folder)
{
    const QString key = QDir(folder).filePath("key.pem");
    const QString certificate = QDir(folder).filePath("cert.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-nodes", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-keyout", key, "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"});
    // The wait is up to 20 s; a timeout, a crash, a non-zero exit, or openssl failing to start
    // gives nullopt.
    if (!openssl.waitForFinished(20000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return std::nullopt;
    TlsIdentity identity{QSslCertificate(readWhole(certificate)), QSslKey(readWhole(key), QSsl::Ec)};
    if (identity.certificate.isNull() || identity.key.isNull())
        return std::nullopt;
    return identity;
}

// tls_ only records whether https is served; the certificate and key go into the SSL configuration
// and are not kept here.
LoopbackHttpServer::LoopbackHttpServer(const std::optional<TlsIdentity>& tls) : tls_(tls.has_value())
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(tls->certificate);
        configuration.setPrivateKey(tls->key);
        // The server does not ask clients for a certificate of their own.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::accept);
    // Port 0 lets the system pick a free port, which baseUrl reads back from the server.
    server_->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::setRoute(const QByteArray& path, HttpRoute route) { routes_.insert(path, std::move(route)); }

QUrl LoopbackHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? "https" : "http").arg(server_->serverPort()));
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    QUrl url = baseUrl();
    url.setPath(path);
    return url;
}

void LoopbackHttpServer::accept()
{
    // The loop drains every pending connection in one call. Each socket is parented to the server,
    // so it goes with it, and is deleted once the client disconnects. Bytes that arrived before
    // readyRead was connected are served at once, since no further readyRead announces them.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            serve(socket);
    }
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    // The request so far is kept on the socket until its header is complete.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Each socket gets exactly one answer, made the first time the blank line ending the header
    // has arrived; later bytes are only stored.
    if (socket->property("answered").toBool() || !request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);

    // The request line is split on spaces, so "GET /a HTTP/1.1" gives method GET and path /a, and
    // missing words become empty arrays. The path is matched exactly, query included, and an
    // unknown path gets a whole 404 with the body "not found".
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray method = words.value(0);
    const QByteArray path = words.value(1);
    requests_.append(QString::fromLatin1(method + ' ' + path));
    respond(socket, routes_.value(path, HttpRoute{404, "not found", {}, HttpRoute::Delivery::Whole}));
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const HttpRoute& route)
{
    using Delivery = HttpRoute::Delivery;
    // For status 302, body "abc" and Whole delivery, the head is "HTTP/1.1 302 Found", then
    // "Connection: close", "Content-Length: 3", the extra lines and a blank line.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    head += "Connection: close\r\n";
    // Truncated announces 2n+1 bytes for an n-byte body (7 for "abc"), so even an empty body falls
    // short of the announced length.
    if (route.delivery == Delivery::Truncated)
        head += "Content-Length: " + QByteArray::number(route.body.size() * 2 + 1) + "\r\n";
    else if (route.delivery != Delivery::NoLength)
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    // The head ends with this blank line, so each extra header must already end in CRLF.
    head += route.extraHeaders + "\r\n";

    // quarter rounds up so that four parts cover the body: a 10-byte body gives quarter 3 and
    // parts starting at 0, 3, 6 and 9, the last holding 1 byte.
    const qsizetype quarter = (route.body.size() + 3) / 4;
    switch (route.delivery) {
    case Delivery::Whole:
    case Delivery::Truncated:
    case Delivery::NoLength:
        // These three deliveries send everything at once and close the connection; Truncated and
        // NoLength differ from Whole only in the head.
        socket->write(head + route.body);
        socket->disconnectFromHost();
        break;
    case Delivery::Hold:
        // Hold never disconnects, so the client waits for the rest until it gives up or the server
        // is destroyed.
        socket->write(head + route.body.left(quarter));
        break;
    case Delivery::Slow: {
        socket->write(head + route.body.left(quarter));
        // The route is captured by value because the caller passes a copy from routes_.value that
        // does not outlive this call.
        QPointer<QTcpSocket> guarded(socket);
        for (int part = 1; part < 4; ++part) {
            // Parts 1 to 3 go out at 50, 100 and 150 ms, and the third closes the connection.
            QTimer::singleShot(50 * part, socket, [guarded, route, quarter, part] {
                if (!guarded)
                    return;
                guarded->write(route.body.mid(part * quarter, quarter));
                if (part == 3)
                    guarded->disconnectFromHost();
            });
        }
        break;
    }
    }
}
