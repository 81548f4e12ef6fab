#pragma once
// Everything the game remembers between launches: nine integers of the engine's key-value store.
// This is the one place that names each key and its default; read and write only through it.
// Values are used as stored (no range check): a reader gets what a writer put, or the default.

namespace game {

class StoredInt {
public:
    constexpr StoredInt(const char* key, int defaultValue) : key_(key), default_(defaultValue) {}
    // The stored value, or the default when the key was never written.
    int get() const;
    void set(int value) const;
    const char* key() const { return key_; }
    int defaultValue() const { return default_; }

private:
    const char* key_;
    int default_;
};

namespace progress {

// The chooser entry (game) chosen last, 1-based.
inline constexpr StoredInt savedItemNo{"savedItemNo", 1};
// Highest finished level of each game; 0 = none. A level L is open when L <= value + 1.
inline constexpr StoredInt finishGateId655{"finishGateId_game655", 0};
inline constexpr StoredInt finishGateId656{"finishGateId_game656", 0};
inline constexpr StoredInt finishGateId657{"finishGateId_game657", 0};
inline constexpr StoredInt finishGateId658{"finishGateId_game658", 0};
// Coins of games 656 and 658, points of game 657.
inline constexpr StoredInt money656{"money_game656", 500};
inline constexpr StoredInt point657{"point_game657", 600};
inline constexpr StoredInt money658{"money_game658", 300};
// Main-menu builds since install (or since the consent was declined twice); 0 = consent due.
inline constexpr StoredInt appUseTime{"appUseTime_new", 0};

// Level `level` (1 or more) is open when it is at most one past `finished`, and it is the next to
// play when exactly one past. Any stored value compares without overflow (INT_MAX included).
inline bool isLevelOpen(int level, int finished) { return level - 1 <= finished; }
inline bool isNextLevel(int level, int finished) { return level - 1 == finished; }

}  // namespace progress
}  // namespace game
