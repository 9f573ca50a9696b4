#version 420 core
// Up to 100 flat-colour instances per draw ("ParticleColor"): shapes and shape particles.

layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;

uniform mat4 Transforms[100];
uniform vec4 Tints[100];

out vec4 vertexColor;

void main()
{
    gl_Position = Transforms[gl_InstanceID] * vec4(position.xy, 0.0, 1.0);
    vertexColor = color * Tints[gl_InstanceID];
}
