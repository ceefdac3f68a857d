/*
 * Maps sensor readings to band colours, and maps the air-quality index to a band with a label, a
 * statement and advice. Bands are checked in ascending order, and the first band whose upper bound
 * the value does not exceed wins. Past the last bound the index falls to the hazardous band and
 * particulates fall to purple. Every table is built once, on first use, as a function-local static
 * and handed out by reference.
 */
#include "features/dashboard/reading_bands.h"

#include <vector>

namespace dashboard {

namespace {

// upTo is an inclusive upper bound of the index.
struct IndexBand {
    double upTo;
    AirQualityBand band;
};

std::vector<IndexBand> makeIndexBands()
{
    // The order matters: airQualityBand scans from the front, so the bounds must ascend, and an
    // index of 50 is "Good" while 50.5 is "Moderate".
    return {
        {50,
         {bands::kGreen,
          QStringLiteral("Good"),
          QStringLiteral("Air quality is satisfactory, and air pollution poses little or no risk."),
          {QStringLiteral("Enjoy outdoor activities as usual"), QStringLiteral("Air quality is ideal for most people"),
           QStringLiteral("No special precautions needed")}}},
        {100,
         {bands::kYellow,
          QStringLiteral("Moderate"),
          QStringLiteral("Air quality is acceptable. However, there may be a risk for some people, particularly "
                         "those who are unusually sensitive to air pollution."),
          {QStringLiteral("Sensitive individuals should consider reducing prolonged outdoor exertion"),
           QStringLiteral("People with heart or lung disease should monitor symptoms"),
           QStringLiteral("Children and older adults should take it easy")}}},
        {150,
         {bands::kOrange,
          QStringLiteral("Unhealthy for Sensitive Groups"),
          QStringLiteral("Members of sensitive groups may experience health effects. The general public is less "
                         "likely to be affected."),
          {QStringLiteral("Sensitive groups should avoid prolonged outdoor exertion"),
           QStringLiteral("Everyone should reduce prolonged outdoor activities"),
           QStringLiteral("Consider wearing a mask if spending extended time outdoors")}}},
        {200,
         {bands::kRed,
          QStringLiteral("Unhealthy"),
          QStringLiteral("Everyone may begin to experience health effects; members of sensitive groups may "
                         "experience more serious health effects."),
          {QStringLiteral("Everyone should avoid prolonged outdoor exertion"),
           QStringLiteral("Sensitive groups should avoid all outdoor activities"),
           QStringLiteral("Keep windows and doors closed"), QStringLiteral("Use air purifiers if available")}}},
        {300,
         {bands::kPurple,
          QStringLiteral("Very Unhealthy"),
          QStringLiteral("Health alert: everyone may experience more serious health effects."),
          {QStringLiteral("Everyone should avoid all outdoor activities"),
           QStringLiteral("Stay indoors with windows and doors closed"),
           QStringLiteral("Use air purifiers and avoid physical exertion"),
           QStringLiteral("Consider relocating if possible")}}},
    };
}

// Kept out of the table because it has no upper bound; static so that the returned reference
// outlives the call.
const AirQualityBand& hazardousBand()
{
    static const AirQualityBand band{
        bands::kDarkRed,
        QStringLiteral("Hazardous"),
        QStringLiteral("Health warning of emergency conditions: everyone is more likely to be affected."),
        {QStringLiteral("Avoid all outdoor activities"), QStringLiteral("Stay indoors with windows and doors closed"),
         QStringLiteral("Use air purifiers and avoid any physical exertion"),
         QStringLiteral("Consider evacuating the area if possible"),
         QStringLiteral("Seek medical attention if experiencing breathing difficulties")}};
    return band;
}

ParticulateKind makeKind(const char* name, const char* description, QList<double> bounds)
{
    // The descriptions are built from UTF-8 literals.
    return {QString::fromUtf8(name), QString::fromUtf8(description), std::move(bounds)};
}

} // namespace

QColor temperatureColor(double celsius)
{
    // Both limits belong to green: 10 and 30 are green, 9.9 is blue and 30.1 is red.
    if (celsius < 10)
        return bands::kBlue;
    if (celsius > 30)
        return bands::kRed;
    return bands::kGreen;
}

QColor humidityColor(double percent)
{
    // 30 and 70 are still green; 29 is orange and 71 is blue.
    if (percent < 30)
        return bands::kOrange;
    if (percent > 70)
        return bands::kBlue;
    return bands::kGreen;
}

const AirQualityBand& airQualityBand(double index)
{
    // Built once; a function-local static is initialised only once even when first reached from
    // several threads.
    static const std::vector<IndexBand> indexBands = makeIndexBands();
    for (const IndexBand& entry : indexBands) {
        // For example, 120 passes the bounds 50 and 100 and stops at 150, giving "Unhealthy for
        // Sensitive Groups"; 350 passes every bound and is hazardous; a negative index is "Good".
        if (index <= entry.upTo)
            return entry.band;
    }
    return hazardousBand();
}

// Uses the same bands as the label, so the colour and the text always agree.
QColor airQualityColor(double index) { return airQualityBand(index).color; }

const ParticulateKind& pm25Kind()
{
    // Each bound is inclusive, so 12 is still green and 12.1 is yellow.
    static const ParticulateKind kind =
        makeKind("PM2.5", "Fine particles that can penetrate deep into the lungs", {12, 35, 55, 150});
    return kind;
}

const ParticulateKind& pm10Kind()
{
    static const ParticulateKind kind =
        makeKind("PM10", "Coarse particles that can irritate the eyes, nose, and throat", {54, 154, 254, 354});
    return kind;
}

const ParticulateKind& pm1Kind()
{
    static const ParticulateKind kind =
        makeKind("PM1.0", "Ultra-fine particles that can enter the bloodstream", {10, 25, 50, 100});
    return kind;
}

QColor particulateColor(const ParticulateKind& kind, double microgramsPerCubicMetre)
{
    // The colours go in step with the bounds; each kind here has four bounds, one for each colour.
    static const QList<QColor> colors{bands::kGreen, bands::kYellow, bands::kOrange, bands::kRed};
    for (int i = 0; i < kind.bounds.size(); ++i) {
        // For example, PM2.5 at 40 passes 12 and 35 and stops at 55, giving orange; 151 passes all
        // four bounds and is purple.
        if (microgramsPerCubicMetre <= kind.bounds.at(i))
            return colors.at(i);
    }
    return bands::kPurple;
}

} // namespace dashboard
