// Records the instanced draws and program binds the renderer issues, by standing in for the GL entry
// points GLEW loaded (and calling the real ones). One log at a time; main thread only.
#pragma once

#include <string>
#include <vector>

#include <GL/glew.h>

namespace Vesk::Test
{

class GlCallLog
{
public:
    // Stands in for the entry points from now on (GLEW must have loaded them).
    GlCallLog();
    // Puts the real entry points back.
    ~GlCallLog();
    GlCallLog(const GlCallLog&) = delete;
    GlCallLog& operator=(const GlCallLog&) = delete;

    // Marks a point in the event list (for interleaving with what the log records itself).
    void Mark(const std::string& event) { events.push_back(event); }

    std::vector<int> instancedDraws; // instance count of each instanced draw, in order
    std::vector<GLuint> unitOne;     // the texture on unit 1 (the light map's unit) at each instanced draw
    std::vector<GLuint> binds;       // every program made current (0 excluded), in order
    std::vector<std::string> events; // "draw <n>", "use <program>" and marks, in order

    // The log that stands in now, or null.
    static GlCallLog*& Current();

private:
    static void GLAPIENTRY Elements(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances);
    static void GLAPIENTRY Arrays(GLenum mode, GLint first, GLsizei count, GLsizei instances);
    static void GLAPIENTRY Use(GLuint program);
    void Record(int instances);

    PFNGLDRAWELEMENTSINSTANCEDPROC realElements_;
    PFNGLDRAWARRAYSINSTANCEDPROC realArrays_;
    PFNGLUSEPROGRAMPROC realUse_;
};

} // namespace Vesk::Test
