#pragma once

namespace zorv {

// Scales design sizes from the 1280 × 1024 canvas to the real window. The
// process-wide values follow the window: the application frame calls init()
// with the window's logical size on every build, and they are undefined (all
// zero) before the first call. A SizeConfig value can also be made for any
// size, for code that wants the scaling without the shared state.
class SizeConfig {
public:
    static constexpr double designWidth = 1280;
    static constexpr double designHeight = 1024;

    SizeConfig() = default;
    SizeConfig(double screenWidth, double screenHeight);

    double screenWidth() const { return screenWidth_; }
    double screenHeight() const { return screenHeight_; }
    // One hundredth of the window's width and height.
    double h() const { return screenWidth_ / 100; }
    double v() const { return screenHeight_ / 100; }
    // n design units horizontally and vertically.
    double getH(double n) const { return screenWidth_ * n / designWidth; }
    double getV(double n) const { return screenHeight_ * n / designHeight; }

    static void init(double screenWidth, double screenHeight);
    static const SizeConfig& instance();

private:
    double screenWidth_ = 0;
    double screenHeight_ = 0;
};

// The scalers of the process-wide instance.
double getH(double n);
double getV(double n);

} // namespace zorv
