#version 420 core
// One light drawn into the light map: its texture on unit 0 (white with an alpha falloff) times "Tint".
// The light pass blends it in with (source alpha, one).

layout(binding = 0) uniform sampler2D LightTexture;

uniform vec4 Tint;

in vec4 vertexColor;
in vec2 cellCoord;
in vec2 screenCoord;

out vec4 fragColor;

void main()
{
    fragColor = texture(LightTexture, cellCoord) * Tint;
}
