#include "render/SpriteBatch.hpp"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include "core/WindowSystem.hpp"
#include "render/FrameUniformFlags.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/Mesh.hpp"
#include "render/SourceShape.hpp"
#include "render/SourceSheet.hpp"
#include "render/SpriteShape.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace
{

// The locations of one uniform array's elements in one program; a negative location is an element the
// program lacks. When every element is there the whole array is written with one call.
struct ArrayLocations
{
    std::array<int, SpriteBatch::Capacity> element{};
    bool whole = false;

    void Fill(unsigned program, const std::string& base)
    {
        whole = true;
        for (int i = 0; i < SpriteBatch::Capacity; ++i)
        {
            element[i] = glGetUniformLocation(program, (base + std::to_string(i) + "]").c_str());
            whole = whole && element[i] >= 0;
        }
    }

    template <class Write> void Set(int count, Write&& write) const
    {
        if (whole)
        {
            write(element[0], 0, count);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            if (element[i] >= 0)
                write(element[i], i, 1);
        }
    }
};

// Looked up once for the program they belong to; a new program (a new graphics system) looks them up
// again.
struct ColorLocations
{
    unsigned program = 0;
    ArrayLocations transforms, tints;
};

struct TextureLocations
{
    unsigned program = 0;
    ArrayLocations transforms, scales, frames, tints, lights;
};

const ColorLocations& ColorTable(unsigned program)
{
    static ColorLocations table;
    if (table.program != program)
    {
        table.program = program;
        table.transforms.Fill(program, "Transforms[");
        table.tints.Fill(program, "Tints[");
    }
    return table;
}

const TextureLocations& TextureTable(unsigned program)
{
    static TextureLocations table;
    if (table.program != program)
    {
        table.program = program;
        table.transforms.Fill(program, "Transforms[");
        table.scales.Fill(program, "ScaleTextures[");
        table.frames.Fill(program, "TextureFrame[");
        table.tints.Fill(program, "Tints[");
        table.lights.Fill(program, "ObjLights[");
    }
    return table;
}

const Hash_String& ProgramOfClass(const Hash_String& name)
{
    static const Hash_String colour("ParticleColor"), texture("ParticleTexture");
    return SpriteBatch::IsColorClass(name) ? colour : texture;
}

// Whether the blending in force leaves the screen as it was under a fragment of alpha 0: a source factor
// of the source alpha (or zero) and a destination factor of one minus it (or one), added.
bool BlendKeepsClearTexels()
{
    if (!glIsEnabled(GL_BLEND))
        return false;
    GLint rgb = 0, alpha = 0, sourceRgb = 0, sourceAlpha = 0, destinationRgb = 0, destinationAlpha = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &rgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &alpha);
    glGetIntegerv(GL_BLEND_SRC_RGB, &sourceRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
    glGetIntegerv(GL_BLEND_DST_RGB, &destinationRgb);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destinationAlpha);
    const auto source = [](GLint factor) { return factor == GL_SRC_ALPHA || factor == GL_ZERO; };
    const auto destination = [](GLint factor) { return factor == GL_ONE_MINUS_SRC_ALPHA || factor == GL_ONE; };
    return rgb == GL_FUNC_ADD && alpha == GL_FUNC_ADD && source(sourceRgb) && source(sourceAlpha) &&
           destination(destinationRgb) && destination(destinationAlpha);
}

} // namespace

bool SpriteBatch::IsColorClass(const Hash_String& name)
{
    static const Hash_String color("Color"), particleColor("ParticleColor");
    return name == color || name == particleColor;
}

void SpriteBatch::BeginPass()
{
    GLint active = GL_TEXTURE0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(static_cast<GLenum>(active));
    lightMap_ = static_cast<unsigned>(bound);
    lightMapAway_ = false;
    square_ = ManagerMesh::GetMesh("Square", 0);
}

