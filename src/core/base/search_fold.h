#pragma once

#include <QString>
#include <QStringView>

// How typed search texts and stored texts are brought to one form before
// they are compared, so that "mü ller" finds "Müller" and "1.5" finds "1,5".
namespace quarin {

// Capitals for a to z, umlauts and sharp s spelled out (Ä → AE, ß → SS),
// "µ" → "U", "." → ","; blanks and "-" dropped; every other character kept.
QString FoldForSearch(QStringView text);

// Field names compared without regard to case: a to z as capitals and the
// umlauts and sharp s spelled out; nothing dropped.
QString FoldFieldName(QStringView name);

}  // namespace quarin
