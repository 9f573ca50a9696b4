// Counting stand-in for the instanced draw call, for the benchmarks that measure the CPU side of a
// frame: while a StubbedDraws lives, glDrawElementsInstanced only counts its calls and instances.
#pragma once

#include <GL/glew.h>

namespace Vesk::Bench
{

struct DrawCounter
{
    static inline long draws = 0;
    static inline long instances = 0;
    static void GLAPIENTRY Elements(GLenum, GLsizei, GLenum, const void*, GLsizei n)
    {
        ++draws;
        instances += n;
    }
};

// Replaces the instanced draw entry point for its lifetime.
struct StubbedDraws
{
    StubbedDraws() : real(__glewDrawElementsInstanced) { __glewDrawElementsInstanced = &DrawCounter::Elements; }
    ~StubbedDraws() { __glewDrawElementsInstanced = real; }
    PFNGLDRAWELEMENTSINSTANCEDPROC real;
};

} // namespace Vesk::Bench
