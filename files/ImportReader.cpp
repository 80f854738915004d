#include "files/ImportReader.h"

#include "stats/TextToNumber.h"

#include <algorithm>

namespace {

std::vector<std::string_view> splitLines(std::string_view data)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\n' && data[i] != '\r') continue;
        lines.push_back(data.substr(start, i - start));
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < data.size()) lines.push_back(data.substr(start));
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
        lines.pop_back();
    return lines;
}

bool isNumeric(std::string_view line)
{
    return parseNumber(line).found;
}

} // namespace

bool looksLikeText(std::string_view data)
{
    return data.find('\0') == std::string_view::npos;
}

std::vector<ImportItem> readImport(std::string_view data, std::size_t keepValues)
{
    if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    const std::vector<std::string_view> lines = splitLines(data);
    std::vector<ImportItem> items;
    std::size_t next = 0;
    auto readLine = [&]() -> std::string_view {
        return next < lines.size() ? lines[next++] : std::string_view();
    };
    do {
        // A label line must not start with a number; a value line must.
        if (isNumeric(readLine())) {
            items.push_back({true, 0, {}});
            continue;
        }
        const std::string_view values = readLine();
        const bool commas = values.find(',') != std::string_view::npos;
        const bool tabs = values.find('\t') != std::string_view::npos;
        if (!isNumeric(values) || (commas && tabs)) {
            items.push_back({true, 0, {}});
            continue;
        }
        ImportItem item;
        const char separator = commas ? ',' : '\t'; // a single value is the whole line
        std::size_t start = 0;
        while (true) {
            const std::size_t end = std::min(values.find(separator, start), values.size());
            if (item.values.size() < keepValues)
                item.values.push_back(textToNumber(values.substr(start, end - start)));
            ++item.valueCount;
            if (end == values.size()) break;
            start = end + 1;
        }
        items.push_back(std::move(item));
    } while (next < lines.size());
    return items;
}
