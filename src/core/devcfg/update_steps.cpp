/*
 * Checks whether a newer program version is published, and fetches the setup and updater programs.
 * InstallProgramUpdate and FetchFirmwareUpdater both go through FetchVerifiedFile and carry on
 * only when it reports Ready; after the start they replace that outcome with Started or
 * StartFailed. CheckForUpdate stands apart: it downloads the control file and compares its version
 * with the running one. The result structs begin as Failed, so an early return that sets no
 * outcome means failure.
 */
#include "devcfg/update_steps.h"

#include <QDir>
#include <QFile>

#include "devcfg/detached_signature.h"
#include "devcfg/version_compare.h"
#include "shell/folders.h"
#include "shell/installation_config.h"

namespace quarin::devcfg {
namespace {

// Used for downloads that were not Ok, so whatever is not a cancel counts as a failure.
FetchOutcome FromDownload(DownloadStatus status) {
    return status == DownloadStatus::Cancelled ? FetchOutcome::Cancelled : FetchOutcome::Failed;
}

}  // namespace

QString UpdateFolder(const QString& tempFolder) {
    return JoinPath(tempFolder, QStringLiteral("ZEL_Update"));
}

QString ReadPublishedVersion(const QString& controlFile) {
    // The fallback has only zero parts, so a control file without the key is not taken for a newer
    // version.
    return ReadIniValue(controlFile, QStringLiteral("Aktuell"), QStringLiteral("ProgVersion"),
                        QStringLiteral("0.0,000"));
}

VersionCheckResult CheckForUpdate(Downloader& downloader, const UpdateSettings& settings,
                                  const QString& folder, const QString& programVersion) {
    VersionCheckResult out;
    const QUrl url = PublishedFileUrl(settings, settings.ControlFile);
    if (url.isEmpty()) {
        out.outcome = CheckOutcome::NoServer;
        return out;
    }
    // The outcome is still Failed here; the error text is the path of the folder that could not be
    // made.
    if (!QDir().mkpath(folder)) {
        out.error = folder;
        return out;
    }
    const QString path = JoinPath(folder, settings.ControlFile);
    const DownloadResult fetched = downloader.Fetch(url, path);
    if (!fetched.Ok()) {
        out.error = fetched.error;
        return out;
    }
    out.outcome = CheckOutcome::Done;
    out.published = ReadPublishedVersion(path);
    // Removed only after the version has been read; the comparison needs just the string.
    QFile::remove(path);
    out.newer = IsNewerVersion(out.published, programVersion);
    return out;
}

FetchReport FetchVerifiedFile(Downloader& downloader, const UpdateSettings& settings,
                              const QString& fileName, const QString& folder,
                              const Downloader::Progress& progress) {
    FetchReport out;
    const QString signatureName = fileName + settings.SignatureSuffix;
    const QUrl fileUrl = PublishedFileUrl(settings, fileName);
    const QUrl signatureUrl = PublishedFileUrl(settings, signatureName);
    // Tested before the folder is made, so a missing server leaves nothing on disk.
    if (fileUrl.isEmpty() || signatureUrl.isEmpty()) {
        out.outcome = FetchOutcome::NoServer;
        return out;
    }
    if (!QDir().mkpath(folder)) {
        out.error = folder;
        return out;
    }
    out.path = JoinPath(folder, fileName);
    const QString signaturePath = JoinPath(folder, signatureName);
    // Works on `out` by reference and returns a copy, so a failure below cleans up and reports in
    // one statement. Removing a file that is not there does no harm. The path stays filled in
    // although the file is gone.
    const auto discard = [&](FetchOutcome outcome, const QString& error) {
        QFile::remove(out.path);
        QFile::remove(signaturePath);
        out.outcome = outcome;
        out.error = error;
        return out;
    };
    const DownloadResult file = downloader.Fetch(fileUrl, out.path, progress);
    if (!file.Ok())
        return discard(FromDownload(file.status), file.error);
    // Fetched without the progress callback, so the caller's progress covers the main file alone.
    const DownloadResult signature = downloader.Fetch(signatureUrl, signaturePath);
    if (!signature.Ok())
        return discard(FromDownload(signature.status), signature.error);
    const SignatureCheck check =
        VerifyDetachedSignature(out.path, signaturePath, settings.PublisherKey);
    // The signature file is not needed after the check, whatever its result, so even Ready leaves
    // only the fetched file.
    QFile::remove(signaturePath);
    if (check == SignatureCheck::NoKey || check == SignatureCheck::BadKey)
        return discard(FetchOutcome::NoKey, {});
    // Tests for "not Valid" instead of listing the bad results, so a result added later is refused
    // too.
    if (check != SignatureCheck::Valid)
        return discard(FetchOutcome::BadSignature, {});
    out.outcome = FetchOutcome::Ready;
    return out;
}

FetchReport InstallProgramUpdate(Downloader& downloader, const UpdateSettings& settings,
                                 const QString& folder, const Downloader::Progress& progress,
                                 const StartFile& openWithDesktop) {
    FetchReport out = FetchVerifiedFile(downloader, settings, settings.SetupFile, folder, progress);
    if (out.outcome != FetchOutcome::Ready)
        return out;
    // The callback writes its reason straight into out.error. The file stays on disk whether or
    // not the start worked.
    out.outcome =
        openWithDesktop(out.path, out.error) ? FetchOutcome::Started : FetchOutcome::StartFailed;
    return out;
}

bool IsProgramForThisSystem(const QString& path) {
    QFile file(path);
    // The literal is in two pieces because a hex escape takes in every hex digit after it, and the
    // E of "ELF" is one. A file shorter than four bytes compares unequal and gives false.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray(
                                                                 "\x7f"
                                                                 "ELF");
}

FetchReport FetchFirmwareUpdater(Downloader& downloader, const UpdateSettings& settings, int family,
                                 const QString& folder, const Downloader::Progress& progress,
                                 const StartFile& startProgram) {
    const QString fileName = FirmwareUpdaterFile(settings, family);
    if (fileName.isEmpty())
        return {FetchOutcome::Failed, {}, {}};
    FetchReport out = FetchVerifiedFile(downloader, settings, fileName, folder, progress);
    if (out.outcome != FetchOutcome::Ready)
        return out;
    if (!IsProgramForThisSystem(out.path)) {
        out.outcome = FetchOutcome::Unsupported;
        return out;
    }
    // Starting the program needs the owner's execute bit. The call replaces all permissions, so
    // group and others get none.
    QFile::setPermissions(out.path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    out.outcome =
        startProgram(out.path, out.error) ? FetchOutcome::Started : FetchOutcome::StartFailed;
    return out;
}

}  // namespace quarin::devcfg
