#version 420 core
// One direction of a separable nine-tap Gaussian blur of the image on unit 0: along x when "horizontal"
// is 1, along y when it is 0. For output texel i along that axis the taps lie at
//   "TapScale" x (i + 0.5) - 0.5 + "TapShift" + "TapStride" x k,  k = -4 to 4,
// in texels of the image, across the axis at the output's own row (or column). Between blur targets of
// one size the taps are whole texels two apart (scale 1, shift 0, stride 2), so a glow spreads well
// beyond its source at a fraction of the screen's resolution; the first pass reads the bright parts laid
// out for it by "Extract". Taps beyond an edge read the edge texel.

layout(binding = 0) uniform sampler2D Image;

uniform int horizontal;
uniform float TapScale;
uniform float TapShift;
uniform float TapStride;

out vec4 fragColor;

const float weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main()
{
    vec2 size = vec2(textureSize(Image, 0));
    vec2 axis = horizontal != 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec2 across = vec2(1.0) - axis;
    float centre = TapScale * dot(floor(gl_FragCoord.xy), axis) + 0.5 * TapScale - 0.5 + TapShift;
    // Texel centres: position + 0.5 over the size.
    vec2 at = (axis * centre + across * floor(gl_FragCoord.xy) + 0.5) / size;
    vec2 step = axis * TapStride / size;
    vec3 sum = texture(Image, at).rgb * weights[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += texture(Image, at + step * float(i)).rgb * weights[i];
        sum += texture(Image, at - step * float(i)).rgb * weights[i];
    }
    fragColor = vec4(sum, 1.0);
}
