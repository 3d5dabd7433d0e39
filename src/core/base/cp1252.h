#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The instruments, their files and the page files speak Windows-1252. Inside
// the program every text is a QString; this codec is the only crossing.
namespace quarin {

QString DecodeCp1252(QByteArrayView bytes);
// Characters the code page cannot hold become "?".
QByteArray EncodeCp1252(QStringView text);
// Whether every character of `text` survives EncodeCp1252 unchanged.
bool FitsCp1252(QStringView text);

}  // namespace quarin
