#version 420 core
// Up to 100 textured instances per draw ("ParticleTexture"): sheet sprites and sheet particles, each with
// its own matrix, tint, light factor and cell.

layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 texCoord;

uniform mat4 Transforms[100];
uniform vec4 Tints[100];
uniform float ObjLights[100];
uniform mat2 ScaleTextures[100];
uniform vec2 TextureFrame[100];

out vec4 vertexColor;
out vec2 cellCoord;
out vec2 screenCoord;
flat out float objectLight;

void main()
{
    gl_Position = Transforms[gl_InstanceID] * vec4(position.xy, 0.0, 1.0);
    vertexColor = color * Tints[gl_InstanceID];
    cellCoord = ScaleTextures[gl_InstanceID] * texCoord + TextureFrame[gl_InstanceID];
    screenCoord = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
    objectLight = ObjLights[gl_InstanceID];
}
