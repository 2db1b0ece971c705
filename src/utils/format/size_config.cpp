/*
 * Keeps one process-wide SizeConfig that is all zero until init replaces it whole; instance and
 * the free getH and getV read that one object, so they see each later init.
 */
#include "utils/format/size_config.h"

namespace zorv {

namespace {
SizeConfig& shared()
{
    static SizeConfig config;
    return config;
}
} // namespace

SizeConfig::SizeConfig(double screenWidth, double screenHeight)
    : screenWidth_(screenWidth)
    , screenHeight_(screenHeight)
{ }

void SizeConfig::init(double screenWidth, double screenHeight)
{
    shared() = SizeConfig(screenWidth, screenHeight);
}

const SizeConfig& SizeConfig::instance()
{
    return shared();
}

double getH(double n)
{
    return SizeConfig::instance().getH(n);
}
double getV(double n)
{
    return SizeConfig::instance().getV(n);
}

} // namespace zorv
