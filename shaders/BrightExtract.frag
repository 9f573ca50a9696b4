#version 420 core
// The bright parts of the light map on unit 0: texels whose luminance is above "BloomCutoff", the rest
// black.

layout(binding = 0) uniform sampler2D Image;

uniform float BloomCutoff;

in vec2 screenCoord;

out vec4 fragColor;

void main()
{
    vec3 color = texture(Image, screenCoord).rgb;
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    fragColor = luminance > BloomCutoff ? vec4(color, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}
