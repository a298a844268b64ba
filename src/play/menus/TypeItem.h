#pragma once

namespace mk {

// The two kinds of shop items.
enum class TypeItem { skin = 0, animation = 1 };

} // namespace mk
