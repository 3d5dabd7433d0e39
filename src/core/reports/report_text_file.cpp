/*
 * Decodes the bytes as UTF-8 and, if any sequence is invalid, decodes all of them again as CP1252.
 */
#include "reports/report_text_file.h"

#include <QStringDecoder>

#include "base/cp1252.h"

namespace quarin::reports {

QString DecodeReportText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp1252(bytes);
}

}  // namespace quarin::reports
