#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

// What the platform tells about the machine, for the start-up preferences.
struct DeviceData {
    std::string computerName;
    int numberOfCores = 0;
    std::int64_t systemMemoryInMegabytes = 0;
    std::string productName;
    // The machine identifier in the Windows form, between braces ("{…}").
    std::string deviceId;
};

// The device-information layer: one implementation per platform.
class DeviceInfoSource {
public:
    virtual ~DeviceInfoSource() = default;
    // Throws when the platform cannot supply the data.
    virtual DeviceData read() = 0;

    // This platform's source.
    static DeviceInfoSource& platform();
};

// The machine identifier without its first and last character when they are the braces of
// the Windows form; any other identifier is kept as it is.
std::string deviceIdWithoutBraces(const std::string& id);

// The text form of the three-entry map: {numberOfCores: 8, computerName: TILL-01,
// systemMemoryInMegabytes: 16384}.
std::string deviceInfoText(const DeviceData& data);

} // namespace zorv
