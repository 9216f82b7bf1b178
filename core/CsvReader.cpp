/*
 * Turns comma-separated text into records keyed by the names in the header line. readCSVTable
 * splits the text into lines and each line into fields, using split for both; readCSVData keeps
 * only the values. Quotes have no special meaning, so a comma always ends a field.
 */
#include "core/GameManager.h"
#include "engine/io/FileUtils.h"

#include <cstdio>

// Empty pieces are kept: "a,,b" gives "a", "" and "b". The result has at least one piece, even for
// empty text, which is why lines.front() below is valid.
std::vector<std::string> GameManager::split(const std::string& s, const std::string& separator) {
    // An empty separator would be found at `pos` again and again without moving on, so the loop
    // would not end.
    if (separator.empty()) {
        return {s};
    }
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (std::size_t found = s.find(separator, pos); found != std::string::npos;
         found = s.find(separator, pos)) {
        pieces.push_back(s.substr(pos, found - pos));
        pos = found + separator.size();
    }
    pieces.push_back(s.substr(pos));
    return pieces;
}

GameManager::CsvTable GameManager::readCSVTable(const std::string& fileName) {
    CsvTable table;
    std::optional<std::string> text = engine::FileUtils::shared().getStringFromFile(fileName);
    if (!text) {
        std::fprintf(stderr, "csv %s: not found in the search paths; its table stays empty\n",
                     fileName.c_str());
        return table;
    }
    table.found = true;
    // A UTF-8 byte order mark would otherwise become part of the first column's name.
    if (text->starts_with("\xEF\xBB\xBF")) {
        text->erase(0, 3);
    }
    std::vector<std::string> lines = split(*text, "\n");
    // Every line but the last ended in a line feed.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].ends_with('\r')) {
            lines[i].pop_back();
        }
    }
    table.header = split(lines.front(), ",");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const std::vector<std::string> values = split(lines[i], ",");
        // Extra fields would index past the header. A shorter line is accepted, and its missing
        // columns are simply absent from the record.
        if (values.size() > table.header.size()) {
            std::fprintf(stderr,
                         "csv %s line %d: %zu fields, but the header names %zu; the record is skipped\n",
                         fileName.c_str(), line, values.size(), table.header.size());
            continue;
        }
        CsvRecord record{line, {}};
        for (std::size_t j = 0; j < values.size(); ++j) {
            record.values[table.header[j]] = values[j];
        }
        table.records.push_back(std::move(record));
    }
    return table;
}

// A missing file and one with only a header both give an empty list here; `found` in the table
// tells them apart.
std::vector<GameManager::ValueMap> GameManager::readCSVData(const std::string& fileName) {
    std::vector<ValueMap> records;
    for (CsvRecord& record : readCSVTable(fileName).records) {
        records.push_back(std::move(record.values));
    }
    return records;
}