void SpriteBatch::ShowLightMap(bool lit)
{
    if (lightMap_ == 0 || lit != lightMapAway_)
        return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lit ? lightMap_ : 0);
    glActiveTexture(GL_TEXTURE0);
    lightMapAway_ = !lit;
}

void SpriteBatch::Add(Sprite* sprite) { Add(sprite, Hash_String(sprite->shader->text)); }

void SpriteBatch::Add(Sprite* sprite, const Hash_String& shaderText)
{
    static const Hash_String shapeType("SpriteShape"), sheetType("SpriteSheet"), spineType("SpriteSpine"),
        emitterType("Emitter");
    const Hash_String& type = sprite->GetTypeName();
    if (type == shapeType)
    {
        spine = false;
        AddShape(static_cast<SpriteShape&>(*sprite), shaderText);
        ++count;
    }
    else if (type == sheetType)
    {
        spine = false;
        AddSheet(static_cast<SpriteSheet&>(*sprite), shaderText);
        ++count;
    }
    else if (type == spineType)
    {
        if (!spine)
        {
            Flush();
            if (program)
            {
                glUseProgram(0);
                programBound = false;
            }
        }
        spine = true;
        ShowLightMap(true);
        sprite->Render();
        // The skeleton drew with a program of its own: the next batched sprite binds its program afresh.
        shaderName = Hash_String();
    }
    else if (type == emitterType)
    {
        spine = false;
        AddEmitter(*sprite, shaderText);
    }
    if (count >= Capacity)
        Flush();
}

void SpriteBatch::SetShader(const Hash_String& name)
{
    shaderName = name;
    program = ManagerShader::GetShader(ProgramOfClass(name));
    if (program)
    {
        program->Use();
        programBound = true;
    }
}

void SpriteBatch::SelectShader(const Hash_String& name)
{
    if (name == shaderName)
        return;
    if (shaderName.empty())
    {
        SetShader(name);
        return;
    }
    if (IsColorClass(name) != IsColorClass(shaderName) && program)
    {
        Flush();
        glUseProgram(0);
        programBound = false;
        SetShader(name);
    }
}

void SpriteBatch::SelectMesh(const std::string& name, Mesh* sourceMesh, bool cover)
{
    // The mesh decides, not its name alone: "Circle" stands for circles of every segment count.
    if (sourceMesh == mesh && !meshName.empty())
        return;
    if (!meshName.empty() && count > 0)
        Flush();
    meshName = name;
    mesh = sourceMesh;
    meshIsCover = cover;
}

Mesh* SpriteBatch::SheetMesh(const SourceSheet& source, bool& cover)
{
    cover = false;
    if (!useCovers || !source.mesh || source.mesh != square_ || !source.texture || ScreenWidth() <= 0 ||
        ScreenHeight() <= 0)
        return source.mesh;
    // The whole texture, unscaled: one cell of a larger sheet would need a cover of its own.
    if (source.scale != glm::mat2(1.0f) || source.offset != glm::vec2(0.0f))
        return source.mesh;
    // Upright only: a turned square's edges and the cover's inner corners would fall a rounding apart,
    // and a pixel on them could be drawn twice or not at all.
    const glm::mat4& m = source.GetMatrix();
    if (m[0][1] != 0.0f || m[1][0] != 0.0f)
        return source.mesh;
    const float area = std::abs(m[0][0] * m[1][1]) * static_cast<float>(ScreenWidth()) *
                       static_cast<float>(ScreenHeight()) / 4.0f;
    if (!(area >= MinCoverArea))
        return source.mesh;
    Mesh* found = covers_.For(*source.texture);
    cover = found != nullptr;
    return cover ? found : source.mesh;
}

void SpriteBatch::SelectTexture(const Hash_String& path, Texture* sourceTexture)
{
    if (sourceTexture == texture && !texturePath.empty())
        return;
    if (!texturePath.empty())
        Flush();
    texturePath = path;
    texture = sourceTexture;
}

