#pragma once

#include <memory>

#include "lang/language_service.h"

namespace quarin::cli {

// The translation lookup of a command: the language database the program
// would use, in the user's language.
std::unique_ptr<LanguageService> MakeConsoleTranslator();

}  // namespace quarin::cli
