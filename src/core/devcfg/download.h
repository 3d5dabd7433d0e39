#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace quarin::devcfg {

enum class DownloadStatus { Done, Failed, Cancelled };

struct DownloadResult {
    DownloadStatus status = DownloadStatus::Failed;
    QString error;  // the network's or the file's error text when Failed
    bool Ok() const { return status == DownloadStatus::Done; }
};

// Fetches one file over HTTP(S) into a target path. The call waits in a
// local event loop, so the window stays painted and its cancel button works
// while the bytes come in. The file appears under its name only when every
// byte arrived: a failed or cancelled download leaves no file behind, not
// even an older one of the same name.
class Downloader {
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // No byte for this long ends the download as failed.
    static constexpr int kStallTimeoutMs = 30000;

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    DownloadResult Fetch(const QUrl& url, const QString& target, const Progress& progress = {});

    // Ends the running download as cancelled; does nothing when none runs.
    void Cancel();
    bool Running() const { return running_ != nullptr; }

private:
    std::unique_ptr<QNetworkAccessManager> network_;
    QNetworkReply* running_ = nullptr;  // owned by the running Fetch
    bool cancelled_ = false;
};

}  // namespace quarin::devcfg
