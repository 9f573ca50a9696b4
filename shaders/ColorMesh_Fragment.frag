#version 420 core
// The mesh's vertex colour times "Color", lit by the light map on unit 1 in proportion to "ObjLight"
// (0: unlit, 1: fully lit).

layout(binding = 1) uniform sampler2D LightMap;

uniform vec4 Color;
uniform float ObjLight;

in vec4 vertexColor;
in vec2 cellCoord;
in vec2 screenCoord;

out vec4 fragColor;

void main()
{
    vec4 color = vertexColor * Color;
    vec3 light = max(texture(LightMap, screenCoord).rgb, vec3(0.0));
    color.rgb *= mix(vec3(1.0), light, clamp(ObjLight, 0.0, 1.0));
    fragColor = color;
}
