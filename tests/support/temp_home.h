#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quarin::test {

// Points HOME and the XDG folders at a fresh temporary folder for the life
// of the object, and the user settings at a file inside it, so a test never
// touches the real user's files.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString Path() const { return dir_.path(); }
    QString File(const QString& relative) const;
    QString SettingsFile() const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldData_, oldConfig_, oldCache_, oldRuntime_, oldSettings_;
};

}  // namespace quarin::test
