// The shader programs: built from ./shaders, found by name, and exposing every uniform their users set.
#include <filesystem>
#include <fstream>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "render/ManagerShader.hpp"
#include "support/GlHarness.hpp"

namespace Vesk
{
namespace
{

// Gives each test a GL context and a manager whose programs are released afterwards. Tests that
// call GetShader without Init see programs built on demand.
class ShaderGlTest : public Vesk::Test::GlFixture
{
protected:
    void TearDown() override
    {
        // Deleting programs needs the context, so this comes before the base class takes it down,
        // and is left out when there was no context.
        if (Ready())
            manager.Shutdown();
        GlFixture::TearDown();
    }

    // A shader file of the test's own, written under build/.
    static std::string WriteShader(const std::string& name, const std::string& text)
    {
        // The path is relative, as are those of the shaders, so the tests depend on the working
        // directory.
        const std::filesystem::path folder = "build/test-fixtures/render";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / name).string();
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }

    ManagerShader manager;
};

// Pairs a program's name with the uniforms looked up in it; an empty list means that only the
// program itself is checked.
struct ProgramUniforms
{
    const char* program;
    std::vector<std::string> uniforms;
};

// What the renderer (and the light pass that plugs into it) sets on each program; arrays by their
// first and last element.
const std::vector<ProgramUniforms>& UniformTable()
{
    // Asking for element 99 as well as element 0 shows that an array holds at least 100 active
    // elements; a shorter one answers -1 for the last.
    static const std::vector<ProgramUniforms> table{
        {"Color", {"TransformVertex", "Color", "ObjLight"}},
        {"Texture",
         {"TransformVertex", "tint", "ObjLight", "ScaleTexture", "TextureFrame", "Gamma", "Exposure", "exposureOn",
          "gammaOn", "Ambient"}},
        {"ParticleColor", {"Transforms[0]", "Transforms[99]", "Tints[0]", "Tints[99]"}},
        {"ParticleTexture",
         {"Transforms[0]", "Transforms[99]", "Tints[0]", "Tints[99]", "ObjLights[0]", "ObjLights[99]",
          "ScaleTextures[0]", "ScaleTextures[99]", "TextureFrame[0]", "TextureFrame[99]", "Gamma", "Exposure",
          "exposureOn", "gammaOn"}},
        {"LightCompute", {"TransformVertex", "ScaleTexture", "TextureFrame", "Tint"}},
        {"Extract", {"BloomCutoff"}},
        {"Blur", {"horizontal"}},
        {"Mix", {}},
    };
    return table;
}

TEST_F(ShaderGlTest, InitBuildsTheEightProgramsAndEveryUniformTheirUsersSetIsActive)
{
    manager.Init();
    ASSERT_EQ(ManagerShader::Table().size(), 8u);
    for (const ProgramUniforms& entry : UniformTable())
    {
        ShaderProgram* program = ManagerShader::GetShader(Hash_String(entry.program));
        ASSERT_NE(program, nullptr) << entry.program;
        EXPECT_TRUE(program->Usable()) << entry.program << ": " << program->GetLog();
        // The location is also -1 for a uniform that is declared but has no effect on the output,
        // so this checks use and not just spelling.
        for (const std::string& uniform : entry.uniforms)
            EXPECT_GE(glGetUniformLocation(program->Handle(), uniform.c_str()), 0) << entry.program << " " << uniform;
    }
    // The same count as before the loop: looking up a built program must not add another entry.
    EXPECT_EQ(ManagerShader::Table().size(), 8u);
    EXPECT_TRUE(traces->Traces().empty());
}

TEST_F(ShaderGlTest, ANameIsBuiltOnceAndProgramsSharingAFileAreSeparate)
{
    // Init is not called here, so this lookup builds the program, and the table holds just that
    // one.
    ShaderProgram* color = ManagerShader::GetShader(Hash_String("Color"));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(ManagerShader::GetShader(Hash_String("Color")), color);
    EXPECT_EQ(ManagerShader::Table().size(), 1u);

    ShaderProgram* texture = ManagerShader::GetShader(Hash_String("Texture"));
    ShaderProgram* light = ManagerShader::GetShader(Hash_String("LightCompute"));
    ASSERT_TRUE(texture && light);
    // Uniform values belong to a program object, so two names sharing one handle would overwrite
    // each other's settings.
    EXPECT_NE(texture->Handle(), light->Handle());
}

TEST_F(ShaderGlTest, AnUnknownNameAnswersNullWithATrace)
{
    EXPECT_EQ(ManagerShader::GetShader(Hash_String("Sepia")), nullptr);
    EXPECT_TRUE(traces->Contains(
        "Could not find requested Shader: Sepia - Valid input includes: 'Color', and 'Texture'.", 1));
    // A failed lookup leaves no entry behind, not even a null one.
    EXPECT_TRUE(ManagerShader::Table().empty());
}

TEST_F(ShaderGlTest, BuildFailuresLeaveTheirTextInTheLog)
{
    const std::string vertex = "./shaders/ColorMesh_Vertex.vert";
    // The missing expression after the equals sign is a syntax error, so the file is found but
    // does not compile.
    const std::string broken = WriteShader("Broken.frag", "#version 420 core\nout vec4 c;\nvoid main() { c = ; }\n");

    ShaderProgram missing;
    EXPECT_FALSE(missing.Build({{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, "./shaders/NoSuch.frag"}}));
    EXPECT_EQ(missing.GetLog(), "File not found. ");
    EXPECT_FALSE(missing.Linked());

    ShaderProgram syntax;
    EXPECT_FALSE(syntax.Build({{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, broken}}));
    // Searching backwards from position 0 tests for a prefix. The driver's own text follows it and
    // differs between drivers, so only its presence is checked by the size.
    EXPECT_EQ(syntax.GetLog().rfind("Vertex shader compilation failed.\n", 0), 0u);
    EXPECT_GT(syntax.GetLog().size(), std::string("Vertex shader compilation failed.\n").size());

    ShaderProgram wrongType;
    // The vertex file is readable, so only the type, which names no shader stage, can cause the
    // refusal.
    EXPECT_FALSE(wrongType.CompileAttach(GL_COMPUTE_SHADER + 1, vertex));
    EXPECT_EQ(wrongType.GetLog(), "Incorrect shader type. ");
    // These three were built outside the manager's table, so they are deleted here while the
    // context still exists.
    missing.Delete();
    syntax.Delete();
    wrongType.Delete();
}

TEST_F(ShaderGlTest, AMissingUniformIsReportedAndTheOthersAreStillSet)
{
    ShaderProgram* mix = ManagerShader::GetShader(Hash_String("Mix"));
    ShaderProgram* blur = ManagerShader::GetShader(Hash_String("Blur"));
    ASSERT_TRUE(mix && blur);
    // Plain uniform calls act on the program in use, so it has to be bound before the setters.
    ASSERT_TRUE(blur->Use());
    blur->SetTextureFrame(0.5f, 0.5f);
    blur->SetInt("horizontal", 1);
    EXPECT_EQ(traces->Count("Uniform variable TextureFrame doesn't exist."), 1);
    EXPECT_EQ(traces->Count("Uniform variable horizontal doesn't exist."), 0);
    GLint horizontal = 0;
    // Read back from GL: the missing TextureFrame just before must not have stopped this value
    // from arriving.
    glGetUniformiv(blur->Handle(), glGetUniformLocation(blur->Handle(), "horizontal"), &horizontal);
    EXPECT_EQ(horizontal, 1);
    // GL puts off deleting a program that is still in use, so it is unbound before the teardown.
    glUseProgram(0);
}

TEST(ShaderDeathTest, AProgramThatDoesNotLinkEndsTheProcessWithCodeOne)
{
    if (!Vesk::Test::HaveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    // In this style the child process starts the test binary afresh instead of carrying on from a
    // fork, which matters once a graphics driver has started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto harness = Vesk::Test::MakeHarness();
            if (!harness)
                std::abort(); // no context: the test fails instead of passing for the wrong reason
            ManagerShader::AddShader("./shaders/ColorMesh_Vertex.vert", "./shaders/NoSuch.frag", Hash_String("Broken"));
        },
        ::testing::ExitedWithCode(1), "Unable to compile/link/validate shader programs. ");
}

} // namespace
} // namespace Vesk
