#version 440
// The expressive loading indicator: a filled shape that morphs through seven soft forms while
// it turns, each morph settling with a slight overshoot. `progress` runs from 0 to 7, one unit
// per morph; the shape spans 38/48 of the item. The edge is soft over one pixel.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    float progress;
};

const float PI = 3.14159265358979;
const float SHAPES = 7.0;

float ellipse(float a, float b, float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return a * b / sqrt(b * b * c * c + a * a * s * s);
}

// Radius (0..1) of shape `index` in direction `angle`.
float shapeRadius(float index, float angle)
{
    float i = mod(index, SHAPES);
    if (i < 0.5)
        return 0.9 + 0.1 * cos(10.0 * angle); // soft burst
    if (i < 1.5)
        return 0.91 + 0.09 * cos(9.0 * angle); // nine-sided cookie
    if (i < 2.5)
        return 0.93 + 0.07 * cos(5.0 * angle); // rounded pentagon
    if (i < 3.5)
        return ellipse(1.0, 0.72, angle + PI / 4.0); // pill
    if (i < 4.5)
        return 0.88 + 0.12 * cos(8.0 * angle); // sunny
    if (i < 5.5)
        return 0.86 + 0.14 * cos(4.0 * angle); // four-sided cookie
    return ellipse(1.0, 0.78, angle - PI / 4.0); // oval
}

// A spring-like settle for each morph: quick start, slight overshoot, rest.
float settle(float t)
{
    float u = t - 1.0;
    return 1.0 + 2.2 * u * u * u + 1.2 * u * u;
}

void main()
{
    float wrapped = mod(max(progress, 0.0), SHAPES);
    float from = floor(wrapped);
    float blend = settle(wrapped - from);
    // Each morph also turns the shape a quarter and a bit further.
    float turn = (from + blend) * (PI / 2.0 + 0.35);

    vec2 p = (qt_TexCoord0 - 0.5) * (2.0 * 48.0 / 38.0);
    float angle = atan(p.y, p.x) - turn;
    float r0 = shapeRadius(from, angle);
    float r = r0 + (shapeRadius(from + 1.0, angle) - r0) * blend;
    float outside = length(p) - r;
    // The distance to the edge in pixels, whatever the item's size.
    float perPixel = length(vec2(dFdx(outside), dFdy(outside)));
    float coverage = clamp(0.5 - outside / max(perPixel, 1e-4), 0.0, 1.0);
    fragColor = color * (qt_Opacity * coverage);
}
