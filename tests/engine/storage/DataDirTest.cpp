/*
 * Checks how the default data folder follows from XDG_DATA_HOME and HOME, and which of them is
 * reported as its source. Each case sets both variables through EnvVar, which restores the
 * previous values when the test body ends.
 */
#include "engine/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change below, because setenv may invalidate the pointer
        // from getenv. An empty optional means the variable was unset, which differs from set but
        // empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// A null xdg or home means unset, and source is only the start of the reported text.
struct DataDirCase {
    const char* xdg;
    const char* home;
    const char* expected;
    const char* source;
};
void PrintTo(const DataDirCase& c, std::ostream* os) {
    *os << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
}

class DataDirDefault : public testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirDefault, FollowsTheEnvironment) {
    EnvVar xdg("XDG_DATA_HOME", GetParam().xdg);
    EnvVar home("HOME", GetParam().home);
    EXPECT_EQ(Engine::DataDir::Default(), std::filesystem::path(GetParam().expected));
    EXPECT_TRUE(std::string(Engine::DataDir::DefaultSource()).starts_with(GetParam().source))
        << Engine::DataDir::DefaultSource();
}

// An empty or relative XDG_DATA_HOME counts as unset and falls back to HOME. With neither variable
// the result is a relative folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirDefault,
    testing::Values(DataDirCase{"/x/data", "/home/p", "/x/data/hideseek", "XDG_DATA_HOME"},
                    DataDirCase{nullptr, "/home/p", "/home/p/.local/share/hideseek", "HOME"},
                    DataDirCase{"", "/home/p", "/home/p/.local/share/hideseek", "HOME"},
                    DataDirCase{"relative", "/home/p", "/home/p/.local/share/hideseek", "HOME"},
                    DataDirCase{nullptr, nullptr, "hideseek-data", "neither XDG_"}));

}  // namespace
