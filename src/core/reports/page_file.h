#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quarin::reports {

class PageDocument;

// Reader error numbers, shown to the user as "Lesefehler " + number.
namespace page_file_error {
inline constexpr int kNone = 0;
inline constexpr int kVersion = 1;
inline constexpr int kHeader = 2;      // tag 101
inline constexpr int kFontList = 102;  // tag 102
inline constexpr int kFont = 221;      // a font tag 220
inline constexpr int kFirstPageTemplate = 310;
inline constexpr int kFollowingPagesTemplate = 311;
inline constexpr int kEveryPageTemplate = 312;
inline constexpr int kPagesStart = 313;
inline constexpr int kPage = 411;         // a page tag 410
inline constexpr int kPageRecords = 421;  // a tag 420
inline constexpr int kPageEnd = 430;
inline constexpr int kEnd = 999;
// Not from the file's content: the file could not be opened or read.
inline constexpr int kUnreadable = -1;
}  // namespace page_file_error

inline constexpr char kPageFileVersion1[] = "PAGEBOX_V001";
inline constexpr char kPageFileVersion2[] = "PAGEBOX_V002";

// The page file of a document ("pb2"); a document read from a version-1 file
// is written as version 1 again, its text records being in that layout.
QByteArray PageFileBytes(const PageDocument& document);
bool SavePageFile(const PageDocument& document, const QString& path);

// Resets the document and reads it from `bytes`; stops at the first part
// that is not as expected and returns its error number (kNone when
// complete). The document keeps what was read up to there.
int ReadPageFile(QByteArrayView bytes, PageDocument& document);
int LoadPageFile(const QString& path, PageDocument& document);

}  // namespace quarin::reports
