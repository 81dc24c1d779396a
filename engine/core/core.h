// Vaulter engine — the whole object model in one include, for game code.
#pragma once

#include "engine/core/application.h"
#include "engine/core/callable.h"
#include "engine/core/debug.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
