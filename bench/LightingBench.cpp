// The light pass with bloom at 1920 by 1080 (light map and output 1920 x 1055, blur targets 480 x 263,
// two blur passes each way) against a bare extract / blur / mix chain of the same sizes, programs and
// mesh drawn with nothing but GL calls, measured alternately in the same run. Each is timed until its
// image is finished (glFinish). The "ratio" counter is pass / bare. Run under
// xvfb-run -a -s "-screen 0 1920x1080x24".
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "RenderBenchScene.hpp"
#include "core/MessageData.hpp"
#include "render/Light.hpp"
#include "render/LightingSettings.hpp"
#include "render/ManagerLighting.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"

namespace
{

using namespace Vesk;
using Clock = std::chrono::steady_clock;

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

// Extract, 2 x BlurPasses blurs and mix over targets of the pass's sizes, from a light map cleared once.
struct BareChain
{
    BareChain()
        : lightMap(1920, 1055), output(1920, 1055), blur{BareTarget(480, 263), BareTarget(480, 263)},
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

// Lights on objects of their own (kept for the process), Strength 300, spread over the screen.
std::vector<Light*>& Lights(int count)
{
    static std::vector<Light*> lights;
    while (static_cast<int>(lights.size()) < count)
    {
        const int i = static_cast<int>(lights.size());
        auto* object = new GameObject(nlohmann::json{
            {"Name", "Lamp"},
            {"EditorType", nlohmann::json::array()},
            {"Transform", {{"X", -700.0f + 200.0f * i}, {"Y", (i % 2 == 0 ? 150.0f : -150.0f)}}},
            {"Light",
             {{"Strength", 300.0},
              {"Texture", "./Kolt_Assets/Art_Assets/LightTextures/Soft_Light.png"},
              {"Blend_Type", "Add"},
              {"R", 2.0},
              {"G", 1.4},
              {"B", 0.6}}}});
        object->alive = std::make_shared<bool>(true);
        lights.push_back(object->GetComponent<Light>());
    }
    return lights;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void LightPassAgainstBareChain(benchmark::State& state)
{
    Bench::RenderScene::Get(); // the engine
    LightingSettings::Change([](LightingSettings& s) {
        s.bloom = true;
        s.blurPasses = 2;
        s.downsampling = 4.0f;
    });
    const int lightCount = static_cast<int>(state.range(0));
    std::vector<Light*>& lights = Lights(lightCount);
    ManagerLighting* lighting = LightingManager();
    const BareChain bare;
    // Warm both up (first-use allocations in the driver).
    lighting->Draw();
    bare.Frame(2);
    glFinish();
    double pass = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < lightCount; ++i)
        {
            ComponentHandleMessageData message(lights[i]);
            ManagerLighting::OnLightMessage(&message, lighting);
        }
        state.ResumeTiming();
        auto start = Clock::now();
        lighting->Draw();
        glFinish();
        pass += Milliseconds(Clock::now() - start);

        start = Clock::now();
        bare.Frame(2);
        glFinish();
        baseline += Milliseconds(Clock::now() - start);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["lights"] = lightCount;
    state.counters["pass_ms"] = pass / frames;
    state.counters["bare_ms"] = baseline / frames;
    state.counters["ratio"] = pass / baseline;
}

// The machine is shared: the fastest of several runs is the one least disturbed by other work.
double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(LightPassAgainstBareChain)
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

} // namespace
