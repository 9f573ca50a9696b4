// A bare bloom chain for the render benchmarks' baselines: the light pass's extract, blur and mix drawn
// with the engine's programs and screen quad but nothing other than plain GL calls.
#pragma once

#include <GL/glew.h>

#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/Mesh.hpp"
#include "render/ShaderProgram.hpp"

namespace Vesk::Bench
{

// One colour texture and its framebuffer, made with plain GL calls.
struct BareTarget
{
    BareTarget(int w, int h) : width(w), height(h)
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void Bind() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
    }
    unsigned texture = 0, framebuffer = 0;
    int width, height;
};

// Extract, 2 x passes blurs and mix over targets of the light pass's sizes (light map and output of
// width x height, blur targets 1 / downsampling of them), from a light map cleared once to 0.3.
struct BareLightChain
{
    BareLightChain(int width, int height, float downsampling)
        : lightMap(width, height), output(width, height),
          blur{BareTarget(static_cast<int>(width / downsampling), static_cast<int>(height / downsampling)),
               BareTarget(static_cast<int>(width / downsampling), static_cast<int>(height / downsampling))},
          extract(ManagerShader::GetShader(Hash_String("Extract"))), blurProgram(ManagerShader::GetShader(Hash_String("Blur"))),
          mix(ManagerShader::GetShader(Hash_String("Mix"))), quad(ManagerMesh::GetMesh("ScreenQuad", 0))
    {
        lightMap.Bind();
        glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        cutoff = glGetUniformLocation(extract->Handle(), "BloomCutoff");
        horizontal = glGetUniformLocation(blurProgram->Handle(), "horizontal");
    }

    void Frame(int passes) const
    {
        glDisable(GL_BLEND);
        glUseProgram(extract->Handle());
        glUniform1f(cutoff, 1.2f);
        output.Bind();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, lightMap.texture);
        quad->Draw();
        glUseProgram(blurProgram->Handle());
        for (int i = 0; i < 2 * passes; ++i)
        {
            blur[i % 2].Bind();
            glUniform1i(horizontal, i % 2 == 0 ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, i == 0 ? output.texture : blur[(i - 1) % 2].texture);
            quad->Draw();
        }
        glUseProgram(mix->Handle());
        output.Bind();
        glBindTexture(GL_TEXTURE_2D, lightMap.texture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, blur[1].texture);
        quad->Draw();
        // The finished light map is what the sprites drawn next read on unit 1.
        glBindTexture(GL_TEXTURE_2D, output.texture);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1920, 1080);
        glEnable(GL_BLEND);
    }

    BareTarget lightMap, output;
    BareTarget blur[2];
    ShaderProgram* extract;
    ShaderProgram* blurProgram;
    ShaderProgram* mix;
    Mesh* quad;
    int cutoff = -1, horizontal = -1;
};

} // namespace Vesk::Bench
