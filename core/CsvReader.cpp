#include "core/GameManager.h"
#include "engine/io/FileUtils.h"

std::vector<std::string> GameManager::split(const std::string& s, const std::string& separator) {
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

std::vector<GameManager::ValueMap> GameManager::readCSVData(const std::string& fileName) {
    const std::string text = engine::FileUtils::shared().getStringFromFile(fileName).value_or(std::string());
    const std::vector<std::string> lines = split(text, "\n");
    const std::vector<std::string> header = split(lines.front(), ",");
    std::vector<ValueMap> records;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> values = split(lines[i], ",");
        if (values.size() > header.size()) {
            continue;
        }
        ValueMap record;
        for (std::size_t j = 0; j < values.size(); ++j) {
            record[header[j]] = values[j];
        }
        records.push_back(std::move(record));
    }
    return records;
}
