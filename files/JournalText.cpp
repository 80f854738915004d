// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/JournalText.h"

#include "stats/Module1.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace Journal {

namespace {

constexpr std::string_view kTitle = "VarimoX session journal";
constexpr std::string_view kFormatLine = "format 1";
constexpr std::string_view kEnd = "end ";
constexpr std::size_t kChecksumDigits = 16;

constexpr const char* kIncomplete = "the journal is incomplete";
constexpr const char* kDamaged = "the journal is damaged";
constexpr const char* kOtherVersion = "the journal was written by another version of VarimoX";
constexpr const char* kNotJournal = "the file is not a VarimoX journal";

std::uint64_t checksum(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string hex(std::uint64_t value)
{
    std::string out(kChecksumDigits, '0');
    for (std::size_t i = kChecksumDigits; i-- > 0; value >>= 4)
        out[i] = "0123456789abcdef"[value & 0xF];
    return out;
}

void appendNumber(std::string& out, double value)
{
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

void appendNumbers(std::string& out, const double* values, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        out += ' ';
        appendNumber(out, values[i]);
    }
}

// Names never hold control characters once cleaned, but the journal must stay one record a line
// whatever it is given.
void appendEscaped(std::string& out, std::string_view name)
{
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += "0123456789abcdef"[byte >> 4];
            out += "0123456789abcdef"[byte & 0xF];
        } else {
            out += c;
        }
    }
}

std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x') {
            unsigned value = 0;
            const auto r = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
            if (r.ec != std::errc() || r.ptr != text.data() + i + 4) return std::nullopt;
            out += static_cast<char>(value);
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The lines of a journal body, taken one at a time.
class Lines {
public:
    explicit Lines(std::string_view text)
        : m_rest(text)
    {
    }

    bool atEnd() const { return m_rest.empty(); }
    std::string_view peek() const { return m_rest.substr(0, m_rest.find('\n')); }
    std::string_view next()
    {
        const std::string_view line = peek();
        m_rest.remove_prefix(std::min(m_rest.size(), line.size() + 1));
        return line;
    }

private:
    std::string_view m_rest;
};

// The numbers after a record's word, separated by single blanks; nothing when any is not one.
std::optional<std::vector<double>> numbers(std::string_view line, std::string_view word)
{
    if (!line.starts_with(word)) return std::nullopt;
    line.remove_prefix(word.size());
    std::vector<double> out;
    while (!line.empty()) {
        if (line[0] != ' ' || out.size() > std::size_t(Module1::kMaxValues)) return std::nullopt;
        line.remove_prefix(1);
        double value = 0;
        const auto r = std::from_chars(line.data(), line.data() + line.size(), value);
        if (r.ec != std::errc()) return std::nullopt;
        out.push_back(value);
        line.remove_prefix(static_cast<std::size_t>(r.ptr - line.data()));
    }
    return out;
}

bool allFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A stored group's number in a test record: a whole number naming a group stored before it.
std::optional<std::int64_t> storedGroup(const Module1& m, double value)
{
    if (!(value >= 1 && value < double(m.gGroupNumber)) || value != std::trunc(value) ||
        !m.isStoredGroup(static_cast<std::int64_t>(value)))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// The data of a body whose checksum was right. Built with the store's own writers, so that every
// limit and statistic is the store's; the caller compares the text it writes with the body.
std::unique_ptr<Module1> build(Lines& lines, bool& saved)
{
    auto m = std::make_unique<Module1>();
    if (lines.next() != kTitle || lines.next() != kFormatLine) return nullptr;
    const std::string_view savedLine = lines.next();
    if (savedLine != "saved yes" && savedLine != "saved no") return nullptr;
    saved = savedLine == "saved yes";

    while (lines.peek().starts_with("group ") || lines.peek().starts_with("deleted ")) {
        if (lines.peek().starts_with("deleted ")) {
            // A deleted group keeps its number: stored empty, then deleted.
            const std::int64_t g = m->gGroupNumber;
            if (lines.next().substr(8) != std::to_string(g) || !m->storeGroup() ||
                m->deleteGroups(&g, 1) != 0 || m->isStoredGroup(g))
                return nullptr;
            continue;
        }
        const std::string_view heading = lines.next().substr(6);
        const std::string number = std::to_string(m->gGroupNumber);
        if (!heading.starts_with(number)) return nullptr;
        std::string_view name = heading.substr(number.size());
        if (!name.empty()) {
            if (name[0] != ' ') return nullptr;
            name.remove_prefix(1);
        }
        const std::optional<std::string> plainName = unescaped(name);
        const std::optional<std::vector<double>> values = numbers(lines.next(), "values");
        // The statistics are the ones the values give: checked when the text is compared.
        const std::optional<std::vector<double>> statistics = numbers(lines.next(), "statistics");
        if (!plainName || !values || !allFinite(*values) || !statistics ||
            !m->addValues(values->data(), std::int64_t(values->size())) ||
            !m->storeGroup(*plainName))
            return nullptr;
    }

    if (lines.next() != "typing") return nullptr;
    const std::optional<std::vector<double>> typed = numbers(lines.next(), "values");
    // With every group stored there is no group being typed, and no room for values.
    if (!typed || !allFinite(*typed) ||
        (!typed->empty() && !m->addValues(typed->data(), std::int64_t(typed->size()))))
        return nullptr;

    while (!lines.atEnd()) {
        if (lines.peek() == "deleted test") {
            // A deleted result keeps its number: stored, then deleted.
            lines.next();
            const std::int64_t k = m->gTestCount + 1;
            if (!m->storeTestResult(0, 0, 0, 0, 0) || m->deleteTests(&k, 1) != 1) return nullptr;
            continue;
        }
        const std::optional<std::vector<double>> test = numbers(lines.next(), "test");
        if (!test || test->size() != 5) return nullptr;
        const std::optional<std::int64_t> first = storedGroup(*m, (*test)[0]);
        const std::optional<std::int64_t> second = storedGroup(*m, (*test)[1]);
        if (!first || !second ||
            !m->storeTestResult(*first, *second, (*test)[2], (*test)[3], (*test)[4]))
            return nullptr;
    }
    return m;
}

} // namespace

