// Any file, in any layout (pairs, columns, a saved results file): the import reader reads the same
// whether the bytes arrive at once or in pieces; every value it hands over is finite and spelled
// by a field of a line it did not refuse; a group handed over fits in a group, whole;
// a t-test names two different groups read before it; one import makes at most one format
// message.
#include "files/ImportReader.h"
#include "stats/TextToNumber.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kValues = 100;
constexpr std::size_t kGroups = 100;

struct Outcome {
    std::vector<ImportReader::Item> items;
    std::string message;
    std::string refused;
};

Outcome read(std::string_view text, std::size_t step)
{
    ImportReader reader(kValues, kGroups);
    Outcome outcome;
    for (std::size_t i = 0; i < text.size(); i += step) {
        reader.feed(text.substr(i, step));
        for (ImportReader::Item& item : reader.take())
            outcome.items.push_back(std::move(item));
    }
    reader.finish();
    for (ImportReader::Item& item : reader.take())
        outcome.items.push_back(std::move(item));
    outcome.message = importMessage("", reader);
    outcome.refused = reader.refusedLines().text();
    return outcome;
}

// The lines of the text, split on their own: LF, CR LF or CR; a byte-order mark dropped.
std::vector<std::string_view> lines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// The refused line numbers from their text "1, 3, 5-9"; false when some were only counted.
bool refusedSet(const std::string& text, std::set<std::size_t>& out)
{
    if (text.find(" and ") != std::string::npos) return false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t first = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            first = first * 10 + std::size_t(text[i++] - '0');
        std::size_t last = first;
        if (i < text.size() && text[i] == '-') {
            last = 0;
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                last = last * 10 + std::size_t(text[i++] - '0');
        }
        for (std::size_t n = first; n <= last; ++n)
            out.insert(n);
        while (i < text.size() && (text[i] == ',' || text[i] == ' '))
            ++i;
    }
    return true;
}

void spelled(std::string_view line, char separator, bool decimalComma, std::set<std::uint64_t>& out)
{
    while (true) {
        const std::size_t end = line.find(separator);
        std::string field(line.substr(0, end));
        if (decimalComma) std::replace(field.begin(), field.end(), ',', '.');
        if (const std::optional<double> v = parseWholeNumber(field))
            out.insert(std::bit_cast<std::uint64_t>(*v));
        if (end == std::string_view::npos) return;
        line.remove_prefix(end + 1);
    }
}

bool sameItems(const std::vector<ImportReader::Item>& a, const std::vector<ImportReader::Item>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].isTest != b[i].isTest || a[i].values != b[i].values || a[i].count != b[i].count ||
            a[i].first != b[i].first || a[i].second != b[i].second)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t step = data[0] % 16 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome whole = read(text, std::max<std::size_t>(text.size(), 1));
    const Outcome pieces = read(text, step);
    if (!sameItems(whole.items, pieces.items) || whole.message != pieces.message) std::abort();

    std::size_t formatMessages = 0;
    for (std::size_t at = whole.message.find("Input file incorrectly formatted");
         at != std::string::npos;
         at = whole.message.find("Input file incorrectly formatted", at + 1))
        ++formatMessages;
    if (formatMessages > 1) std::abort();

    std::set<std::size_t> refused;
    const bool allRefusedKnown = refusedSet(whole.refused, refused);
    std::set<std::uint64_t> accepted;
    const std::vector<std::string_view> all = lines(text);
    for (std::size_t n = 1; n <= all.size(); ++n) {
        if (allRefusedKnown && refused.count(n)) continue;
        spelled(all[n - 1], ',', false, accepted);
        spelled(all[n - 1], '\t', false, accepted);
        spelled(all[n - 1], ';', true, accepted);
    }

    std::size_t groups = 0;
    for (const ImportReader::Item& item : whole.items) {
        if (item.isTest) {
            if (item.first >= groups || item.second >= groups || item.first == item.second)
                std::abort();
            continue;
        }
        ++groups;
        if (item.count > kValues || item.values.size() != item.count) std::abort();
        for (const double v : item.values)
            if (!std::isfinite(v) || !accepted.count(std::bit_cast<std::uint64_t>(v))) std::abort();
    }
    return 0;
}
