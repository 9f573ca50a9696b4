#include "support/GlCallLog.hpp"

namespace Vesk::Test
{

GlCallLog::GlCallLog()
{
    Current() = this;
    realElements_ = __glewDrawElementsInstanced;
    realArrays_ = __glewDrawArraysInstanced;
    realUse_ = __glewUseProgram;
    __glewDrawElementsInstanced = &Elements;
    __glewDrawArraysInstanced = &Arrays;
    __glewUseProgram = &Use;
}

GlCallLog::~GlCallLog()
{
    __glewDrawElementsInstanced = realElements_;
    __glewDrawArraysInstanced = realArrays_;
    __glewUseProgram = realUse_;
    Current() = nullptr;
}

GlCallLog*& GlCallLog::Current()
{
    static GlCallLog* current = nullptr;
    return current;
}

void GLAPIENTRY GlCallLog::Elements(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)
{
    Current()->Record(instances);
    Current()->realElements_(mode, count, type, indices, instances);
}

void GLAPIENTRY GlCallLog::Arrays(GLenum mode, GLint first, GLsizei count, GLsizei instances)
{
    Current()->Record(instances);
    Current()->realArrays_(mode, first, count, instances);
}

void GLAPIENTRY GlCallLog::Use(GLuint program)
{
    if (program != 0)
    {
        Current()->binds.push_back(program);
        Current()->events.push_back("use " + std::to_string(program));
    }
    Current()->realUse_(program);
}

void GlCallLog::Record(int instances)
{
    // GL_TEXTURE_BINDING_2D answers for the active unit, so unit 1 is selected for the query and
    // the caller's unit restored before the real draw runs.
    GLint active = GL_TEXTURE0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(static_cast<GLenum>(active));
    unitOne.push_back(static_cast<GLuint>(bound));
    instancedDraws.push_back(instances);
    events.push_back("draw " + std::to_string(instances));
}

} // namespace Vesk::Test
