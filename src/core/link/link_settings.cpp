/*
 * Reads and writes the instrument link's settings, one key per getter and setter pair in a shared
 * group of the user settings. The three digit groups are checked by Digits when they are read, not
 * when they are written: a setter stores whatever it gets, and a malformed value turns into the
 * default at the next read.
 */
#include "link/link_settings.h"

#include "shell/user_settings.h"

namespace quarin::prefs {
namespace {

const QString& Group() {
    static const QString group = QStringLiteral("Instrument");
    return group;
}

QString Text(const char* key, const char* fallback) {
    return UserSettings::Instance()
        .Value(Group(), QString::fromLatin1(key), QString::fromLatin1(fallback))
        .toString();
}

void SetText(const char* key, const QString& value) {
    UserSettings::Instance().SetValue(Group(), QString::fromLatin1(key), value);
}

// A guard goes straight into a command line: anything but the exact number
// of digits (a stray CR would end the command early) falls back to the
// default.
QString Digits(const char* key, const char* fallback) {
    const QString value = Text(key, fallback);
    const QString defaultValue = QString::fromLatin1(fallback);
    // The default also sets the required length: for the footer code "16180" that is five digits,
    // so both "1618" and "161803" read as "16180".
    if (value.size() != defaultValue.size())
        return defaultValue;
    for (const QChar c : value) {
        // Compares with the ASCII digits because QChar::isDigit would also accept digits of other
        // scripts.
        if (c < u'0' || c > u'9')
            return defaultValue;
    }
    return value;
}

// The digit groups the instruments' firmware expects out of the box.
constexpr auto kDefaultClearMemoryGuard = "271828";
constexpr auto kDefaultSelectiveClearGuard = "314159";
constexpr auto kDefaultFooterLineConfirmCode = "16180";

}  // namespace

QString InstrumentPort() {
    return Text("Port", "");
}
void SetInstrumentPort(const QString& path) {
    SetText("Port", path);
}

int InstrumentPortFamily() {
    bool ok = false;
    const int family =
        UserSettings::Instance().Value(Group(), QStringLiteral("PortFamily"), 0).toInt(&ok);
    // A text that is no number, or a number outside 0 to 7 such as 9, reads as 0.
    return ok && family >= 0 && family <= 7 ? family : 0;
}
void SetInstrumentPortFamily(int family) {
    UserSettings::Instance().SetValue(Group(), QStringLiteral("PortFamily"), family);
}

QString ClearMemoryGuard() {
    return Digits("ClearMemoryGuard", kDefaultClearMemoryGuard);
}
QString SelectiveClearGuard() {
    return Digits("SelectiveClearGuard", kDefaultSelectiveClearGuard);
}
QString FooterLineConfirmCode() {
    return Digits("FooterLineConfirmCode", kDefaultFooterLineConfirmCode);
}
void SetClearMemoryGuard(const QString& digits) {
    SetText("ClearMemoryGuard", digits);
}
void SetSelectiveClearGuard(const QString& digits) {
    SetText("SelectiveClearGuard", digits);
}
void SetFooterLineConfirmCode(const QString& digits) {
    SetText("FooterLineConfirmCode", digits);
}

}  // namespace quarin::prefs
