#version 420 core
// The halo: the blurred bright parts on unit 1, filtered up to the light map's size. The pass adds it into
// the light map by blending (one, one); alpha 0 leaves the light map's alpha as it is.

layout(binding = 1) uniform sampler2D Bloom;

in vec2 screenCoord;

out vec4 fragColor;

void main()
{
    fragColor = vec4(texture(Bloom, screenCoord).rgb, 0.0);
}
