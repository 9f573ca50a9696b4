#version 420 core
// One direction of a separable nine-tap Gaussian blur of the image on unit 0: along x when "horizontal"
// is 1, along y when it is 0. The taps lie two texels apart (the linear filter fills between them), so
// that a glow spreads well beyond its source at a quarter of the screen's resolution.

layout(binding = 0) uniform sampler2D Image;

uniform int horizontal;

in vec2 screenCoord;

out vec4 fragColor;

const float weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(Image, 0));
    vec2 step = 2.0 * (horizontal != 0 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y));
    vec3 sum = texture(Image, screenCoord).rgb * weights[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += texture(Image, screenCoord + step * float(i)).rgb * weights[i];
        sum += texture(Image, screenCoord - step * float(i)).rgb * weights[i];
    }
    fragColor = vec4(sum, 1.0);
}
