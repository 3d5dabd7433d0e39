#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "exchange/mbin_scramble.h"

namespace quarin::exchange {

// The sections of a cloud measurement, by their object type in a container.
enum class MBinSection { Header = 1, Values = 2, Customer = 3, Comment = 4 };

// Error codes of the reader, as "Data error <code>" shows them.
namespace mbin_error {
inline constexpr int kUnscramble = 5;   // second code 1: input not opened
inline constexpr int kNotOpen = 6;      // a measurement selected before the file was opened
inline constexpr int kNotAccepted = 7;  // file id and version not accepted
inline constexpr int kOpen = 11;        // file could not be opened
inline constexpr int kRead = 12;        // a part of the file lies beyond its end
inline constexpr int kSeek = 13;        // an offset beyond the end of the file
inline constexpr int kIndex = 21;       // measurement index out of range
}  // namespace mbin_error

// A cloud measurement file ("mBin"): one measurement of a ".mbin" file, or
// the measurements of a scrambled container (any other extension). The file
// is read whole and unscrambled in memory; every offset and length taken
// from it is checked against its size before use, so a damaged file gives an
// error code and never a read outside it. Once an error is set, every
// operation but Close does nothing.
class MBin2 {
public:
    // A key line KEY "=" ["[" label "]"] value [";" unit], parts trimmed.
    struct KeyValue {
        QString value;
        QString label;
        QString unit;
        // All of the line after "=", untouched (table lines keep their
        // alignment).
        QString text;
    };

    void SetFileName(const QString& path) { fileName_ = path; }
    void SetScrambleTables(const ScrambleTables& tables) { tables_ = tables; }

    void OpenFile();
    void SelectMeasurement(int index);
    // Loads a section of the selected measurement into Lines(); a section the
    // measurement lacks reads as empty. False when an error is set.
    bool LoadSection(MBinSection section);
    // Finds `key` (exactly, case-sensitive) in the loaded lines.
    bool LookupKey(QStringView key);
    // The bytes of picture n (0..3) of the selected measurement; empty when
    // it has none.
    QByteArray Picture(int n);
    // Writes picture n to `folder` + stem + "_P" + (n+1) + ".jpg", replacing
    // a file of that name. The stem must already be a safe file stem; false
    // when there is no such picture or it could not be written.
    bool ExtractPicture(int n, const QString& folder, const QString& stem);
    void Close();

    int ErrorCode() const { return errorCode_; }
    int SecondCode() const { return secondCode_; }
    bool IsContainer() const { return container_; }
    int MeasurementCount() const { return measurementCount_; }
    int PictureCount() const { return pictureCount_; }
    // "MID" of the selected measurement's header.
    const QString& Mid() const { return mid_; }
    const QStringList& Lines() const { return lines_; }
    // The loaded section as one text, its lines joined by CR LF.
    QString SectionText() const { return lines_.join(QStringLiteral("\r\n")); }
    const KeyValue& Found() const { return found_; }
    const QStringList& Log() const { return log_; }
    std::uint32_t FileId() const { return fileId_; }
    std::uint32_t FileVersion() const { return fileVersion_; }

    struct DirectoryEntry {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint16_t number = 0;
        QString name;
    };
    const std::vector<DirectoryEntry>& Directory() const { return directory_; }

private:
    struct Extent {
        std::int64_t start = 0;
        std::int64_t end = 0;  // exclusive
    };

    void Fail(int code, int second = 0);
    bool ReadU32(std::int64_t at, std::uint32_t& value);
    bool ReadU16(std::int64_t at, std::uint16_t& value);
    // Checks [start, start + length) against the file.
    bool CheckExtent(std::int64_t start, std::int64_t length);
    void ReadSingleHeader();
    void ReadContainerHeader();
    bool SectionExtent(MBinSection section, Extent& extent);
    bool PictureExtent(int n, Extent& extent);
    void SetLines(QByteArrayView bytes);
    void Finish();

    QString fileName_;
    ScrambleTables tables_ = DefaultScrambleTables();
    QByteArray bytes_;
    bool open_ = false;
    bool container_ = false;
    int errorCode_ = 0;
    int secondCode_ = 0;

    std::uint32_t offsets_[8] = {};  // single file: o0..o7
    std::uint32_t fileId_ = 0;
    std::uint32_t fileVersion_ = 0;
    int measurementCount_ = 0;
    std::vector<DirectoryEntry> directory_;

    int selected_ = -1;
    std::vector<std::uint16_t> objectTypes_;
    std::vector<Extent> objects_;  // absolute extents
    int pictureCount_ = 0;
    QString mid_;
    QStringList lines_;
    KeyValue found_;
    QStringList log_;
};

// The parts of one key line; false when the line does not carry `key`.
bool ParseKeyLine(QStringView line, QStringView key, MBin2::KeyValue& out);

}  // namespace quarin::exchange
