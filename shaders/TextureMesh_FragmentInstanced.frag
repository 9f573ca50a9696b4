#version 420 core
// The instanced form of the textured sprite: the same lighting and colour correction as "Texture".

layout(binding = 0) uniform sampler2D Sheet;
layout(binding = 1) uniform sampler2D LightMap;

uniform float Gamma;
uniform float Exposure;
uniform int exposureOn;
uniform int gammaOn;

in vec4 vertexColor;
in vec2 cellCoord;
in vec2 screenCoord;
flat in float objectLight;

out vec4 fragColor;

void main()
{
    vec4 color = texture(Sheet, cellCoord) * vertexColor;
    vec3 light = max(texture(LightMap, screenCoord).rgb, vec3(0.0));
    color.rgb *= mix(vec3(1.0), light, clamp(objectLight, 0.0, 1.0));
    if (exposureOn != 0)
        color.rgb *= Exposure;
    if (gammaOn != 0)
        color.rgb = pow(max(color.rgb, vec3(0.0)), vec3(1.0 / max(Gamma, 0.01)));
    fragColor = color;
}
