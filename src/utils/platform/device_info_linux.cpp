/*
 * On Linux, fills DeviceData from the host name, sysconf counts, the product name and the machine
 * id. It throws rather than return zero counts or an empty identifier. platform() hands out one
 * function-local instance.
 */
#include "utils/platform/device_info.h"

#include "utils/platform/compiler_warnings.h"

#if defined(__linux__)
#include <QByteArray>
#include <QString>
#include <QSysInfo>

#include <stdexcept>
#include <unistd.h>

namespace zorv {

namespace {

class LinuxDeviceInfo final : public DeviceInfoSource {
public:
    DeviceData read() override
    {
        DeviceData data;
        data.computerName = QSysInfo::machineHostName().toStdString();
        const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (cores <= 0 || pages <= 0 || pageSize <= 0) {
            throw std::runtime_error("the system does not tell its processors and memory");
        }
        data.numberOfCores = static_cast<int>(cores);
        // Multiplied in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384 megabytes.
        data.systemMemoryInMegabytes = static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
        data.productName = QSysInfo::prettyProductName().toStdString();
        // The machine id (/etc/machine-id, 32 hex digits) in the braced form Windows uses.
        const QByteArray id = QSysInfo::machineUniqueId();
        if (id.isEmpty()) {
            throw std::runtime_error("the system has no machine identifier");
        }
        std::string hex = id.toStdString();
        // An id of any other length is put between braces unchanged.
        if (hex.size() == 32) {
            // Inserting from the highest position down leaves the lower positions valid: 32 digits
            // become the 8-4-4-4-12 form of 36 characters.
            for (std::size_t at : {20, 16, 12, 8}) {
                ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
                hex.insert(at, "-");
                ZORV_GCC12_FALSE_COPY_WARNINGS_ON
            }
        }
        data.deviceId = "{" + hex + "}";
        return data;
    }
};

} // namespace

DeviceInfoSource& DeviceInfoSource::platform()
{
    static LinuxDeviceInfo source;
    return source;
}

} // namespace zorv
#endif
