/*
 * Uploads a shape's lists into GPU buffers and issues its draw calls. Finalize passes the lists to
 * CreateBuffers, which fills a vertex buffer and an index buffer and ties both to a vertex array.
 * Draw and DrawInstanced then need just that array, the kind and count. The upload does not set
 * count, so it has to be filled in separately before drawing.
 */
#include "render/Mesh.hpp"

#include <GL/glew.h>

namespace Vesk
{

Mesh::Mesh(MeshPrimitive kind, std::string name) : name(std::move(name)), kind(kind) {}

Mesh::~Mesh()
{
    // Zero means the object was never created. The deletes need the GL context to be current
    // still.
    if (vertexBuffer != 0)
        glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    if (indexBuffer != 0)
        glDeleteBuffers(1, &indexBuffer);
}

void Mesh::Finalize() { CreateBuffers(positions, indices, colours, texCoords); }

void Mesh::CreateBuffers(std::vector<glm::vec3> positionList, std::vector<std::uint16_t> indexList,
                         std::vector<glm::vec4> colourList, std::vector<glm::vec2> texCoordList)
{
    const GLsizeiptr vertices = static_cast<GLsizeiptr>(positionList.size());
    // Bytes per vertex: three, four and two 4-byte floats. Four vertices give 48 + 64 + 32 = 144
    // bytes, with colours starting at 48 and texture coordinates at 112.
    const GLsizeiptr positionBytes = vertices * 12, colourBytes = vertices * 16, texCoordBytes = vertices * 8;
    const GLbitfield storage = GL_DYNAMIC_STORAGE_BIT | GL_MAP_WRITE_BIT;

    glCreateBuffers(1, &vertexBuffer);
    glNamedBufferStorage(vertexBuffer, positionBytes + colourBytes + texCoordBytes, nullptr, storage);
    if (vertices > 0)
    {
        glNamedBufferSubData(vertexBuffer, 0, positionBytes, positionList.data());
        // A colour list of another length is not uploaded, but its range stays reserved, so the
        // texture coordinates keep their offset. The same test guards those below.
        if (static_cast<GLsizeiptr>(colourList.size()) == vertices)
            glNamedBufferSubData(vertexBuffer, positionBytes, colourBytes, colourList.data());
        if (static_cast<GLsizeiptr>(texCoordList.size()) == vertices)
            glNamedBufferSubData(vertexBuffer, positionBytes + colourBytes, texCoordBytes, texCoordList.data());
    }

    glCreateBuffers(1, &indexBuffer);
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(indexList.size() * sizeof(std::uint16_t));
    glNamedBufferStorage(indexBuffer, indexBytes, indexList.empty() ? nullptr : indexList.data(), storage);

    glCreateVertexArrays(1, &vertexArray);
    const struct
    {
        GLuint attribute;
        GLint components;
        GLintptr offset;
        GLsizei stride;
    } layout[] = {{0, 3, 0, 12}, {1, 4, positionBytes, 16}, {2, 2, positionBytes + colourBytes, 8}};
    for (const auto& attribute : layout)
    {
        glEnableVertexArrayAttrib(vertexArray, attribute.attribute);
        // Each attribute has a binding point of its own number. The block's start goes into the
        // binding, which is why the relative offset in the format call is 0.
        glVertexArrayVertexBuffer(vertexArray, attribute.attribute, vertexBuffer, attribute.offset, attribute.stride);
        glVertexArrayAttribFormat(vertexArray, attribute.attribute, attribute.components, GL_FLOAT, GL_FALSE, 0);
        glVertexArrayAttribBinding(vertexArray, attribute.attribute, attribute.attribute);
    }
    glVertexArrayElementBuffer(vertexArray, indexBuffer);
}

void Mesh::Draw() const
{
    glBindVertexArray(vertexArray);
    switch (kind)
    {
    case MeshPrimitive::Points:
        glDrawArrays(GL_POINTS, 0, count);
        break;
    case MeshPrimitive::LineStrip:
        glDrawArrays(GL_LINE_STRIP, 0, count);
        break;
    case MeshPrimitive::LineLoop:
        glDrawArrays(GL_LINE_LOOP, 0, count);
        break;
    case MeshPrimitive::TriangleStrip:
        // The null pointer means byte offset 0 in the index buffer attached to the vertex array.
        glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_SHORT, nullptr);
        break;
    case MeshPrimitive::TriangleFan:
        glDrawElements(GL_TRIANGLE_FAN, count, GL_UNSIGNED_SHORT, nullptr);
        break;
    }
    // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
    glBindVertexArray(0);
}

void Mesh::DrawInstanced(int instances) const
{
    glBindVertexArray(vertexArray);
    switch (kind)
    {
    case MeshPrimitive::Points:
        glDrawArraysInstanced(GL_POINTS, 0, count, instances);
        break;
    case MeshPrimitive::LineStrip:
        glDrawArraysInstanced(GL_LINE_STRIP, 0, count, instances);
        break;
    case MeshPrimitive::LineLoop:
        glDrawArraysInstanced(GL_LINE_LOOP, 0, count, instances);
        break;
    case MeshPrimitive::TriangleStrip:
        glDrawElementsInstanced(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_SHORT, nullptr, instances);
        break;
    case MeshPrimitive::TriangleFan:
        glDrawElementsInstanced(GL_TRIANGLE_FAN, count, GL_UNSIGNED_SHORT, nullptr, instances);
        break;
    }
    glBindVertexArray(0);
}

} // namespace Vesk
