// Vaulter engine — preferences (the key-value store).
#pragma once

#include <string>

namespace engine {



}  // namespace engine
