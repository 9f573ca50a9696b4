// A frame of the engine with 2000 sprites against a bare instanced draw of the same quads (same program,
// mesh, texture and per-instance data, uploaded and drawn in calls of 100) after a bare bloom chain of
// the light pass's sizes (the engine lights every frame), measured alternately in the same run at 1920
// by 1080. Each frame is timed until its image is finished (glFinish); presenting it is
// left out of both. Run under xvfb-run -a -s "-screen 0 1920x1080x24".
#include <chrono>

#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>

#include "BareLightChain.hpp"
#include "RenderBenchScene.hpp"
#include "core/LightingSettings.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/ManagerTexture.hpp"
#include "render/SourceSheet.hpp"
#include "render/SpriteSheet.hpp"

namespace
{

using namespace Vesk;
using Clock = std::chrono::steady_clock;

// The same quads as the engine scene, drawn with nothing but GL calls.
struct BareDraw
{
    BareDraw()
    {
        program = ManagerShader::GetShader(Hash_String("ParticleTexture"));
        mesh = ManagerMesh::GetMesh("Square", 100);
        texture = ManagerTexture::GetTexture(Bench::SheetPath);
        for (GameObject* object : Bench::RenderScene::Get().scene.objects)
        {
            auto* sheet = object->GetComponent<SpriteSheet>();
            transforms.push_back(sheet->source->GetMatrix());
            scales.push_back(sheet->SheetSource()->scale);
            frames.push_back(sheet->SheetSource()->offset);
        }
        tints.assign(transforms.size(), glm::vec4(1.0f));
        lights.assign(transforms.size(), 1.0f);
        const unsigned handle = program->Handle();
        at = {glGetUniformLocation(handle, "Transforms[0]"), glGetUniformLocation(handle, "Tints[0]"),
              glGetUniformLocation(handle, "ObjLights[0]"), glGetUniformLocation(handle, "ScaleTextures[0]"),
              glGetUniformLocation(handle, "TextureFrame[0]")};
    }

    void Frame() const
    {
        glClear(GL_COLOR_BUFFER_BIT);
        program->Use();
        const LightingSettings lighting = LightingSettings::Get();
        const unsigned handle = program->Handle();
        glUniform1f(glGetUniformLocation(handle, "Gamma"), lighting.gamma);
        glUniform1f(glGetUniformLocation(handle, "Exposure"), lighting.exposure);
        glUniform1i(glGetUniformLocation(handle, "exposureOn"), lighting.exposureOn ? 1 : 0);
        glUniform1i(glGetUniformLocation(handle, "gammaOn"), lighting.gammaOn ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->Id());
        for (std::size_t first = 0; first < transforms.size(); first += 100)
        {
            const int n = static_cast<int>(std::min<std::size_t>(100, transforms.size() - first));
            glUniformMatrix4fv(at[0], n, GL_FALSE, glm::value_ptr(transforms[first]));
            glUniform4fv(at[1], n, glm::value_ptr(tints[first]));
            glUniform1fv(at[2], n, &lights[first]);
            glUniformMatrix2fv(at[3], n, GL_FALSE, glm::value_ptr(scales[first]));
            glUniform2fv(at[4], n, glm::value_ptr(frames[first]));
            mesh->DrawInstanced(n);
        }
        glUseProgram(0);
    }

    ShaderProgram* program;
    Mesh* mesh;
    Texture* texture;
    std::vector<glm::mat4> transforms;
    std::vector<glm::mat2> scales;
    std::vector<glm::vec2> frames;
    std::vector<glm::vec4> tints;
    std::vector<float> lights;
    std::array<int, 5> at;
};

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void EngineFrameAgainstBareDraw(benchmark::State& state)
{
    Bench::RenderScene& world = Bench::RenderScene::Get();
    LightingSettings::Change([](LightingSettings& s) {
        s.bloom = true;
        s.blurPasses = 2;
        s.downsampling = 4.0f;
    });
    const BareDraw bare;
    const Bench::BareLightChain chain(1920, 1055, 4.0f);
    world.EngineFrame();
    chain.Frame(2);
    glFinish();
    double engine = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        world.EngineFrame();
        glFinish();
        engine += Milliseconds(Clock::now() - start);
        state.PauseTiming();
        PresentFrame();
        state.ResumeTiming();

        start = Clock::now();
        chain.Frame(2);
        bare.Frame();
        glFinish();
        baseline += Milliseconds(Clock::now() - start);
        state.PauseTiming();
        PresentFrame();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["sprites"] = static_cast<double>(world.scene.objects.size());
    state.counters["engine_ms_per_frame"] = engine / frames;
    state.counters["bare_ms_per_frame"] = baseline / frames;
    state.counters["ratio"] = engine / baseline;
}
BENCHMARK(EngineFrameAgainstBareDraw)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
