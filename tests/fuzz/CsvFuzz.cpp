// The CSV reader and both table loaders on an arbitrary file given as each table.
#include "FuzzScratch.h"
#include "core/GameManager.h"
#include "engine/io/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once per process, so the search path is set on the first input
    // and later inputs reuse it.
    static const bool searched = [] {
        engine::FileUtils::shared().setSearchPaths({fuzz::scratch().path().string() + "/"});
        return true;
    }();
    (void)searched;
    const std::string_view csv = fuzz::text(data, size);
    fuzz::writeFile("enemyPattern.csv", csv);
    fuzz::writeFile("enemyDetail.csv", csv);

    const std::vector<GameManager::ValueMap> records = GameManager::readCSVData("enemyPattern.csv");
    const std::size_t lines = GameManager::split(std::string(csv), "\n").size();
    // The strict comparison leaves out the header: 3 lines allow at most 2 records. The floor of 1
    // makes the bound mean no records when split gives no lines.
    fuzz::require(records.size() < std::max<std::size_t>(lines, 1),
                  "at most one record per line after the header");

    GameManager* manager = GameManager::getInstance();
    manager->loadGameData();
    const Structs::EnemyDetailStructure detail = manager->getEnemyDetailStructure(1);
    (void)detail;
    return 0;
}
