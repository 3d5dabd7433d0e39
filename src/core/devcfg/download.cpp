/*
 * Loads an address into a file while a local event loop keeps handling events. Chunks go into a
 * QSaveFile as they arrive, and the target name appears only with the commit after the last check.
 * Fetch shares `running_` and `cancelled_` with Cancel, which is called from an event handled
 * inside that loop. Cancel only aborts the reply; the loop then ends and Fetch works out the
 * result. One Downloader runs one Fetch at a time, as both fields describe a single download.
 */
#include "devcfg/download.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace quarin::devcfg {

Downloader::Downloader() : network_(std::make_unique<QNetworkAccessManager>()) {}

Downloader::~Downloader() = default;

void Downloader::Cancel() {
    if (!running_)
        return;
    // An aborted reply also carries an error; this flag is what lets Fetch return Cancelled
    // instead of Failed.
    cancelled_ = true;
    running_->abort();
}

DownloadResult Downloader::Fetch(const QUrl& url, const QString& target, const Progress& progress) {
    cancelled_ = false;
    // An older file of the same name must not pass for this download.
    QFile::remove(target);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")))
        return {DownloadStatus::Failed, QStringLiteral("Invalid address: ") + url.toString()};

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {DownloadStatus::Failed, file.errorString()};

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kStallTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(network_->get(request));
    running_ = reply.get();

    QString writeError;
    qint64 written = 0;
    QEventLoop loop;
    // `loop` is the context object and is destroyed before the locals captured here, so no handler
    // outlives what it refers to.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        if (file.write(chunk) != chunk.size()) {
            writeError = file.errorString();
            reply->abort();
            return;
        }
        written += chunk.size();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) {
                         if (progress)
                             progress(received, total);
                     });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A quit before `exec()` has no effect, so entering the loop with a finished reply would wait
    // without end.
    if (!reply->isFinished())
        loop.exec();
    running_ = nullptr;

    // A cancel and a write error both abort the reply, so they are tested before `reply->error()`,
    // which would otherwise hide the real cause.
    if (cancelled_) {
        file.cancelWriting();
        return {DownloadStatus::Cancelled, {}};
    }
    if (!writeError.isEmpty()) {
        file.cancelWriting();
        return {DownloadStatus::Failed, writeError};
    }
    if (reply->error() != QNetworkReply::NoError) {
        file.cancelWriting();
        return {DownloadStatus::Failed, reply->errorString()};
    }
    // Takes what the readyRead handler has not read yet, so `written` is complete before the
    // length check.
    const QByteArray rest = reply->readAll();
    if (file.write(rest) != rest.size()) {
        file.cancelWriting();
        return {DownloadStatus::Failed, file.errorString()};
    }
    written += rest.size();
    // A server that breaks off after its header may still end the reply
    // without an error: the announced length decides.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Without an announced length there is nothing to compare. With 1000 bytes announced and 600
    // written, the download fails and the partial file is dropped.
    if (length.isValid() && length.toLongLong() != written) {
        file.cancelWriting();
        return {DownloadStatus::Failed, QStringLiteral("Download incomplete")};
    }
    if (!file.commit())
        return {DownloadStatus::Failed, file.errorString()};
    return {DownloadStatus::Done, {}};
}

}  // namespace quarin::devcfg
