#pragma once

#include "engine/core/Component.h"

// A damage passage to come: it has no behaviour yet.
class HeroDamagePassage : public engine::Component {};