void SpriteBatch::AddShape(SpriteShape& shape, const Hash_String& shaderText)
{
    SelectShader(shaderText);
    SourceShape* source = shape.ShapeSource();
    SelectMesh(shape.mesh->text, source->mesh);
    source->ComputeMatrix(shape.transform);
    source->computed = false;
    transforms[count] = source->GetMatrix();
    tints[count] = glm::vec4(shape.color[0], shape.color[1], shape.color[2], shape.color[3]);
}

void SpriteBatch::AddSheet(SpriteSheet& sheet, const Hash_String& shaderText)
{
    SelectShader(shaderText);
    SourceSheet* source = sheet.SheetSource();
    SelectTexture(*sheet.texture, source->texture);
    // The cell and the matrix first: they decide whether the sheet draws on its texture's cover.
    source->SetFrame(sheet.frame, *sheet.rows, *sheet.columns);
    source->ComputeMatrix(sheet.transform);
    source->computed = false;
    bool cover = false;
    Mesh* sheetMesh = SheetMesh(*source, cover);
    SelectMesh(sheet.mesh->text, sheetMesh, cover);
    scales[count] = source->scale;
    frames[count] = source->offset;
    transforms[count] = source->GetMatrix();
    lights[count] = *sheet.objectLight;
    tints[count] = glm::vec4(sheet.color[0], sheet.color[1], sheet.color[2], sheet.color[3]);
}

// SpriteBatch::AddEmitter lives with the particles (SpriteBatchEmitter.cpp).

void SpriteBatch::Flush()
{
    // An empty batch draws nothing; issuing a zero-instance draw would only cost a call.
    if (count == 0 || !mesh)
    {
        count = 0;
        return;
    }
    if (!programBound)
        SetShader(shaderName);
    if (!program)
    {
        count = 0;
        return;
    }
    if (IsColorClass(shaderName))
        UploadColorClass();
    else if (texture)
        UploadTextureClass();
    count = 0;
}

void SpriteBatch::UploadColorClass()
{
    const ColorLocations& table = ColorTable(program->Handle());
    table.transforms.Set(count, [&](int location, int first, int n) {
        glUniformMatrix4fv(location, n, GL_FALSE, glm::value_ptr(transforms[first]));
    });
    table.tints.Set(count, [&](int location, int first, int n) {
        glUniform4fv(location, n, glm::value_ptr(tints[first]));
    });
    mesh->DrawInstanced(count);
}

void SpriteBatch::UploadTextureClass()
{
    BatchColorCorrection().WriteOnce(program->Handle());
    // mix(1, light, clamp(factor, 0, 1)) is 1 for a factor of 0 or less: such a draw needs no light map.
    ShowLightMap(std::any_of(lights.begin(), lights.begin() + count, [](float light) { return !(light <= 0.0f); }));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->Id());

    const TextureLocations& table = TextureTable(program->Handle());
    table.transforms.Set(count, [&](int location, int first, int n) {
        glUniformMatrix4fv(location, n, GL_FALSE, glm::value_ptr(transforms[first]));
    });
    table.tints.Set(count, [&](int location, int first, int n) {
        glUniform4fv(location, n, glm::value_ptr(tints[first]));
    });
    table.lights.Set(count, [&](int location, int first, int n) { glUniform1fv(location, n, &lights[first]); });
    table.scales.Set(count, [&](int location, int first, int n) {
        glUniformMatrix2fv(location, n, GL_FALSE, glm::value_ptr(scales[first]));
    });
    table.frames.Set(count, [&](int location, int first, int n) {
        glUniform2fv(location, n, glm::value_ptr(frames[first]));
    });
    (meshIsCover && !BlendKeepsClearTexels() ? square_ : mesh)->DrawInstanced(count);
}

void SpriteBatch::ReleaseProgram()
{
    if (program)
    {
        glUseProgram(0);
        programBound = false;
    }
    ShowLightMap(true);
}

} // namespace Vesk
