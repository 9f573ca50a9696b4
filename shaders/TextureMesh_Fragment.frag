#version 420 core
// One textured sprite: the cell of the texture on unit 0 times the vertex colour and "tint", lit by the
// light map on unit 1 in proportion to "ObjLight" (never darker than "Ambient" there), then exposure
// (a linear gain) and gamma (1 / "Gamma" power) when switched on.

layout(binding = 0) uniform sampler2D Sheet;
layout(binding = 1) uniform sampler2D LightMap;

uniform vec4 tint;
uniform float ObjLight;
uniform float Ambient;
uniform float Gamma;
uniform float Exposure;
uniform int exposureOn;
uniform int gammaOn;

in vec4 vertexColor;
in vec2 cellCoord;
in vec2 screenCoord;

out vec4 fragColor;

void main()
{
    vec4 color = texture(Sheet, cellCoord) * vertexColor * tint;
    vec3 light = max(texture(LightMap, screenCoord).rgb, vec3(Ambient));
    color.rgb *= mix(vec3(1.0), light, clamp(ObjLight, 0.0, 1.0));
    if (exposureOn != 0)
        color.rgb *= Exposure;
    if (gammaOn != 0)
        color.rgb = pow(max(color.rgb, vec3(0.0)), vec3(1.0 / max(Gamma, 0.01)));
    fragColor = color;
}
