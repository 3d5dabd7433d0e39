#pragma once

// The one CLI runner of the tests lives in tests/support.
#include "support/cli_run.h"
