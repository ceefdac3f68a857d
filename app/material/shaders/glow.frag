#version 440
// A soft glow: full colour in the middle, fading towards every edge of the drawn area over
// `fade` (a share of the area's width and height). The product of the two edges rounds the
// corners.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec2 fade;
};

void main()
{
    vec2 edge = 0.5 - abs(0.5 - qt_TexCoord0);
    vec2 strength = smoothstep(vec2(0.0), fade, edge);
    float alpha = strength.x * strength.y;
    fragColor = color * (qt_Opacity * alpha * alpha);
}
