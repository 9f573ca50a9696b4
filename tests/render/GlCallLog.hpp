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
    GlCallLog()
    {
        Current() = this;
        realElements_ = __glewDrawElementsInstanced;
        realArrays_ = __glewDrawArraysInstanced;
        realUse_ = __glewUseProgram;
        __glewDrawElementsInstanced = &Elements;
        __glewDrawArraysInstanced = &Arrays;
        __glewUseProgram = &Use;
    }
    ~GlCallLog()
    {
        __glewDrawElementsInstanced = realElements_;
        __glewDrawArraysInstanced = realArrays_;
        __glewUseProgram = realUse_;
        Current() = nullptr;
    }
    GlCallLog(const GlCallLog&) = delete;
    GlCallLog& operator=(const GlCallLog&) = delete;

    // Marks a point in the event list (for interleaving with what the log records itself).
    void Mark(const std::string& event) { events.push_back(event); }

    std::vector<int> instancedDraws; // instance count of each instanced draw, in order
    std::vector<GLuint> unitOne;     // the texture on unit 1 (the light map's unit) at each instanced draw
    std::vector<GLuint> binds;       // every program made current (0 excluded), in order
    std::vector<std::string> events; // "draw <n>", "use <program>" and marks, in order

    static GlCallLog*& Current()
    {
        static GlCallLog* current = nullptr;
        return current;
    }

private:
    static void GLAPIENTRY Elements(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)
    {
        Current()->Record(instances);
        Current()->realElements_(mode, count, type, indices, instances);
    }
    static void GLAPIENTRY Arrays(GLenum mode, GLint first, GLsizei count, GLsizei instances)
    {
        Current()->Record(instances);
        Current()->realArrays_(mode, first, count, instances);
    }
    static void GLAPIENTRY Use(GLuint program)
    {
        if (program != 0)
        {
            Current()->binds.push_back(program);
            Current()->events.push_back("use " + std::to_string(program));
        }
        Current()->realUse_(program);
    }
    void Record(int instances)
    {
        GLint active = GL_TEXTURE0, bound = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glActiveTexture(static_cast<GLenum>(active));
        unitOne.push_back(static_cast<GLuint>(bound));
        instancedDraws.push_back(instances);
        events.push_back("draw " + std::to_string(instances));
    }

    PFNGLDRAWELEMENTSINSTANCEDPROC realElements_;
    PFNGLDRAWARRAYSINSTANCEDPROC realArrays_;
    PFNGLUSEPROGRAMPROC realUse_;
};

} // namespace Vesk::Test