std::string text(const Module1& m, bool saved)
{
    const std::int64_t groups =
        std::clamp<std::int64_t>(m.gGroupNumber - 1, 0, Module1::kMaxGroups);
    const std::int64_t tests = std::clamp<std::int64_t>(m.gTestCount, 0, Module1::kMaxTests);
    std::string out;
    // Room for the longest number texts, so that the text is never copied as it grows.
    out.reserve(std::size_t(128 + groups * (Module1::kMaxNameLength * 4 + 160) +
                            (groups + 1) * Module1::kMaxValues * 25 + tests * 130));
    out += kTitle;
    out += '\n';
    out += kFormatLine;
    out += saved ? "\nsaved yes\n" : "\nsaved no\n";
    for (std::int64_t g = 1; g <= groups; ++g) {
        if (!m.isStoredGroup(g)) {
            out += "deleted " + std::to_string(g) + '\n';
            continue;
        }
        out += "group " + std::to_string(g);
        if (!m.givenName(g).empty()) {
            out += ' ';
            appendEscaped(out, m.givenName(g));
        }
        out += "\nvalues";
        const std::span<const double> values = m.storedValues(g);
        appendNumbers(out, values.data(), std::int64_t(values.size()));
        out += "\nstatistics";
        const StoredStatistics s = m.statistics(g);
        for (const double x : {s.mean, s.sem, s.sd, double(s.n)}) {
            out += ' ';
            appendNumber(out, x);
        }
        out += '\n';
    }
    out += "typing\nvalues";
    const std::span<const double> typed = m.typedValues();
    appendNumbers(out, typed.data(), std::int64_t(typed.size()));
    out += '\n';
    for (std::int64_t k = 1; k <= tests; ++k) {
        if (!m.isStoredTest(k)) {
            // Its number is not given again; its figures are gone.
            out += "deleted test\n";
            continue;
        }
        out += "test";
        const StoredTest t = m.storedTest(k);
        for (const double x : {double(t.group1), double(t.group2), t.t, t.level, t.df}) {
            out += ' ';
            appendNumber(out, x);
        }
        out += '\n';
    }
    const std::uint64_t sum = checksum(out);
    out += kEnd;
    out += hex(sum);
    out += '\n';
    return out;
}

Reading read(std::string_view text)
{
    Reading reading;
    // A file cut within its first line, or emptied, is a journal that was not finished.
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    if (firstLine.size() == text.size() && std::string_view(kTitle).starts_with(text)) {
        reading.refusal = kIncomplete;
        return reading;
    }
    if (firstLine != kTitle) {
        reading.refusal = kNotJournal;
        return reading;
    }
    // A later format may change anything after its format line.
    const std::string_view rest = text.substr(firstLine.size() + 1);
    const std::string_view formatLine = rest.substr(0, rest.find('\n'));
    if (formatLine.starts_with("format ") && formatLine != kFormatLine &&
        formatLine.size() < rest.size()) {
        reading.refusal = kOtherVersion;
        return reading;
    }
    if (text.size() > kMaxSize) {
        reading.refusal = kDamaged;
        return reading;
    }
    // The end line comes last and tells the checksum of everything before it.
    const std::size_t endLength = kEnd.size() + kChecksumDigits + 1;
    if (text.size() < endLength || !text.ends_with('\n') ||
        text.substr(text.size() - endLength, kEnd.size()) != kEnd ||
        (text.size() > endLength && text[text.size() - endLength - 1] != '\n')) {
        reading.refusal = kIncomplete;
        return reading;
    }
    const std::string_view body = text.substr(0, text.size() - endLength);
    if (text.substr(text.size() - endLength + kEnd.size(), kChecksumDigits) !=
        hex(checksum(body))) {
        reading.refusal = kDamaged;
        return reading;
    }
    Lines lines(body);
    bool saved = false;
    std::unique_ptr<Module1> data = build(lines, saved);
    // Only the text the data writes is taken: no other spelling of a number, no statistic that
    // its values do not give, no name that is not clean.
    if (!data || Journal::text(*data, saved) != text) {
        reading.refusal = kDamaged;
        return reading;
    }
    reading.data = std::move(data);
    reading.saved = saved;
    return reading;
}

bool worthOffering(const Module1& m, bool saved)
{
    return m.gCount > 0 || (!saved && (m.storedGroupCount() > 0 || m.storedTestCount() > 0));
}

} // namespace Journal
