#version 440
// A circular progress indicator: an arc with round ends on an optional full track, both
// `stroke` pixels wide on the circle that fits the item. The arc starts at twelve o'clock and
// sweeps `sweep` turns clockwise; while `turning`, it follows `time` (in ms) instead: its head
// and tail chase each other while the whole spins.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec4 trackColor;
    vec2 area;
    float stroke;
    float sweep;
    float turning;
    float time;
};

const float TAU = 6.28318530717959;

float inOutCubic(float t)
{
    return t < 0.5 ? 4.0 * t * t * t : 1.0 - pow(-2.0 * t + 2.0, 3.0) / 2.0;
}

// The turning arc at `ms`: the head grows to 0.8 of a turn in 660 ms, then the tail follows
// to 0.75 in 660 ms; each round starts three quarters further on, and the whole spins once
// in 2 s.
vec2 turningArc(float ms)
{
    float lap = floor(ms / 1320.0);
    float within = ms - lap * 1320.0;
    float head = within < 660.0 ? 0.05 + 0.75 * inOutCubic(within / 660.0) : 0.8;
    float tail = within < 660.0 ? 0.0 : 0.75 * inOutCubic((within - 660.0) / 660.0);
    float spin = fract(ms / 2000.0);
    return vec2(tail + spin + fract(lap * 0.75), max(0.01, head - tail));
}

void main()
{
    vec2 arc = turning > 0.5 ? turningArc(time) : vec2(0.0, clamp(sweep, 0.0, 1.0));
    vec2 p = qt_TexCoord0 * area - area * 0.5;
    float r = (min(area.x, area.y) - stroke) * 0.5;
    float fromRing = abs(length(p) - r);

    float first = (arc.x - 0.25) * TAU;
    float along = mod(atan(p.y, p.x) - first, TAU);
    float gap = fromRing;
    if (along > arc.y * TAU) {
        float last = first + arc.y * TAU;
        gap = min(length(p - r * vec2(cos(first), sin(first))), length(p - r * vec2(cos(last), sin(last))));
    }
    float inArc = arc.y > 0.0 ? clamp(stroke * 0.5 - gap + 0.5, 0.0, 1.0) : 0.0;
    float inTrack = clamp(stroke * 0.5 - fromRing + 0.5, 0.0, 1.0);
    fragColor = qt_Opacity * (color * inArc + trackColor * (inTrack * (1.0 - inArc)));
}
