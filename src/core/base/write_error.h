#pragma once

#include <QString>

namespace quarin {

struct Services;

// The one message for a file that could not be written (exports, checklist
// files, diagram pictures): "Schreibfehler " + name + " !", its word looked
// up in the shared message texts.
QString WriteErrorText(const Services& services, const QString& path);

}  // namespace quarin
