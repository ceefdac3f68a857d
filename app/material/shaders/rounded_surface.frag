#version 440
// A rounded rectangle (a surface) in a linear gradient from its top-left to its bottom-right
// corner, cut to a circle (a ripple), both with soft edges one pixel wide. The ripple and the
// gradient cards share it, so the renderer keeps one program for both. Sizes and positions
// are in pixels of the item; a circle that reaches every corner leaves the surface whole.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec4 endColor;
    vec2 area;
    vec2 center;
    float radius;
    float cornerRadius;
};

// Signed distance from p to a rounded box centred on the origin: negative inside.
float roundedBox(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 p = qt_TexCoord0 * area;
    float r = min(cornerRadius, min(area.x, area.y) * 0.5);
    float inCircle = clamp(radius - length(p - center) + 0.5, 0.0, 1.0);
    float inShape = clamp(0.5 - roundedBox(p - area * 0.5, area * 0.5, r), 0.0, 1.0);
    // As a linear gradient from (0, 0) to the far corner shades it: by the share of the way.
    float along = clamp(dot(p, area) / dot(area, area), 0.0, 1.0);
    fragColor = mix(color, endColor, along) * (qt_Opacity * inCircle * inShape);
}
