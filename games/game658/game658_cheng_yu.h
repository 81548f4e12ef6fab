#pragma once
// One item of the picture quiz: its number (also its level and its picture), its group and the
// text the player sees. Items of one group are shown as wrong pictures for one another.

#include <string>
#include <utility>

class Game658ChengYu {
public:
    Game658ChengYu(int id, std::string group, std::string text)
        : id(id), group(std::move(group)), text(std::move(text)) {}

    // Splits a catalogue value "text|group" at its first '|'. A value without '|' is all text and
    // has an empty group.
    static Game658ChengYu fromCatalogueValue(int id, const std::string& value);

    int id;
    std::string group;
    std::string text;
};
