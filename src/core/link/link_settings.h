#pragma once

#include <QString>

// Typed accessors of the instrument link's user settings (group "Instrument").
namespace quarin::prefs {

// A device path that replaces the USB scan; empty means scan.
QString InstrumentPort();
void SetInstrumentPort(const QString& path);
// The family of the instrument on that port, 0 = tell from its reply.
int InstrumentPortFamily();
void SetInstrumentPortFamily(int family);

// Digit groups the instruments check before they obey a destructive or
// storing command. They belong to the instrument's firmware, so they are
// settings: a firmware with other codes needs no new program.
QString ClearMemoryGuard();       // "W301" + six digits
QString SelectiveClearGuard();    // "W911" + six digits + selection
QString FooterLineConfirmCode();  // "W135" + line + five digits
void SetClearMemoryGuard(const QString& digits);
void SetSelectiveClearGuard(const QString& digits);
void SetFooterLineConfirmCode(const QString& digits);

}  // namespace quarin::prefs
