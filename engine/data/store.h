#pragma once
// The persistent key-value store of integers. getInt returns the default for a missing key.

#include <memory>
#include <string>

namespace eng {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
};

// On SQLite in one file. Every set is committed (synchronous=FULL) before it returns, so a killed
// process keeps every value it had set. A file that cannot be opened or is corrupt is moved aside
// (".corrupt-<n>"), one line goes to stderr, and the store starts empty; if even that fails the
// store keeps values in memory only. Keys are bound as SQL parameters, never spliced into SQL.
class SqliteStore : public KeyValueStore {
public:
    explicit SqliteStore(const std::string& file);
    ~SqliteStore() override;
    int getInt(const std::string& key, int defaultValue) override;
    void setInt(const std::string& key, int value) override;
    bool persistent() const;  // false when running on the in-memory fallback

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The user's data folder for the store: $XDG_DATA_HOME/pellorin, else ~/.local/share/pellorin.
std::string defaultDataDir();

}  // namespace eng
