#version 420 core
// A full-screen pass over the "ScreenQuad" triangle, whose coordinates span 0 to 1 over the screen.

layout(location = 0) in vec3 position;
layout(location = 2) in vec2 texCoord;

out vec2 screenCoord;

void main()
{
    gl_Position = vec4(position.xy, 0.0, 1.0);
    screenCoord = texCoord;
}
