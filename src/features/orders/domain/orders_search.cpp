/*
 * Builds the back office's order request paths and awaits ApiProvider's answer. The search text is
 * percent-encoded before it is appended.
 */
#include "features/orders/domain/orders_search.h"

#include "app/api/api_provider.h"

namespace zorv::OrdersSearch {

std::string encodeQueryValue(const std::string& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The cast to unsigned makes bytes above 127 index the hex table by their value rather
        // than as negative chars.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-') {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High nibble first, then low: a space (0x20) becomes %20 and the byte 0xD0 becomes
            // %D0.
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
    return out;
}

QCoro::Task<ResponseModel> searchOrders(std::string text)
{
    co_return co_await ApiProvider::getResponse("/orders?external_id=" + encodeQueryValue(text));
}

QCoro::Task<ResponseModel> getOrderSingle(std::int64_t id)
{
    co_return co_await ApiProvider::getResponse("/orders/" + std::to_string(id));
}

} // namespace zorv::OrdersSearch
