// Any file: the import reader keeps at most the values a group has room for, counts every field
// and never reads outside the bytes it was given.
#include "files/ImportReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<ImportItem> items = readImport(text, 100);
    if (items.empty()) std::abort(); // at least one pass is made
    for (const ImportItem& item : items) {
        if (item.refused && (item.valueCount != 0 || !item.values.empty())) std::abort();
        if (!item.refused && (item.valueCount == 0 ||
                              item.values.size() != std::min<std::size_t>(item.valueCount, 100)))
            std::abort();
        for (const double v : item.values)
            if (std::isnan(v)) std::abort();
    }
    return 0;
}
