// SPDX-License-Identifier: GPL-3.0-or-later
// A picture cropped to `crop` (a part of the texture, in texture coordinates) and drawn in a box
// of `box` pixels whose corners are rounded by `radius`, the edge smoothed over one pixel.
#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 box;
    float radius;
    vec4 crop;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    // Distance from the rounded outline, negative inside.
    vec2 q = abs((qt_TexCoord0 - 0.5) * box) - (0.5 * box - radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float inside = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    fragColor = texture(source, crop.xy + qt_TexCoord0 * crop.zw) * (inside * qt_Opacity);
}
