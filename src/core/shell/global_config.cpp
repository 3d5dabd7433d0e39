/*
 * Builds the one configuration record on the first call and shares it by reference.
 */
#include "shell/global_config.h"

namespace quarin {

GlobalConfig& Config() {
    static GlobalConfig config;
    return config;
}

}  // namespace quarin
