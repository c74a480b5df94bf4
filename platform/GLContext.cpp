#include "platform/GLContext.h"

namespace platform {

namespace {
// Starts at 1, so that 0 can mean "never made".
uint32_t generation = 1;
} // namespace

uint32_t GLContextGeneration() { return generation; }
void NewGLContextGeneration() { ++generation; }

} // namespace platform
