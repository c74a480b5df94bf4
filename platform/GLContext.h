#pragma once
// Which OpenGL context drawing goes to. GL objects such as display lists live
// and die with the context that made them; a number that changes whenever a
// context is made or destroyed tells code that keeps them when they are gone.
#include <cstdint>

namespace platform {

uint32_t GLContextGeneration();
// Called by the window code when it makes or destroys a context.
void NewGLContextGeneration();

} // namespace platform
