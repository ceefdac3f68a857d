#include "core/models/geo_position.h"

#include <algorithm>
#include <cmath>

namespace core {

GeoPosition::GeoPosition(double latitude, double longitude) : latitude_(std::clamp(latitude, -90.0, 90.0))
{
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    if (wrapped >= 360.0) // a tiny negative remainder rounds up to 360
        wrapped = 0;
    longitude_ = wrapped - 180.0;
}

} // namespace core
