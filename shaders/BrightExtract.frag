#version 420 core
// The bright parts of the light map on unit 0 (texels whose luminance is above "BloomCutoff", the rest
// black), written only where the first blur pass reads them. That pass works at the blur targets' size
// ("BlurWidth" by "BlurHeight") and reads each of its taps with a linear filter between two rows of the
// light map; here row j already holds the bright parts of blur row j's two rows, mixed as that filter
// would mix them, and the row past the last blur row repeats the last one. Columns: with "PairColumns" 0,
// the light map's own; with 1 (a light map an even multiple of the blur width, where every tap also falls
// midway between two columns), column a holds the mean of the pair of columns that tap a - 4 of that pass
// reads, so that the pass reads whole texels, side by side.

layout(binding = 0) uniform sampler2D Image;

uniform float BloomCutoff;
uniform int BlurWidth;
uniform int BlurHeight;
uniform int PairColumns;

out vec4 fragColor;

// The columns to the left of the first pair: the first pass's taps reach four pairs past either edge.
const int GuardColumns = 4;

vec3 Bright(int column, int row)
{
    vec3 color = texelFetch(Image, ivec2(column, row), 0).rgb;
    return dot(color, vec3(0.2126, 0.7152, 0.0722)) > BloomCutoff ? color : vec3(0.0);
}

void main()
{
    ivec2 size = textureSize(Image, 0);
    int blurRow = min(int(gl_FragCoord.y), BlurHeight - 1);
    float y = (float(blurRow) + 0.5) * float(size.y) / float(BlurHeight) - 0.5;
    float below = floor(y);
    float fraction = y - below;
    int row0 = clamp(int(below), 0, size.y - 1);
    int row1 = clamp(int(below) + 1, 0, size.y - 1);

    int column = int(gl_FragCoord.x);
    int pairs = max(size.x / max(BlurWidth, 1) / 2, 1);
    int first = 2 * (column - GuardColumns) + (pairs - 1) % 2;
    ivec2 columns = PairColumns != 0 ? clamp(ivec2(first, first + 1), ivec2(0), ivec2(size.x - 1)) : ivec2(column);

    vec3 left = mix(Bright(columns.x, row0), Bright(columns.x, row1), fraction);
    vec3 right = mix(Bright(columns.y, row0), Bright(columns.y, row1), fraction);
    fragColor = vec4(0.5 * (left + right), 1.0);
}
