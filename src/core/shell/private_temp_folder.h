#pragma once

#include <sys/types.h>
#include <QString>

namespace quarin {

struct PrivateTempFolder {
    QString path;    // empty when no private folder could be made
    QString reason;  // why a folder found in the way was not used, for the log
};

// The program's temporary folder, for the user alone: "quarin" in the
// runtime folder when there is one of the user's own, else "quarin-<uid>" in
// the system temporary folder. A folder found there is used only when it is
// a real folder (not a link) of `user` that no one else can enter;
// otherwise a new one with a unique name is made beside it, and the reason
// is returned. Folders are created with mode 0700 in one step.
PrivateTempFolder MakePrivateTempFolder(const QString& runtimeFolder, const QString& systemTemp,
                                        uid_t user);

// Whether `path` is a folder of `user` (not a link) closed to group and others.
bool IsPrivateFolder(const QString& path, uid_t user);

}  // namespace quarin
