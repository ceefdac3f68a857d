#pragma once

namespace core {

// A geographic position: latitude clamped to -90..90, longitude wrapped into -180 (included)
// to 180 (excluded).
class GeoPosition {
public:
    GeoPosition() = default;
    GeoPosition(double latitude, double longitude);

    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }

    friend bool operator==(const GeoPosition&, const GeoPosition&) = default;

private:
    double latitude_ = 0;
    double longitude_ = 0;
};

} // namespace core
