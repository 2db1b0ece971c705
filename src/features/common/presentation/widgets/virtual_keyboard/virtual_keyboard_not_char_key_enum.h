#pragma once

#include <string>

namespace zorv {

// The on-screen keys that send no text.
enum class VirtualKeyboardNotCharKeyEnum { delete_, returnN };

// "VirtualKeyboardNotCharKeyEnum." followed by the value's name.
inline std::string toString(VirtualKeyboardNotCharKeyEnum key)
{
    switch (key) {
    case VirtualKeyboardNotCharKeyEnum::delete_:
        return "VirtualKeyboardNotCharKeyEnum.delete";
    case VirtualKeyboardNotCharKeyEnum::returnN:
        return "VirtualKeyboardNotCharKeyEnum.returnN";
    }
    return {};
}

} // namespace zorv
