// Any text: the conversion finds a number or none, never reads past the text, and every finite
// number it finds reads back from its own plain number text.
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedNumber parsed = parseNumber(text);
    if (!parsed.found && parsed.value != 0) std::abort();
    if (std::isnan(parsed.value)) std::abort();
    truncateToInt64(parsed.value);
    if (std::isfinite(parsed.value)) {
        const ParsedNumber again = parseNumber(NumberText::plain(parsed.value));
        if (!again.found || again.value != parsed.value) std::abort();
    }
    NumberText::scientific(parsed.value);
    NumberText::pattern(parsed.value);
    NumberText::statistic(parsed.value);
    return 0;
}
