#pragma once

// The failure model lives below platform, where the RTF codec's document files reach it
// too; platform code names it here as it always has.
#include "core/failure.h"
