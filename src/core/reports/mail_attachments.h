#pragma once

#include <QString>
#include <QStringList>

namespace quarin {
class UserSettings;
}  // namespace quarin

namespace quarin::reports {

// Temporary files handed to another program (the mail attachment, a table
// export opened in its application). Such a program returns at once and
// reads the file whenever it likes (a compose window may stay open for
// hours), so the file may not be removed when the hand-over returns. Its
// path is recorded in the user settings instead, and the files recorded by
// an earlier run are removed when the program starts again.
class HandedOverFiles {
public:
    explicit HandedOverFiles(UserSettings& settings) : settings_(settings) {}

    // Remembers a file for removal at the next start.
    void Record(const QString& path);
    // The files recorded and not yet removed.
    QStringList Pending() const;
    // Removes every recorded file that still exists and lies directly in
    // `folder` (files only, never a folder; a damaged or edited list cannot
    // reach anything else) and forgets the list; called once at start,
    // before anything is handed over in this run. Returns the recorded paths
    // that were left in place.
    QStringList RemoveEarlierFiles(const QString& folder);

private:
    UserSettings& settings_;
};

}  // namespace quarin::reports
