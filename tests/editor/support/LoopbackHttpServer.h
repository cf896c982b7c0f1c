// A small HTTP server on 127.0.0.1 (any free port) for the update tests: routes by path, records
// every request line, and can serve its answers whole, cut short, slowly, without a length, or
// hold them open. With a certificate it speaks https.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

struct HttpRoute {
    enum class Delivery {
        Whole,      // Content-Length and the whole body
        Truncated,  // a Content-Length twice the body's size, then the body and the end
        Slow,       // the body in four parts 50 ms apart
        NoLength,   // no Content-Length: the body, then the end of the connection
        Hold,       // the headers and the first quarter of the body, then nothing more
    };
    int status = 200;
    QByteArray body;
    QByteArray extraHeaders;  // whole lines, each ending in "\r\n"
    Delivery delivery = Delivery::Whole;

    // A whole 200 answer with this body.
    static HttpRoute ok(QByteArray body) { return {200, std::move(body), {}, Delivery::Whole}; }
};

// A certificate and its key, made with openssl for 127.0.0.1 (CN and subjectAltName).
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// Makes a self-signed identity in the folder; nullopt when openssl is missing or fails.
std::optional<TlsIdentity> makeLoopbackIdentity(const QString& folder);

class LoopbackHttpServer : public QObject {
public:
    explicit LoopbackHttpServer(const std::optional<TlsIdentity>& tls = std::nullopt);
    ~LoopbackHttpServer() override;

    void setRoute(const QByteArray& path, HttpRoute route);
    // http(s)://127.0.0.1:<port>
    QUrl baseUrl() const;
    QUrl url(const QString& path) const;
    // "GET /path", one per request, in order.
    const QStringList& requests() const { return requests_; }

private:
    void accept();
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const HttpRoute& route);

    std::unique_ptr<QTcpServer> server_;
    bool tls_;
    QHash<QByteArray, HttpRoute> routes_;
    QStringList requests_;
};
