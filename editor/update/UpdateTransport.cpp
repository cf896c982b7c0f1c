/*
 * Implements the transport rules: which addresses may be fetched, how requests are built, and how
 * a finished or growing reply is judged. A failure found while data arrives is stored as a
 * property on the reply before the reply is aborted, so replyFailure, called once it finishes,
 * reports that reason instead of the abort's own error.
 */
#include "update/UpdateTransport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkReply>
#include <QVariant>

#include "core/MakerSite.h"

namespace {

constexpr char kFailureProperty[] = "ovUpdateFailure";

}  // namespace

QUrl defaultUpdateBaseUrl() { return QUrl(QStringLiteral("https://") + kMakerWebHost); }

QUrl updateDescriptionUrl(const QUrl& base)
{
    QUrl url = base;
    url.setPath(kUpdateDescriptionPath);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// The reasons below are shown in the update manager's boxes, in its translation context.

QString refusedUrlReason(const QUrl& url, const UpdateTransportPolicy& policy)
{
    if (url.isEmpty())
        return QCoreApplication::translate("OvUpdateManager", "No download address was given.");
    if (!url.isValid() || url.host().isEmpty())
        return QCoreApplication::translate("OvUpdateManager", "The download address is not valid.");
    // Lower-cased, so an address written with "HTTPS" passes too.
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return QString();
    if (scheme == QStringLiteral("http") && policy.allowHttpLoopback &&
        QHostAddress(url.host()) == QHostAddress(QHostAddress::LocalHost))
        return QString();
    return QCoreApplication::translate("OvUpdateManager", "Only secure (https) download addresses are accepted.");
}

QNetworkRequest updateRequest(const QUrl& url, const UpdateTransportPolicy& policy)
{
    QNetworkRequest request(url);
    // A 3xx reply is not followed; replyFailure then reports it as a status outside 200-299.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (policy.tls)
        request.setSslConfiguration(*policy.tls);
    return request;
}

QString replyFailure(const QNetworkReply& reply, const QByteArray& body)
{
    // Checked first, since an aborted reply also carries a network error that would hide the
    // recorded reason.
    const QString marked = reply.property(kFailureProperty).toString();
    if (!marked.isEmpty())
        return marked;
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return QCoreApplication::translate("OvUpdateManager", "The server sent no status.");
    if (status.toInt() < 200 || status.toInt() > 299)
        return QCoreApplication::translate("OvUpdateManager", "The server answered with the status %1.")
            .arg(status.toInt());
    if (body.isEmpty())
        return QCoreApplication::translate("OvUpdateManager", "The server sent no data.");
    return QString();
}

void markReplyFailure(QNetworkReply& reply, const QString& reason) { reply.setProperty(kFailureProperty, reason); }

void limitReplySize(QNetworkReply& reply, qint64 received, qint64 total, qint64 limit)
{
    // An unknown total (-1) passes; with the 64 KiB description limit, 70000 bytes received marks
    // and aborts the reply.
    if (received <= limit && total <= limit)
        return;
    // Only the first excess marks and aborts; later progress on a reply already refused does
    // nothing.
    if (!reply.property(kFailureProperty).toString().isEmpty())
        return;
    markReplyFailure(reply, tooLargeReason(limit));
    reply.abort();
}

QString tooLargeReason(qint64 limit)
{
    return QCoreApplication::translate("OvUpdateManager", "The file is larger than %1 bytes.").arg(limit);
}
