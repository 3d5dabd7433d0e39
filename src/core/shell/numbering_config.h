#pragma once

#include "records/numbering_rules.h"
#include "shell/global_config.h"

namespace quarin {

// The numbering settings as start-up read them into GlobalConfig.
inline records::NumberingSettings NumberingOf(const GlobalConfig& config) {
    return {config.CustomerNumbersNumeric, config.CustomerNumberDigits,
            config.InstallationNumberDigits};
}

}  // namespace quarin
