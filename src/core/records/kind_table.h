#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "base/translator.h"

namespace quarin::records {

// Only these kind codes are stored at all.
inline constexpr int kFirstKindCode = 1;
inline constexpr int kLastKindCode = 699;
bool IsAcceptedKindCode(int code);

// What a kind's `Bezeichnung` is made of.
enum class KindNaming {
    Fixed,      // the text or key in `name`
    ByDecoder,  // formed by the kind's decoder (checklist name, pressure-test table)
};

struct KindInfo {
    int code;
    KindNaming naming;
    QStringView name;  // "@KEY" is translated under "FormGer"; other text is stored as it stands
};

// The entry of a kind code, if the code is assigned.
std::optional<KindInfo> FindKind(int code);

// The stored kind name at import time: translated key, fixed text, or empty
// for codes without an entry and for kinds whose decoder forms the name.
QString KindName(int code, const Translator& translator);

// The instrument writes a two-digit kind number; each family adds its
// offset so that the codes of different families never meet.
int KindCodeOffset(int instrumentFamily);

}  // namespace quarin::records
