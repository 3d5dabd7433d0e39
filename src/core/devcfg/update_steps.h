#pragma once

#include <QString>
#include <functional>

#include "devcfg/download.h"
#include "devcfg/update_settings.h"

namespace quarin::devcfg {

// The update folder: "ZEL_Update" in the program's private temp folder.
QString UpdateFolder(const QString& tempFolder);

// [Aktuell] ProgVersion of a version-control file; "0.0,000" when missing.
QString ReadPublishedVersion(const QString& controlFile);

enum class CheckOutcome {
    NoServer,  // no update server is set up
    Failed,    // the control file could not be fetched
    Done,
};

struct VersionCheckResult {
    CheckOutcome outcome = CheckOutcome::Failed;
    QString published;   // when Done
    bool newer = false;  // the published version is newer than the running one
    QString error;
};

// Fetches the version-control file into `folder`, reads the published
// version, removes the file and compares.
VersionCheckResult CheckForUpdate(Downloader& downloader, const UpdateSettings& settings,
                                  const QString& folder, const QString& programVersion);

enum class FetchOutcome {
    Ready,         // fetched and its signature is the publisher's
    NoServer,      // no update server is set up
    Failed,        // the file or its signature could not be fetched
    Cancelled,     // the user broke the download off
    NoKey,         // no publisher key is set up: nothing is started
    BadSignature,  // the signature does not match: the file is removed
    Unsupported,   // verified, but not a program for this system: kept
    StartFailed,   // the desktop or the system refused to start it
    Started,
};

struct FetchReport {
    FetchOutcome outcome = FetchOutcome::Failed;
    QString path;   // the fetched file (kept when Ready, Unsupported, Started)
    QString error;  // the network's, file's or system's text
};

// Fetches a published file and its detached signature into `folder` and
// checks the signature. Anything but Ready removes what was fetched.
FetchReport FetchVerifiedFile(Downloader& downloader, const UpdateSettings& settings,
                              const QString& fileName, const QString& folder,
                              const Downloader::Progress& progress = {});

// Hands a verified file to the system; false (with a reason) when it refused.
using StartFile = std::function<bool(const QString& path, QString& error)>;

// The program update: the setup file is fetched, verified and, only then,
// handed to the desktop (which opens the package with the system's tool).
FetchReport InstallProgramUpdate(Downloader& downloader, const UpdateSettings& settings,
                                 const QString& folder, const Downloader::Progress& progress,
                                 const StartFile& openWithDesktop);

// Whether a file is a program this system can run (an ELF executable).
bool IsProgramForThisSystem(const QString& path);

// The firmware updater of a family: fetched, verified and started when it is
// a program for this system; otherwise kept in `folder` (Unsupported).
FetchReport FetchFirmwareUpdater(Downloader& downloader, const UpdateSettings& settings, int family,
                                 const QString& folder, const Downloader::Progress& progress,
                                 const StartFile& startProgram);

}  // namespace quarin::devcfg
