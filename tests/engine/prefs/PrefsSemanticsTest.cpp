// The Prefs contract, run against every implementation.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "FakeAsyncStore.h"
#include "PrefsTestUtil.h"
#include "engine/log/Trace.h"
#include "engine/prefs/BrowserPrefs.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/support/TraceEvents.h"

namespace {

using engine::Prefs;
using prefs_test::TempDir;
using namespace std::string_literals;

// Each backend offers a static make() with this one signature, which the fixture calls through its
// type parameter, so the folder is passed even where it goes unused.
struct MemoryBackend {
    static std::unique_ptr<Prefs> make(const TempDir&) {
        return std::make_unique<engine::MemoryPrefs>();
    }
};

struct SqliteBackend {
    static std::unique_ptr<Prefs> make(const TempDir& dir) {
        // The contract tests read back through the object that wrote, so they could pass with
        // nothing reaching the file; the open is therefore checked here. EXPECT is needed because
        // ASSERT returns without a value and would not compile in a function that returns one.
        auto prefs = engine::SqlitePrefs::open(dir.file("prefs.sqlite"));
        EXPECT_TRUE(prefs->isPersistent());
        EXPECT_FALSE(prefs->movedAsidePath().has_value());
        return prefs;
    }
};

struct BrowserBackend {
    static std::unique_ptr<Prefs> make(const TempDir&) {
        // The fake store is handed over without keeping a handle, so nobody calls commit() and its
        // writes stay in flight for the whole test. Reads must therefore see a change before its
        // write has landed.
        return engine::BrowserPrefs::open(
            "prefs",
            std::make_unique<prefs_test::FakeAsyncStore>(std::make_shared<prefs_test::FakeDisk>()),
            {});
    }
};

template <class Backend>
class PrefsContract : public ::testing::Test {
protected:
    // Declared before prefs_ because members are initialised in order and prefs_ is made from this
    // folder. Destruction runs the other way, so the store closes while its folder still exists.
    TempDir dir_;
    std::unique_ptr<Prefs> prefs_ = Backend::make(dir_);
};

class BackendNames {
public:
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, MemoryBackend>) return "Memory";
        // Whatever is neither of the first two types is called "Browser", so a fourth backend
        // needs a branch of its own here.
        return std::is_same_v<T, SqliteBackend> ? "Sqlite" : "Browser";
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, BrowserBackend>;
TYPED_TEST_SUITE(PrefsContract, Backends, BackendNames);

TYPED_TEST(PrefsContract, AbsentKeyReadsDefaultAndIsNotCreated) {
    // The fixture is a template, so its members are found only through this->.
    Prefs& p = *this->prefs_;
    EXPECT_EQ(p.getInt("missing"), 0);
    EXPECT_EQ(p.getInt("missing", 7), 7);
    EXPECT_EQ(p.getFloat("missing"), 0.0f);
    EXPECT_EQ(p.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(p.getString("missing"), "");
    EXPECT_EQ(p.getString("missing", "dflt"), "dflt");
    // Asked after the reads, so that a getter which stored its default would be caught.
    EXPECT_FALSE(p.hasKey("missing"));
}

TYPED_TEST(PrefsContract, StoresEachType) {
    Prefs& p = *this->prefs_;
    p.setInt("min", std::numeric_limits<int>::min());
    p.setInt("max", std::numeric_limits<int>::max());
    // A sum of powers of two, so it is exact in binary and can be compared for equality after any
    // trip through float or double.
    p.setFloat("volume", -0.375f);
    p.setFloat("inf", std::numeric_limits<float>::infinity());
    p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    p.setString("name", "Dead-Eye");
    p.setString("blank", "");
    EXPECT_EQ(p.getInt("min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(p.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(p.getFloat("volume"), -0.375f);
    EXPECT_EQ(p.getFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
    EXPECT_TRUE(std::isnan(p.getFloat("nan")));
    EXPECT_EQ(p.getString("name"), "Dead-Eye");
    // The non-empty default tells a stored empty string from an absent key.
    EXPECT_EQ(p.getString("blank", "dflt"), "");
    EXPECT_TRUE(p.hasKey("blank"));
}

TYPED_TEST(PrefsContract, WrongTypeReadsAsDefault) {
    Prefs& p = *this->prefs_;
    p.setString("levels", "12");
    p.setInt("coins", 40);
    p.setFloat("sensitivity", 1.5f);
    // The default -1 differs from both 12 and 0, so parsing the text or falling back to zero would
    // each fail.
    EXPECT_EQ(p.getInt("levels", -1), -1);
    EXPECT_EQ(p.getFloat("levels", -1.0f), -1.0f);
    EXPECT_EQ(p.getFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(p.getString("coins", "dflt"), "dflt");
    EXPECT_EQ(p.getInt("sensitivity", -1), -1);
    EXPECT_EQ(p.getString("sensitivity", "dflt"), "dflt");
    // The mismatched reads must leave the entries in place, and hasKey ignores the type.
    EXPECT_TRUE(p.hasKey("levels"));
    EXPECT_TRUE(p.hasKey("coins"));
    EXPECT_TRUE(p.hasKey("sensitivity"));
}

TYPED_TEST(PrefsContract, KeysAreCaseSensitive) {
    Prefs& p = *this->prefs_;
    p.setInt("levels", 3);
    EXPECT_FALSE(p.hasKey("Levels"));
    EXPECT_EQ(p.getInt("Levels", -1), -1);
    p.setInt("Levels", 9);
    EXPECT_EQ(p.getInt("levels"), 3);
    EXPECT_EQ(p.getInt("Levels"), 9);
}

TYPED_TEST(PrefsContract, OverwriteWithAnotherType) {
    Prefs& p = *this->prefs_;
    p.setInt("k", 1);
    p.setInt("k", 2);
    EXPECT_EQ(p.getInt("k"), 2);
    p.setString("k", "two");
    // A key holds one value of one type: the string replaces the int instead of sitting beside it,
    // so the int getter no longer finds the 2.
    EXPECT_EQ(p.getInt("k", -1), -1);
    EXPECT_EQ(p.getString("k"), "two");
    p.setFloat("k", 2.0f);
    EXPECT_EQ(p.getString("k", "dflt"), "dflt");
    EXPECT_EQ(p.getFloat("k"), 2.0f);
}

TYPED_TEST(PrefsContract, DeleteRemovesTheKey) {
    Prefs& p = *this->prefs_;
    p.setInt("k", 1);
    p.deleteKey("k");
    EXPECT_FALSE(p.hasKey("k"));
    EXPECT_EQ(p.getInt("k", 5), 5);
    p.deleteKey("never-set");  // harmless
    EXPECT_FALSE(p.hasKey("never-set"));
}

// Keys that a text-building or text-binding store would mix up or choke on.
const std::vector<std::string>& awkwardKeys() {
    // The s suffix keeps the bytes after an embedded NUL. As a plain literal, "a\0b" would become
    // "a" and repeat the key above it.
    static const std::vector<std::string> keys = {
        ""s,
        "a"s,
        "a\0"s,
        "a\0b"s,
        "'; DROP TABLE prefs; --"s,
        "\"quoted\""s,
        "caf\u00e9 \u2615"s,
        "\xff\xfe not utf-8"s,
        "line\nbreak"s,
        "%_*?"s,
    };
    return keys;
}

TYPED_TEST(PrefsContract, AnyBytesInKeysAndValues) {
    Prefs& p = *this->prefs_;
    const auto& keys = awkwardKeys();
    // All keys are written before the first is read, so that keys which collide show up. If keys
    // were cut at NUL, "a" would return the value written last under that name, the one for
    // "a\0b". Failures print the index because the keys may not be printable.
    for (std::size_t i = 0; i < keys.size(); ++i)
        p.setString(keys[i], keys[i] + "=" + keys[i]);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(p.hasKey(keys[i])) << i;
        EXPECT_EQ(p.getString(keys[i]), keys[i] + "=" + keys[i]) << i;
    }
    // The tail of "a\0b" after its NUL must not have become a key.
    EXPECT_FALSE(p.hasKey("b"));
    p.setInt("", 5);
    EXPECT_EQ(p.getInt(""), 5);
    // Turning the empty key into an int must leave its neighbours as they were.
    EXPECT_EQ(p.getString("a\0"s), "a\0=a\0"s);
}

TYPED_TEST(PrefsContract, EverySetAndDeleteIsTraced) {
    test_support::TraceEvents trace;
    Prefs& p = *this->prefs_;
    p.setInt("levels", 4);
    p.setFloat("volume", 0.5f);
    p.setString("name", "Ann \"Ace\"");
    p.getInt("levels");  // reads are not traced
    p.deleteKey("levels");
    const std::vector<test_support::TraceEvent> events = trace.take();

    // Three sets and one delete. ASSERT stops the test here, since the lines below index up to
    // events[3].
    ASSERT_EQ(events.size(), 4u);
    // Only a store with a file has anything on disk to report as the setter returns.
    const bool onDisk = std::is_same_v<TypeParam, SqliteBackend>;
    for (const auto& e : events) {
        EXPECT_EQ(e.event(), "pref");
        EXPECT_EQ(e.flag("saved"), onDisk);
    }
    EXPECT_EQ(events[0].text("key"), "levels");
    EXPECT_EQ(events[0].text("type"), "int");
    EXPECT_EQ(events[0].written("value"), "4");
    EXPECT_EQ(events[1].text("type"), "float");
    EXPECT_EQ(events[1].written("value"), "0.5");
    EXPECT_EQ(events[2].text("type"), "string");
    // text() gives the content without the quotes that written() keeps, so this shows that the
    // inner quotes survive being written to the trace and read back.
    EXPECT_EQ(events[2].text("value"), "Ann \"Ace\"");
    EXPECT_EQ(events[3].text("key"), "levels");
    EXPECT_EQ(events[3].text("type"), "deleted");
    EXPECT_FALSE(events[3].has("value"));
}

}  // namespace
