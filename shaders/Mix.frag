#version 420 core
// The finished light map: the light map on unit 0 plus its blurred bright parts on unit 1, never below
// zero (subtracted lights may take the light map below it). The output is the light map's size, so each
// output texel reads one light map texel, whole (the pass reads unit 0 without filtering).

layout(binding = 0) uniform sampler2D LightMap;
layout(binding = 1) uniform sampler2D Bloom;

in vec2 screenCoord;

out vec4 fragColor;

void main()
{
    fragColor = vec4(max(texture(LightMap, screenCoord).rgb + texture(Bloom, screenCoord).rgb, vec3(0.0)), 1.0);
}
