#version 420 core
// Flat-colour meshes drawn one at a time ("Color"): debug rectangles and single shape sprites.
// "ScaleTexture" and "TextureFrame" belong to the interface every mesh program shares; a flat colour
// samples no texture, so they only shape the coordinate passed on.

layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 texCoord;

uniform mat4 TransformVertex;
uniform mat2 ScaleTexture;
uniform vec2 TextureFrame;

out vec4 vertexColor;
out vec2 cellCoord;
out vec2 screenCoord;

void main()
{
    gl_Position = TransformVertex * vec4(position.xy, 0.0, 1.0);
    vertexColor = color;
    cellCoord = ScaleTexture * texCoord + TextureFrame;
    screenCoord = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
}
