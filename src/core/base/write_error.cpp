/*
 * Joins the looked-up error word, the path and an exclamation mark into one message.
 */
#include "base/write_error.h"

#include "base/services.h"

namespace quarin {

QString WriteErrorText(const Services& services, const QString& path) {
    return services.Text(u"FormDialogs", u"@SCHREIBFEHLER") + u' ' + path + QStringLiteral(" !");
}

}  // namespace quarin
