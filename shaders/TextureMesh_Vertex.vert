#version 420 core
// Textured meshes drawn one at a time ("Texture": sheet and skeleton sprites) and the lights drawn into
// the light map ("LightCompute"). The cell of a sheet is "ScaleTexture" times the mesh's coordinate plus
// "TextureFrame".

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
