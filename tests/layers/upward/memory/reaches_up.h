// A bottom-layer header reaching up into the CPU: the layer check must refuse it.
#pragma once
#include "memory/quad.h"
#include "cpu/r5900.h"
