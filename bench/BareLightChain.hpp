// A bare bloom chain for the render benchmarks' baselines: the light pass's extract, blur and mix drawn
// with the engine's programs, screen quad and layout of the bright parts (BloomLayoutFor) but nothing
// other than plain GL calls.
#pragma once

#include <GL/glew.h>

#include "render/ManagerLighting.hpp"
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
// width x height, blur targets 1 / downsampling of them), from a light map cleared once to 0.3. Passes
// whose taps fall on texel centres read through a sampler that does not filter, as the light pass does.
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
        blurWidth = glGetUniformLocation(extract->Handle(), "BlurWidth");
        blurHeight = glGetUniformLocation(extract->Handle(), "BlurHeight");
        pairColumns = glGetUniformLocation(extract->Handle(), "PairColumns");
        horizontal = glGetUniformLocation(blurProgram->Handle(), "horizontal");
        tapScale = glGetUniformLocation(blurProgram->Handle(), "TapScale");
        tapShift = glGetUniformLocation(blurProgram->Handle(), "TapShift");
        tapStride = glGetUniformLocation(blurProgram->Handle(), "TapStride");
        layout = BloomLayoutFor(width, height, blur[0].width, blur[0].height);
        glGenSamplers(1, &texels);
        glSamplerParameteri(texels, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(texels, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(texels, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(texels, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    void Frame(int passes) const
    {
        glDisable(GL_BLEND);
        glUseProgram(extract->Handle());
        glUniform1f(cutoff, 1.2f);
        glUniform1i(blurWidth, blur[0].width);
        glUniform1i(blurHeight, blur[0].height);
        glUniform1i(pairColumns, layout.pairColumns ? 1 : 0);
        output.Bind();
        glViewport(0, 0, layout.width, layout.height);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, lightMap.texture);
        quad->Draw();
        glUseProgram(blurProgram->Handle());
        for (int i = 0; i < 2 * passes; ++i)
        {
            blur[i % 2].Bind();
            glUniform1i(horizontal, i % 2 == 0 ? 1 : 0);
            glUniform1f(tapScale, i == 0 ? layout.tapScale : 1.0f);
            glUniform1f(tapShift, i == 0 ? layout.tapShift : 0.0f);
            glUniform1f(tapStride, i == 0 ? layout.tapStride : 2.0f);
            glBindTexture(GL_TEXTURE_2D, i == 0 ? output.texture : blur[(i - 1) % 2].texture);
            glBindSampler(0, i > 0 || layout.wholeTexels ? texels : 0);
            quad->Draw();
        }
        glUseProgram(mix->Handle());
        output.Bind();
        glBindTexture(GL_TEXTURE_2D, lightMap.texture);
        glBindSampler(0, texels);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, blur[1].texture);
        quad->Draw();
        // The finished light map is what the sprites drawn next read on unit 1.
        glBindTexture(GL_TEXTURE_2D, output.texture);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, 0);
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
    BloomLayout layout;
    unsigned texels = 0;
    int cutoff = -1, blurWidth = -1, blurHeight = -1, pairColumns = -1;
    int horizontal = -1, tapScale = -1, tapShift = -1, tapStride = -1;
};

} // namespace Vesk::Bench
