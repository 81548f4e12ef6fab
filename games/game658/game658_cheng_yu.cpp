/*
 * Turns one catalogue value into a quiz item by cutting it at its first bar.
 */
#include "games/game658/game658_cheng_yu.h"

Game658ChengYu Game658ChengYu::fromCatalogueValue(int id, const std::string& value) {
    size_t bar = value.find('|');
    if (bar == std::string::npos) return Game658ChengYu(id, "", value);
    return Game658ChengYu(id, value.substr(bar + 1), value.substr(0, bar));
}
