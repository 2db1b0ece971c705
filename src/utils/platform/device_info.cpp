/*
 * Strips the Windows-form braces from a device identifier and writes the three-entry text map of
 * device data.
 */
#include "utils/platform/device_info.h"

namespace zorv {

std::string deviceIdWithoutBraces(const std::string& id)
{
    // A lone "{}" becomes an empty string.
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') {
        return id.substr(1, id.size() - 2);
    }
    return id;
}

std::string deviceInfoText(const DeviceData& data)
{
    return "{numberOfCores: " + std::to_string(data.numberOfCores)
        + ", computerName: " + data.computerName
        + ", systemMemoryInMegabytes: " + std::to_string(data.systemMemoryInMegabytes) + "}";
}

} // namespace zorv
