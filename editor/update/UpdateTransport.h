// How the update manager talks to the update host: https only, certificate errors fail,
// redirects are not followed, and only a complete 2xx reply with a body counts as success.
#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkReply;

// The description's path on the update host.
inline constexpr char kUpdateDescriptionPath[] = "/updates/orvelbrevinor3_win.txt";

// The largest description and the largest installer accepted.
inline constexpr qint64 kMaxDescriptionBytes = 64 * 1024;
inline constexpr qint64 kMaxInstallerBytes = qint64(1) << 30;

struct UpdateTransportPolicy {
    // Lets plain http reach 127.0.0.1 (tests with a loopback server only; the editor never sets it).
    bool allowHttpLoopback = false;
    // TLS settings in place of the defaults (tests that trust a certificate of their own).
    std::optional<QSslConfiguration> tls;
};

// The update host of the editor.
QUrl defaultUpdateBaseUrl();

// The description's address on a host.
QUrl updateDescriptionUrl(const QUrl& base);

// Why an address may not be fetched ("" when it may): anything but https, or http to 127.0.0.1
// when the policy allows it.
QString refusedUrlReason(const QUrl& url, const UpdateTransportPolicy& policy);

// The GET request for an address: no redirects followed, the policy's TLS settings.
QNetworkRequest updateRequest(const QUrl& url, const UpdateTransportPolicy& policy);

// Why a finished reply with this body is no success ("" when it is): a failure recorded on the
// reply by markReplyFailure, a network error, a status outside 200-299, an empty body.
QString replyFailure(const QNetworkReply& reply, const QByteArray& body);

// Records why a reply is given up (before aborting it); replyFailure reports it.
void markReplyFailure(QNetworkReply& reply, const QString& reason);

// Why a reply is refused as larger than the limit.
QString tooLargeReason(qint64 limit);

// Aborts the reply as too large when what is received or announced exceeds the limit.
void limitReplySize(QNetworkReply& reply, qint64 received, qint64 total, qint64 limit);
