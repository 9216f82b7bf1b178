/*
 * Keeps a game board in memory and mirrors it to one JSON file. The constructor reads the file
 * once; after that memory leads, and both recording calls change it first and then rewrite the
 * whole file. A failed save is reported but the change stays in memory, so the next successful
 * save carries it.
 */
#include "desktop/host/Leaderboard.h"

#include <algorithm>
#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

namespace {

// A field that is missing or of another type keeps its default, so one bad value does not cost the
// rest of the entry.
Leaderboard::Entry entryOf(const rapidjson::Value& value) {
    Leaderboard::Entry entry;
    if (!value.IsObject()) {
        return entry;
    }
    if (value.HasMember("score") && value["score"].IsInt64()) {
        entry.score = value["score"].GetInt64();
    }
    if (value.HasMember("stage") && value["stage"].IsInt()) {
        entry.stage = value["stage"].GetInt();
    }
    if (value.HasMember("eaten") && value["eaten"].IsInt()) {
        entry.eaten = value["eaten"].GetInt();
    }
    if (value.HasMember("date") && value["date"].IsString()) {
        entry.date = value["date"].GetString();
    }
    return entry;
}

void writeEntry(rapidjson::Writer<rapidjson::StringBuffer>& out, const Leaderboard::Entry& entry) {
    out.StartObject();
    out.Key("score");
    out.Int64(entry.score);
    out.Key("stage");
    out.Int(entry.stage);
    out.Key("eaten");
    out.Int(entry.eaten);
    if (!entry.date.empty()) {
        out.Key("date");
        out.String(entry.date.c_str(), static_cast<rapidjson::SizeType>(entry.date.size()));
    }
    out.EndObject();
}

} // namespace

Leaderboard::Leaderboard(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void Leaderboard::load() {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    // An empty file counts as a parse error. The object test must come before the member lookups
    // below, which rapidjson allows on objects only.
    if (!in || document.Parse(text.str().c_str()).HasParseError() || !document.IsObject()) {
        return;
    }
    if (document.HasMember("best")) {
        best_ = entryOf(document["best"]);
    }
    if (document.HasMember("top") && document["top"].IsArray()) {
        for (const rapidjson::Value& value : document["top"].GetArray()) {
            if (top_.size() < kTopCount) {
                top_.push_back(entryOf(value));
            }
        }
    }
}

bool Leaderboard::submit(const Entry& entry) {
    // Each maximum is taken separately: 500 points at stage 2, then 300 at stage 4, leaves 500 and
    // 4.
    best_.score = std::max(best_.score, entry.score);
    best_.stage = std::max(best_.stage, entry.stage);
    best_.eaten = std::max(best_.eaten, entry.eaten);
    return save();
}

int Leaderboard::recordGame(const Entry& game) {
    // Needs the list sorted by falling score; load keeps the file's order. The position found is
    // after equal scores: 70 into 90, 70, 70, 50 goes to index 3, with rank 2.
    auto at = std::upper_bound(top_.begin(), top_.end(), game,
                               [](const Entry& a, const Entry& b) { return a.score > b.score; });
    // Counted before the insertion, which may invalidate the iterator.
    const int rank = 1 + static_cast<int>(std::count_if(
                             top_.begin(), at, [&](const Entry& kept) { return kept.score > game.score; }));
    top_.insert(at, game);
    if (top_.size() > kTopCount) {
        top_.resize(kTopCount);
    }
    return save() ? rank : 0;
}

bool Leaderboard::save() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("best");
    writeEntry(out, best_);
    out.Key("top");
    out.StartArray();
    for (const Entry& entry : top_) {
        writeEntry(out, entry);
    }
    out.EndArray();
    out.EndObject();
    // Written beside and renamed over, so a crash never leaves half a board.
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << buffer.GetString();
        // Flushing brings out a write error while the old board is still in place.
        if (!file.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    return !error;
}
