#pragma once
// A store that keeps its writes in order, so a test can build what a later start would find had
// the game stopped after any one of them, with every save after it lost.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"

namespace rewards_test {

class JournalPrefs final : public engine::Prefs {
public:
    struct Write {
        std::string key;
        std::variant<int, float, std::string> value;
    };

    // Starts from `before`, the store as the game found it.
    explicit JournalPrefs(std::vector<Write> before = {}) : before_(std::move(before)) {
        for (const Write& w : before_)
            apply(inner_, w);
    }

    int getInt(std::string_view key, int defaultValue = 0) const override {
        return inner_.getInt(key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return inner_.getFloat(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue = "") const override {
        return inner_.getString(key, defaultValue);
    }
    bool hasKey(std::string_view key) const override { return inner_.hasKey(key); }

    void setInt(std::string_view key, int value) override { record({std::string(key), value}); }
    void setFloat(std::string_view key, float value) override { record({std::string(key), value}); }
    void setString(std::string_view key, std::string_view value) override {
        record({std::string(key), std::string(value)});
    }
    void deleteKey(std::string_view key) override { inner_.deleteKey(key); }

    std::size_t writeCount() const { return writes_.size(); }
    // The store a later start finds when only the first `saved` writes of this run were kept.
    std::vector<Write> keptAfter(std::size_t saved) const {
        std::vector<Write> kept = before_;
        kept.insert(kept.end(), writes_.begin(),
                    writes_.begin() + static_cast<std::ptrdiff_t>(saved));
        return kept;
    }

private:
    static void apply(engine::Prefs& prefs, const Write& w) {
        if (const int* i = std::get_if<int>(&w.value)) {
            prefs.setInt(w.key, *i);
        } else if (const float* f = std::get_if<float>(&w.value)) {
            prefs.setFloat(w.key, *f);
        } else {
            prefs.setString(w.key, std::get<std::string>(w.value));
        }
    }
    void record(Write w) {
        apply(inner_, w);
        writes_.push_back(std::move(w));
    }

    std::vector<Write> before_;
    std::vector<Write> writes_;
    engine::MemoryPrefs inner_;
};

}  // namespace rewards_test
